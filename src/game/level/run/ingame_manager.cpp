/*
 * Supplies the stunt mode's own steps for a level run, most of them reading the level record that
 * `currentLevel` picks from `LevlesScript`. Level activation has to come before the car is spawned
 * and tuned, because it may correct `currentLevel` and it sets the spawn pose and the time limit.
 * The intro, its end and the finish view all move the one chase camera, switching off its
 * following whenever a fixed pose is wanted. Mode unlocks, car ownership and the tutorial flag
 * live in the saved preferences.
 */
#include "game/level/run/ingame_manager.h"

#include "engine/core/log.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/hud/ui_game_play.h"
#include "game/level/player/player_script.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"

namespace velmora::game::level {

using state::Prefs;
namespace keys = state::keys;

namespace {
// The intro camera looks down at the track from its mount.
constexpr float kIntroPitchDegrees = 35.0f;

// Both ends are included, and a car with no saved entry counts as not owned.
bool ownsAnyOf(int firstCar, int lastCar) {
  for (int car = firstCar; car <= lastCar; ++car) {
    if (Prefs::GetInt(keys::indexed(keys::CAR_PREFIX, car), 0) != 0) return true;
  }
  return false;
}
}  // namespace

void IngameManager::awake() {
  if (!instance) instance = this;
}

void IngameManager::onEnable() {
  // The callback holds a Ref and tests it on each call, so it does nothing once the manager is
  // gone.
  core::Ref<IngameManager> self(this);
  oldCarSubscription_ = PlayerScript::oldCarDialogControl.subscribe([self] {
    if (auto* m = self.get()) m->checkForold();
  });
}

void IngameManager::onDisable() {
  PlayerScript::oldCarDialogControl.unsubscribe(oldCarSubscription_);
  oldCarSubscription_ = 0;
  LevelRunManager::onDisable();
}

void IngameManager::lateUpdate() { LookAtTarget(); }

// Null for a number outside the list as well as for an empty entry, so callers test the result.
LevelDataScript* IngameManager::playedLevel() const {
  if (currentLevel < 0 || currentLevel >= static_cast<int>(LevlesScript.size())) return nullptr;
  return LevlesScript[static_cast<std::size_t>(currentLevel)].get();
}

void IngameManager::beforeTimeScaleReset() { Prefs::SetInt(keys::REWARD_WACTHED, 0); }

void IngameManager::activateLevelData() {
  LevelDataScript* data = playedLevel();
  if (!data) {
    // A level number outside the list: the first level keeps the run playable.
    core::logWarn("level {} is not in this scene; level 1 is played", currentLevel);
    // With five entries, level 9 becomes 1; with one entry it becomes 0. The corrected number
    // stays in `currentLevel`, so later steps use the same level.
    currentLevel = LevlesScript.size() > 1 ? 1 : 0;
    data = playedLevel();
    if (!data) return;
  }
  data->gameObject().setActive(true);
  if (auto* sp = data->spawnPoint.get()) {
    spawnPoint.position = sp->transform().position();
    spawnPoint.rotation = sp->transform().rotation();
  }
  timer = data->LevelTimer;
}

void IngameManager::afterSpawn() {
  auto* p = Player.get();
  if (auto* pilot = p ? p->getComponent<engine::vehicle::Autopilot>() : nullptr) {
    if (LevelDataScript* data = playedLevel()) {
      pilot->setPath(data->autopilotPath ? data->autopilotPath.get() : data->checkpoints.get());
      pilot->maxSpeedKmh = data->autopilotSpeedKmh;
    }
  }
  auto* car = p ? p->getComponent<engine::vehicle::CarController>() : nullptr;
  if (!car) return;
  const int index = playedCar();
  // The first two cases divide the car's present values: a top speed of 200 becomes 80 for car 0.
  // They must run once per spawned car, since a second pass would give 32.
  if (index == 0 && currentLevel >= 4) {
    car->setTopSpeedKmh(car->topSpeedKmh() / 2.5f);
    car->setMaxEngineRpm(car->maxEngineRpm() / 2.5f);
    core::logInfo("here1");
  } else if (index == 1 && currentLevel >= 6) {
    car->setTopSpeedKmh(car->topSpeedKmh() / 3.0f);
    car->setMaxEngineRpm(car->maxEngineRpm() / 3.0f);
  } else if (index == 2 && currentLevel >= 8) {
    car->setTopSpeedKmh(100.0f);
    car->setMaxEngineRpm(3200.0f);
  }
}

void IngameManager::ShowEnviornment() {
  if (auto* cam = chaseCamera.get()) {
    // Following stops first, so that it can't pull the camera off the mount.
    cam->setEnabled(false);
    if (SkipButton) SkipButton->setActive(true);
    LevelDataScript* data = playedLevel();
    if (auto* mount = data ? data->CameraPosition.get() : nullptr) {
      core::GameObject& camObj = cam->gameObject();
      camObj.transform().setParent(&mount->transform(), false);
      camObj.transform().setLocalPosition({0, 0, 0});
      camObj.transform().setLocalEulerAngles({kIntroPitchDegrees, 0, 0});
    }
  } else if (SkipButton) {
    SkipButton->setActive(true);
  }
}

void IngameManager::hideIntroCamera() {
  LevelDataScript* data = playedLevel();
  auto* mount = data ? data->CameraPosition.get() : nullptr;
  // A camera that has already left the mount keeps its present parent.
  if (auto* cam = chaseCamera.get(); cam && mount && cam->gameObject().parent() == mount) {
    // The camera rode on the intro mount; take it off before the mount is hidden with it.
    cam->gameObject().transform().setParent(nullptr, true);
  }
  if (mount) mount->setActive(false);
}

void IngameManager::afterSkip() {
  if (Prefs::GetInt(keys::TUTO_SHOW, 0) == 0) {
    for (auto& o : tutoObjects) {
      if (auto* t = o.get()) t->setActive(true);
    }
  }
}

void IngameManager::endOfStartup() {
  if (loadingScreen) loadingScreen->setActive(false);
}

// True holds the clock, which is the case on levels below 4; the label is rewritten on each call.
bool IngameManager::timerHeld() {
  if (currentLevel >= 4) return false;
  if (auto* t = TimeShow.get()) t->text = "UNLIMITED";
  return true;
}

void IngameManager::respawnPlayer() {
  if (auto* p = Player.get()) {
    if (auto* script = p->getComponent<PlayerScript>()) script->Respawn();
  }
}

void IngameManager::moveCameraToFinish() {
  auto* cam = chaseCamera.get();
  if (!cam) return;
  cam->setEnabled(false);
  LevelDataScript* data = playedLevel();
  if (auto* target = data ? data->finishCameraTargetPosition.get() : nullptr) {
    core::Transform& t = cam->gameObject().transform();
    // Unparenting comes before the pose, which is given in world space. Once `GameFinished` is
    // set, `LookAtTarget` replaces the rotation but keeps the position.
    t.setParent(nullptr, true);
    t.setPosition(target->transform().position());
    t.setRotation(target->transform().rotation());
  }
}

void IngameManager::LookAtTarget() {
  if (!GameFinished) return;
  auto* cam = chaseCamera.get();
  auto* p = Player.get();
  if (cam && p) cam->gameObject().transform().lookAt(p->transform().position(), {0, 1, 0});
}

void IngameManager::unlockModes() {
  const int locks = Prefs::GetInt(keys::MODE_LOCKS, 0);
  auto announce = [this](const char* text) {
    if (auto* d = modeDialogue.get()) d->setActive(true);
    if (auto* t = textUnlockMode.get()) t->text = text;
  };
  // The saved value climbs one step per call, 0 to 1 to 2. At level 12 with 0 saved, this test
  // fails and the derby opens; racing needs another call.
  if (currentLevel >= 10 && locks == 1) {
    Prefs::SetInt(keys::MODE_LOCKS, 2);
    announce(kRacingUnlockedText);
  } else if (currentLevel >= 6 && locks == 0) {
    Prefs::SetInt(keys::MODE_LOCKS, 1);
    announce(kDerbyUnlockedText);
  }
}

std::string_view IngameManager::unlockedLevelsKey() const { return keys::UNLOCKED_LEVELS; }

bool IngameManager::carGateStops() {
  auto* hud = UIGamePlay::instance.get();
  // Owning only car 2 passes level 7 but is stopped at level 8, which needs one of cars 3 to 6.
  // The stop holds even without a HUD to show the popup.
  if (currentLevel == 7 && !ownsAnyOf(2, 6)) {
    if (hud) hud->ShowPopNotiUnlockCar(2);
    return true;
  }
  if (currentLevel == 8 && !ownsAnyOf(3, 6)) {
    if (hud) hud->ShowPopNotiUnlockCar(3);
    return true;
  }
  return false;
}

void IngameManager::checkForold() {
  if (currentLevel <= 7) return;
  const int car = playedCar();
  const char* text = nullptr;
  // From level 8 on, cars 0 and 1 get this text; car 2 stays silent at 8 and is warned from 9.
  if (car == 0 || car == 1) text = kOldCarMightyText;
  if (car == 2 && currentLevel >= 9) text = kOldCarBeastText;
  if (!text) return;
  if (auto* d = oldCarShowDialogue.get()) d->setActive(true);
  if (auto* t = oldcarText.get()) t->text = text;
}

void IngameManager::showFailPanelOnGiveUp() {
  if (MissionFailPanel) MissionFailPanel->setActive(true);
}

void IngameManager::afterResume() {
  // Control scheme and sound are read back from the preferences, so choices made during the pause
  // take effect.
  SetControls();
  CheckSound();
}

void IngameManager::ownadCloseClick() {
  if (ownAd) ownAd->setActive(false);
}

void IngameManager::ownadClick() {
  if (ownAd) ownAd->setActive(false);
}

}  // namespace velmora::game::level

#include "game/stunt/ingame_manager.h"

#include "engine/core/log.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/key_steer_guide.h"
#include "game/level/hud/ui_game_play.h"
#include "game/level/player/starting_message.h"
#include "game/level/records/air_time.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"
#include "game/stunt/player_script.h"

namespace velmora::game::level {

using state::Prefs;
namespace keys = state::keys;

namespace {
// The intro camera looks down at the track from its mount.
constexpr float kIntroPitchDegrees = 35.0f;

bool ownsAnyOf(const std::vector<int>& cars) {
  for (int car : cars) {
    if (Prefs::GetInt(keys::indexed(keys::CAR_PREFIX, car), 0) != 0) return true;
  }
  return false;
}
}  // namespace

void IngameManager::awake() {
  if (!instance) instance = this;
}

// The reference start-up with the stunt's own steps: a video watched in an earlier run pays
// nothing here, the intro view waits for the skip button, the loading screen goes.
void IngameManager::openRun() {
  Prefs::SetInt(keys::REWARD_WACTHED, 0);
  // The stunt draws its music with its sky, before the level is built.
  playBackgroundMusic();
  pickSky();
}

void IngameManager::closeStartUp() {
  ShowEnviornment();
  // A retry goes straight back to driving: the intro view and the start's hint were seen on the
  // first try.
  if (retried()) {
    if (auto* hint = StartingMessage::instance.get()) hint->gameObject().setActive(false);
    SkipBtn();
    // Straight behind the car, not a flight in from the intro's mount.
    if (auto* cam = chaseCamera.get()) cam->setTarget(Player.get());
  }
}

void IngameManager::onEnable() {
  core::Ref<IngameManager> self(this);
  oldCarSubscription_ = PlayerScript::oldCarDialogControl.subscribe([self] {
    if (auto* m = self.get()) m->checkForold();
  });
}

void IngameManager::onDisable() {
  PlayerScript::oldCarDialogControl.unsubscribe(oldCarSubscription_);
  oldCarSubscription_ = 0;
  LevelRunWithLives::onDisable();
}

void IngameManager::lateUpdate() { LookAtTarget(); }

core::GameObject* IngameManager::playedCheckpoints() const {
  LevelDataScript* data = playedLevel();
  return data ? data->checkpoints.get() : nullptr;
}

void IngameManager::setEnviornment() {
  LevelRunWithLives::setEnviornment();
  LevelDataScript* data = playedLevel();
  if (auto* sp = data ? data->spawnPoint.get() : nullptr) {
    spawnPoint.position = sp->transform().position();
    spawnPoint.rotation = sp->transform().rotation();
  }
}

void IngameManager::SpawnPlayerVehicle() {
  LevelRunWithLives::SpawnPlayerVehicle();
  auto* p = Player.get();
  if (!p) return;
  if (auto* script = p->getComponent<PlayerScript>()) script->managerScript = this;
  if (LevelDataScript* data = playedLevel()) engine::vehicle::guideKeySteering(*p, data->autopilotPath.get());
  slowOldCars();
  // Jumps are what stunt levels are for: their air time is called out and kept as a record.
  auto& air = p->addComponent<AirTime>();
  air.callout = airCallout;
  air.level = currentLevel;
}

void IngameManager::slowOldCars() {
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
  if (index == 0 && currentLevel >= 4) {
    car->setTopSpeedKmh(car->topSpeedKmh() / 2.5f);
    car->setMaxEngineRpm(car->maxEngineRpm() / 2.5f);
    // Marks that car 0 was slowed on levels 4 and up; the text is kept as logs and scripts know it.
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

void IngameManager::SkipBtn() {
  LevelRunWithLives::SkipBtn();
  LevelDataScript* data = playedLevel();
  auto* mount = data ? data->CameraPosition.get() : nullptr;
  if (auto* cam = chaseCamera.get(); cam && mount && cam->gameObject().parent() == mount) {
    // The camera rode on the intro mount; take it off before the mount is hidden with it.
    cam->gameObject().transform().setParent(nullptr, true);
  }
  if (mount) mount->setActive(false);
  if (Prefs::GetInt(keys::TUTO_SHOW, 0) == 0) {
    for (auto& o : tutoObjects) core::setActive(o, true);
  }
}

// The first levels are for learning: no clock.
void IngameManager::CalculateTime() {
  if (useTimer && !GameFinished && currentLevel < kFirstTimedLevel) {
    if (auto* t = TimeShow.get()) t->text = kNoLimitText;
    return;
  }
  LevelRunWithLives::CalculateTime();
}

void IngameManager::showClockBeforeStart() {
  if (currentLevel < kFirstTimedLevel) {
    if (auto* t = TimeShow.get()) t->text = kNoLimitText;
    return;
  }
  LevelRunWithLives::showClockBeforeStart();
}

void IngameManager::respawnCar() {
  if (auto* p = Player.get()) {
    if (auto* script = p->getComponent<PlayerScript>()) script->Respawn();
  }
}

void IngameManager::LevelFinished() {
  if (outcome() != RunOutcome::Undecided) return;
  // The winner stops on the run-off after the line, where the finish view can see it stand.
  if (auto* p = Player.get()) {
    if (auto* car = p->getComponent<engine::vehicle::CarController>()) car->setBrakeWithoutInput(1.0f);
  }
  if (auto* cam = chaseCamera.get()) {
    cam->setEnabled(false);
    LevelDataScript* data = playedLevel();
    if (auto* target = data ? data->finishCameraTargetPosition.get() : nullptr) {
      core::Transform& t = cam->gameObject().transform();
      t.setParent(nullptr, true);
      t.setPosition(target->transform().position());
      t.setRotation(target->transform().rotation());
    }
  }
  LevelRunWithLives::LevelFinished();
}

void IngameManager::ShowLevelComplete() {
  if (outcome() == RunOutcome::Lost) return;
  unlockModes();
  LevelRunWithLives::ShowLevelComplete();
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
    core::setActive(modeDialogue, true);
    if (auto* t = textUnlockMode.get()) t->text = text;
  };
  if (currentLevel >= 10 && locks == 1) {
    Prefs::SetInt(keys::MODE_LOCKS, 2);
    announce(kRacingUnlockedText);
  } else if (currentLevel >= 6 && locks == 0) {
    Prefs::SetInt(keys::MODE_LOCKS, 1);
    announce(kDerbyUnlockedText);
  }
}

void IngameManager::NextLevel() {
  if (ratePopupStops() || carGateStops()) return;
  goToNextLevel();
}

// The gate is the next level's: its file names the cars that may drive it.
bool IngameManager::carGateStops() {
  const LevelDataScript* next = levelRecord<LevelDataScript>(currentLevel + 1);
  if (!next || !next->gate || ownsAnyOf(next->gate->anyOfCars)) return false;
  if (auto* hud = UIGamePlay::instance.get()) hud->ShowPopNotiUnlockCar(next->gate->noticeCar);
  return true;
}

void IngameManager::checkForold() {
  if (currentLevel <= 7) return;
  const int car = playedCar();
  const char* text = nullptr;
  if (car == 0 || car == 1) text = kOldCarMightyText;
  if (car == 2 && currentLevel >= 9) text = kOldCarBeastText;
  if (!text) return;
  core::setActive(oldCarShowDialogue, true);
  if (auto* t = oldcarText.get()) t->text = text;
}

void IngameManager::LevelFail() {
  world().setTimeScale(1.0f);
  // Failing the first level leaves no marker.
  if (currentLevel > 1) Prefs::SetInt(keys::LVL_FAILED_AD_CALL_DB, 1);
  showInterstitial();
}

void IngameManager::LevelFailLives() {
  if (!decideOutcome(RunOutcome::Lost)) return;
  world().setTimeScale(1.0f);
  core::setActive(MissionFailPanel, true);
  showInterstitial();
}

// Changes made on the pause panel apply at once, and the music returns at its playing volume.
void IngameManager::ResumeButton(core::GameObject* pausePanel) {
  LevelRunWithLives::ResumeButton(pausePanel);
  SetControls();
  CheckSound();
}

void IngameManager::ownadCloseClick() { core::setActive(ownAd, false); }

void IngameManager::ownadClick() { core::setActive(ownAd, false); }

}  // namespace velmora::game::level

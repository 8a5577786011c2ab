#include "game/derby/derby_mode_online_manager.h"

#include <algorithm>

#include <spdlog/fmt/fmt.h>

#include "engine/core/world.h"
#include "engine/physics/layers.h"
#include "game/derby/ai_derby_online_script.h"
#include "game/derby/box_warning.h"
#include "game/derby/player_derby_online_script.h"
#include "game/derby/profile_car.h"
#include "game/level/hud/follow_target.h"
#include "game/level/panels/mission_complete.h"
#include "game/state/game_manager.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"

namespace velmora::game::derby {

using state::GameManager;
using state::Prefs;
namespace keys = state::keys;

namespace {
constexpr glm::vec4 kMessageRed{1.0f, 0.0f, 0.0f, 1.0f};

ProfileCar* rowOf(const std::vector<core::Ref<core::GameObject>>& rows, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= rows.size()) return nullptr;
  core::GameObject* row = rows[static_cast<std::size_t>(i)].get();
  return row ? row->getComponent<ProfileCar>() : nullptr;
}
}  // namespace

DerbyModeOnlineManager::DerbyModeOnlineManager() {
  rules.mode = state::Mode::DerbyOnline;
  rules.offersNextLevel = false;
}

// Online, the sky and the arena are fixed, the music starts at once, and the opponents join
// over the next seconds behind loading1 instead of standing there at once.
void DerbyModeOnlineManager::openRun() {
  hideRect = true;
  // Derby cars crash into each other.
  engine::physics::setLayerCollision(kPlayerLayer, kOpponentLayer, true);
  playBackgroundMusic();
  core::setActive(loading1, true);
  // One panel at a time: the starting popup opens once the arena is full.
  core::setActive(startingPopup, false);
  if (Skyboxes.size() > static_cast<std::size_t>(kOnlineSky)) currentSkybox = Skyboxes[kOnlineSky];
  core::setActive(boxWarning, false);
}

void DerbyModeOnlineManager::placeOthers() {
  SpawnOpponentVehicle();
  ChangeRankPlayerLast();
  UpdateChancesLeft();
}

void DerbyModeOnlineManager::closeStartUp() { SetTextNumberRocket(); }

void DerbyModeOnlineManager::setEnviornment() {
  // The saved level is read and ignored: the online match is always played in arena 5.
  (void)Prefs::GetInt(keys::CURRENT_LEVEL, 1);
  activateLevel(kOnlineLevel);
  // The match keeps its own clock whatever limit the derby gives the arena, so the arena starts
  // closing 10 s into the fight.
  timer = kMatchSeconds;
  dressArena();
}

void DerbyModeOnlineManager::LoadImageCarPlayer() {
  auto* image = imageCarPlayer.get();
  if (!image) return;
  const std::string wanted = "ImageCar/Car_" + std::to_string(Prefs::GetInt(keys::SELECTED_VEHICLE, 0));
  const std::string path = world().resources().exists(wanted) ? wanted : "ImageCar/Car_0";
  image->sprite = world().resources().loadSprite(path);
  image->preserveAspect = true;  // the picture keeps its own proportions
}

void DerbyModeOnlineManager::SpawnPlayerVehicle() {
  LoadImageCarPlayer();  // the HUD's picture of the car about to be placed
  DerbyModeIGM::SpawnPlayerVehicle();
  listProfileCarGamePlay.clear();
  listCheckCarDestroy.clear();
  if (core::GameObject* p = Player.get()) {
    if (auto* script = p->getComponent<PlayerDerbyOnlineScript>()) {
      script->onlineRun = this;
      rocketClimbPoint = script->posRocketUp;
    }
  }
  core::GameObject& row = world().instantiate(profileCarFrefab, {}, {}, profileCarParentGamePlay.get());
  row.setName(std::string("ProfileCar_") + ProfileCar::kYou);
  auto* gm = GameManager::instance.get();
  if (auto* profile = row.getComponent<ProfileCar>())
    profile->CallStart(ProfileCar::kYou, gm ? gm->GetYouSprite() : core::Sprite{});
  listProfileCarGamePlay.emplace_back(&row);
  listCheckCarDestroy.push_back(false);
}

void DerbyModeOnlineManager::SpawnOpponentVehicle() {
  joining_ = true;
  startSequence(joinOpponents());
}

core::Sequence DerbyModeOnlineManager::joinOpponents() {
  positionpanel.assign(static_cast<std::size_t>(maxAICar), {});
  listCurrentName.clear();
  co_await core::wait(kFirstJoinSeconds);
  auto* gm = GameManager::instance.get();
  for (int i = 0; i < maxAICar; ++i) {
    core::GameObject* car = placeOpponent(i);
    core::GameObject& row = world().instantiate(profileCarFrefab, {}, {}, profileCarParentGamePlay.get());
    std::string name;
    // The name list holds more names than a match has opponents; an empty one gives up at once.
    for (int tries = 0; gm && tries < 1000; ++tries) {
      name = gm->GetRandomName();
      if (std::find(listCurrentName.begin(), listCurrentName.end(), name) == listCurrentName.end()) break;
    }
    listCurrentName.push_back(name);
    row.setName("ProfileCar_" + name);
    if (auto* script = car ? car->getComponent<AIDerbyOnlineScript>() : nullptr) script->nameCar = name;
    if (core::GameObject* panel = positionpanel[static_cast<std::size_t>(i)].get()) {
      if (auto* label = panel->getComponent<level::FollowTarget>(); label && label->nameCar)
        label->nameCar->text = name;
    }
    if (auto* profile = row.getComponent<ProfileCar>())
      profile->CallStart(name, gm ? gm->GetRandomSprite() : core::Sprite{});
    listProfileCarGamePlay.emplace_back(&row);
    listCheckCarDestroy.push_back(false);
    co_await core::wait(kJoinSeconds);
  }
  moveRow(0, maxAICar);
  UpdateTotalCarsLeft();
  core::setActive(loading1, false);
  joining_ = false;
  if (startAfterJoining_) {
    DerbyModeIGM::startTheRace();
  } else {
    core::setActive(startingPopup, true);
  }
}

void DerbyModeOnlineManager::equipOpponent(core::GameObject& car, int slot) {
  DerbyModeIGM::equipOpponent(car, slot);
  if (auto* script = car.getComponent<AIDerbyOnlineScript>()) {
    script->IDAICar = slot + 1;
    script->onlineRun = this;
  }
}

// The countdown releases the opponents by list position, so it waits for the last to join.
void DerbyModeOnlineManager::startTheRace() {
  if (joining_) {
    startAfterJoining_ = true;
    return;
  }
  DerbyModeIGM::startTheRace();
}

void DerbyModeOnlineManager::moveRow(int row, int listPosition) {
  if (row < 0 || static_cast<std::size_t>(row) >= listProfileCarGamePlay.size()) return;
  // Two last cars wrecked in the same step count six: the sixth stays on top.
  if (core::GameObject* r = listProfileCarGamePlay[static_cast<std::size_t>(row)].get())
    r->transform().setSiblingIndex(std::max(0, listPosition));
}

void DerbyModeOnlineManager::ChangeRankPlayerLast() {
  rankPlayer = maxAICar + 1;
  moveRow(0, maxAICar);
}

void DerbyModeOnlineManager::ChangeRankPlayer() {
  rankPlayer = rankPlayer < 3 ? 1 : rankPlayer - 2;
  moveRow(0, rankPlayer - 1);
}

void DerbyModeOnlineManager::UpdateProfileCar(int idCar) {
  // The first car destroyed goes to the bottom, the next just above it, and so on.
  moveRow(idCar, maxAICar - countCarDestroy);
  ++countCarDestroy;
  if (ProfileCar* row = rowOf(listProfileCarGamePlay, idCar)) row->CallDestroy();
  if (countCarDestroy == maxAICar) theMatchIsOver = true;
}

void DerbyModeOnlineManager::RemoveCar(core::GameObject* car) {
  auto* script = car ? car->getComponent<AIDerbyOnlineScript>() : nullptr;
  if (!script) return;
  RemoveCar(car, script->IDAICar, script->nameCar);
}

void DerbyModeOnlineManager::RemoveCar(core::GameObject* car, int idCar, const std::string& name) {
  if (idCar < 0 || static_cast<std::size_t>(idCar) >= listCheckCarDestroy.size()) return;
  // A wreck hit again reports again: each car is counted once.
  if (listCheckCarDestroy[static_cast<std::size_t>(idCar)]) return;
  listCheckCarDestroy[static_cast<std::size_t>(idCar)] = true;
  std::erase_if(AICar, [car](const core::Ref<core::GameObject>& r) { return r.get() == car || !r; });
  UpdateTotalCarsLeft();
  showMessage(name + " Destroyed");
  if (AICar.empty()) LevelFinished();
  UpdateProfileCar(idCar);
  // A wrecked player's row and rank stay where the wreck put them.
  if (!defeated_) ChangeRankPlayer();
}

void DerbyModeOnlineManager::MissionFail() {
  // The wreck may still fall out of the arena, and a won match stays won: one outcome a match.
  if (!decideOutcome(level::RunOutcome::Lost)) return;
  defeated_ = true;
  if (!listCheckCarDestroy.empty()) listCheckCarDestroy[0] = true;
  rankPlayer = maxAICar - countCarDestroy + 1;
  UpdateProfileCar(0);
  if (auto* t = StartRaceText.get()) t->color = kMessageRed;
  showMessage("You Destroyed");
  GameFinished = true;
  core::setActive(MissionFailPanel, false);
  HideObjects();
  // No fail panel online: the result panel shows the rank reached.
  invoke("ShowLevelComplete", kResultAfterDefeatSeconds, [this] { ShowLevelComplete(); });
  LevelFail();
}

void DerbyModeOnlineManager::SetUpEffectWarning(bool ective) { core::setActive(effectWarning, ective); }

void DerbyModeOnlineManager::CalculateTime() {
  if (!useTimer || GameFinished) return;
  setTimerDisplay();
  if (timer <= 0.0f) {
    // Nothing ends the match on time; the clock stays at zero while it runs on below it.
    if (auto* t = TimeShow.get()) t->text = "00:00";
    return;
  }
  colourTimerDisplay();
  if (timer <= GameManager::TimeWarning && !checkPlayWarning) {
    checkPlayWarning = true;
    if (auto* s = WarningSound.get()) s->play();
    core::setActive(boxWarning, true);
    if (auto* box = boxWarning ? boxWarning->getComponent<BoxWarning>() : nullptr) box->CallStart();
  }
}

void DerbyModeOnlineManager::ShowLevelComplete() {
  // A defeat and a later last opponent both schedule the result: it opens once.
  if (resultShown_) return;
  resultShown_ = true;
  core::setActive(effectWarning, false);
  // The final board belongs to the result: it moves onto the result panel, over its dimming, in
  // the same place on the screen (both fill it).
  if (core::GameObject* board = leaderboard.get(); board && MissionCompletePanel)
    board->transform().setParent(&MissionCompletePanel->transform(), false);
  if (auto* t = textRankPlayerComplete.get()) t->text = std::to_string(rankPlayer);
  // The result shows after a defeat too (the match ranks every player), with no next level.
  openCompletePanel();
}

}  // namespace velmora::game::derby

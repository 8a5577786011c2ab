#include "game/race/race_mode_igm.h"

#include <algorithm>

#include "engine/ads/ad_networks.h"
#include "engine/core/log.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/animation_states.h"
#include "engine/vehicle/ai_car_controller.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/key_steer_guide.h"
#include "game/level/panels/mission_complete.h"
#include "game/race/player_race_script.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"
#include "game/state/sound_manager.h"

namespace velmora::game::race {

using state::Prefs;
namespace keys = state::keys;
namespace vehicle = engine::vehicle;

namespace {

// The starting lights, on game time from the start of the sequence.
constexpr float kPanelShownSeconds = 1.0f;
constexpr float kFirstRedSeconds = 2.5f;
constexpr float kRedGapSeconds = 1.0f;  // the second and third red follow a second apart
constexpr float kSlideDownAfterGreenSeconds = 1.0f;
constexpr float kHiddenAfterSlideSeconds = 1.2f;

vehicle::CarController* carOf(core::GameObject* car) {
  return car ? car->getComponent<vehicle::CarController>() : nullptr;
}

}  // namespace

RaceModeIGM::RaceModeIGM() {
  rules.mode = state::Mode::Racing;
  rules.unlockedLevelsKey = keys::UNLOCKED_RACE_LEVELS;
  rules.rewardFirstLevels = 50;
  rules.rewardLaterLevels = 100;
  rules.roomyQualityLevel = 5;
  rules.tightQualityLevel = 2;
  rules.setsFarClip = false;
  rules.countUpRewardTexts = true;
  rules.pausesBeforeControls = true;  // pausing during the lights holds the grid
  rules.trialUnlocksModeLocks = 2;    // racing opens with the derby
}

void RaceModeIGM::awake() {
  if (!instance) instance = this;
}

// The race's own start-up order: no intro view, the lights sequence runs from here.
void RaceModeIGM::openRun() {
  hideRect = true;
  // The race never collides the player with opponents: they drive through each other.
  engine::physics::setLayerCollision(kOpponentLayer, kPlayerLayer, false);
  pickSky();
}

void RaceModeIGM::placeOthers() { SpawnOpponentVehicle(); }

void RaceModeIGM::prepareStart() { startSequence(StartingRace()); }

core::GameObject* RaceModeIGM::playedCheckpoints() const {
  LevelDataRaceModeScript* data = playedLevel();
  return data ? data->checkpoints.get() : nullptr;
}

void RaceModeIGM::setEnviornment() {
  LevelRunWithLives::setEnviornment();
  LevelDataRaceModeScript* data = playedLevel();
  core::GameObject* sp = data && !data->spawnPoint.empty() ? data->spawnPoint.front().get() : nullptr;
  if (sp) {
    spawnPoint.position = sp->transform().position();
    spawnPoint.rotation = sp->transform().rotation();
  }
}

// On the grid a car may not move along the world Z axis (the grids face +Z); the opponents'
// drivers also wait for the green light instead of spinning their wheels against the hold.
void RaceModeIGM::holdOnGrid(core::GameObject& car, bool held) {
  if (auto* body = car.getComponent<engine::physics::RigidBody>()) {
    engine::physics::AxisLocks locks;
    locks.positionZ = held;
    body->setLocks(locks);
  }
}

void RaceModeIGM::SpawnPlayerVehicle() {
  LevelRunWithLives::SpawnPlayerVehicle();
  core::GameObject* p = Player.get();
  if (!p) return;
  if (auto* script = p->getComponent<PlayerRaceScript>()) script->managerScript = this;
  // The keys follow the road's middle, not the racing line: the road's bends are what they hold.
  if (LevelDataRaceModeScript* data = playedLevel()) vehicle::guideKeySteering(*p, data->autopilotPath.get());
  if (auto* pilot = p->getComponent<vehicle::Autopilot>()) {
    // The autopilot races the first opponent's line: the racing line the level lays out for its
    // drivers, with the brake zones where they expect them.
    if (LevelDataRaceModeScript* data = playedLevel()) {
      core::GameObject* line = !data->waypoints.empty() ? data->waypoints.front().get() : nullptr;
      pilot->setPath(line ? line : data->autopilotPath.get());
    }
    if (auto* car = carOf(p)) pilot->maxSpeedKmh = std::min(car->topSpeedKmh(), kAutopilotKmh);
  }
  holdOnGrid(*p, true);
}

void RaceModeIGM::SpawnOpponentVehicle() {
  LevelDataRaceModeScript* data = playedLevel();
  const int n = data ? data->totalAICars : 0;
  AICar.assign(static_cast<std::size_t>(std::max(0, n)), {});
  for (int k = 0; k < n; ++k) {
    const auto at = static_cast<std::size_t>(k);
    core::GameObject* pose = at + 1 < data->spawnPoint.size() ? data->spawnPoint[at + 1].get() : nullptr;
    if (at >= OpponentPlayers.size() || !pose || at >= data->waypoints.size()) {
      core::logError("race level {}: opponent {} has no car, start pose or path", currentLevel, k);
      continue;
    }
    core::GameObject& car =
        world().instantiate(OpponentPlayers[at], pose->transform().position(), pose->transform().rotation());
    AICar[at] = &car;
    if (auto* ai = car.getComponent<vehicle::AiCarController>()) ai->setWaypointContainer(data->waypoints[at].get());
    if (auto* c = carOf(&car)) c->setAcceptsInput(false);
    holdOnGrid(car, true);
  }
}

core::Sequence RaceModeIGM::StartingRace() {
  // The lights are meant to be watched: they begin once the ad that opened the level is closed.
  co_await engine::ads::waitWhileAdOnScreen(world());
  co_await core::wait(kPanelShownSeconds);
  core::setActive(LightsPanel, true);
  co_await core::wait(kFirstRedSeconds - kPanelShownSeconds);
  for (std::size_t i = 0; i < 3; ++i) {
    if (i > 0) co_await core::wait(kRedGapSeconds);
    if (auto* light = Lights[i].get()) light->sprite = RedLight;
    state::SoundManager::Play(state::Sfx::LightRed);
  }
  co_await core::wait(kRedGapSeconds);
  // The fourth light has no red of its own: all four go green together.
  for (auto& light : Lights)
    if (auto* l = light.get()) l->sprite = GreenLight;
  state::SoundManager::Play(state::Sfx::LightGreen);
  startRace();
  ShowObjects();
  co_await core::wait(kSlideDownAfterGreenSeconds);
  if (auto* panel = LightsPanel.get()) {
    if (auto* anim = panel->getComponent<engine::ui::AnimationStates>()) anim->setBool("SlideDown", false);
  }
  co_await core::wait(kHiddenAfterSlideSeconds);
  core::setActive(LightsPanel, false);
}

void RaceModeIGM::startRace() {
  if (auto* p = Player.get()) holdOnGrid(*p, false);
  for (auto& opponent : AICar) {
    core::GameObject* car = opponent.get();
    if (!car) continue;
    holdOnGrid(*car, false);
    if (auto* c = carOf(car)) c->setAcceptsInput(true);
  }
}

// Every car that arrives stops on the run-off after the line; the player's arrival decides.
void RaceModeIGM::CheckPosition(int PositionNo, int type, core::GameObject* car) {
  if (auto* c = carOf(car)) {
    c->setAcceptsInput(false);
    c->setBrakeWithoutInput(1.0f);
  }
  if (type != 0) return;
  // A player rolled back over the line has arrived already.
  if (outcome() != level::RunOutcome::Undecided) return;
  HideObjects();
  core::setActive(controlButtons, false);
  if (PositionNo == 0) {
    ShowLevelComplete();
    return;
  }
  decideOutcome(level::RunOutcome::Lost);
  if (auto* t = LevelFailInfo.get()) t->text = kOpponentWinsText;
  core::setActive(MissionFailPanel, true);
  GameFinished = true;
  LevelFail();
}

// The time-out panel's countdown: a MissionComplete one where the panel has it; the shared
// panel's own real-time countdown otherwise, which also runs at time scale 0.
void RaceModeIGM::TimeFinished() {
  LevelRunWithLives::TimeFinished();
  if (auto* panel = timeFinishedPanel.get()) {
    if (auto* countdown = panel->getComponent<level::MissionComplete>()) countdown->CallStart();
  }
}

// The fail panel says why the race was lost.
void RaceModeIGM::GiveUpOnTimeOut() {
  const bool decides = outcome() == level::RunOutcome::Undecided;
  LevelRunWithLives::GiveUpOnTimeOut();
  if (auto* t = LevelFailInfo.get(); t && decides) t->text = kTimeUpText;
}

// Extra time is free in a race.
void RaceModeIGM::ExtraTimeBTN() { ExtraTimeSuccess(); }

void RaceModeIGM::ResetCar() {
  if (GameFinished) return;
  LevelRunWithLives::ResetCar();
}

void RaceModeIGM::respawnCar() {
  if (auto* p = Player.get()) {
    if (auto* script = p->getComponent<PlayerRaceScript>()) script->Respawn();
  }
}

void RaceModeIGM::PauseButton(core::GameObject* pausePanel) {
  const bool pauses = isPausable();
  LevelRunWithLives::PauseButton(pausePanel);
  if (pauses) pauseMarker();
}

// "pausead" alternates 1, 0, 1 ... over the pauses; the marker is set at every one.
void RaceModeIGM::pauseMarker() {
  const int count = Prefs::GetInt(keys::PAUSE_AD, 0);
  if (count <= 0) {
    Prefs::SetInt(keys::PAUSE_AD_CALL_DB, 1);
    Prefs::SetInt(keys::PAUSE_AD, count + 1);
  } else {
    Prefs::SetInt(keys::PAUSE_AD, 0);
    Prefs::SetInt(keys::PAUSE_AD_CALL_DB, 1);
  }
}

// Giving up with no lives left ends the race: the fail panel says why and offers retry and menu.
void RaceModeIGM::LevelFailLives() {
  if (outcome() != level::RunOutcome::Undecided) return;
  LevelRunWithLives::LevelFailLives();
  if (auto* t = LevelFailInfo.get()) t->text = kOutOfLivesText;
  core::setActive(MissionFailPanel, true);
}

}  // namespace velmora::game::race

/*
 * Runs a derby level on top of the LevelRunManager skeleton, from placing the cars to deciding the
 * fight. Cars are spawned held; startTheRace plays the countdown as a sequence, startRace releases
 * them, and startGame then lets the clock run. During the fight the cars report back through
 * playerHit, RemoveCar and MissionFail. AICar holds the opponents still fighting and feeds the
 * counter, the rocket's choice of target and the win, so a wrecked car has to leave it through
 * RemoveCar. The run's outcome is settled once, and later falls or wrecks must not change it.
 */
#include "game/derby/derby_mode_igm.h"

#include <string>

#include <spdlog/fmt/fmt.h>

#include "engine/ads/ad_networks.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/ai_car_controller.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/chase_camera.h"
#include "game/ads/rewarded_manager.h"
#include "game/derby/ai_derby_script.h"
#include "game/derby/derby_autopilot.h"
#include "game/derby/player_derby_script.h"
#include "game/derby/rocket.h"
#include "game/level/hud/follow_target.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"
#include "game/state/sound_manager.h"

namespace velmora::game::derby {

using state::Prefs;
namespace keys = state::keys;
namespace vehicle = engine::vehicle;

namespace {
constexpr glm::vec4 kMessageRed{1.0f, 0.0f, 0.0f, 1.0f};

void setText(const core::Ref<engine::ui::Text>& text, const std::string& value) {
  if (auto* t = text.get()) t->text = value;
}

// Gives null past the end of the list as well as for an empty reference, so callers need one check
// for both.
core::GameObject* poseOf(const std::vector<core::Ref<core::GameObject>>& list, std::size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}
}  // namespace

DerbyModeIGM::DerbyModeIGM() {
  rules.mode = state::Mode::Derby;
  rules.unlockedLevelsKey = keys::UNLOCKED_DERBY_LEVELS;
  rules.rewardFirstLevels = kWinBonus;
  rules.rewardLaterLevels = kWinBonus;
  rules.roomyQualityLevel = 5;
  rules.tightQualityLevel = 2;
  rules.setsFarClip = false;
  rules.countUpRewardTexts = true;
  rules.trialUnlocksModeLocks = 1;
}

void DerbyModeIGM::awake() {
  // The first run to wake takes the slot; another one does not displace it while the reference
  // holds.
  if (!instance) instance = this;
}

// The derby has no intro: the opponents are placed at once and every car is held until the
// countdown, which the starting popup begins.
void DerbyModeIGM::openRun() {
  hideRect = true;
  // Derby cars crash into each other.
  engine::physics::setLayerCollision(kPlayerLayer, kOpponentLayer, true);
  pickSky();
}

void DerbyModeIGM::placeOthers() {
  SpawnOpponentVehicle();
  UpdateTotalCarsLeft();
  UpdateChancesLeft();
}

// This only sets a timer. The two seconds run from this call and do not wait for the countdown.
void DerbyModeIGM::prepareStart() { StartChasing(); }

void DerbyModeIGM::closeStartUp() {
  SetTextNumberRocket();
  playDerbyMusic();
}

void DerbyModeIGM::playDerbyMusic() {
  // The upper bound is excluded, as the index draws below rely on too, so this gives 1 or 2 and
  // each track has its turn.
  const int pick = world().random().range(1, 3);
  auto* music = BackGroundMusic.get();
  if (!music) return;
  music->clip = pick == 1 ? SoundBG1 : SoundBG2;
  music->loop = true;
  if (music->clip) music->play();
}

void DerbyModeIGM::update() {
  RotateSkybox();
  // The sky turns from the start, but the clock stands still until the countdown has ended.
  if (startGame) CalculateTime();
}

// ------------------------------------------------------------------ the arena and its cars

void DerbyModeIGM::setEnviornment() {
  LevelRunManager::setEnviornment();
  dressArena();
}

void DerbyModeIGM::dressArena() {
  LevelDataDerbyModeScript* data = playedLevel();
  if (!data) return;
  // Pose 0 belongs to the player. It is kept in spawnPoint because playerHit puts a fallen car
  // back there.
  if (core::GameObject* sp = poseOf(data->spawnPoint, 0)) {
    spawnPoint.position = sp->transform().position();
    spawnPoint.rotation = sp->transform().rotation();
  }
  if (!enviornmentMaterial.empty()) {
    rand = world().random().range(0, static_cast<int>(enviornmentMaterial.size()));
    // A negative number turns into a huge index here and fails the bounds check below, leaving the
    // arena's surface as it was.
    const auto slot = static_cast<std::size_t>(data->enviornmentno);
    if (slot < enviornmentMeshRenderer.size()) {
      if (auto* r = enviornmentMeshRenderer[slot].get())
        r->material = enviornmentMaterial[static_cast<std::size_t>(rand)];
    }
  }
  // SpawnHealthObject reads this when its wait begins, so it has to be set before the race starts.
  respawingtime = data->respawningTime;
  // The clock stands at the level's limit until the fight starts.
  setText(TimeShow, fmt::format("{:02}:{:02}", static_cast<int>(timer) / 60, static_cast<int>(timer) % 60));
}

// Holding takes both steps: the controller ignores input and the body's Z position is locked. The
// locks are read first and written back so that the body's other axes keep their settings.
// Releasing clears the Z lock whoever set it.
void DerbyModeIGM::holdCar(core::GameObject* car, bool held) {
  if (!car) return;
  if (auto* c = car->getComponent<vehicle::CarController>()) c->setAcceptsInput(!held);
  if (auto* body = car->getComponent<engine::physics::RigidBody>()) {
    engine::physics::AxisLocks locks = body->locks();
    locks.positionZ = held;
    body->setLocks(locks);
  }
}

void DerbyModeIGM::SpawnPlayerVehicle() {
  // The base call creates the car, so Player can be read only after it.
  LevelRunManager::SpawnPlayerVehicle();
  core::GameObject* p = Player.get();
  if (!p) return;
  p->setName("Player");
  p->setLayer(kPlayerLayer);
  holdCar(p, true);
  if (auto* script = p->getComponent<PlayerDerbyScript>()) script->managerScript = this;
  if (auto* pilot = p->getComponent<DerbyAutopilot>()) pilot->run = this;
}

void DerbyModeIGM::SpawnOpponentVehicle() {
  LevelDataDerbyModeScript* data = playedLevel();
  if (!data) return;
  // Sized up front with empty references, so each panel can be stored by its slot. A negative car
  // count becomes an empty list, and the loop below then does nothing.
  positionpanel.assign(static_cast<std::size_t>(std::max(0, data->totalAICars)), {});
  for (int i = 0; i < data->totalAICars; ++i) placeOpponent(i);
}

core::GameObject* DerbyModeIGM::placeOpponent(int i) {
  LevelDataDerbyModeScript* data = playedLevel();
  if (!data) return nullptr;
  core::GameObject* eye = chaseCamera ? &chaseCamera->gameObject() : nullptr;
  const auto slot = static_cast<std::size_t>(i);
  // Opponent poses start at 1, behind the player's: opponent 0 stands at spawnPoint[1].
  core::GameObject* start = poseOf(data->spawnPoint, slot + 1);
  // Checked before anything is created, so a slot without template or start adds nothing to AICar
  // and does not count as a car to beat. After such a gap, positions in AICar no longer match slot
  // numbers.
  if (slot >= OpponentPlayers.size() || !start) {
    core::logError("derby level {}: no template or start for opponent {}", currentLevel, i);
    return nullptr;
  }
  const glm::vec3 at = start->transform().position();
  const glm::quat facing = start->transform().rotation();
  core::GameObject& car = world().instantiate(OpponentPlayers[slot], at, facing);
  AICar.emplace_back(&car);

  core::GameObject& panel = world().instantiate(position, at, facing, positionCanvas.get());
  panel.setName("PositionPanel " + std::to_string(i));
  // Needed when opponents are placed one by one without SpawnOpponentVehicle having sized the
  // list.
  if (slot >= positionpanel.size()) positionpanel.resize(slot + 1);
  positionpanel[slot] = &panel;
  auto* label = panel.getComponent<level::FollowTarget>();
  if (label) {
    label->target = &car;
    label->lookat = eye;
  }
  // The car's script gets the bar of its own floating panel, which is why the panel has to exist
  // by now.
  if (auto* script = car.getComponent<aiDerbyScript>(); script && label) script->healthImage = label->HealthImage;
  car.setName("opponent Car" + std::to_string(i));

  if (auto* ai = car.getComponent<vehicle::AiCarController>()) {
    ai->setWaypointContainer(poseOf(data->waypoints, slot));
    ai->setMode(vehicle::DriverMode::FollowWaypoints);
    // The target is set while the car still follows its waypoints, so chasePlayer has only to
    // switch the mode.
    ai->setTarget(Player.get());
    ai->setDerbyMode(true);
    ai->setMaxSpeedKmh(static_cast<float>(data->Aispeed));
    ai->setPassRadiusMetres(data->nextwaypoinypassRadius);
    // The fall-out zones are the derby car's own business (respawn or wreck).
    ai->setHandlesResetZones(false);
  }
  // Virtual, so a derived run can attach its own components; it runs before the car is held and
  // handed back.
  equipOpponent(car, i);
  holdCar(&car, true);
  return &car;
}

void DerbyModeIGM::equipOpponent(core::GameObject& car, int slot) {
  if (auto* script = car.getComponent<aiDerbyScript>()) {
    script->gamescript = this;
    script->IDAICar = slot;
  }
}

void DerbyModeIGM::UpdateTotalCarsLeft() { setText(CarsLeftText, std::to_string(AICar.size())); }

void DerbyModeIGM::UpdateChancesLeft() { setText(ChancesLeftText, std::to_string(TotalChancesleft)); }

// ------------------------------------------------------------------ the countdown

void DerbyModeIGM::startTheRace() {
  // One countdown a run: the popup's button and the video's reward may both arrive.
  if (countdownStarted_) return;
  // Set before the sequence starts, so a second call is refused even during the wait for an ad.
  // Nothing here resets it.
  countdownStarted_ = true;
  startSequence(StartingRace());
}

// Counted from the moment no ad is showing, the ticks come after 1, 2 and 3 seconds, the cars are
// released after 4, and the clock starts after 5.
core::Sequence DerbyModeIGM::StartingRace() {
  // The countdown is meant to be watched: it begins once no ad covers the arena.
  co_await engine::ads::waitWhileAdOnScreen(world());
  co_await core::wait(1.0f);
  for (const char* count : {" 3 ", " 2 ", " 1 "}) {
    setText(StartRaceText, count);
    state::SoundManager::Play(state::Sfx::CountdownTick);
    co_await core::wait(1.0f);
  }
  setText(StartRaceText, " START ");
  state::SoundManager::Play(state::Sfx::CountdownGo);
  // The cars go with the word START, before the rocket button is enabled.
  startRace();
  ShowObjects();
  co_await core::wait(1.0f);
  setText(StartRaceText, "  ");
  // Set last, so the first second of driving does not count against the time limit.
  startGame = true;
}

void DerbyModeIGM::startRace() {
  holdCar(Player.get(), false);
  LevelDataDerbyModeScript* data = playedLevel();
  // Takes the smaller of the two counts to stay inside AICar. Without a level record it is 0, and
  // only the player's car is released.
  const std::size_t cars = data ? std::min(AICar.size(), static_cast<std::size_t>(std::max(0, data->totalAICars))) : 0;
  for (std::size_t i = 0; i < cars; ++i) holdCar(AICar[i].get(), false);
  // Begins the wait for the first pick-up; later ones come through startSpawnHealthObj.
  startSequence(SpawnHealthObject());
}

// ------------------------------------------------------------------ the fight

void DerbyModeIGM::StartChasing() {
  invoke("chasePlayer", kChaseDelaySeconds, [this] { chasePlayer(); });
}

void DerbyModeIGM::chasePlayer() {
  // The list may have emptied during the delay, and a draw from an empty range would give no valid
  // index.
  if (GameFinished || AICar.empty()) return;
  const int pick = world().random().range(0, static_cast<int>(AICar.size()));
  core::GameObject* car = AICar[static_cast<std::size_t>(pick)].get();
  // Only the drawn opponent gives chase; this leaves the others in the mode they had.
  if (auto* ai = car ? car->getComponent<vehicle::AiCarController>() : nullptr)
    ai->setMode(vehicle::DriverMode::ChaseTarget);
}

void DerbyModeIGM::playerHit() {
  // Out of chances, or after the run is decided (a winner or a wreck falling out): the car stops
  // where it fell and the view holds on the arena instead of following it down for ever.
  if (TotalChancesleft <= 0 || outcome() != level::RunOutcome::Undecided) {
    stopFallenCar();
    // When the outcome is already decided, MissionFail returns at once, so a won run is not turned
    // into a loss by a later fall.
    MissionFail();
    return;
  }
  // With two chances the first two falls bring the car back, taking the count to 1 and then 0. The
  // third finds 0 and loses the run.
  --TotalChancesleft;
  if (core::GameObject* p = Player.get()) {
    // The falling speed is cleared first, or the car would carry it into the respawn.
    if (auto* body = p->getComponent<engine::physics::RigidBody>()) body->setVelocity({0, 0, 0});
    engine::physics::place(*p, spawnPoint.position, spawnPoint.rotation, false);
    if (auto* cam = chaseCamera.get()) cam->placeAt(spawnPoint.position);
  }
  UpdateChancesLeft();
}

void DerbyModeIGM::stopFallenCar() {
  if (core::GameObject* p = Player.get()) {
    if (auto* body = p->getComponent<engine::physics::RigidBody>()) {
      // Speed goes to zero before the body turns kinematic; from then on gravity no longer moves
      // it.
      body->setVelocity({0, 0, 0});
      body->setKinematic(true);
    }
  }
  if (auto* cam = chaseCamera.get()) cam->setEnabled(false);
}

void DerbyModeIGM::showMessage(const std::string& value) {
  if (auto* t = StartRaceText.get()) {
    t->fontSize = kMessageFontSize;
    t->text = value;
  }
  // Each message stays its full time: an earlier message's clear must not wipe this one.
  cancelInvoke("HideText");
  invoke("HideText", kMessageSeconds, [this] { HideText(); });
}

void DerbyModeIGM::HideText() { setText(StartRaceText, ""); }

// decideOutcome is the gate: everything after it happens only for the call that settles the run as
// lost.
void DerbyModeIGM::MissionFail() {
  // The wreck may still fall out of the arena, and a won run stays won: the run fails once.
  if (!decideOutcome(level::RunOutcome::Lost)) return;
  if (auto* t = StartRaceText.get()) t->color = kMessageRed;
  showMessage("Vehicle Destroyed");
  // The panel opens after 1.5 seconds, while the message stands for 2, so the two overlap for half
  // a second.
  invoke("ShowMissionFail", kFailPanelSeconds, [this] {
    core::setActive(MissionFailPanel, true);
    hideRect = false;
  });
  HideObjects();
  // Ends the edge markers, which check this flag, and stops a chase still waiting on its timer.
  GameFinished = true;
  LevelFail();
}

void DerbyModeIGM::RemoveCar(core::GameObject* car) {
  // The earlier count separates the last car leaving from a call on a list that was already empty.
  // Going from 1 to 0 wins, while 0 to 0 does not finish the level again.
  const auto before = AICar.size();
  // References whose car no longer exists go too; otherwise they would keep the list from emptying
  // and block the win.
  std::erase_if(AICar, [car](const core::Ref<core::GameObject>& r) { return r.get() == car || !r; });
  UpdateTotalCarsLeft();
  showMessage("Opponent Destroyed");
  // The last opponent gone wins the level, unless the player's car was wrecked first.
  if (AICar.empty() && before > 0) LevelFinished();
}

void DerbyModeIGM::showCarckPanel() {
  core::setActive(CrackPanel, true);
  invoke("HideCrackPanel", kCrackSeconds, [this] { HideCrackPanel(); });
}

void DerbyModeIGM::HideCrackPanel() { core::setActive(CrackPanel, false); }

void DerbyModeIGM::startSpawnHealthObj() { startSequence(SpawnHealthObject()); }

// Brings one pick-up per call and then ends, so each further one needs a new startSpawnHealthObj.
// The level is looked up after the wait, and one without health points gives no pick-up.
core::Sequence DerbyModeIGM::SpawnHealthObject() {
  co_await core::wait(respawingtime);
  LevelDataDerbyModeScript* data = playedLevel();
  if (!data || data->HealthSpawnPoint.empty()) co_return;
  const int i = world().random().range(0, static_cast<int>(data->HealthSpawnPoint.size()));
  if (core::GameObject* at = data->HealthSpawnPoint[static_cast<std::size_t>(i)].get())
    world().instantiate(healthobject, at->transform().position(), at->transform().rotation());
}

// ------------------------------------------------------------------ rockets

void DerbyModeIGM::ClickButtonRocket() {
  core::GameObject* targetCar = numberRocket > 0 ? GetCarAITarget() : nullptr;
  core::GameObject* p = Player.get();
  if (!targetCar || !p) {
    // No rocket, no opponent to aim at and no player's car all lead here, and none of them costs a
    // rocket.
    core::setActive(popRocket, true);
    return;
  }
  // Spent only once both a target and a launcher are known.
  --numberRocket;
  SetTextNumberRocket();
  core::GameObject& r = world().instantiate(rocketPrefab, p->transform().position());
  // An even draw between 0 and 1 decides the side the rocket is set up for.
  const bool left = world().random().range(0, 2) == 0;
  if (auto* rocket = r.getComponent<Rocket>()) {
    rocket->launcher = p;
    rocket->climbPoint = rocketClimbPoint;
    rocket->SetUp(GetCarAITarget(), left);
  }
}

// Picks the opponent with the least health: with 60, 40 and 40 it is the second car. Cars that are
// gone or have no derby script are passed over, and null means that there is nothing to aim at.
core::GameObject* DerbyModeIGM::GetCarAITarget() {
  core::GameObject* best = nullptr;
  int lowest = 0;
  for (const auto& ref : AICar) {
    core::GameObject* car = ref.get();
    auto* script = car ? car->getComponent<aiDerbyScript>() : nullptr;
    if (!script) continue;
    // Strictly lower only: among equals the car placed first stays the target.
    if (!best || script->Health < lowest) {
      best = car;
      lowest = script->Health;
    }
  }
  return best;
}

void DerbyModeIGM::SetTextNumberRocket() { setText(textNumberRocket, std::to_string(numberRocket)); }

void DerbyModeIGM::WatchAdsGetRocket() {
  ads::requestVideoFor(*this, [](DerbyModeIGM& m) { m.WatchAdsGetRocketSuccess(); });
}

// The starting popup's reward also begins the fight. If the countdown is already under way,
// startTheRace ignores the call but the rockets are still added.
void DerbyModeIGM::WatchAdsGetRocketSuccess() {
  numberRocket += kRocketsForVideo;
  SetTextNumberRocket();
  core::setActive(startingPopup, false);
  startTheRace();
}

void DerbyModeIGM::WatchAdsGetRocketPopup() {
  ads::requestVideoFor(*this, [](DerbyModeIGM& m) { m.WatchAdsGetRocketPopSuccess(); });
}

// The reward during the fight only refills and closes its popup; the countdown is left alone.
void DerbyModeIGM::WatchAdsGetRocketPopSuccess() {
  numberRocket += kRocketsForVideo;
  SetTextNumberRocket();
  core::setActive(popRocket, false);
}

void DerbyModeIGM::EarnRocket() {
  ++numberRocket;
  SetTextNumberRocket();
}

// ------------------------------------------------------------------ the skeleton's derby forms

void DerbyModeIGM::HideObjects() {
  LevelRunManager::HideObjects();
  // The rocket button is made unresponsive here, not hidden; ShowObjects reverses that.
  if (auto* b = btnRocket.get()) b->interactable = false;
}

void DerbyModeIGM::ShowObjects() {
  if (auto* b = btnRocket.get()) b->interactable = true;
  LevelRunManager::ShowObjects();
}

// The derby's music plays quieter; SetValues follows at once and brings it to 0.8.
void DerbyModeIGM::CheckSound() {
  const int sound = Prefs::GetInt(keys::SOUND_CONTROL, 0);
  // Any stored value other than 0 or 1 leaves the volumes as they are.
  if (sound != 0 && sound != 1) return;
  const float on = sound == 1 ? 1.0f : 0.0f;
  if (auto* s = BackGroundMusic.get()) s->setVolume(0.3f * on);
  if (auto* s = ButtonClickSound.get()) s->setVolume(on);
  if (auto* s = ButtonBackSound.get()) s->setVolume(on);
}

// The run's coins and the win bonus; an earlier value of points does not count.
void DerbyModeIGM::CalculatePoints() {
  points = 0;
  LevelRunManager::CalculatePoints();
}

int DerbyModeIGM::recordHealthLeft() const {
  core::GameObject* p = Player.get();
  auto* script = p ? p->getComponent<PlayerDerbyScript>() : nullptr;
  // A wreck reads 0, while -1 says that there is no car or script to read, so callers must keep
  // the two apart.
  return script ? std::max(0, script->Health) : -1;
}

}  // namespace velmora::game::derby

// The level run's records and ghosts: the run's clock in physics steps, the record kept at the
// complete panel, the ghost recorded, saved, replayed and shown.
#include <memory>

#include "engine/core/log.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/records/ghost_run.h"
#include "game/level/records/split_times.h"
#include "game/level/run/level_run_manager.h"
#include "game/state/prefs.h"
#include "game/state/records.h"

namespace velmora::game::level {

using state::Prefs;

namespace {
bool keepsRecords(state::Mode mode) {
  return mode == state::Mode::Stunts || mode == state::Mode::Racing || mode == state::Mode::Derby;
}
}  // namespace

bool LevelRunManager::keepsGhosts() const {
  return !Trial && (rules.mode == state::Mode::Stunts || rules.mode == state::Mode::Racing);
}

int LevelRunManager::stepsSincePlaced() const {
  return placedFixedStep_ < 0 ? -1 : static_cast<int>(world().time().fixedStepCount - placedFixedStep_);
}

// From here on everything that moves is a function of the seed and the driver's input at every
// step, which is what a ghost keeps. A ghost being proven brings its own seed.
void LevelRunManager::placeRunRecorder() {
  placedFixedStep_ = world().time().fixedStepCount;
  core::GameObject* p = Player.get();
  if (!keepsGhosts() || !p) return;
  std::shared_ptr<const Ghost> replay = std::move(GhostReplay::pending);
  GhostReplay::pending.reset();
  runSeed_ = replay ? replay->seed : world().random().bits();
  world().random().setSeed(runSeed_);
  p->addComponent<GhostRecorder>();
  if (replay) {
    core::Ref<LevelRunManager> self(this);
    p->addComponent<GhostReplay>().play(replay, [self](GhostEventKind kind) {
      if (auto* m = self.get()) m->replayGhostEvent(kind);
    });
  }
}

void LevelRunManager::noteGhostEvent(GhostEventKind kind) {
  core::GameObject* p = Player.get();
  if (auto* recorder = p ? p->getComponent<GhostRecorder>() : nullptr) recorder->noteEvent(kind);
}

void LevelRunManager::replayGhostEvent(GhostEventKind kind) {
  if (kind == GhostEventKind::ExtraTime) ExtraTimeSuccess();
}

void LevelRunManager::markDriveStart() {
  if (driveStartStep_ >= 0) return;
  driveStartStep_ = stepsSincePlaced();
  showGhost();
}

// The record is kept at the win itself, not when the panel opens: a player who leaves during the
// finish view keeps it too.
void LevelRunManager::markWon() {
  if (wonStep_ >= 0) return;
  wonStep_ = stepsSincePlaced();
  keepRecord();
}

void LevelRunManager::keepRecord() {
  lastRecord = {};
  if (!keepsRecords(rules.mode)) return;
  // A trial keeps nothing, but the panel still says what the run took.
  if (Trial) {
    if (auto* t = txtRecord.get(); t && runCentis() > 0) t->text = "YOUR TIME " + state::formatRaceTime(runCentis());
    return;
  }
  lastRecord = state::submitRunTime(rules.mode, currentLevel, runCentis(), recordHealthLeft());
  if (const LevelRecord* played = levelRecord<LevelRecord>(currentLevel))
    lastRecord.medal = state::medalFor(lastRecord.centis, played->medals);
  if (auto* t = txtRecord.get()) t->text = state::recordLine(lastRecord);
  core::logInfo("record: level {} in {}{}", currentLevel, state::formatRaceTime(lastRecord.centis),
                lastRecord.newBest ? ", a new best" : "");
  core::GameObject* p = Player.get();
  auto* recorder = p ? p->getComponent<GhostRecorder>() : nullptr;
  const std::filesystem::path folder = Prefs::SaveFolder();
  if (!lastRecord.newBest || !keepsGhosts() || !recorder || folder.empty()) return;
  if (wonStep_ > recorder->stepsRecorded()) {
    core::logWarn("the new best ran longer than a ghost keeps; it has no ghost");
    return;
  }
  Ghost ghost = recorder->take(rules.mode, currentLevel, playedCar(), runSeed_, driveStartStep_, wonStep_);
  if (SplitTimes* splits = SplitTimes::instance.get()) ghost.splits = splits->splits();
  std::string error;
  if (!writeGhostFile(ghostPath(folder, rules.mode, currentLevel), ghost, error))
    core::logWarn("the ghost of the new best was not kept: {}", error);
}

// The level's best run: its splits are the ones to beat, and its ghost drives beside the player
// when it is sound and of this car.
void LevelRunManager::showGhost() {
  core::GameObject* p = Player.get();
  const std::filesystem::path folder = Prefs::SaveFolder();
  SplitTimes* splits = SplitTimes::instance.get();
  if (splits) splits->begin({}, world().time().fixedStepCount);
  if (!keepsGhosts() || !p || folder.empty() || p->getComponent<GhostReplay>()) return;
  const std::filesystem::path file = ghostPath(folder, rules.mode, currentLevel);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  GhostRead read = readGhostFile(file);
  if (!read.ghost) {
    core::logWarn("ghost ignored: {}", read.error);
    return;
  }
  if (read.ghost->mode != rules.mode || read.ghost->level != currentLevel) {
    core::logWarn("ghost ignored: {} is of another level", file.string());
    return;
  }
  // A time is a time in any car: the splits compare whatever the ghost drove.
  if (splits) splits->begin(read.ghost->splits, world().time().fixedStepCount);
  if (Prefs::GetInt(state::record_keys::SHOW_GHOST, 1) == 0) return;
  if (read.ghost->car != playedCar()) {
    core::logWarn("ghost ignored: {} was driven with car {}, this run drives car {}", file.string(), read.ghost->car,
                  playedCar());
    return;
  }
  core::GameObject& ghostCar = makeGhostCar(world(), *p);
  ghostCar.getComponent<GhostCar>()->follow(std::make_shared<const Ghost>(std::move(*read.ghost)),
                                            world().time().fixedStepCount);
  core::logInfo("ghost shown: {}", file.string());
}

}  // namespace velmora::game::level

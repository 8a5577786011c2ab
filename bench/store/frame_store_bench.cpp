// The store in the game's own frames. Two figures, each from alternating rounds in one process:
//
// - syncs in one frame at level completion: stunt level 1 driven by the autopilot to its complete
//   panel, the syncs that SQLite asks of the file system counted frame by frame, with the game's
//   writes held to one commit a frame against one transaction per write (how the store wrote
//   before);
// - the backup at a scene load: what the scene-load step costs the frame with the backup on its
//   own thread, against the same backup made on the frame, on a store of the game's size.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include "app/script.h"
#include "common/rounds.h"
#include "engine/core/log.h"
#include "engine/store/store.h"
#include "engine/vehicle/autopilot.h"
#include "game/state/game_manager.h"
#include "game/state/keys.h"
#include "game/stunt/ingame_manager.h"

namespace {

namespace fs = std::filesystem;
using velmora::bench::median;
using velmora::bench::spread;
using velmora::engine::store::Store;

// ------------------------------------------------------------------ a VFS that counts syncs

sqlite3_vfs* gRealVfs = nullptr;
long gSyncs = 0;

struct CountingFile {
  sqlite3_file base;
  sqlite3_file* real;  // placed right after this struct
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<CountingFile*>(f)->real; }

int countingSync(sqlite3_file* f, int flags) {
  ++gSyncs;
  return real(f)->pMethods->xSync(real(f), flags);
}

// Everything else goes straight to the real file.
int fClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int fRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
int fWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  return real(f)->pMethods->xWrite(real(f), b, n, o);
}
int fTruncate(sqlite3_file* f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); }
int fSize(sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); }
int fLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int fUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int fCheck(sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
int fControl(sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
int fSector(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fDevice(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int fShmMap(sqlite3_file* f, int i, int s, int e, void volatile** p) {
  return real(f)->pMethods->xShmMap(real(f), i, s, e, p);
}
int fShmLock(sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); }
void fShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int fShmUnmap(sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); }
int fFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); }
int fUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

const sqlite3_io_methods kCountingMethods = {
    3,        fClose,  fRead,   fWrite,  fTruncate, countingSync, fSize,     fLock,  fUnlock, fCheck,
    fControl, fSector, fDevice, fShmMap, fShmLock,  fShmBarrier,  fShmUnmap, fFetch, fUnfetch};

int countingOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<CountingFile*>(f);
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  const int rc = gRealVfs->xOpen(gRealVfs, name, file->real, flags, outFlags);
  file->base.pMethods = file->real->pMethods ? &kCountingMethods : nullptr;
  (void)vfs;
  return rc;
}

void installCountingVfs() {
  static sqlite3_vfs vfs;
  gRealVfs = sqlite3_vfs_find(nullptr);
  vfs = *gRealVfs;
  vfs.zName = "counting";
  vfs.szOsFile = static_cast<int>(sizeof(CountingFile)) + gRealVfs->szOsFile;
  vfs.xOpen = countingOpen;
  sqlite3_vfs_register(&vfs, 1);
}

// ------------------------------------------------------------------ level completion

struct LevelRun {
  long completionFrameSyncs = 0;  // the most in one frame from the finish to the open panel
  long busiestOtherFrame = 0;     // the most in any frame without a scene load
  bool finished = false;          // the autopilot reached the complete panel: the figures count
};

fs::path scratchDir(const char* name) {
  std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

LevelRun driveLevelOne(bool holdWrites) {
  using velmora::app::Session;
  const fs::path dir = scratchDir("velmora-frame-bench");
  velmora::app::AppOptions options;
  options.dataDir = dir;
  options.assetsDir = VELMORA_ASSETS_DIR;
  LevelRun run;
  {
    Session session(options);
    Store& store = *session.app().store();
    store.holdWrites(holdWrites);
    namespace keys = velmora::game::state::keys;
    store.setInt(std::string(keys::FIRST_TIME), 1);
    // Past the first-play tutorial, which holds the car still: as anyone who has played once.
    store.setInt(std::string(keys::TUTO_SHOW), 1);
    store.setInt("CurrentLevel", 1);
    store.setInt("SelectedVehicle", 0);
    auto& world = session.app().world();
    world.loadScene("Game");
    session.frames(3);
    if (auto* gm = velmora::game::state::GameManager::instance.get())
      gm->currentMode = velmora::game::state::Mode::Stunts;
    auto* manager = velmora::game::level::IngameManager::instance.get();
    if (manager == nullptr) std::abort();
    manager->SkipBtn();
    velmora::engine::vehicle::setAutopilot(world, true);
    // To the finish, then the 3 s of finish view until the complete panel, and a little more.
    int framesAfterFinish = -1;
    for (int frame = 0; frame < 240 * 50 && framesAfterFinish < 5 * 50; ++frame) {
      const long before = gSyncs;
      const bool loading = world.sceneLoadPending();
      session.frames(1);
      const long syncs = gSyncs - before;
      if (framesAfterFinish >= 0) ++framesAfterFinish;
      if (framesAfterFinish < 0 && manager->GameFinished) framesAfterFinish = 0;
      if (framesAfterFinish >= 0) run.completionFrameSyncs = std::max(run.completionFrameSyncs, syncs);
      if (!loading) run.busiestOtherFrame = std::max(run.busiestOtherFrame, syncs);
    }
    run.finished = framesAfterFinish >= 0;
    if (!run.finished) std::fprintf(stderr, "the autopilot did not finish level 1: nothing measured\n");
  }
  fs::remove_all(dir);
  return run;
}

// ------------------------------------------------------------------ the backup at a scene load

// Milliseconds that the backup adds to the scene-load frame, after the checkpoint that was
// there before.
struct BackupStall {
  double onItsThread = 0;
  double onTheFrame = 0;
  double backupItself = 0;  // how long the thread works, for the record
};

BackupStall backupAtSceneLoad(Store& store, int round) {
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  auto writeALevel = [&](int salt) {
    for (int i = 0; i < 12; ++i) store.setInt("Key" + std::to_string(i), salt * 100 + i);
    store.commit();
  };
  BackupStall stall;
  for (int order = 0; order < 2; ++order) {
    const bool threadFirst = round % 2 == 0;
    const bool onThread = (order == 0) == threadFirst;
    writeALevel(round * 2 + order);
    store.checkpoint();  // the scene load's checkpoint, there before the backup came
    const auto start = Clock::now();
    store.refreshBackup();
    if (!onThread) store.waitForBackup();
    const auto returned = Clock::now();
    store.waitForBackup();
    (onThread ? stall.onItsThread : stall.onTheFrame) = ms(returned - start);
    if (onThread) stall.backupItself = ms(Clock::now() - start);
  }
  return stall;
}

}  // namespace

int main(int argc, char** argv) {
  velmora::engine::core::setConsoleLogging(false);
  const auto options = velmora::bench::parseBenchOptions(argc, argv, 5);
  const int kRounds = options.rounds;
  installCountingVfs();

  std::vector<double> heldCompletion, eachCompletion, heldOther, eachOther;
  for (int round = 0; round < kRounds; ++round) {
    for (int order = 0; order < 2; ++order) {
      const bool held = (order == 0) == (round % 2 == 0);
      const LevelRun run = driveLevelOne(held);
      if (!run.finished) return velmora::bench::kCannotMeasure;
      (held ? heldCompletion : eachCompletion).push_back(static_cast<double>(run.completionFrameSyncs));
      (held ? heldOther : eachOther).push_back(static_cast<double>(run.busiestOtherFrame));
    }
  }

  const fs::path dir = scratchDir("velmora-backup-bench");
  std::vector<double> onThread, onFrame, backupItself;
  {
    auto store = Store::open(dir);
    store->holdWrites(true);
    // The game's store holds about a hundred keys, a few of them texts.
    for (int i = 0; i < 100; ++i) store->setInt("Progress" + std::to_string(i), i);
    store->setText("last_day_play", "2026-12-23 10:00:00");
    store->commit();
    for (int round = 0; round < 3 * kRounds; ++round) {
      const BackupStall s = backupAtSceneLoad(*store, round);
      onThread.push_back(s.onItsThread);
      onFrame.push_back(s.onTheFrame);
      backupItself.push_back(s.backupItself);
    }
  }
  fs::remove_all(dir);

  const double completion = median(heldCompletion);
  std::printf(
      "syncs in one frame at level completion: %.0f (%s) with a frame's writes held (one transaction a write: "
      "%.0f); goal <= 1%s\n",
      completion, spread(heldCompletion, "%.0f").c_str(), median(eachCompletion),
      velmora::bench::missed(completion <= 1));
  std::printf("syncs in the busiest frame without a scene load: %.0f (%s) held (one transaction a write: %.0f)\n",
              median(heldOther), spread(heldOther, "%.0f").c_str(), median(eachOther));
  const double stall = median(onThread);
  std::printf(
      "backup at a scene load, added to the frame: %.3f ms (%s) with its own thread (made on the frame: %.2f ms; "
      "the thread works %.2f ms); goal < 1 ms of a 20 ms frame%s\n",
      stall, spread(onThread, "%.3f").c_str(), median(onFrame), median(backupItself),
      velmora::bench::missed(stall < 1.0));
  // The completion frame must have written: zero syncs there means the level's end saved nothing.
  return completion >= 1 ? 0 : velmora::bench::kCannotMeasure;
}

/*
 * Checks how finished runs are turned into text, medals and stored bests, and how a recorded run
 * survives being written to a ghost file. Times are whole hundredths of a second throughout, and 0
 * stands for no time. The tests that touch storage share a fixture with a fresh folder, a store
 * inside it and a world that offers that store; the record functions take no store argument, so
 * the fixture must be up before they are called. Formatting, medals and ghost encoding work on
 * plain values and run without it.
 */
#include "game/state/records.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/level/records/ghost_file.h"
#include "game/state/prefs.h"

namespace velmora::game {
namespace {

namespace fs = std::filesystem;
using state::Mode;

class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::core::setConsoleLogging(false);
    // The process id and the test name keep test processes running side by side out of each
    // other's folders.
    dir = fs::temp_directory_path() / ("velmora_records_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    store = engine::store::Store::open(dir / "data");
    world = std::make_unique<engine::core::World>(dir, 3);
    // The world gets a bare pointer while the fixture keeps ownership, so the store must outlive
    // the world.
    world->provide<engine::store::Store>(store.get());
  }
  void TearDown() override {
    // The order matters: the world goes before the store it points to, and both go before the
    // folder is deleted.
    world.reset();
    store.reset();
    fs::remove_all(dir);
    engine::core::setConsoleLogging(true);
  }
  fs::path dir;
  std::unique_ptr<engine::store::Store> store;
  std::unique_ptr<engine::core::World> world;
};

TEST(RecordTexts, TimesAndLines) {
  // 6235 hundredths are 62.35 s, so 1:02.35. Minutes do not roll over into hours: 360000 gives
  // 60:00.00.
  EXPECT_EQ(state::formatRaceTime(6235), "1:02.35");
  EXPECT_EQ(state::formatRaceTime(5), "0:00.05");
  EXPECT_EQ(state::formatRaceTime(360000), "60:00.00");
  EXPECT_EQ(state::formatTimeDelta(-84), "-0.84");
  EXPECT_EQ(state::formatTimeDelta(275), "+2.75");
  EXPECT_EQ(state::formatTimeDelta(6100), "+1:01.00");
  // The first two values are this run's time and the previous best: 6235 - 6319 = -84, shown as
  // -0.84. A previous best of 0 leaves the difference out, and a health of -1 leaves the health
  // out.
  EXPECT_EQ(state::recordLine({6235, 6319, true}), "NEW BEST 1:02.35, -0.84");
  EXPECT_EQ(state::recordLine({6235, 0, true}), "NEW BEST 1:02.35");
  EXPECT_EQ(state::recordLine({6510, 6235, false}), "TIME 1:05.10 BEST 1:02.35 (+2.75)");
  EXPECT_EQ(state::recordLine({4820, 0, true, 63}), "NEW BEST 0:48.20, 63 HEALTH");
  EXPECT_EQ(state::recordLine({4820, 5100, true, 63, state::Medal::Gold}),
            "NEW BEST 0:48.20, -2.80, 63 HEALTH, GOLD MEDAL");
  EXPECT_EQ(state::recordLine({6510, 6235, false, -1, state::Medal::Bronze}),
            "TIME 1:05.10 BEST 1:02.35 (+2.75), BRONZE MEDAL");
  EXPECT_EQ(state::recordLine({0, 0, false}), "");
}

// A medal is earned at or under its time; a level without medal times, or no run, earns none.
TEST(Medals, ATimeEarnsTheBestMedalItIsAtOrUnder) {
  const state::MedalTimes arena{3070, 9040, 15000};
  struct Case {
    int centis;
    state::MedalTimes times;
    state::Medal medal;
  };
  // Each limit is tried exactly and one hundredth over, so 3070 is gold and 3071 silver.
  for (const Case& c : {Case{3000, arena, state::Medal::Gold}, Case{3070, arena, state::Medal::Gold},
                        Case{3071, arena, state::Medal::Silver}, Case{9040, arena, state::Medal::Silver},
                        Case{9041, arena, state::Medal::Bronze}, Case{15000, arena, state::Medal::Bronze},
                        Case{15001, arena, state::Medal::None}, Case{0, arena, state::Medal::None},
                        Case{3000, {}, state::Medal::None}}) {
    EXPECT_EQ(state::medalFor(c.centis, c.times), c.medal) << c.centis;
  }
}

TEST_F(RecordsTest, ABestTimeIsKeptBeatenAndReplacedNeverWorsened) {
  auto first = state::submitRunTime(Mode::Stunts, 3, 6319);
  EXPECT_TRUE(first.newBest);
  // Read from the store itself, which pins the key as well as the value; saved records depend on
  // both.
  EXPECT_EQ(store->getInt("BestTimeStunt3", 0), 6319);
  auto slower = state::submitRunTime(Mode::Stunts, 3, 7000);
  EXPECT_FALSE(slower.newBest);
  EXPECT_EQ(slower.previousCentis, 6319);
  EXPECT_EQ(store->getInt("BestTimeStunt3", 0), 6319);
  auto faster = state::submitRunTime(Mode::Stunts, 3, 6235);
  EXPECT_TRUE(faster.newBest);
  EXPECT_EQ(faster.previousCentis, 6319);
  EXPECT_EQ(store->getInt("BestTimeStunt3", 0), 6235);
  // Each mode and level keeps its own; a run of no time changes nothing.
  EXPECT_EQ(state::bestTimeCentis(Mode::Racing, 3), 0);
  EXPECT_FALSE(state::submitRunTime(Mode::Racing, 3, 0).newBest);
  // DerbyOnline gets no best even for a real time.
  EXPECT_FALSE(state::submitRunTime(Mode::DerbyOnline, 5, 100).newBest);
  EXPECT_FALSE(state::Prefs::HasKey("BestTimeRace3"));
}

TEST_F(RecordsTest, TheDerbyKeepsTheFastestWinAndItsHealth) {
  // The last argument is the health left, which only decides between equal times: 70 beats 40 at
  // 5000, while 5200 loses even with 100.
  state::submitRunTime(Mode::Derby, 2, 5000, 40);
  EXPECT_EQ(store->getInt("BestWinDerby2", 0), 5000);
  EXPECT_EQ(store->getInt("BestWinDerbyHealth2", 0), 40);
  EXPECT_TRUE(state::submitRunTime(Mode::Derby, 2, 5000, 70).newBest);  // as fast, more health
  EXPECT_FALSE(state::submitRunTime(Mode::Derby, 2, 5000, 10).newBest);
  EXPECT_FALSE(state::submitRunTime(Mode::Derby, 2, 5200, 100).newBest);
  EXPECT_EQ(store->getInt("BestWinDerbyHealth2", 0), 70);
}

TEST_F(RecordsTest, ADamagedRecordCountsAsNone) {
  // No real time is below -50, so taken at face value this record could never be beaten; it has to
  // read as none.
  store->setInt("BestTimeStunt1", -50);
  EXPECT_EQ(state::bestTimeCentis(Mode::Stunts, 1), 0);
  EXPECT_TRUE(state::submitRunTime(Mode::Stunts, 1, 4000).newBest);
}

// --- ghost files

level::Ghost sampleGhost() {
  level::Ghost g;
  g.mode = Mode::Racing;
  g.level = 10;
  g.car = 10;
  g.seed = 0xdeadbeef;
  // Driving lasts from step 3 to step 23. Those 20 steps give the 40 hundredths expected of
  // timeCentis, so a step is 2 hundredths.
  g.driveStartStep = 3;
  g.finishStep = 23;
  for (int i = 0; i < g.finishStep; ++i)
    g.steps.push_back({i < 10 ? 1.0f : 0.5f, 0.0f, i % 7 == 0 ? -0.25f : 0.0f, 0.0f, i > 15});
  g.splits = {{0, 5}, {2, 12}};
  g.events = {{7, level::GhostEventKind::ResetCar}, {9, level::GhostEventKind::ExtraTime}};
  // The bound is inclusive: a pose at step 0 and one after each full interval up to the finish.
  for (int i = 0; i <= g.finishStep / level::kGhostPoseEverySteps; ++i)
    g.poses.push_back({{float(i), 20.5f, 2.0f * i}, {1, 0, 0, 0}});
  return g;
}

TEST(GhostFile, WhatIsWrittenReadsBackTheSame) {
  const level::Ghost g = sampleGhost();
  const auto bytes = level::encodeGhost(g);
  const level::GhostRead read = level::decodeGhost(bytes);
  ASSERT_TRUE(read.ghost) << read.error;
  EXPECT_EQ(read.ghost->mode, g.mode);
  EXPECT_EQ(read.ghost->level, g.level);
  EXPECT_EQ(read.ghost->car, g.car);
  EXPECT_EQ(read.ghost->seed, g.seed);
  EXPECT_EQ(read.ghost->steps, g.steps);
  EXPECT_EQ(read.ghost->poses.size(), g.poses.size());
  EXPECT_EQ(read.ghost->splits, g.splits);
  EXPECT_EQ(read.ghost->events, g.events);
  EXPECT_EQ(read.ghost->timeCentis(), 40);
}

// Every way a file can be wrong is refused with a reason, before any of it is used.
TEST(GhostFile, DamagedShortForeignAndOtherVersionFilesAreRefused) {
  const auto good = level::encodeGhost(sampleGhost());
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  auto flipped = [&](std::size_t at) {
    auto b = good;
    b[at] ^= 0x40;
    return b;
  };
  auto truncated = std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  // Drops the 8 checksum bytes at the end, hashes the rest and appends the result lowest byte
  // first. The start value and multiplier must match the encoder's, or the cases using this would
  // stop at the checksum.
  auto resealed = [](std::vector<std::uint8_t> b) {
    // A change with a fresh checksum: the range checks have to catch it.
    b.resize(b.size() - 8);
    std::uint64_t h = 1469598103934665603ull;
    for (auto x : b) h = (h ^ x) * 1099511628211ull;
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(h >> (8 * i)));
    return b;
  };
  auto version = good;
  // The version number follows the first 8 bytes, and this sets its lowest byte.
  version[8] = 9;
  auto wild = good;
  // The sum is 64, and the byte 3 further on is the float's highest, which holds most of its
  // exponent.
  const std::size_t firstSteer = 8 + 11 * 4 + 4 + 8;  // the first run's steer
  wild[firstSteer + 3] = 0x7f;                        // a huge float
  // The reasons also fix the order of the checks: the 100 foreign bytes are refused as no ghost
  // and not for their checksum, and the version and range are reached only with a matching
  // checksum.
  const Case cases[] = {
      {"empty", {}, "too short"},
      {"a flipped byte", flipped(60), "checksum"},
      {"a cut file", truncated, "checksum"},
      {"another file", std::vector<std::uint8_t>(100, 'x'), "not a ghost"},
      {"another format version", resealed(version), "format version 9"},
      {"an input out of range", resealed(wild), "out of range"},
  };
  for (const Case& c : cases) {
    const level::GhostRead read = level::decodeGhost(c.bytes);
    EXPECT_FALSE(read.ghost) << c.what;
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.what << ": " << read.error;
  }
}

TEST_F(RecordsTest, AGhostFileIsWrittenWholeAndNamedByLevelOnly) {
  // The sample inside is a Racing run of level 10, yet it is written and read under a Stunts 3
  // name, so these calls do not compare the contents with the path.
  const fs::path file = level::ghostPath(dir / "data", Mode::Stunts, 3);
  EXPECT_EQ(file.filename(), "stunt_03.ghost");
  std::string error;
  ASSERT_TRUE(level::writeGhostFile(file, sampleGhost(), error)) << error;
  EXPECT_FALSE(fs::exists(file.string() + ".new"));
  EXPECT_TRUE(level::readGhostFile(file).ghost);
  EXPECT_EQ(state::Prefs::SaveFolder(), dir / "data");
}

}  // namespace
}  // namespace velmora::game

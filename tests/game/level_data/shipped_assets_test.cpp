// The shipped levels and cars: every file loads and passes the review, and together they make
// the game's difficulty and garage curves.
#include <algorithm>
#include <array>
#include <set>

#include <gtest/gtest.h>

#include "game/level/data/car_data.h"
#include "game/level/data/level_data.h"
#include "game/level/data/level_review.h"

namespace lvl = velmora::game::level;

namespace {

// Loads the shipped data once for the whole suite; the tests then just read the shared static
// vectors. Levels are numbered from 1 and cars from 0, so levels go through level(n) and facts(n)
// while cars_ is indexed directly.
class ShippedAssets : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (int n = 1; n <= lvl::stuntLevelCount(VELMORA_TEST_ASSETS_DIR); ++n) {
      auto r = lvl::loadLevel(lvl::stuntLevelPath(VELMORA_TEST_ASSETS_DIR, n));
      ASSERT_TRUE(r) << r.error;
      // Pushed in pairs, so the same index in levels_ and facts_ means the same level.
      levels_.push_back(*r);
      facts_.push_back(lvl::describeCourse(*r));
    }
    for (int n = 0; n < lvl::kCarCount; ++n) {
      auto r = lvl::loadCar(lvl::carPath(VELMORA_TEST_ASSETS_DIR, n));
      ASSERT_TRUE(r) << r.error;
      cars_.push_back(*r);
    }
  }
  static void TearDownTestSuite() {
    // Loading appends, so a second run of the suite in one process would double the lists if they
    // were not emptied here; the distinct-name counts depend on one entry per car.
    levels_.clear();
    facts_.clear();
    cars_.clear();
  }
  // n must lie between 1 and the level count: 0 would wrap to a huge index in the cast.
  static const lvl::LevelData& level(int n) { return levels_[static_cast<std::size_t>(n - 1)]; }
  static const lvl::CourseFacts& facts(int n) { return facts_[static_cast<std::size_t>(n - 1)]; }
  // The fastest take-off any jump of the level asks for, or 0 for a level without jumps.
  static float hardestJumpKmh(int n) {
    float v = 0;
    for (const auto& j : facts(n).jumps) v = std::max(v, j.minSpeedKmh);
    return v;
  }
  // Route metres over the timer's seconds, times 3.6 to get km/h: 500 m in 100 s is 5 m/s, or 18
  // km/h.
  static float averageNeededKmh(int n) { return facts(n).routeLengthMetres / level(n).LevelTimer * 3.6f; }

  static inline std::vector<lvl::LevelData> levels_;
  static inline std::vector<lvl::CourseFacts> facts_;
  static inline std::vector<lvl::CarData> cars_;
};

TEST_F(ShippedAssets, EveryLevelPassesTheReview) {
  // Each finding becomes its own non-fatal failure, so one run lists the problems of all levels
  // together.
  for (int n = 1; n <= lvl::stuntLevelCount(VELMORA_TEST_ASSETS_DIR); ++n)
    for (const auto& p : lvl::reviewLevel(level(n)))
      ADD_FAILURE() << "level " << n << ": " << p.path << ": " << p.expected;
}

TEST_F(ShippedAssets, EveryLevelIsACompleteStuntRun) {
  for (int n = 1; n <= lvl::stuntLevelCount(VELMORA_TEST_ASSETS_DIR); ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const auto& l = level(n);
    const auto& f = facts(n);
    EXPECT_FALSE(l.name.empty());
    EXPECT_GE(l.coins.size(), 5u);
    EXPECT_FALSE(f.jumps.empty());
    // The cast turns a negative number into a huge one, so this single comparison rejects numbers
    // below 0 as well as those past the last checkpoint.
    for (const auto& c : l.coins) EXPECT_LT(static_cast<std::size_t>(c.number), l.checkpoints.size());
    // In driving order, and the finish after the last checkpoint.
    EXPECT_TRUE(std::is_sorted(f.checkpointPiece.begin(), f.checkpointPiece.end()));
    // Equality is allowed: the finish may stand on the same piece as the last checkpoint.
    EXPECT_GE(f.finishPiece, f.checkpointPiece.back());
    // The sort check alone would let a -1 through, since {-1, 2, 5} is in order.
    EXPECT_EQ(std::count(f.checkpointPiece.begin(), f.checkpointPiece.end(), -1), 0);
    for (const auto& j : f.jumps) {
      // Both ends of the gap range are inclusive. The 95 km/h cap stays under the 100 km/h that
      // car 2 is held to from level 8.
      EXPECT_GE(j.gapMetres, 3.5f);
      EXPECT_LE(j.gapMetres, 12.5f);
      EXPECT_LE(j.minSpeedKmh, 95.0f);
    }
    for (const auto& p : l.pieces) EXPECT_LE(p.size.z, 200.0f);
  }
}

TEST_F(ShippedAssets, DifficultyRisesWithTheLevelNumber) {
  for (int n = 2; n <= lvl::stuntLevelCount(VELMORA_TEST_ASSETS_DIR); ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    // Timer and route length may stay equal from one level to the next but must not shrink.
    EXPECT_GE(level(n).LevelTimer, level(n - 1).LevelTimer);
    EXPECT_GE(facts(n).routeLengthMetres, facts(n - 1).routeLengthMetres);
    // From level 4 the clock runs: each level asks a higher average speed than the one before.
    if (n > 4) {
      // Strictly greater, and the first pair compared is level 5 against level 4.
      EXPECT_GT(averageNeededKmh(n), averageNeededKmh(n - 1));
    }
  }
  // And the jumps ask for more speed, five levels at a time.
  auto band = [&](int from) {
    // Averages the hardest jump of levels from to from + 4, so one easier level inside a band is
    // tolerated.
    float sum = 0;
    for (int n = from; n < from + 5; ++n) sum += hardestJumpKmh(n);
    return sum / 5;
  };
  EXPECT_LT(band(1), band(6));
  // band(11) reads levels 11 to 15, so at least fifteen levels have to ship.
  EXPECT_LT(band(6), band(11));
}

TEST_F(ShippedAssets, TimeLimitsLeaveRoomForAnyDecentDrive) {
  // An average of 30 km/h, stops at checkpoints included, finishes every level in time.
  for (int n = 1; n <= lvl::stuntLevelCount(VELMORA_TEST_ASSETS_DIR); ++n)
    EXPECT_LE(averageNeededKmh(n), 30.0f) << "level " << n;
}

TEST_F(ShippedAssets, CarGatesAndOldCarsMatchTheJumps) {
  // Compares two booleans, so a missing gate on 8 or 9 fails just as an extra gate elsewhere does.
  for (int n = 1; n <= lvl::stuntLevelCount(VELMORA_TEST_ASSETS_DIR); ++n)
    EXPECT_EQ(level(n).gate.has_value(), n == 8 || n == 9) << "level " << n;
  // The comparison includes order. Level 8 shuts out cars 0 and 1, level 9 car 2 as well, and the
  // notice names the lowest car still admitted.
  EXPECT_EQ(level(8).gate->anyOfCars, (std::vector<int>{2, 3, 4, 5, 6}));
  EXPECT_EQ(level(8).gate->noticeCar, 2);
  EXPECT_EQ(level(9).gate->anyOfCars, (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(level(9).gate->noticeCar, 3);

  // Car 0 plays levels 1-3 at full speed and must clear them with room to spare.
  for (int n = 1; n <= 3; ++n) EXPECT_LE(hardestJumpKmh(n), cars_[0].tuning.topSpeedKmh / 2) << "level " << n;
  // From level 8 the old cars run slowed (0: / 2.5, 1: / 3) and cannot make the jumps; car 2,
  // held to 100 km/h, makes level 8's.
  const float car0 = cars_[0].tuning.topSpeedKmh / 2.5f, car1 = cars_[1].tuning.topSpeedKmh / 3.0f;
  // The jump has to beat the faster of the two slowed cars, which rules out both.
  for (int n = 8; n <= lvl::stuntLevelCount(VELMORA_TEST_ASSETS_DIR); ++n)
    EXPECT_GT(hardestJumpKmh(n), std::max(car0, car1)) << "level " << n;
  // Leaves car 2 a margin of 10 km/h: level 8's hardest jump may ask for at most 90.
  EXPECT_LE(hardestJumpKmh(8) + 10.0f, 100.0f);
}

TEST_F(ShippedAssets, SomeLevelsFlyTheirIntro) {
  int flown = 0;
  for (const auto& l : levels_) flown += l.introPath ? 1 : 0;
  EXPECT_GE(flown, 3);
}

// The garage's stat bars and video counts, by car number.
constexpr std::array<std::array<float, 3>, lvl::kCarCount> kStats{{{0.3f, 0.5f, 0.6f},
                                                                   {0.35f, 0.525f, 0.625f},
                                                                   {0.4f, 0.55f, 0.65f},
                                                                   {0.45f, 0.575f, 0.675f},
                                                                   {0.55f, 0.6f, 0.7f},
                                                                   {0.65f, 0.65f, 0.725f},
                                                                   {0.8f, 0.75f, 0.75f},
                                                                   {0.8f, 0.75f, 0.75f},
                                                                   {0.7f, 0.675f, 0.75f},
                                                                   {0.7f, 0.675f, 0.75f},
                                                                   {0.6f, 0.625f, 0.85f},
                                                                   {0.6f, 0.625f, 0.85f},
                                                                   {0.6f, 0.625f, 0.85f},
                                                                   {0.6f, 0.625f, 0.85f},
                                                                   {0.6f, 0.625f, 0.85f},
                                                                   {0.6f, 0.625f, 0.85f},
                                                                   {0.6f, 0.625f, 0.85f},
                                                                   {0.6f, 0.625f, 0.85f}}};
// Indexed by car number like kStats, so the two tables must keep the same order.
constexpr std::array<int, lvl::kCarCount> kVideos{0, 1, 3, 7, 9, 10, 11, 12, 12, 12, 15, 15, 15, 15, 15, 15, 15, 15};

TEST_F(ShippedAssets, CarsCarryTheGarageTable) {
  for (int n = 0; n < lvl::kCarCount; ++n) {
    const auto& c = cars_[static_cast<std::size_t>(n)];
    const auto& s = kStats[static_cast<std::size_t>(n)];
    // The three columns are speed, acceleration and control, in that order.
    EXPECT_FLOAT_EQ(c.valueSpeed, s[0]) << "car " << n;
    EXPECT_FLOAT_EQ(c.valueAcelerate, s[1]) << "car " << n;
    EXPECT_FLOAT_EQ(c.valueControl, s[2]) << "car " << n;
    EXPECT_EQ(c.maxCountWatchAds, kVideos[static_cast<std::size_t>(n)]) << "car " << n;
  }
}

TEST_F(ShippedAssets, CarZeroIsWeakestAndCarSeventeenAmongTheBest) {
  auto sum = [](const lvl::CarData& c) { return c.valueSpeed + c.valueAcelerate + c.valueControl; };
  for (int n = 1; n < lvl::kCarCount; ++n) {
    const auto& c = cars_[static_cast<std::size_t>(n)];
    EXPECT_GT(c.valueSpeed, cars_[0].valueSpeed);
    EXPECT_GT(c.valueAcelerate, cars_[0].valueAcelerate);
    EXPECT_GT(c.valueControl, cars_[0].valueControl);
  }
  // Cars 10-17 share their bars, so "top three" counts distinct totals above car 17's.
  std::set<float> higher;
  // By the table car 17 totals 2.075. Cars 6 and 7 reach 2.3 and cars 8 and 9 reach 2.125, which
  // makes two distinct higher totals, the most allowed. The small margin keeps rounding from
  // counting car 17's equals as higher.
  for (const auto& c : cars_)
    if (sum(c) > sum(cars_[17]) + 1e-4f) higher.insert(sum(c));
  EXPECT_LE(higher.size(), 2u);
  for (const auto& c : cars_) EXPECT_LE(c.valueControl, cars_[17].valueControl);
}

TEST_F(ShippedAssets, TuningFollowsTheStatBars) {
  // Pairwise: a higher bar means a higher number in the tuning it stands for; equal bars, close numbers.
  struct Stat {
    // One row ties a garage bar to the physical figure it advertises; lambdas without captures
    // convert to these plain function pointers.
    const char* name;
    float (*bar)(const lvl::CarData&);
    float (*tuned)(const lvl::CarData&);
  };
  // Acceleration is first-gear force over mass, so a heavier car needs more force for the same
  // bar. Control is grip times steering angle, so either one can make up for the other.
  const Stat stats[] = {
      {"speed", [](const lvl::CarData& c) { return c.valueSpeed; },
       [](const lvl::CarData& c) { return c.tuning.topSpeedKmh; }},
      {"acceleration", [](const lvl::CarData& c) { return c.valueAcelerate; },
       [](const lvl::CarData& c) { return lvl::firstGearForceNewtons(c) / c.tuning.massKg; }},
      {"control", [](const lvl::CarData& c) { return c.valueControl; },
       [](const lvl::CarData& c) { return c.tuning.grip * c.tuning.maxSteerAngleDegrees; }},
  };
  for (const Stat& s : stats)
    for (const auto& a : cars_)
      for (const auto& b : cars_) {
        // Both orders of each pair are visited, so a higher bar on the left needs no branch of its
        // own.
        if (s.bar(a) < s.bar(b)) {
          EXPECT_LT(s.tuned(a), s.tuned(b)) << s.name << ": " << a.name << " vs " << b.name;
        } else if (s.bar(a) == s.bar(b)) {
          // Equal bars may differ by 5% of b's figure: against 200, anything from 190 to 210
          // passes.
          EXPECT_NEAR(s.tuned(a), s.tuned(b), 0.05f * s.tuned(b)) << s.name << ": " << a.name << " vs " << b.name;
        }
      }
}

TEST_F(ShippedAssets, PricesRiseFromAFirstHourBuyToALongTermGoal) {
  EXPECT_EQ(cars_[0].CarUnlockingPoints, 0);
  for (int n = 2; n < lvl::kCarCount; ++n)
    EXPECT_GT(cars_[static_cast<std::size_t>(n)].CarUnlockingPoints,
              cars_[static_cast<std::size_t>(n - 1)].CarUnlockingPoints);
  // Levels 1-7 played once pay 250 or 500 plus 50 a coin: enough for car 2, which the gate before level 8 asks for.
  int firstHour = 0;
  // The base rewards come to 3 x 250 + 4 x 500 = 2750. With the minimum of five coins a level, 35
  // coins add 1750, so at least 4500 is earned.
  for (int n = 1; n <= 7; ++n) firstHour += (n <= 3 ? 250 : 500) + 50 * static_cast<int>(level(n).coins.size());
  // Covers both cars together, so a player who buys car 1 first can still afford car 2.
  EXPECT_GE(firstHour, cars_[1].CarUnlockingPoints + cars_[2].CarUnlockingPoints);
  // The last car takes many evenings: more than every level's best reward added up, three times over.
  int allLevels = 0;
  for (int n = 1; n <= lvl::stuntLevelCount(VELMORA_TEST_ASSETS_DIR); ++n)
    allLevels += (n <= 3 ? 250 : 500) + 50 * static_cast<int>(level(n).coins.size());
  // With fifteen levels of five coins the rewards would add up to 10500, and the last car would
  // have to cost more than 31500.
  EXPECT_GT(cars_[17].CarUnlockingPoints, 3 * allLevels);
}

TEST_F(ShippedAssets, LooksAreDistinctAndColoursLoad) {
  std::set<std::string> names, colours;
  for (const auto& c : cars_) {
    names.insert(c.name);
    // The three channels joined as text make one key per colour, so two cars painted alike shrink
    // the set and fail the count below.
    colours.insert(std::to_string(c.look.bodyColor.r) + std::to_string(c.look.bodyColor.g) +
                   std::to_string(c.look.bodyColor.b));
  }
  EXPECT_EQ(names.size(), cars_.size());
  EXPECT_EQ(colours.size(), cars_.size());
  const auto colors = lvl::loadCarColors(lvl::carColorsPath(VELMORA_TEST_ASSETS_DIR));
  // Must stop the test on failure, because the next line dereferences the result.
  ASSERT_TRUE(colors) << colors.error;
  EXPECT_GE(colors->size(), 6u);
}

}  // namespace

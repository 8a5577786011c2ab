// The derby autopilot plays whole online matches in car 10, one per seed: each must end on the
// result panel, never hang, never on a fail or time-out panel. Prints a table of seed, rank,
// match time and how many cars went down. VELMORA_ONLINE_SEEDS=20 runs the long table; the test
// command runs three.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/script.h"
#include "engine/core/log.h"
#include "game/derby/derby_mode_online_manager.h"

namespace velmora::app {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMatch =
    "clock 2027-03-05T09:00:00\nprefs set SelectedVehicle 10\nscene DerbyModeOnline\nadvance 8.52\n"
    "press startTheRace\nadvance 5.08\nautopilot on\n";
constexpr float kLongestMatchSeconds = 600.0f;  // the box closes by 180 s; far beyond any match
constexpr float kStepSeconds = 10.0f;

int seedCount() {
  const char* env = std::getenv("VELMORA_ONLINE_SEEDS");
  const int n = env ? std::atoi(env) : 3;
  return n > 0 ? n : 3;
}

TEST(OnlineDerbyTable, EveryMatchEndsOnTheResultPanel) {
  engine::core::setConsoleLogging(false);
  std::printf("seed | rank | match s | cars down | player wrecked\n");
  for (int seed = 1; seed <= seedCount(); ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const fs::path dir = fs::temp_directory_path() / ("velmora_online_table_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    AppOptions options;
    options.dataDir = dir;
    options.assetsDir = VELMORA_ASSETS_DIR;
    options.seed = static_cast<std::uint64_t>(seed);
    std::ostringstream out, err;
    {
      Session session(options);
      ScriptRunner start;
      ASSERT_TRUE(start.load(kMatch, err)) << err.str();
      ASSERT_TRUE(start.run(session, out, err)) << err.str();
      auto& world = session.app().world();
      auto* m = world.findAll<game::derby::DerbyModeOnlineManager>().empty()
                    ? nullptr
                    : world.findAll<game::derby::DerbyModeOnlineManager>().front();
      ASSERT_NE(m, nullptr);
      float played = 0.0f;
      ScriptRunner step;
      ASSERT_TRUE(step.load("advance " + std::to_string(kStepSeconds) + "\n", err));
      while (!(m->MissionCompletePanel && m->MissionCompletePanel->activeSelf()) && played < kLongestMatchSeconds) {
        ASSERT_TRUE(step.run(session, out, err)) << err.str();
        played += kStepSeconds;
      }
      EXPECT_TRUE(m->MissionCompletePanel->activeSelf()) << "the match hung";
      EXPECT_FALSE(m->MissionFailPanel->activeSelf());
      EXPECT_FALSE(m->timeFinishedPanel && m->timeFinishedPanel->activeSelf());
      EXPECT_GE(m->rankPlayer, 1);
      std::printf("%4d | %4s | %7.0f | %9d | %s\n", seed,
                  m->textRankPlayerComplete ? m->textRankPlayerComplete->text.c_str() : "?", 180.0f - m->timer,
                  m->countCarDestroy, m->listCheckCarDestroy.empty() || !m->listCheckCarDestroy[0] ? "no" : "yes");
    }
    fs::remove_all(dir);
  }
  engine::core::setConsoleLogging(true);
}

}  // namespace
}  // namespace velmora::app

// Determinism as a tested property: the same script and seed give the same state hash, a different
// seed a different one, and seed 7 gives the pinned hash, so a build that moves the
// simulation fails. Each mode's scene is one case of the table; a new mode adds its own.
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/script.h"
#include "app/state_dump.h"
#include "engine/core/log.h"

namespace velmora::app {
namespace {

namespace fs = std::filesystem;

struct Case {
  const char* name;
  const char* script;
  // The state hash this script reaches with seed 7, pinned so a change that moves the simulation
  // is seen rather than passing unnoticed. To refresh after a change that moves it on purpose: run
  // this test, copy the hash its failure prints into this field, and say in that change's commit
  // message which scenes moved and why. A refactor never refreshes them.
  std::uint64_t golden;
};

// A stretch of play in each scene: the autopilot drives where there is a car to drive.
const Case kCases[] = {
    {"menu", "scene MainMenu\nadvance 3\npress DeactivatePanel@thanksGiving\npress PlayButton\nadvance 1\n",
     0xfea55e1a0305f3bd},
    {"stunt",
     "mode stunts\nprefs set CurrentLevel 4\nprefs set SelectedVehicle 6\nscene Game\npress SkipBtn\n"
     "autopilot on\nadvance 25\n",
     0xfff1e196b0c74a0e},
    {"stunt_finish",
     "mode stunts\nprefs set CurrentLevel 1\nprefs set SelectedVehicle 3\nscene Game\npress SkipBtn\n"
     "autopilot on\nadvance 45\n",
     0xe41be8de1714902c},
    {"derby",
     "mode derby\nprefs set CurrentLevel 5\nprefs set SelectedVehicle 10\nscene DerbyMode\nframes 2\n"
     "press startTheRace\nadvance 5.5\nautopilot on\nadvance 25\n",
     0xd4beca02fe9488fe},
    {"race",
     "mode racing\nprefs set CurrentLevel 4\nprefs set SelectedVehicle 10\nscene SecondMode\nautopilot on\n"
     "advance 30\n",
     0x5fd09b35748e97c9},
    // Through the menu's online entry: the joining, the countdown, the fight and the closing arena.
    {"derby_online",
     "network on\nprefs set SelectedVehicle 10\nscene MainMenu\nadvance 3\n"
     "press DeactivatePanel@thanksGiving\npress PlayButton\nadvance 1\npress OnlineDerbyButton\n"
     "advance 9\npress startTheRace\nadvance 5\nautopilot on\nadvance 25\n",
     0xe8eda24dc15616ed},
};

class Determinism : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { engine::core::setConsoleLogging(false); }
  void TearDown() override { engine::core::setConsoleLogging(true); }

  // Runs the case's script on a fresh store with this seed and returns the final state's hash.
  std::uint64_t hashOf(std::uint64_t seed) {
    const fs::path dir =
        fs::temp_directory_path() / ("velmora_determinism_" + std::to_string(::getpid()) + "_" + GetParam().name);
    fs::remove_all(dir);
    AppOptions options;
    options.dataDir = dir;
    options.assetsDir = VELMORA_ASSETS_DIR;
    options.seed = seed;
    ScriptRunner runner;
    std::ostringstream out, err;
    // The platform's date is set, so the day the saved store records is the same in both runs.
    EXPECT_TRUE(runner.load(std::string("clock 2027-03-05T09:00:00\n") + GetParam().script, err)) << err.str();
    std::uint64_t hash = 0;
    {
      Session session(options);
      EXPECT_TRUE(runner.run(session, out, err)) << err.str();
      hash = stateHash(session.app());
    }
    fs::remove_all(dir);
    return hash;
  }
};

TEST_P(Determinism, SameSeedSameHashOtherSeedOtherHash) {
  const std::uint64_t first = hashOf(7);
  EXPECT_EQ(hashOf(7), first) << "the same script and seed";
  EXPECT_NE(hashOf(8), first) << "another seed";
  EXPECT_EQ(first, GetParam().golden) << "the pinned hash moved: 0x" << std::hex << first
                                      << " (refresh only for a change that moves the simulation on purpose)";
}

INSTANTIATE_TEST_SUITE_P(Scenes, Determinism, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& caseInfo) {
                           return std::string(caseInfo.param.name);
                         });

}  // namespace
}  // namespace velmora::app

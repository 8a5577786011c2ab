// The modes `--make-medals` takes: one mode, a list of them, all three for none, and a clear no
// for the rest (the online match has no medals).
#include <gtest/gtest.h>

#include "app/medal_maker.h"

namespace velmora::app {
namespace {

using game::state::Mode;
using Modes = std::vector<Mode>;

TEST(MedalModes, OneModeAListOrAllThree) {
  EXPECT_EQ(parseMedalModes(""), (Modes{Mode::Stunts, Mode::Racing, Mode::Derby}));
  EXPECT_EQ(parseMedalModes("derby"), (Modes{Mode::Derby}));
  EXPECT_EQ(parseMedalModes("stunt,race"), (Modes{Mode::Stunts, Mode::Racing}));
  EXPECT_EQ(parseMedalModes("race,derby,race"), (Modes{Mode::Racing, Mode::Derby}));
  for (const char* bad : {",", "derby,", ",stunt", "online", "Derby", "stunt race", "stunts"})
    EXPECT_FALSE(parseMedalModes(bad)) << bad;
}

}  // namespace
}  // namespace velmora::app

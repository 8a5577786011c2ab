#pragma once
// The randomized soak, `velmora --monkey SECONDS --seed N`: headless from the splash, it presses
// random active buttons, drives at random, opens and leaves the levels of every mode this build
// has, lets ads fill or fail and videos finish or skip, moves the clock on across days, quits and
// starts again; after every frame it checks the game's invariants and stops at the first broken
// one with the seed and the frame.
//
// It writes one line per saved write, so that a harness that kills it can tell what the store
// promised: "P n KEY VALUE" before a commit (a kill may or may not keep it), "W n KEY VALUE" once
// durable, "U n" when undone; KEY "*" with VALUE "-" is an erase of everything, VALUE "-" a
// removed key, "i:N" an integer and "t:TEXT" a text (spaces and odd bytes as %XX). Scene loads
// are "S NAME"; the last line is the summary.
#include <cstdint>
#include <ostream>

#include "app/game_app.h"

namespace velmora::app {

struct MonkeyOptions {
  double seconds = 60.0;  // of game time, 1/50 s a frame
  std::uint64_t seed = 1;
};

// 0 when every invariant held to the end, 1 at the first broken one.
int runMonkey(const AppOptions& options, const MonkeyOptions& monkey, std::ostream& out);

}  // namespace velmora::app

#pragma once
// One derby arena fought headless by the derby autopilot in one car on one seed, from the plain
// start (no video, the one rocket a run begins with) to the win, the loss or the time limit.
// `--derby-table` and `--make-medals` both drive the arenas through it.
#include <cstdint>

#include "app/scratch_session.h"

namespace velmora::app {

struct DerbyFight {
  enum class Outcome { NotStarted, Won, Lost, TimedOut };
  Outcome outcome = Outcome::NotStarted;
  double seconds = 0.0;  // of the time limit, from the end of the countdown
  double limit = 0.0;
  int byRam = 0, byRocket = 0, byFall = 0;
  int opponents = 0;
  int health = 0;
  int chancesUsed = 0;
  int righted = 0;  // times a tipped car, the player's or an opponent's, was put back on its wheels

  bool wonInTime() const { return outcome == Outcome::Won && seconds <= limit; }
};

// "won", "lost", "time out", "not started".
const char* outcomeText(DerbyFight::Outcome o);

DerbyFight fightDerby(Session& session, int level, int car, std::uint64_t seed);

}  // namespace velmora::app

#pragma once
// One headless run of a stunt or race level on a session, with a chosen driver taking the
// player's car once the run starts: what the autopilot tables and the bots share.
#include <functional>

#include "app/script.h"
#include "engine/core/game_object.h"

namespace velmora::app {

// Takes the wheel of the player's car; false when it cannot (the run then counts as not finished).
using TakeWheel = std::function<bool(engine::core::World& world, engine::core::GameObject& player)>;

struct StuntDrive {
  bool finished = false;
  double seconds = 0.0;
  int coins = 0;
  int livesUsed = 0;
};

// Plays stunt level `level` with car `car` from SKIP until it ends or its limit has passed.
StuntDrive driveStuntLevel(Session& session, int level, int car, const TakeWheel& takeWheel);

struct RaceDrive {
  const char* outcome = "not finished";  // won, lost, not finished; alone: all home, not all home
  double playerSeconds = -1;             // from the green light
  double firstOpponentSeconds = -1;
  double lastOpponentSeconds = -1;
  int opponentsHome = 0;
  int livesUsed = 0;
};

// Races level `level` with car `car`; without a driver the opponents race alone, untimed.
RaceDrive driveRaceLevel(Session& session, int level, int car, const TakeWheel* takeWheel);

// The autopilot, as `autopilot on` switches it.
TakeWheel autopilotDriver();

// Hands the player's car to the keyboard bot on the autopilot's line and speed; false when the
// car has no autopilot path.
bool startKeyboardBot(engine::core::GameObject& player);

}  // namespace velmora::app

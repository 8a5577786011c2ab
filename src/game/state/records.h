#pragma once
// The player's records, kept beside the game's other saved keys under names of their own: the best
// time of every stunt and race level, the fastest derby win with the health left, the longest
// air time of every stunt level. Times are whole centiseconds; 0 (absent) means no record yet.
// They are written through Prefs like every other key, so they share the store's guarantees.
#include <string>
#include <string_view>

#include "game/state/enums.h"
#include "game/state/medal_times.h"

namespace velmora::game::state {

namespace record_keys {
inline constexpr std::string_view BEST_TIME_STUNT = "BestTimeStunt";             // + level: centiseconds
inline constexpr std::string_view BEST_TIME_RACE = "BestTimeRace";               // + level: centiseconds
inline constexpr std::string_view BEST_WIN_DERBY = "BestWinDerby";               // + level: centiseconds
inline constexpr std::string_view BEST_WIN_DERBY_HEALTH = "BestWinDerbyHealth";  // + level: health left then
inline constexpr std::string_view BEST_AIR_STUNT = "BestAirStunt";               // + level: centiseconds in the air
inline constexpr std::string_view SHOW_GHOST = "ShowGhost";                      // 1 (default) the ghost car shows
inline constexpr std::string_view COLOUR_BLIND = "ColourBlindPalette";           // 1: the colour-blind-safe palette
}  // namespace record_keys

// The time key of a mode's level ("BestTimeStunt3"), empty for a mode without times.
std::string bestTimeKey(Mode mode, int level);
// The best time of a level in centiseconds, 0 when there is none.
int bestTimeCentis(Mode mode, int level);

enum class Medal { None = 0, Bronze = 1, Silver = 2, Gold = 3 };
// The medal a time earns: at or under a medal's time. Medals pay nothing: they are for the player.
Medal medalFor(int centis, const MedalTimes& times);

// What a finished run did to the level's record.
struct RecordOutcome {
  int centis = 0;             // this run's time
  int previousCentis = 0;     // the record before it, 0 when there was none
  bool newBest = false;       // this run is the record now (written)
  int healthLeft = -1;        // derby only: the health this run kept
  Medal medal = Medal::None;  // the medal this run's time earned
};

// Keeps the run as the level's record when it beats it: a shorter time; in the derby an equal
// time with more health also wins. A time of 0 or less is no run and changes nothing.
RecordOutcome submitRunTime(Mode mode, int level, int centis, int healthLeft = -1);
// Keeps the longest air time of a stunt level; true when it was a new record.
bool submitAirTime(int level, int centis);

// "GOLD", "SILVER", "BRONZE", "" and their one-letter marks "G", "S", "B", "".
const char* medalName(Medal medal);
const char* medalLetter(Medal medal);

// "1:02.35" (minutes, seconds, hundredths).
std::string formatRaceTime(int centis);
// "-0.84" or "+2.75": a difference of times, signed.
std::string formatTimeDelta(int centis);
// The complete panel's line: "NEW BEST 1:02.35, -0.84", "NEW BEST 1:02.35" or
// "TIME 1:05.10 BEST 1:02.35 (+2.75)"; in the derby the health left follows, then the medal
// the run earned ("GOLD MEDAL").
std::string recordLine(const RecordOutcome& outcome);

}  // namespace velmora::game::state

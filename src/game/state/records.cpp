/*
 * Keeps the best times and air times per level, and turns a run's result into medals and text. A
 * finished run goes through submitRunTime, which compares it with the saved best, saves an
 * improvement and returns the outcome that recordLine words. It does not work out the medal: that
 * comes from medalFor and must be in the outcome before recordLine can show it. Times are whole
 * hundredths of a second, and 0 means no record.
 */
#include "game/state/records.h"

#include <cstdlib>

#include <spdlog/fmt/fmt.h>

#include "game/state/keys.h"
#include "game/state/prefs.h"

namespace velmora::game::state {

namespace {
std::string_view timePrefix(Mode mode) {
  switch (mode) {
    case Mode::Stunts:
      return record_keys::BEST_TIME_STUNT;
    case Mode::Racing:
      return record_keys::BEST_TIME_RACE;
    case Mode::Derby:
      return record_keys::BEST_WIN_DERBY;
    // Free and DerbyOnline get an empty prefix, hence an empty key, which the callers take as
    // "keeps no record".
    default:
      return {};
  }
}
}  // namespace

std::string bestTimeKey(Mode mode, int level) {
  const std::string_view prefix = timePrefix(mode);
  return prefix.empty() ? std::string() : keys::indexed(prefix, level);
}

int bestTimeCentis(Mode mode, int level) {
  const std::string key = bestTimeKey(mode, level);
  if (key.empty()) return 0;
  const int value = Prefs::GetInt(key, 0);
  return value > 0 ? value : 0;  // a damaged negative value counts as no record
}

RecordOutcome submitRunTime(Mode mode, int level, int centis, int healthLeft) {
  RecordOutcome out;
  out.centis = centis;
  out.healthLeft = healthLeft;
  const std::string key = bestTimeKey(mode, level);
  if (key.empty() || centis <= 0) return out;
  // Read before the write below, so the outcome can still show the gap to the old best.
  out.previousCentis = bestTimeCentis(mode, level);
  const bool derby = mode == Mode::Derby;
  const std::string healthKey = keys::indexed(record_keys::BEST_WIN_DERBY_HEALTH, level);
  bool better = out.previousCentis == 0 || centis < out.previousCentis;
  // An equal derby time is decided by health: 4200 with 60 left replaces 4200 with 35.
  if (derby && centis == out.previousCentis) better = healthLeft > Prefs::GetInt(healthKey, 0);
  if (!better) return out;
  out.newBest = true;
  Prefs::SetInt(key, centis);
  // A negative health is saved as 0.
  if (derby) Prefs::SetInt(healthKey, std::max(0, healthLeft));
  return out;
}

bool submitAirTime(int level, int centis) {
  const std::string key = keys::indexed(record_keys::BEST_AIR_STUNT, level);
  // With nothing saved the mark to beat is 0, and a tie is no new best.
  if (centis <= Prefs::GetInt(key, 0)) return false;
  Prefs::SetInt(key, centis);
  return true;
}

Medal medalFor(int centis, const MedalTimes& t) {
  if (centis <= 0 || !t.known()) return Medal::None;
  // The limits are inclusive and tested from gold down, so they must rise from gold to bronze.
  if (centis <= t.goldCentis) return Medal::Gold;
  if (centis <= t.silverCentis) return Medal::Silver;
  if (centis <= t.bronzeCentis) return Medal::Bronze;
  return Medal::None;
}

const char* medalName(Medal medal) {
  switch (medal) {
    case Medal::Gold:
      return "GOLD";
    case Medal::Silver:
      return "SILVER";
    case Medal::Bronze:
      return "BRONZE";
    case Medal::None:
      break;
  }
  return "";
}

const char* medalLetter(Medal medal) {
  switch (medal) {
    case Medal::Gold:
      return "G";
    case Medal::Silver:
      return "S";
    case Medal::Bronze:
      return "B";
    case Medal::None:
      break;
  }
  return "";
}

std::string formatRaceTime(int centis) {
  const int c = std::max(0, centis);
  // 7543 gives 1:15.43.
  return fmt::format("{}:{:02}.{:02}", c / 6000, (c / 100) % 60, c % 100);
}

std::string formatTimeDelta(int centis) {
  const int a = std::abs(centis);
  // The sign is taken off first and added once below: -345 gives -3.45, 6120 gives +1:01.20, and 0
  // gives +0.00.
  const std::string body = a >= 6000 ? formatRaceTime(a) : fmt::format("{}.{:02}", a / 100, a % 100);
  std::string out(centis < 0 ? "-" : "+");
  out += body;
  return out;
}

std::string recordLine(const RecordOutcome& o) {
  if (o.centis <= 0) return {};
  std::string line;
  // A first record has no old time to compare with, so it shows no gap.
  if (o.newBest && o.previousCentis > 0) {
    line = fmt::format("NEW BEST {}, {}", formatRaceTime(o.centis), formatTimeDelta(o.centis - o.previousCentis));
  } else if (o.newBest) {
    line = "NEW BEST " + formatRaceTime(o.centis);
  } else {
    line = fmt::format("TIME {} BEST {} ({})", formatRaceTime(o.centis), formatRaceTime(o.previousCentis),
                       formatTimeDelta(o.centis - o.previousCentis));
  }
  // A negative health means the run has no health figure to show.
  if (o.healthLeft >= 0) line += fmt::format(", {} HEALTH", o.healthLeft);
  if (o.medal != Medal::None) line += fmt::format(", {} MEDAL", medalName(o.medal));
  return line;
}

}  // namespace velmora::game::state

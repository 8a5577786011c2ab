#pragma once
// Calendar dates for the game's clock: proleptic Gregorian, computed by day arithmetic so a set
// clock never depends on the machine's time zone.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::engine::platform {

// A calendar date and time of day, with the seconds since 1970-01-01T00:00:00 UTC it stands for.
struct DateTime {
  int year = 1970;
  int month = 1;      // 1..12
  int day = 1;        // 1..31
  int hour = 0;       // 0..23
  int minute = 0;     // 0..59
  int second = 0;     // 0..59
  int dayOfYear = 1;  // 1..366
  std::int64_t epochSeconds = 0;
};

// The UTC date and time of a count of seconds since the epoch (negative ones are before 1970).
DateTime dateTimeFromEpochSeconds(std::int64_t epochSeconds);

// Days since 1970-01-01 of day `dayOfYear` (1 for 1 January) of `year`; days past the year's end
// run on into the next.
std::int64_t dayNumber(int year, int dayOfYear);

// Seconds since the epoch of a strict "YYYY-MM-DDTHH:MM:SS" UTC text; nullopt for anything else.
std::optional<std::int64_t> parseUtcDateTime(std::string_view text);

// "YYYY-MM-DDTHH:MM:SS" of a date, the form parseUtcDateTime reads.
std::string formatDateTime(const DateTime& dateTime);

}  // namespace velmora::engine::platform

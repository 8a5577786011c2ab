/*
 * Converts between UTC epoch seconds, calendar dates and text with integer arithmetic alone. The
 * way to and from seconds passes through a day count from 1970-01-01: daysFromCivil and
 * civilFromDays are inverses, and the seconds within the day are split off or added around them.
 * Both count years from 1 March, which puts the leap day last, and work in 400-year eras of 146097
 * days.
 */
#include "engine/platform/clock.h"

#include <cstdio>

namespace velmora::engine::platform {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

bool isLeapYear(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(std::int64_t year, int month) {
  // month must be 1 to 12, as it indexes the table unchecked; parseUtcDateTime tests that first.
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Floor division, so dates before 1970 land on the right day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Days since 1970-01-01 of a civil date (Howard Hinnant's days_from_civil).
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = floorDiv(year, 400);
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;
  // The division gives the days before the month in a year from March: April (1) gives 155 / 5 =
  // 31, May (2) gives 308 / 5 = 61.
  const std::int64_t dayOfYearFromMarch = (153 * monthFromMarch + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYearFromMarch;
  // For 1970-01-01 the era is 4 and the day of era 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};

// The inverse of daysFromCivil (civil_from_days).
CivilDate civilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = floorDiv(days, 146097);
  const std::int64_t dayOfEra = days - era * 146097;
  // Takes out the leap days so that dividing by 365 gives whole years. The last term matters on an
  // era's final day: 146096 - 100 + 4 - 1 = 145999 gives year 399, not 400.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYearFromMarch = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthFromMarch = (5 * dayOfYearFromMarch + 2) / 153;
  const int day = static_cast<int>(dayOfYearFromMarch - (153 * monthFromMarch + 2) / 5 + 1);
  const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

// Reads exactly `count` decimal digits at `pos`, or -1.
int readDigits(std::string_view text, std::size_t pos, std::size_t count) {
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    // No length check here: the caller has made sure that pos + count lies inside the text.
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::int64_t dayNumber(int year, int dayOfYear) { return daysFromCivil(year, 1, 1) + dayOfYear - 1; }

DateTime dateTimeFromEpochSeconds(std::int64_t epochSeconds) {
  const std::int64_t days = floorDiv(epochSeconds, kSecondsPerDay);
  // Never negative: second -1 is day -1 with 86399 left, so 1969-12-31T23:59:59.
  const std::int64_t secondOfDay = epochSeconds - days * kSecondsPerDay;
  const CivilDate date = civilFromDays(days);
  DateTime out;
  out.year = static_cast<int>(date.year);
  out.month = date.month;
  out.day = date.day;
  out.hour = static_cast<int>(secondOfDay / 3600);
  out.minute = static_cast<int>(secondOfDay / 60 % 60);
  out.second = static_cast<int>(secondOfDay % 60);
  out.dayOfYear = static_cast<int>(days - daysFromCivil(date.year, 1, 1) + 1);
  out.epochSeconds = epochSeconds;
  return out;
}

std::optional<std::int64_t> parseUtcDateTime(std::string_view text) {
  // Fixed layout: YYYY-MM-DDTHH:MM:SS, nothing before or after.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  const int year = readDigits(text, 0, 4);
  const int month = readDigits(text, 5, 2);
  const int day = readDigits(text, 8, 2);
  const int hour = readDigits(text, 11, 2);
  const int minute = readDigits(text, 14, 2);
  const int second = readDigits(text, 17, 2);
  // A failed readDigits returns -1, which the lower bounds here reject.
  if (year < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59) {
    return std::nullopt;
  }
  if (day > daysInMonth(year, month)) return std::nullopt;
  return daysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

std::string formatDateTime(const DateTime& dateTime) {
  char buffer[64];
  // Only years 0 to 9999 give text that parseUtcDateTime reads back.
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", dateTime.year, dateTime.month, dateTime.day,
                dateTime.hour, dateTime.minute, dateTime.second);
  return buffer;
}

}  // namespace velmora::engine::platform

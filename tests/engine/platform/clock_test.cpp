#include "engine/platform/clock.h"

#include <ctime>
#include <optional>

#include <gtest/gtest.h>

#include "engine/platform/platform.h"

namespace velmora::engine::platform {
namespace {

TEST(ParseUtcDateTime, ReadsValidDates) {
  const struct {
    const char* text;
    std::int64_t epochSeconds;
  } cases[] = {
      {"1970-01-01T00:00:00", 0},          {"1969-12-31T23:59:59", -1},         {"2000-02-29T12:00:00", 951825600},
      {"2000-03-01T00:00:00", 951868800},  {"2024-02-29T23:59:59", 1709251199}, {"2038-01-19T03:14:08", 2147483648},
      {"2100-12-31T23:59:59", 4133980799},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseUtcDateTime(c.text), std::optional<std::int64_t>(c.epochSeconds)) << c.text;
  }
}

TEST(ParseUtcDateTime, RefusesAnythingElse) {
  const char* cases[] = {
      "",
      "2025-13-01T00:00:00",   // month 13
      "2025-00-10T00:00:00",   // month 0
      "2025-02-30T00:00:00",   // Feb 30
      "2025-02-29T00:00:00",   // not a leap year
      "1900-02-29T00:00:00",   // century, not a leap year
      "2025-04-31T00:00:00",   // April has 30 days
      "2025-01-00T00:00:00",   // day 0
      "2025-01-01T24:00:00",   // hour 24
      "2025-01-01T12:60:00",   // minute 60
      "2025-01-01T12:00:60",   // leap seconds are not taken
      "2025-01-01T12:00:00Z",  // trailing junk
      "2025-01-01T12:00:00 ",
      " 2025-01-01T12:00:00",
      "2025-01-01 12:00:00",  // space instead of T
      "2025-1-01T12:00:00",   // missing digit
      "2025-01-01T12:00",     // no seconds
      "+025-01-01T12:00:00",  // sign where a digit belongs
      "2025/01/01T12:00:00",
      "2025-01-01T1a:00:00",
  };
  for (const char* text : cases) EXPECT_EQ(parseUtcDateTime(text), std::nullopt) << '"' << text << '"';
}

// Compares the day arithmetic with the C library's UTC breakdown over four centuries.
TEST(DateTimeFromEpochSeconds, MatchesGmtime) {
  for (std::int64_t t = -2208988800; t < 4102444800; t += 86400 * 13 + 3671) {
    const auto asTimeT = static_cast<std::time_t>(t);
    std::tm expected{};
    ASSERT_NE(gmtime_r(&asTimeT, &expected), nullptr);
    const DateTime got = dateTimeFromEpochSeconds(t);
    ASSERT_EQ(got.year, expected.tm_year + 1900) << t;
    ASSERT_EQ(got.month, expected.tm_mon + 1) << t;
    ASSERT_EQ(got.day, expected.tm_mday) << t;
    ASSERT_EQ(got.hour, expected.tm_hour) << t;
    ASSERT_EQ(got.minute, expected.tm_min) << t;
    ASSERT_EQ(got.second, expected.tm_sec) << t;
    ASSERT_EQ(got.dayOfYear, expected.tm_yday + 1) << t;
    ASSERT_EQ(got.epochSeconds, t);
  }
}

TEST(FormatDateTime, RoundTripsWithTheParser) {
  for (const char* text : {"0001-01-01T00:00:00", "1999-12-31T23:59:59", "2024-02-29T08:05:09"}) {
    const auto seconds = parseUtcDateTime(text);
    ASSERT_TRUE(seconds) << text;
    EXPECT_EQ(formatDateTime(dateTimeFromEpochSeconds(*seconds)), text);
  }
}

// The engine's headless real clock: frame count / 50.
struct FakeRealClock {
  long frames = 0;
  double seconds() const { return static_cast<double>(frames) / 50.0; }
  void advanceSeconds(int s) { frames += 50L * s; }
};

TEST(PlatformClock, RunsOnFromTheSetValueWithRealTime) {
  const struct {
    const char* setTo;
    int advanceSeconds;
    const char* expected;
    int expectedDayOfYear;
  } cases[] = {
      {"2025-06-15T23:59:59", 1, "2025-06-16T00:00:00", 167},  // midnight
      {"2024-12-31T12:00:00", 0, "2024-12-31T12:00:00", 366},  // leap year's last day
      {"2024-12-31T23:59:30", 31, "2025-01-01T00:00:01", 1},   // year end
      {"2025-12-31T23:00:00", 3600, "2026-01-01T00:00:00", 1},
      {"2024-02-28T23:59:59", 1, "2024-02-29T00:00:00", 60},   // leap day
      {"2025-02-28T23:59:30", 30, "2025-03-01T00:00:00", 60},  // no leap day
      {"2024-02-29T23:59:59", 1, "2024-03-01T00:00:00", 61},
      {"2025-03-01T00:00:00", 86400 * 305, "2025-12-31T00:00:00", 365},
  };
  for (const auto& c : cases) {
    FakeRealClock real;
    real.frames = 7;  // the clock is set partway through a run, not at real time zero
    Platform platform([&real] { return real.seconds(); });
    const auto start = parseUtcDateTime(c.setTo);
    ASSERT_TRUE(start) << c.setTo;
    platform.setClock(*start);
    real.advanceSeconds(c.advanceSeconds);
    const DateTime now = platform.utcNow();
    EXPECT_EQ(formatDateTime(now), c.expected) << c.setTo << " + " << c.advanceSeconds << " s";
    EXPECT_EQ(now.dayOfYear, c.expectedDayOfYear) << c.expected;
    EXPECT_EQ(now.epochSeconds, *start + c.advanceSeconds);
    const DateTime local = platform.localNow();
    EXPECT_EQ(formatDateTime(local), c.expected) << "local time equals UTC on a set clock";
    EXPECT_EQ(local.dayOfYear, c.expectedDayOfYear);
  }
}

TEST(PlatformClock, CountsOnlyWholeSecondsFrameByFrame) {
  FakeRealClock real;
  Platform platform([&real] { return real.seconds(); });
  platform.setClock(*parseUtcDateTime("2025-01-01T00:00:00"));
  for (int frame = 1; frame <= 50 * 3; ++frame) {
    ++real.frames;
    EXPECT_EQ(platform.utcNow().second, frame / 50) << "frame " << frame;
  }
}

TEST(PlatformClock, SystemClockUntilSetAndAfterClear) {
  Platform platform([] { return 0.0; });
  EXPECT_FALSE(platform.isClockSet());
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
  const std::int64_t now = platform.utcNow().epochSeconds;
  EXPECT_GE(now, before);
  // time() reads a coarse clock that can trail the precise one by a few milliseconds, so near a
  // second's turn the platform may already be one second ahead of it.
  EXPECT_LE(now, static_cast<std::int64_t>(std::time(nullptr)) + 1);
  platform.setClock(0);
  EXPECT_TRUE(platform.isClockSet());
  EXPECT_EQ(platform.utcNow().epochSeconds, 0);
  platform.clearClock();
  EXPECT_GE(platform.utcNow().epochSeconds, before);
}

}  // namespace
}  // namespace velmora::engine::platform

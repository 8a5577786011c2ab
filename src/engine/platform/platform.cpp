/*
 * Answers what the game asks about its machine from real readings, unless an override has been
 * stored. Memory and language are read once in the constructor and replaced in place, so their
 * real values are gone after a set. Clock and network instead keep an optional that each query
 * tests, so clearing it brings the live reading back. The set clock and the notice expiry both
 * measure differences of the one injected real-time function. Text overrides are parsed at the end
 * of the file and applied through the ordinary public setters.
 */
#include "engine/platform/platform.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>

#include "engine/core/log.h"
#include "engine/platform/language.h"
#include "engine/platform/url.h"
#include "engine/platform/user_folders.h"

namespace velmora::engine::platform {
namespace {

// Real time comes in 1/50 s frame steps held in doubles; this keeps a difference that should be
// exactly 1.0 s but reads 0.9999999 from counting as a second less.
constexpr double kClockRoundingSeconds = 1e-6;

Platform::RealSecondsFn steadyClockFromNow() {
  const auto start = std::chrono::steady_clock::now();
  return [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
}

std::int64_t systemEpochSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Only looks at the interface list and sends nothing, so a local network without internet still
// counts as reachable. Loopback is left out because it is up even on a machine with no connection.
NetworkReachability liveReachability() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return NetworkReachability::NotReachable;
  bool found = false;
  for (const ifaddrs* it = interfaces; it != nullptr && !found; it = it->ifa_next) {
    const unsigned flags = it->ifa_flags;
    found = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
  }
  freeifaddrs(interfaces);
  return found ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

// The whole text must be one number: "12MB" stops at the M and gives nothing, as do empty text, a
// leading plus or space, and a value too large for int.
std::optional<int> parseInt(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<bool> parseSwitch(std::string_view text) {
  if (text == "on" || text == "true" || text == "1") return true;
  if (text == "off" || text == "false" || text == "0") return false;
  return std::nullopt;
}

}  // namespace

// An empty function is replaced here because the clock and notice methods call realSeconds_
// without testing it.
Platform::Platform(RealSecondsFn realSeconds)
    : realSeconds_(realSeconds ? std::move(realSeconds) : steadyClockFromNow()),
      memoryMB_(SDL_GetSystemRAM()),
      language_(detectSystemLanguage()) {}

Platform::Platform() : Platform(steadyClockFromNow()) {}

int Platform::systemMemoryMB() const { return memoryMB_; }

void Platform::setSystemMemoryMB(int memoryMB) { memoryMB_ = memoryMB; }

int Platform::systemLanguage() const { return language_; }

void Platform::setSystemLanguage(int language) { language_ = language; }

DateTime Platform::utcNow() const {
  if (!clockSetTo_) return dateTimeFromEpochSeconds(systemEpochSeconds());
  const double elapsed = realSeconds_() - realSecondsAtClockSet_;
  // With the clock set to 1000, 50 steps that add up to 0.9999999 floor to 1 and give 1001, while
  // 49 steps (0.98) still give 1000.
  const auto elapsedSeconds = static_cast<std::int64_t>(std::floor(elapsed + kClockRoundingSeconds));
  return dateTimeFromEpochSeconds(*clockSetTo_ + elapsedSeconds);
}

DateTime Platform::localNow() const {
  // A set clock has no time zone of its own, so the result does not depend on the zone of the
  // machine.
  if (clockSetTo_) return utcNow();
  const std::int64_t epochSeconds = systemEpochSeconds();
  const auto asTimeT = static_cast<std::time_t>(epochSeconds);
  std::tm local{};
  // The conversion fails when the year does not fit in tm; UTC is then the fallback.
  if (localtime_r(&asTimeT, &local) == nullptr) return dateTimeFromEpochSeconds(epochSeconds);
  DateTime out;
  // tm counts years from 1900 and both months and days of the year from 0, so 124, 0 and 0 become
  // 2024, 1 and 1.
  out.year = local.tm_year + 1900;
  out.month = local.tm_mon + 1;
  out.day = local.tm_mday;
  out.hour = local.tm_hour;
  out.minute = local.tm_min;
  out.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second shows as :59
  out.dayOfYear = local.tm_yday + 1;
  // Only the calendar fields are shifted to local time; this stays the UTC count.
  out.epochSeconds = epochSeconds;
  return out;
}

// The two values belong together: utcNow adds the real time passed since the second to the first.
// Setting the clock again starts a new count.
void Platform::setClock(std::int64_t utcEpochSeconds) {
  clockSetTo_ = utcEpochSeconds;
  realSecondsAtClockSet_ = realSeconds_();
}

void Platform::clearClock() { clockSetTo_.reset(); }

bool Platform::isClockSet() const { return clockSetTo_.has_value(); }

NetworkReachability Platform::networkReachability() const {
  if (networkOverride_) {
    return *networkOverride_ ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
  }
  return liveReachability();
}

void Platform::setNetworkReachable(bool reachable) { networkOverride_ = reachable; }

void Platform::clearNetworkOverride() { networkOverride_.reset(); }

// An accepted link is recorded before any launch, so it stays in openedUrls_ even when the system
// then refuses it. Without external launching, true means only that the link passed the check. A
// refused link may hold control bytes and is logged through printableUrl; an accepted one is
// visible ASCII and is logged as it is.
bool Platform::openUrl(const std::string& url) {
  if (!isOpenableUrl(url)) {
    core::logWarn("refused to open url: {}", printableUrl(url));
    return false;
  }
  core::logInfo("open url: {}", url);
  openedUrls_.push_back(url);
  if (!launchUrlsExternally_) return true;
  // A desktop has no store app to take market:// addresses; its browser opens the store's page.
  launchedUrls_.push_back(android_ ? url : desktopAddress(url));
  return launchUrl(launchedUrls_.back());
}

const std::vector<std::string>& Platform::openedUrls() const { return openedUrls_; }
const std::vector<std::string>& Platform::launchedUrls() const { return launchedUrls_; }

void Platform::setLaunchUrlsExternally(bool launch) { launchUrlsExternally_ = launch; }

void Platform::showNotice(std::string text) {
  core::logInfo("notice: {}", text);
  noticeShownAt_ = realSeconds_();
  // The history takes its copy before the move below empties the argument.
  shownNotices_.push_back(text);
  notice_ = std::move(text);
}

std::string Platform::currentNotice() const {
  // An expired notice stays stored and is only hidden. One shown at 10.0 s disappears at 12.0 s,
  // and a difference that reads 1.9999999 already counts as two seconds.
  if (notice_.empty() || realSeconds_() - noticeShownAt_ + kClockRoundingSeconds >= kNoticeDurationSeconds) return {};
  return notice_;
}

const std::vector<std::string>& Platform::shownNotices() const { return shownNotices_; }

bool Platform::isAndroid() const { return android_; }

void Platform::setAndroid(bool android) { android_ = android; }

std::filesystem::path Platform::defaultDataDir() {
  if (char* prefPath = SDL_GetPrefPath("Velmora", "velmora")) {
    std::string path = prefPath;
    // SDL allocated this string, so it goes back to SDL once the copy above exists.
    SDL_free(prefPath);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (!path.empty()) return path;
  }
  // SDL finds no pref path without $HOME; the password database still knows the player's home.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative value is ignored, since it would make the folder depend on the current directory.
  if (xdg != nullptr && *xdg == '/') return std::filesystem::path(xdg) / "velmora";
  if (const auto home = homeFolder(); !home.empty()) return home / ".local" / "share" / "velmora";
  core::logWarn("no home folder is known, keeping data in ./velmora");
  return std::filesystem::path("velmora");
}

bool applyPlatformOverride(Platform& platform, std::string_view name, std::string_view value) {
  // Becomes true only next to a setter call, so a rejected name or value leaves the platform
  // unchanged.
  bool ok = false;
  if (name == "memory-mb") {
    if (const auto mb = parseInt(value); mb && *mb > 0) {
      platform.setSystemMemoryMB(*mb);
      ok = true;
    }
  } else if (name == "language") {
    if (!value.empty()) {
      const auto number = parseInt(value);
      // A number is stored as given, even outside 0..42; other text is read as a locale, and an
      // unknown locale is still accepted, as 42.
      platform.setSystemLanguage(number ? *number : languageFromLocale(value));
      ok = true;
    }
  } else if (name == "clock") {
    if (value == "system") {
      platform.clearClock();
      ok = true;
    } else if (const auto seconds = parseUtcDateTime(value)) {
      platform.setClock(*seconds);
      ok = true;
    }
  } else if (name == "network") {
    if (value == "auto") {
      platform.clearNetworkOverride();
      ok = true;
    } else if (const auto reachable = parseSwitch(value)) {
      platform.setNetworkReachable(*reachable);
      ok = true;
    }
  } else if (name == "android") {
    if (const auto android = parseSwitch(value)) {
      platform.setAndroid(*android);
      ok = true;
    }
  }
  if (!ok) core::logWarn("bad platform override: {}={}", name, value);
  return ok;
}

}  // namespace velmora::engine::platform

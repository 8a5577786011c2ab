#pragma once
// What the game asks of the phone or desktop it runs on: memory, language, clock, network,
// links, short notices. Headless: no window and no SDL video/audio. Every fact can be
// overridden so that tests, scripts and the command line decide what the game sees.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/clock.h"

namespace velmora::engine::platform {

// How the device reaches the internet, in the phone's terms.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// How long a notice stays on screen, in real seconds.
inline constexpr double kNoticeDurationSeconds = 2.0;

class Platform {
 public:
  // The engine's real-time clock in seconds; headless it advances exactly 1/50 s per frame.
  using RealSecondsFn = std::function<double()>;

  // Reads the real facts of this machine; realSeconds drives the set clock and notice expiry.
  explicit Platform(RealSecondsFn realSeconds);
  // As above, with a steady wall clock counted from construction as the real-time clock.
  Platform();

  // Device memory in MB (SDL_GetSystemRAM unless overridden).
  int systemMemoryMB() const;
  // Pretends the device has this much memory.
  void setSystemMemoryMB(int memoryMB);

  // The game's language number 0..42 (or whatever number was set).
  int systemLanguage() const;
  // Pretends the system language is this number; numbers outside 0..42 are kept as given.
  void setSystemLanguage(int language);

  // Current UTC date and time.
  DateTime utcNow() const;
  // Current local date and time; equal to utcNow() while the clock is set.
  DateTime localNow() const;
  // Sets UTC now; from here the clock runs on with realSeconds.
  void setClock(std::int64_t utcEpochSeconds);
  // Goes back to the system clock.
  void clearClock();
  // True while a clock set with setClock is in use.
  bool isClockSet() const;

  // How the internet is reached (a live interface check unless overridden).
  NetworkReachability networkReachability() const;
  // Pretends the network is (local area network) or is not reachable.
  void setNetworkReachable(bool reachable);
  // Drops a network override so the live check is used again.
  void clearNetworkOverride();

  // Opens a https:// or market:// link; refused ones are logged and give false.
  bool openUrl(const std::string& url);
  // Every accepted link, in order.
  const std::vector<std::string>& openedUrls() const;
  // The addresses handed to the system, as it got them (web pages for the desktop's store links).
  const std::vector<std::string>& launchedUrls() const;
  // Builds with a window hand links to the system (the desktop gets web addresses for store
  // pages); headless (the default) only records them.
  void setLaunchUrlsExternally(bool launch);

  // Shows a short notice (the phone's toast) for kNoticeDurationSeconds of real time.
  void showNotice(std::string text);
  // The notice on screen now, empty when none is.
  std::string currentNotice() const;
  // Every notice shown, in order.
  const std::vector<std::string>& shownNotices() const;

  // True when the game behaves as on Android (default: desktop).
  bool isAndroid() const;
  // Switches between Android and desktop behaviour.
  void setAndroid(bool android);

  // The per-user folder for saves and settings (SDL's pref path, else XDG/HOME based).
  static std::filesystem::path defaultDataDir();

 private:
  RealSecondsFn realSeconds_;
  int memoryMB_ = 0;
  int language_ = 0;
  std::optional<std::int64_t> clockSetTo_;
  double realSecondsAtClockSet_ = 0.0;
  std::optional<bool> networkOverride_;
  std::vector<std::string> openedUrls_;
  std::vector<std::string> launchedUrls_;
  bool launchUrlsExternally_ = false;
  std::string notice_;
  double noticeShownAt_ = 0.0;
  std::vector<std::string> shownNotices_;
#ifdef __ANDROID__
  bool android_ = true;  // the Android build believes it is a phone; --platform can still say otherwise
#else
  bool android_ = false;
#endif
};

// Applies one "name=value" style override from a script or the command line:
// memory-mb N, language N|locale, clock YYYY-MM-DDTHH:MM:SS|system, network on|off|auto,
// android on|off. False (and a log line) for an unknown name or a bad value.
bool applyPlatformOverride(Platform& platform, std::string_view name, std::string_view value);

}  // namespace velmora::engine::platform

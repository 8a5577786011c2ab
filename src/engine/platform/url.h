#pragma once
// Which web addresses the game may hand to the system, and handing them over on the desktop.
#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::engine::platform {

// Longest address the game will open; store links are far shorter.
inline constexpr std::size_t kMaxUrlLength = 2048;

// True for a "https://" or "market://" address of printable ASCII with no spaces, within length.
bool isOpenableUrl(std::string_view url);

// The address with control and non-ASCII bytes shown as \xNN, safe to put in a log line.
std::string printableUrl(std::string_view url);

// The address a desktop can open for an openable one: a store's market:// page becomes the
// store's web page (market://details?id=X -> https://play.google.com/store/apps/details?id=X);
// any other address is itself.
std::string desktopAddress(std::string_view url);

// Hands the address to the system's opener (SDL_OpenURL: xdg-open on Linux, an intent on
// Android), never through a shell; false (and a log line) when it refused or failed.
bool launchUrl(const std::string& url);

}  // namespace velmora::engine::platform

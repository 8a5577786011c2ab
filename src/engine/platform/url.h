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

// Full path of an executable found on $PATH, empty when there is none.
std::string findOnPath(std::string_view program);

// Starts `xdg-open url` without a shell; false (and a log line) when xdg-open is missing or fails.
bool launchWithXdgOpen(const std::string& url);

}  // namespace velmora::engine::platform

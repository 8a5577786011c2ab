#pragma once
// The game's log: one spdlog logger, written to stderr and to a capture that tests and the
// automation's `expect log` read back.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

namespace velmora::engine::core {

// The shared logger ("velmora"); created on first use with the console and capture sinks.
spdlog::logger& logger();

// Every line logged since start (or since the last clearLogCapture), in order, message text only.
const std::vector<std::string>& capturedLogLines();
void clearLogCapture();

// Console output on or off (the capture always records); tests silence expected noise with it.
void setConsoleLogging(bool enabled);

// How much reaches the console: warnings and errors only, the usual lines, or debug lines too.
enum class Verbosity { Quiet, Normal, Verbose };
void setConsoleVerbosity(Verbosity verbosity);

// Also writes every line, debug ones included, to file (its folder is made). The file is
// rotated at each start and at 1 MB, keeping three old ones. False (and nothing written) when
// the file cannot be opened.
bool addLogFile(const std::filesystem::path& file);

// Shorthands for the levels the game uses.
template <typename... Args>
void logDebug(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  logger().debug(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void logInfo(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  logger().info(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void logWarn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  logger().warn(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void logError(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  logger().error(fmt, std::forward<Args>(args)...);
}

}  // namespace velmora::engine::core

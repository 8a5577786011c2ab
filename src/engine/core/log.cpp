#include "engine/core/log.h"

#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace velmora::engine::core {
namespace {

// Keeps message texts so that a script can ask whether a line was written. Bounded so that a
// long autopilot run cannot grow it without limit; the oldest half goes when it fills.
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  static constexpr std::size_t kMaxLines = 200000;
  std::vector<std::string> lines;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
    lines.emplace_back(msg.payload.data(), msg.payload.size());
  }
  void flush_() override {}
};

struct LogState {
  std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
  std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console =
      std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  std::shared_ptr<spdlog::logger> logger;

  LogState() {
    console->set_pattern("[%l] %v");
    logger = std::make_shared<spdlog::logger>("velmora", spdlog::sinks_init_list{console, capture});
    logger->set_level(spdlog::level::debug);
    console->set_level(spdlog::level::info);
  }
};

LogState& state() {
  static LogState s;
  return s;
}

}  // namespace

spdlog::logger& logger() { return *state().logger; }

const std::vector<std::string>& capturedLogLines() { return state().capture->lines; }

void clearLogCapture() { state().capture->lines.clear(); }

void setConsoleLogging(bool enabled) { state().console->set_level(enabled ? spdlog::level::info : spdlog::level::off); }

void setConsoleVerbosity(Verbosity verbosity) {
  state().console->set_level(verbosity == Verbosity::Quiet     ? spdlog::level::warn
                             : verbosity == Verbosity::Verbose ? spdlog::level::debug
                                                               : spdlog::level::info);
}

bool addLogFile(const std::filesystem::path& file) {
  // A log of a few sessions is enough to report a problem, and never fills a disk.
  constexpr std::size_t kMaxFileBytes = 1u << 20;
  constexpr std::size_t kOldFiles = 3;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  try {
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), kMaxFileBytes, kOldFiles, true);
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    sink->set_level(spdlog::level::debug);
    state().logger->sinks().push_back(std::move(sink));
    // A crash must not take the last lines with it.
    state().logger->flush_on(spdlog::level::info);
    return true;
  } catch (const spdlog::spdlog_ex& e) {
    state().logger->warn("no log file {}: {}", file.string(), e.what());
    return false;
  }
}

}  // namespace velmora::engine::core

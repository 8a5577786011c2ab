#pragma once
// The automation language: one command per line, `#` starts a comment. Scripts written against
// it by others must run unchanged, so commands are only ever added, never changed.
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_app.h"

namespace velmora::app {

struct ScriptLine {
  int number = 0;                  // 1-based line number in the file
  std::string text;                // the line without comment
  std::vector<std::string> words;  // split at whitespace
  // Everything after the first n words, trimmed ("rest of line" arguments).
  std::string rest(std::size_t n) const;
};

// What a script runs against: the device and the current run of the game.
class Session {
 public:
  Session(AppOptions options);
  GameApp& app() { return *app_; }
  Device& device() { return device_; }
  const AppOptions& options() const { return options_; }
  void restart();  // quits the current run and starts a new one on the same store and device
  void frames(int count);

  std::size_t logCursor = 0;  // where the next `expect log` starts searching

 private:
  AppOptions options_;
  Device device_;
  std::unique_ptr<GameApp> app_;
};

// A command: check() validates the arguments before anything runs (a bad script fails before it
// starts); run() returns an empty string on success or "expected ..., found ..." on failure.
struct ScriptCommand {
  std::function<std::optional<std::string>(const ScriptLine&)> check;
  std::function<std::string(Session&, const ScriptLine&)> run;
};

class ScriptRunner {
 public:
  ScriptRunner();
  // Registers a command by its first word (or "expect WORD" for expectations).
  void add(const std::string& name, ScriptCommand command);

  // Parses and checks the whole script; prints errors with line numbers to err.
  bool load(const std::string& source, std::ostream& err);
  // Runs the loaded script; stops at the first failing line, printing it to err.
  bool run(Session& session, std::ostream& out, std::ostream& err);

 private:
  const ScriptCommand* find(const ScriptLine& line) const;
  std::map<std::string, ScriptCommand> commands_;
  std::vector<ScriptLine> lines_;
};

// The commands of the core language (scene, prefs, advance, press, expect, dump and the others).
void addCoreCommands(ScriptRunner& runner);

}  // namespace velmora::app

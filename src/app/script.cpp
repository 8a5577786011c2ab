/*
 * Reads a script of one command a line and plays it against a running game. ScriptRunner::load
 * strips comments, splits lines into words, finds each command and runs its check, keeping the
 * lines that pass. ScriptRunner::run then executes those in order on a Session, which owns the app
 * and the device. A check returns a problem or nothing; a command's run returns failure text, or
 * an empty string for success. Since a line is checked before it is kept, the run functions use
 * parsed words without testing them again. The rest registers the core commands and their shared
 * helpers.
 */
#include "app/script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/ads_commands.h"
#include "app/drive_commands.h"
#include "app/state_dump.h"
#include "app/widgets.h"
#include "engine/core/log.h"
#include "engine/platform/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_navigation.h"
#include "game/state/game_manager.h"

namespace velmora::app {

namespace core = engine::core;

// Gives the text after the first n words, trimmed at both ends. For "expect text Title A  B" and n
// = 3 it returns "A  B" with both spaces, which joining the split words would lose. A line with n
// words or fewer gives an empty string.
std::string ScriptLine::rest(std::size_t n) const {
  // Skip n words in the original text so that inner spacing of the rest is kept.
  std::size_t pos = 0;
  for (std::size_t i = 0; i < n; ++i) {
    pos = text.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return {};
    pos = text.find_first_of(" \t", pos);
    if (pos == std::string::npos) return {};
  }
  std::size_t b = text.find_first_not_of(" \t", pos);
  if (b == std::string::npos) return {};
  // The carriage return is trimmed too, so a script with Windows line ends does not carry it into
  // the text.
  std::size_t e = text.find_last_not_of(" \t\r");
  return text.substr(b, e - b + 1);
}

// The app is built from the member options_, because the parameter has been moved from by then.
Session::Session(AppOptions options) : options_(std::move(options)) {
  app_ = std::make_unique<GameApp>(options_, device_);
}

void Session::restart() {
  // The old app is destroyed before the new one is built. Assigning directly would construct the
  // second while the first was still alive. The options and the device stay with the session
  // across the restart.
  app_.reset();
  app_ = std::make_unique<GameApp>(options_, device_);
}

// Advances the game by whole frames and returns when they are done. A count of zero or less does
// nothing.
void Session::frames(int count) {
  for (int i = 0; i < count; ++i) app_->frame();
}

// Registers the command sets up front, since load refuses a line whose command is not known yet.
// The order matters only if two sets share a name: the later one wins.
ScriptRunner::ScriptRunner() {
  addCoreCommands(*this);
  addDriveCommands(*this);
  addAdsCommands(*this);
}

// Adding a name a second time replaces the earlier command.
void ScriptRunner::add(const std::string& name, ScriptCommand command) { commands_[name] = std::move(command); }

// Expectations are keyed by two words, so "expect scene Menu" looks up "expect scene", while
// "press Play" looks up "press". The line must have at least one word; load drops empty lines
// before calling this. Returns null for an unknown command.
const ScriptCommand* ScriptRunner::find(const ScriptLine& line) const {
  std::string key = line.words[0];
  if (key == "expect" && line.words.size() > 1) key += " " + line.words[1];
  auto it = commands_.find(key);
  return it == commands_.end() ? nullptr : &it->second;
}

// Replaces any script loaded before. A bad line is reported and left out, and reading goes on, so
// one call lists every problem in the script; the result is false if there was at least one.
bool ScriptRunner::load(const std::string& source, std::ostream& err) {
  lines_.clear();
  std::istringstream in(source);
  std::string raw;
  int number = 0;
  bool ok = true;
  while (std::getline(in, raw)) {
    // Counted before blank and comment lines are skipped, so messages give the line's place in the
    // source.
    ++number;
    // `#` starts a comment only at the start of a word, so texts may still hold one.
    std::size_t hash = std::string::npos;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      // In "press Car#2" the sign is inside a word and stays; in "press Car #2" it follows a space
      // and cuts the line to "press Car ".
      if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
        hash = i;
        break;
      }
    }
    ScriptLine line;
    line.number = number;
    // With no comment found hash is npos, and substr then takes the whole line.
    line.text = raw.substr(0, hash);
    std::istringstream words(line.text);
    for (std::string w; words >> w;) line.words.push_back(w);
    if (line.words.empty()) continue;
    const ScriptCommand* cmd = find(line);
    if (!cmd) {
      err << "line " << number << ": unknown command: " << line.text << "\n";
      ok = false;
      continue;
    }
    // The check is optional; a command without one is accepted with whatever words it has.
    if (cmd->check) {
      if (auto problem = cmd->check(line)) {
        err << "line " << number << ": " << *problem << ": " << line.text << "\n";
        ok = false;
        continue;
      }
    }
    lines_.push_back(std::move(line));
  }
  return ok;
}

// Plays the loaded lines in order and stops at the first failure, since later lines build on the
// state that earlier ones left. The failing line is printed with its number and the reason.
bool ScriptRunner::run(Session& session, std::ostream& out, std::ostream& err) {
  for (const ScriptLine& line : lines_) {
    // Not tested for null: only lines whose command was found are in lines_, and add can replace a
    // command but not remove one.
    const ScriptCommand* cmd = find(line);
    std::string failure;
    try {
      failure = cmd->run(session, line);
    } catch (const std::exception& e) {
      // A standard exception thrown by a command becomes an ordinary failure of its line, so it is
      // reported with the line number instead of ending the program.
      failure = std::string("error: ") + e.what();
    }
    if (!failure.empty()) {
      err << "line " << line.number << ": " << line.text << "\n  " << failure << "\n";
      return false;
    }
  }
  out.flush();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Argument helpers

namespace {

// Accepts a word only if all of it is a decimal whole number. "12" and "-3" pass; "12x", "+3", an
// empty word and a value too large for long long give nothing.
std::optional<long long> parseInt(const std::string& s) {
  long long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Both tests are needed: "12x" converts without an error but stops before the end of the word.
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// Like parseInt but for decimals, so "0.5" and "1e3" pass. The end pointer rejects trailing
// characters, and the finite test rejects "nan", "inf" and values that overflow to infinity.
std::optional<double> parseNumber(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

using Check = std::function<std::optional<std::string>(const ScriptLine&)>;

// Exactly `count` words after the command's own words.
Check argCount(std::size_t commandWords, std::size_t count, std::string usage) {
  // Captures by value, because the returned check outlives this call's parameters. For "expect
  // scene NAME" the counts are 2 and 1, so the line must have exactly three words.
  return [=](const ScriptLine& l) -> std::optional<std::string> {
    if (l.words.size() != commandWords + count) return "usage: " + usage;
    return std::nullopt;
  };
}

// At least one word of text after the command's own words.
Check hasRest(std::size_t commandWords, std::string usage) {
  // Fixed arguments count as command words here: "expect text NAME TEXT" passes 3, so a line that
  // ends after NAME is refused.
  return [=](const ScriptLine& l) -> std::optional<std::string> {
    if (l.words.size() <= commandWords) return "usage: " + usage;
    return std::nullopt;
  };
}

// Returns the problem, or nothing when the word is good. The comparison is done in long long, so a
// value beyond int is refused here and the later casts to int cannot change it.
std::optional<std::string> intInRange(const std::string& word, long long lo, long long hi, const char* what) {
  auto v = parseInt(word);
  if (!v || *v < lo || *v > hi)
    return std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
  return std::nullopt;
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// Runs frames until a requested scene load has happened and the new objects have started.
void settleSceneLoad(Session& s) {
  // At most ten frames are spent waiting, so a load that stays pending cannot hang the script. The
  // extra frame afterwards runs in every case.
  int guard = 0;
  while (s.app().world().sceneLoadPending() && guard++ < 10) s.frames(1);
  s.frames(1);
}

// Maps the script's words to modes; "online" stands for DerbyOnline. An unknown word gives
// nothing, which the mode command's check turns into its usage message.
std::optional<game::state::Mode> modeFromName(const std::string& name) {
  using game::state::Mode;
  if (name == "derby") return Mode::Derby;
  if (name == "stunts") return Mode::Stunts;
  if (name == "racing") return Mode::Racing;
  if (name == "free") return Mode::Free;
  if (name == "online") return Mode::DerbyOnline;
  return std::nullopt;
}

bool isKeyName(const std::string& k) {
  static const char* named[] = {"back", "escape", "space", "return", "up", "down", "left", "right", "tab", "backspace"};
  for (const char* n : named) {
    if (k == n) return true;
  }
  // Single keys are lower-case letters and digits only, so "a" passes and "A" is refused.
  return k.size() == 1 && ((k[0] >= 'a' && k[0] <= 'z') || (k[0] >= '0' && k[0] <= '9'));
}

// Puts a field's value in the form a script line uses: a string without JSON quotes, null as
// "none", anything else as compact JSON. Null fields can therefore be expected with the word none.
std::string fieldText(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return "none";
  return v.dump();
}

// The run itself: which scene, the saved values, the seed, the clock and frames, the menu's
// mode, and a dump of the state.
void addRunCommands(ScriptRunner& r) {
  r.add("scene", {[](const ScriptLine& l) -> std::optional<std::string> {
                    if (l.words.size() != 2) return "usage: scene NAME | INDEX";
                    // A number is a build index; one past the int range would wrap to another scene.
                    const bool numeric = l.words[1].find_first_not_of("+-0123456789") == std::string::npos;
                    // Words made only of digits and signs must be valid indexes, so "-1" and "+3"
                    // fail at load instead of being looked up as scene names.
                    if (numeric) return intInRange(l.words[1], 0, INT32_MAX, "the build index");
                    return std::nullopt;
                  },
                  [](Session& s, const ScriptLine& l) -> std::string {
                    auto& w = s.app().world();
                    auto index = parseInt(l.words[1]);
                    // A word such as "2nd" does not parse as a number in full, so it is used as a
                    // name.
                    bool ok = index ? w.loadScene(static_cast<int>(*index)) : w.loadScene(l.words[1]);
                    if (!ok) return "expected a registered scene, found none named " + inQuotes(l.words[1]);
                    // Waits for the load here, so the next script line already acts on the new
                    // scene.
                    settleSceneLoad(s);
                    return {};
                  }});
  r.add("restart", {argCount(1, 0, "restart"), [](Session& s, const ScriptLine&) -> std::string {
                      s.restart();
                      return {};
                    }});
  r.add("prefs", {[](const ScriptLine& l) -> std::optional<std::string> {
                    const std::string sub = l.words.size() > 1 ? l.words[1] : "";
                    if (sub == "clear" && l.words.size() == 2) return std::nullopt;
                    if (sub == "set" && l.words.size() == 4)
                      return intInRange(l.words[3], INT32_MIN, INT32_MAX, "the value");
                    // Three words are enough, which lets "prefs text KEY" store an empty text.
                    if (sub == "text" && l.words.size() >= 3) return std::nullopt;
                    return "usage: prefs clear | prefs set KEY INT | prefs text KEY TEXT...";
                  },
                  [](Session& s, const ScriptLine& l) -> std::string {
                    auto* store = s.app().store();
                    // Whether a store exists is known only while running, so this is a failure of
                    // the line and not something the check could find.
                    if (!store) return "expected a saved store, found none";
                    bool ok = true;
                    if (l.words[1] == "clear") ok = store->deleteAll();
                    if (l.words[1] == "set") ok = store->setInt(l.words[2], static_cast<int>(*parseInt(l.words[3])));
                    // The text is taken from the original line after three words, so spaces inside
                    // it are stored as written.
                    if (l.words[1] == "text") ok = store->setText(l.words[2], l.rest(3));
                    return ok ? "" : "expected the write to be saved, found it failed";
                  }});
  r.add("seed", {[](const ScriptLine& l) -> std::optional<std::string> {
                   if (l.words.size() != 2) return "usage: seed N";
                   // The lower bound of zero keeps the cast to an unsigned seed exact.
                   return intInRange(l.words[1], 0, INT64_MAX, "the seed");
                 },
                 [](Session& s, const ScriptLine& l) -> std::string {
                   s.app().world().random().setSeed(static_cast<std::uint64_t>(*parseInt(l.words[1])));
                   return {};
                 }});
  r.add("advance", {[](const ScriptLine& l) -> std::optional<std::string> {
                      // A missing word and a word that is not a number both end up as no value, so
                      // one test covers them and the range.
                      auto v = l.words.size() == 2 ? parseNumber(l.words[1]) : std::nullopt;
                      if (!v || *v < 0 || *v > 86400) return "usage: advance SECONDS (0 to 86400)";
                      return std::nullopt;
                    },
                    [](Session& s, const ScriptLine& l) -> std::string {
                      // Seconds are converted to a number of frames first; the game advances by
                      // whole frames, not by an arbitrary time step.
                      s.frames(engine::core::Time::headlessFrames(*parseNumber(l.words[1])));
                      return {};
                    }});
  r.add("frames", {[](const ScriptLine& l) -> std::optional<std::string> {
                     if (l.words.size() != 2) return "usage: frames N";
                     // The upper bound is 4320000 frames, well inside int, so the cast in the run
                     // function is exact.
                     return intInRange(l.words[1], 0, 50 * 86400, "the frame count");
                   },
                   [](Session& s, const ScriptLine& l) -> std::string {
                     s.frames(static_cast<int>(*parseInt(l.words[1])));
                     return {};
                   }});
  r.add("timescale", {[](const ScriptLine& l) -> std::optional<std::string> {
                        auto v = l.words.size() == 2 ? parseNumber(l.words[1]) : std::nullopt;
                        if (!v || *v < 0 || *v > 100) return "usage: timescale X (0 to 100)";
                        return std::nullopt;
                      },
                      [](Session& s, const ScriptLine& l) -> std::string {
                        s.app().world().setTimeScale(static_cast<float>(*parseNumber(l.words[1])));
                        return {};
                      }});
  // The mode picked in the menu (GameManager.currentMode), for scripts that start a level directly.
  r.add("mode", {[](const ScriptLine& l) -> std::optional<std::string> {
                   if (l.words.size() != 2 || !modeFromName(l.words[1]))
                     return "usage: mode derby|stunts|racing|free|online";
                   return std::nullopt;
                 },
                 [](Session&, const ScriptLine& l) -> std::string {
                   // Needs a live GameManager, so the line fails if it comes before one exists.
                   auto* gm = game::state::GameManager::instance.get();
                   if (!gm) return "expected the game state, found none";
                   gm->currentMode = *modeFromName(l.words[1]);
                   return {};
                 }});
  r.add("dump", {[](const ScriptLine& l) -> std::optional<std::string> {
                   if (l.words.size() > 2) return "usage: dump [FILE]";
                   return std::nullopt;
                 },
                 [](Session& s, const ScriptLine& l) -> std::string {
                   const std::string json = dumpState(s.app()).dump(2);
                   if (l.words.size() == 1) {
                     // Commands are not given the runner's output stream, so the dump goes
                     // straight to standard output.
                     std::cout << json << "\n";
                     return {};
                   }
                   std::ofstream f(l.words[1]);
                   f << json << "\n";
                   // A file that failed to open leaves the stream in a failed state and the write
                   // does nothing, so this one test after writing covers the open as well.
                   if (!f) return "expected to write " + inQuotes(l.words[1]) + ", found the file could not be written";
                   return {};
                 }});
}

// What the player and the system do: presses, keys, and the window and process events.
void addInputCommands(ScriptRunner& r) {
  r.add("press", {argCount(1, 1, "press NAME"), [](Session& s, const ScriptLine& l) -> std::string {
                    // pressButton's text is passed on as this line's result, so an empty string
                    // from it means success.
                    return pressButton(s.app().world(), l.words[1]);
                  }});
  // A tap; or, with down / up, a key held from one line to another (driving on the keys).
  r.add("key", {[](const ScriptLine& l) -> std::optional<std::string> {
                  // A third word other than down or up leaves held false, and the line is then
                  // refused for its word count.
                  const bool held = l.words.size() == 3 && (l.words[2] == "down" || l.words[2] == "up");
                  if ((l.words.size() != 2 && !held) || !isKeyName(l.words[1]))
                    return "usage: key NAME [down|up] (back, escape, space, return, up, down, left, right, a-z, 0-9)";
                  return std::nullopt;
                },
                [](Session& s, const ScriptLine& l) -> std::string {
                  if (l.words.size() == 3) {
                    // The check lets only down and up through, so anything but "down" here is a
                    // release.
                    s.app().input().setKey(l.words[1], l.words[2] == "down");
                  } else {
                    s.app().input().tapKey(l.words[1]);
                  }
                  return {};
                }});
  // Game pads plugged in (0: none), as the window's event pump counts them.
  r.add("gamepads", {[](const ScriptLine& l) -> std::optional<std::string> {
                       if (l.words.size() != 2 || !parseInt(l.words[1]) || *parseInt(l.words[1]) < 0)
                         return "usage: gamepads COUNT";
                       return std::nullopt;
                     },
                     [](Session& s, const ScriptLine& l) -> std::string {
                       s.app().input().setGamepadCount(static_cast<int>(*parseInt(l.words[1])));
                       return {};
                     }});
  // What the system tells the game about its window and process (focus, minimising, Android's
  // background and foreground), as the event pump would deliver it.
  r.add(
      "app",
      {[](const ScriptLine& l) -> std::optional<std::string> {
         // The list of event names belongs to appEventNamed; the check and the run function both
         // ask it, so a name it accepts at load can be dereferenced later.
         if (l.words.size() != 2 || !engine::platform::appEventNamed(l.words[1]))
           return "usage: app focus-lost|focus-gained|minimised|restored|background|foreground|low-memory|terminating";
         return std::nullopt;
       },
       [](Session& s, const ScriptLine& l) -> std::string {
         // Delivered through the device, which belongs to the session and is kept when the app is
         // restarted.
         s.device().lifecycle().deliver(*engine::platform::appEventNamed(l.words[1]));
         return {};
       }});
}

// What the platform reports: its clock, memory, language, network and kind.
void addPlatformCommands(ScriptRunner& r) {
  r.add("clock", {[](const ScriptLine& l) -> std::optional<std::string> {
                    // Parsing the date while the script loads means an impossible one is reported
                    // before any line has run.
                    if (l.words.size() != 2 || !engine::platform::parseUtcDateTime(l.words[1]))
                      return "usage: clock YYYY-MM-DDTHH:MM:SS (a real date)";
                    return std::nullopt;
                  },
                  [](Session& s, const ScriptLine& l) -> std::string {
                    s.device().platform().setClock(*engine::platform::parseUtcDateTime(l.words[1]));
                    return {};
                  }});
  r.add("memory", {[](const ScriptLine& l) -> std::optional<std::string> {
                     if (l.words.size() != 2) return "usage: memory MB";
                     // The limit 1 << 24 is 16777216; zero and negative sizes are refused.
                     return intInRange(l.words[1], 1, 1 << 24, "the memory");
                   },
                   [](Session& s, const ScriptLine& l) -> std::string {
                     s.device().platform().setSystemMemoryMB(static_cast<int>(*parseInt(l.words[1])));
                     return {};
                   }});
  r.add("language", {[](const ScriptLine& l) -> std::optional<std::string> {
                       if (l.words.size() != 2) return "usage: language N";
                       return intInRange(l.words[1], -1000, 1000, "the language number");
                     },
                     [](Session& s, const ScriptLine& l) -> std::string {
                       s.device().platform().setSystemLanguage(static_cast<int>(*parseInt(l.words[1])));
                       return {};
                     }});
  r.add("network", {[](const ScriptLine& l) -> std::optional<std::string> {
                      // Only the two exact words are accepted, so in the run function "not on" can
                      // only mean off.
                      if (l.words.size() != 2 || (l.words[1] != "on" && l.words[1] != "off"))
                        return "usage: network on|off";
                      return std::nullopt;
                    },
                    [](Session& s, const ScriptLine& l) -> std::string {
                      s.device().platform().setNetworkReachable(l.words[1] == "on");
                      return {};
                    }});
  r.add("platform", {[](const ScriptLine& l) -> std::optional<std::string> {
                       if (l.words.size() != 2 || (l.words[1] != "android" && l.words[1] != "desktop"))
                         return "usage: platform android|desktop";
                       return std::nullopt;
                     },
                     [](Session& s, const ScriptLine& l) -> std::string {
                       // There are just two kinds: desktop is set by turning Android off.
                       s.device().platform().setAndroid(l.words[1] == "android");
                       return {};
                     }});
}

// Expectations on what is on screen: the scene, the objects shown, texts, focus and lists.
void addScreenExpectations(ScriptRunner& r) {
  r.add("expect scene", {argCount(2, 1, "expect scene NAME"), [](Session& s, const ScriptLine& l) -> std::string {
                           const auto& name = s.app().world().activeScene().name;
                           // The whole name must match, including case; the failure text quotes
                           // both names.
                           if (name == l.words[2]) return {};
                           return "expected scene " + inQuotes(l.words[2]) + ", found " + inQuotes(name);
                         }});

  // Builds the run function for both "expect active" and "expect inactive"; wantActive is captured
  // by value because the inner function outlives this call.
  auto activity = [](bool wantActive) {
    return [wantActive](Session& s, const ScriptLine& l) -> std::string {
      auto& w = s.app().world();
      const std::string& name = l.words[2];
      const bool active = w.findObject(name) != nullptr;
      // "expect inactive" is also met by an object that does not exist at all.
      if (active == wantActive) return {};
      // The second lookup serves only the message: it tells an object that is there but switched
      // off from one that is absent, which usually means a misspelt name.
      const char* found = active ? "active" : (w.findObjectIncludingInactive(name) ? "inactive" : "absent");
      return std::string("expected ") + inQuotes(name) + (wantActive ? " active" : " inactive") + ", found " + found;
    };
  };
  // The game asked to end (QUIT, the exit popup's YES): a window would close now.
  r.add("expect quit", {argCount(2, 0, "expect quit"), [](Session& s, const ScriptLine&) -> std::string {
                          return s.app().world().quitRequested() ? "" : "expected the game to quit, it runs on";
                        }});
  r.add("expect active", {argCount(2, 1, "expect active NAME"), activity(true)});
  r.add("expect inactive", {argCount(2, 1, "expect inactive NAME"), activity(false)});
  r.add("expect text", {hasRest(3, "expect text NAME TEXT... (in double quotes to keep its spaces)"),
                        [](Session& s, const ScriptLine& l) -> std::string {
                          auto& w = s.app().world();
                          std::string want = l.rest(3);
                          // In double quotes the text's own spaces count: "  3  ", ""; and \n is a line break.
                          if (want.size() >= 2 && want.front() == '"' && want.back() == '"') {
                            // Taking off the quotes restores spaces that rest would have trimmed
                            // at the ends. The size test above keeps a lone quote sign from
                            // counting as a pair, and "" becomes an empty text.
                            want = want.substr(1, want.size() - 2);
                            // Two typed characters become one line break, and the search goes on
                            // just after it. Text without quotes does not reach this, so a typed
                            // \n stays as it is there.
                            for (auto at = want.find("\\n"); at != std::string::npos; at = want.find("\\n", at + 1))
                              want.replace(at, 2, "\n");
                          }
                          // No text object and an object with empty text are different results, so
                          // expecting "" still fails when the object is missing.
                          auto found = textOfObject(w, l.words[2]);
                          if (!found)
                            return "expected text " + inQuotes(want) + " on " + inQuotes(l.words[2]) +
                                   ", found no active text object of that name";
                          if (*found == want) return {};
                          return "expected text " + inQuotes(want) + " on " + inQuotes(l.words[2]) + ", found " +
                                 inQuotes(*found);
                        }});
  // The button the keyboard and gamepad focus is on, as `key` moves it; "none" for no highlight.
  r.add("expect focus",
        {argCount(2, 1, "expect focus NAME | none"), [](Session& s, const ScriptLine& l) -> std::string {
           const engine::ui::Button* b = engine::ui::FocusNavigator::focusedIn(s.app().world());
           // With no button focused the word none stands in for the name, so a single comparison
           // serves both cases.
           const std::string found = b ? b->name() : "none";
           if (found == l.words[2]) return {};
           return "expected focus on " + inQuotes(l.words[2]) + ", found " + (b ? inQuotes(found) : found);
         }});
  // The active children of an object in their order (a list laid out by child order: the
  // online derby's leaderboard).
  r.add("expect children",
        {hasRest(3, "expect children NAME CHILD..."), [](Session& s, const ScriptLine& l) -> std::string {
           const core::GameObject* parent = s.app().world().findObject(l.words[2]);
           if (!parent) return "expected an active object " + inQuotes(l.words[2]) + ", found none";
           std::string want, found;
           // Expected and found names are joined in the same way, with one space between them, so
           // the two lists compare as strings. Order and completeness count: with A, B and C
           // active, expecting "A B" fails.
           for (std::size_t i = 3; i < l.words.size(); ++i) want += (i > 3 ? " " : "") + l.words[i];
           for (const auto* ch : parent->transform().children()) {
             // Inactive children are passed over, so they need not be listed and do not shift the
             // order.
             if (!ch->gameObject().activeSelf()) continue;
             found += (found.empty() ? "" : " ") + ch->gameObject().name();
           }
           if (found == want) return {};
           return "expected children " + inQuotes(want) + ", found " + inQuotes(found);
         }});
}

// Expectations on what the game keeps and tells: notices, opened addresses, saved values, the
// log and component fields.
void addStateExpectations(ScriptRunner& r) {
  // The platform's last notice (the toast) and the last address handed to its URL opener.
  auto lastOf = [](const char* what, auto list) {
    // The list getter is captured by value and called when the line runs, so it reads what the
    // platform holds at that moment. The two commands below differ only in their getter and in the
    // word used in messages.
    return [what, list](Session& s, const ScriptLine& l) -> std::string {
      const std::vector<std::string>& items = list(s.device().platform());
      const std::string want = l.rest(2);
      // The word none passes while nothing has been recorded. Otherwise only the last entry is
      // compared, and in full, so an earlier match does not count.
      if (want == "none" && items.empty()) return {};
      if (!items.empty() && items.back() == want) return {};
      return std::string("expected the last ") + what + " " + inQuotes(want) + ", found " +
             (items.empty() ? std::string("none") : inQuotes(items.back()));
    };
  };
  r.add("expect notice", {hasRest(2, "expect notice TEXT... | none"),
                          lastOf(
                              "notice", [](auto& p) -> const auto& { return p.shownNotices(); })});
  r.add("expect url", {hasRest(2, "expect url ADDRESS | none"),
                       lastOf(
                           "opened address", [](auto& p) -> const auto& { return p.openedUrls(); })});
  r.add("expect pref", {[](const ScriptLine& l) -> std::optional<std::string> {
                          if (l.words.size() != 4) return "usage: expect pref KEY INT";
                          return intInRange(l.words[3], INT32_MIN, INT32_MAX, "the value");
                        },
                        [](Session& s, const ScriptLine& l) -> std::string {
                          auto* store = s.app().store();
                          const long long want = *parseInt(l.words[3]);
                          // hasKey is needed because getInt is given 0 as its default: without it,
                          // expecting 0 would pass for a key that was not saved.
                          if (store && store->hasKey(l.words[2]) && store->getInt(l.words[2], 0) == want) return {};
                          std::string found = !store || !store->hasKey(l.words[2])
                                                  ? "no value"
                                                  : std::to_string(store->getInt(l.words[2], 0));
                          // The control character is a default that differs from ordinary text, so
                          // getting something else back shows the key holds text. The message then
                          // quotes that text instead of a number.
                          if (store && store->hasKey(l.words[2]) && store->getText(l.words[2], "\x01") != "\x01")
                            found = "text " + inQuotes(store->getText(l.words[2], ""));
                          return "expected " + l.words[2] + " = " + l.words[3] + ", found " + found;
                        }});
  r.add("expect preftext",
        {hasRest(3, "expect preftext KEY TEXT..."), [](Session& s, const ScriptLine& l) -> std::string {
           auto* store = s.app().store();
           const std::string want = l.rest(3);
           const std::string marker = "\x01";
           // Using the marker as the default keeps a missing text apart from a stored empty one. A
           // missing store is treated as a missing text.
           std::string got = store ? store->getText(l.words[2], marker) : marker;
           if (got == want) return {};
           return "expected " + l.words[2] + " = " + inQuotes(want) + ", found " +
                  (got == marker ? std::string("no text") : inQuotes(got));
         }});
  r.add("expect nopref", {argCount(2, 1, "expect nopref KEY"), [](Session& s, const ScriptLine& l) -> std::string {
                            auto* store = s.app().store();
                            // Having no store at all also counts as having no value.
                            if (!store || !store->hasKey(l.words[2])) return {};
                            return "expected no value for " + l.words[2] + ", found one";
                          }});
  r.add("expect log", {hasRest(2, "expect log TEXT..."), [](Session& s, const ScriptLine& l) -> std::string {
                         const std::string want = l.rest(2);
                         const auto& lines = core::capturedLogLines();
                         // Starts at the session's cursor, not at the top, so log lines before it
                         // are not considered.
                         for (std::size_t i = s.logCursor; i < lines.size(); ++i) {
                           if (lines[i].find(want) != std::string::npos) {
                             // Moves past the matched line, so expectations must follow the log's
                             // order and one log line cannot satisfy two of them. A match at index
                             // 4 continues at 5. A failed search leaves the cursor where it was.
                             s.logCursor = i + 1;
                             return {};
                           }
                         }
                         return "expected a log line containing " + inQuotes(want) + " after log line " +
                                std::to_string(s.logCursor) + ", found none";
                       }});
  r.add("expect field", {[](const ScriptLine& l) -> std::optional<std::string> {
                           // The dot is required, since the run function cuts the path there; the
                           // fourth word starts the expected value, which may hold spaces.
                           if (l.words.size() < 4 || l.words[2].find('.') == std::string::npos)
                             return "usage: expect field TYPE[@OBJECT].FIELD VALUE";
                           return std::nullopt;
                         },
                         [](Session& s, const ScriptLine& l) -> std::string {
                           const std::string& fieldPath = l.words[2];
                           // TYPE.FIELD reads the first live TYPE; TYPE@OBJECT.FIELD the one on that object.
                           std::string type = fieldPath.substr(0, fieldPath.find('.'));
                           // The cut is at the first dot, so any later dots belong to the field
                           // name.
                           const std::string field = fieldPath.substr(fieldPath.find('.') + 1);
                           std::string object;
                           if (const auto at = type.find('@'); at != std::string::npos) {
                             object = type.substr(at + 1);
                             type.resize(at);
                           }
                           const std::string want = l.rest(3);
                           // The first matching component decides the result: each path below
                           // returns, so a second component of that type is not tried after a
                           // mismatch.
                           for (core::Component* c : s.app().world().liveComponents()) {
                             if (c->typeName() != type || (!object.empty() && c->gameObject().name() != object))
                               continue;
                             nlohmann::json fields = scriptFields(*c);
                             // Tested first because indexing a non-const JSON object with a
                             // missing key would insert a null, and a misspelt field would then
                             // pass when none is expected.
                             if (!fields.contains(field))
                               return "expected field " + field + " on " + type + ", found no such field";
                             const nlohmann::json& v = fields[field];
                             if (v.is_boolean()) {
                               // Only the words true and false are accepted. Without the second
                               // test a word like "yes" would pass for a false field, as it also
                               // differs from "true".
                               if ((want == "true") == v.get<bool>() && (want == "true" || want == "false")) return {};
                             } else if (v.is_number()) {
                               auto n = parseNumber(want);
                               // Allows a difference of 0.001, since decimals rarely match
                               // exactly: 1.5 passes for 1.5004 but not for 1.502. An expected
                               // word that is not a number falls through to the failure message.
                               if (n && std::abs(*n - v.get<double>()) <= 0.001) return {};
                             } else if (fieldText(v) == want) {
                               return {};
                             }
                             return "expected " + fieldPath + " = " + want + ", found " + fieldText(v);
                           }
                           return "expected a live " + type + ", found none";
                         }});
}

}  // namespace

// Called from the ScriptRunner constructor. The five groups use different command names, so their
// order here does not matter.
void addCoreCommands(ScriptRunner& r) {
  addRunCommands(r);
  addInputCommands(r);
  addPlatformCommands(r);
  addScreenExpectations(r);
  addStateExpectations(r);
}

}  // namespace velmora::app

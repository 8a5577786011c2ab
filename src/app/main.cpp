// Velmora: start the game, or run it headless with a script.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include <CLI/CLI.hpp>
#include <stdlib.h>
#include <unistd.h>
// On Android SDL's Java activity calls the game's main under the name SDL_main; elsewhere this
// changes nothing.
#include <SDL_main.h>

#include "app/derby_table.h"
#include "app/desktop.h"
#include "app/ghost_commands.h"
#include "app/medal_maker.h"
#include "app/monkey.h"
#include "app/novice_run.h"
#include "app/race_table.h"
#include "app/script.h"
#include "app/state_dump.h"
#include "app/stunt_table.h"
#include "app/windowed.h"
#include "engine/core/log.h"
#include "engine/platform/assets_folder.h"
#include "engine/platform/platform.h"
#include "engine/render/quality.h"
#include "engine/store/store.h"

#ifndef VELMORA_VERSION
// Fallback for a build that does not define the version itself; --version prints it.
#define VELMORA_VERSION "0.0.0"
#endif

namespace {

// A fresh folder under /tmp for one run's saved store, removed with everything in it at the end.
class ScratchDataDir {
 public:
  ScratchDataDir() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal. When it fails, path_ stays empty, and run() tests for that before
    // using the folder.
    char pattern[] = "/tmp/velmora-scratch-XXXXXX";
    if (::mkdtemp(pattern)) path_ = pattern;
  }
  ~ScratchDataDir() {
    // The error code overload keeps a failed removal from throwing out of the destructor;
    // leftovers are simply left behind.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same folder a second time, perhaps while the first owner still uses
  // it.
  ScratchDataDir(const ScratchDataDir&) = delete;
  ScratchDataDir& operator=(const ScratchDataDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

using namespace velmora;

// A window size as WIDTHxHEIGHT in pixels, within what a window can be.
CLI::Validator windowSize() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // runWindowedGame dereferences the result of parsing this text again without a test, and
        // relies on this check having passed.
        if (!app::parseWindowSize(text)) return "expected WIDTHxHEIGHT from 320x200 to 16384x16384, found " + text;
        return {};
      },
      "WxH");
}

bool applyOverrides(engine::platform::Platform& p, const std::vector<std::pair<std::string, std::string>>& overrides) {
  for (const auto& [name, value] : overrides) {
    // An empty value means the option was not given, so the platform keeps its real one. The first
    // bad value ends the loop, with those before it already applied; both callers then give up the
    // run.
    if (value.empty()) continue;
    if (!engine::platform::applyPlatformOverride(p, name, value)) {
      std::cerr << "velmora: bad --" << name << " value: " << value << "\n";
      return false;
    }
  }
  return true;
}

// A number of seconds: finite and within [0, max] ("nan" and "inf" compare as in range otherwise).
CLI::Validator secondsUpTo(double max) {
  return CLI::Validator(
      [max](std::string& text) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // strtod stops at the first character it cannot use, so "10s" leaves end on the "s" and is
        // refused. Empty text needs its own test, because there end equals both the start and the
        // end of the text and the value is 0.
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0.0 || v > max)
          return "expected a number of seconds from 0 to " + std::to_string(static_cast<long long>(max)) + ", found " +
                 text;
        return {};
      },
      "SECONDS");
}

// Digits only: "-1" would otherwise wrap to the largest seed.
CLI::Validator wholeNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::uint64_t v = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // The end test refuses trailing characters such as "12x", and ec catches overflow:
        // 18446744073709551616 is one more than fits.
        if (text.empty() || text[0] == '-' || text[0] == '+' || ec != std::errc() || end != text.data() + text.size())
          return "expected a whole number from 0 to 18446744073709551615, found " + text;
        return {};
      },
      "N");
}

// Declared here so that main can wrap it, while its body stands at the end of the file after the
// helpers it calls.
int run(int argc, char** argv);

// Started from a desktop menu, where nobody reads stderr: refusals also show in a message box.
bool gDesktopLaunch = false;

}  // namespace

// Turns a saved store folder that is already in use into status 3, apart from 1 for a failed run
// and 2 for a refused command line or setup. Other exceptions are not caught here. The throw
// unwinds run() first, so a scratch folder made there is removed before the message is printed.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const engine::store::FolderInUse& e) {
    std::cerr << "velmora: " << e.what() << "\n";
    if (gDesktopLaunch) app::showMessageBox("Velmora is already running", e.what());
    return 3;
  }
}

namespace {

// What the command line asks for, as parsed.
struct CommandLine {
  bool headless = false;
  bool autopilot = false;
  bool stuntTable = false;
  bool stuntTableShort = false;
  std::string derbyTableSeeds;
  bool demo = false;
  bool raceTable = false;
  std::vector<int> raceTableLevels;
  std::string scriptFile;
  std::string dataDir;
  std::string assetsDir;
  std::string clock;
  std::string memory;
  std::string language;
  std::string network;
  std::string platformKind;
  std::uint64_t seed = 1;
  double seconds = 10.0;
  std::string noviceBot;
  std::string verifyGhostFile;
  // Empty, or exactly two strings: MODE:LEVEL:CAR and then the file to write.
  std::vector<std::string> makeGhost;
  std::string makeMedalsModes;
  bool makeMedals = false;  // --make-medals was given (with or without modes)
  // Negative means no soak was asked for. The option's check lets 0 through, so 0 does count as a
  // request.
  double monkeySeconds = -1.0;
  bool windowed = false;
  bool gles = false;
  bool mute = false;
  bool stats = false;
  std::string scene;
  std::string screenshot;
  int frames = 0;
  // -1 stands for not given; the option itself accepts 0 to 5.
  int quality = -1;
  std::string soundOut;
  bool fullscreen = false;
  bool verbose = false;
  bool quiet = false;
  std::string windowSizeText;
  bool derbyTable = false;  // --derby-table was given (with or without seeds)
};

// The options whose presence counts, with or without their value.
struct PresenceOptions {
  // Both point into the CLI::App that made them, so they can be used only while that object lives.
  CLI::Option* derbyTable;
  CLI::Option* makeMedals;
};

// Declares every option, bound to the fields of c.
PresenceOptions addOptions(CLI::App& cli, CommandLine& c) {
  // The parser keeps references to these fields and fills them during parse, so c must stay in
  // place until then. Checks run on the text, before it is converted to the field's type.
  cli.add_flag("--headless", c.headless, "Run without a window, on the virtual clock (1/50 s per frame)");
  cli.add_option("--script", c.scriptFile, "Run an automation script (implies --headless)")->check(CLI::ExistingFile);
  cli.add_flag(
      "--stunt-table", c.stuntTable,
      "Drive every stunt level with the autopilot in every car, and levels 1-5 with the keyboard bot; print the table");
  cli.add_flag("--stunt-table-short", c.stuntTableShort,
               "The stunt table's short form: car 6 on every level, the cars that once failed, the keyboard bot");
  cli.add_flag("--race-table", c.raceTable,
               "Race every race level with the autopilot (car 10; car 0 on levels 1-3), then each with the "
               "opponents alone, and print the table");
  // The delimiter splits "1,4" into two values, and the range check then applies to each of them.
  cli.add_option("--race-table-levels", c.raceTableLevels, "With --race-table: only these levels (e.g. 1,4)")
      ->delimiter(',')
      ->check(CLI::Range(1, 99));
  // Zero values are allowed, so a bare --derby-table leaves the string empty, just as if the
  // option were absent. The returned pointer lets run() tell the two apart by count; --make-medals
  // works the same way.
  CLI::Option* derbyTable =
      cli.add_option(
             "--derby-table", c.derbyTableSeeds,
             "Fight every derby arena with the derby autopilot in car 10, and arenas 1-3 in car 0, on each seed "
             "given (e.g. 1-10 or 1,4,7; default the --seed); print the table")
          ->expected(0, 1)
          ->check(CLI::Validator(
              [](std::string& text) -> std::string {
                return text.empty() || app::parseSeedList(text)
                           ? std::string{}
                           : "expected seeds such as 3, 1,4,7 or 1-10, found " + text;
              },
              "SEEDS"));
  cli.add_option(
      "--novice-bot", c.noviceBot,
      "Drive one level with the novice bot (accelerate held, late full-lock keys): MODE:LEVEL:CAR, e.g. stunt:1:0");
  cli.add_flag("--demo", c.demo, "Headless: the autopilot drives stunt level 1 and prints the result");
  cli.add_option("--verify-ghost", c.verifyGhostFile,
                 "Drive a ghost's inputs again headless and print the time they make (exit 0 when it is the record)");
  cli.add_option("--make-ghost", c.makeGhost,
                 "MODE:LEVEL:CAR FILE: the autopilot drives the level; its ghost goes to FILE")
      ->expected(2);
  CLI::Option* makeMedals =
      cli.add_option("--make-medals", c.makeMedalsModes,
                     "Drive every level of the modes given (stunt, race, derby or a list such as stunt,race; default "
                     "all three) with the bots and write their medal times into the level files")
          ->expected(0, 1)
          ->check(CLI::Validator(
              [](std::string& text) -> std::string {
                return app::parseMedalModes(text) ? std::string{}
                                                  : "expected stunt, race, derby or a list of them, found " + text;
              },
              "MODES"));
  cli.add_option("--monkey", c.monkeySeconds,
                 "Headless randomized soak for SECONDS of game time (a scratch store unless --data-dir)")
      ->check(secondsUpTo(86400.0 * 7));
  cli.add_flag("--autopilot", c.autopilot, "The computer drives the player's car along the level's path");
  cli.add_option("--seed", c.seed, "Seed of the random generator")->check(wholeNumber());
  cli.add_option(
         "--data-dir", c.dataDir,
         "Folder of the saved store (default: the per-user data folder; a scratch folder for --script and --monkey)")
      ->check(CLI::Validator(
          // An empty name would silently mean the default folder, the real progress.
          [](const std::string& dir) { return dir.empty() ? std::string("the folder name is empty") : std::string(); },
          "DIR"));
  cli.add_option("--assets", c.assetsDir, "Folder of the game's assets");
  cli.add_option("--seconds", c.seconds, "Headless without a script: seconds of game to run")
      ->check(secondsUpTo(86400.0));
  cli.add_option("--clock", c.clock, "Platform date and time, YYYY-MM-DDTHH:MM:SS (UTC)");
  cli.add_option("--memory", c.memory, "Device memory the platform reports, in MB");
  cli.add_option("--language", c.language, "System language number (0-42) or locale name");
  cli.add_option("--network", c.network, "Internet reachability: on, off or auto");
  cli.add_option("--platform", c.platformKind, "Platform the game believes it runs on: android or desktop")
      ->check(CLI::IsMember({"android", "desktop"}));
  cli.add_flag("--windowed", c.windowed,
               "Run in a window even with --script (the script's clock stays 1/50 s a frame)");
  cli.add_option("--scene", c.scene, "Windowed: start in this scene (e.g. Demo)");
  cli.add_option("--screenshot", c.screenshot, "Windowed: write a PNG after the script or after --frames, then quit");
  cli.add_option("--frames", c.frames, "Windowed: quit after this many frames")->check(CLI::Range(0, 100000000));
  cli.add_flag("--gles", c.gles, "Windowed: use an OpenGL ES 3.0 context, as on Android");
  cli.add_option("--quality", c.quality, "Quality level 0-5")->check(CLI::Range(0, 5));
  cli.add_flag("--mute", c.mute, "Windowed: no sound device");
  cli.add_option("--sound-out", c.soundOut,
                 "Headless: mix the run's sound as the speakers would get it into this WAV file");
  cli.add_flag("--stats", c.stats,
               "Windowed: show fps, frame times, draw calls, triangles, particles and memory (F3 toggles), and print "
               "them at the end");
  cli.add_flag("--fullscreen", c.fullscreen, "Windowed: fill the screen (Alt+Enter and F11 switch back)");
  cli.add_option("--window", c.windowSizeText, "Windowed: a window of WIDTHxHEIGHT pixels (e.g. 1600x900)")
      ->check(windowSize());
  auto* verboseFlag = cli.add_flag("--verbose", c.verbose, "Also print the debug lines of the log");
  cli.add_flag("--quiet", c.quiet, "Print only warnings and errors")->excludes(verboseFlag);
  return {derbyTable, makeMedals};
}

// The platform values the command line overrides (empty: the real one), by their script names.
std::vector<std::pair<std::string, std::string>> platformOverrides(const CommandLine& c) {
  // The last entry turns the platform's name into a switch: "android" gives on, "desktop" gives
  // off, and no --platform gives an empty value, which applyOverrides skips.
  return {{"clock", c.clock},
          {"memory-mb", c.memory},
          {"language", c.language},
          {"network", c.network},
          {"android", c.platformKind.empty() ? "" : (c.platformKind == "android" ? "on" : "off")}};
}

// A file that cannot be opened reads as an empty string, with no error. For --script, the
// ExistingFile check has already run during parsing.
std::string readWholeFile(const std::string& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The one-shot commands that drive levels and print or write their results (tables, ghosts,
// medals, the novice bot); nothing when the command line asks for none of them.
std::optional<int> runLevelTool(const CommandLine& c, const app::AppOptions& options) {
  // The order of these tests decides which command runs when several are given. Parsing the modes
  // again cannot fail, since the option's check accepted the same text; a bare --make-medals
  // passes an empty string, which means stunt, race and derby.
  if (c.makeMedals) return app::makeMedals(options, *app::parseMedalModes(c.makeMedalsModes), std::cout) ? 0 : 1;
  // The ghost commands return their own 0, 1 or 2, while the others here report a bool that is
  // mapped to 0 or 1.
  if (!c.verifyGhostFile.empty()) return app::verifyGhost(options, c.verifyGhostFile, std::cout);
  if (c.makeGhost.size() == 2) return app::makeAutopilotGhost(options, c.makeGhost[0], c.makeGhost[1], std::cout);
  // With both flags given, the short form wins.
  if (c.stuntTable || c.stuntTableShort) return app::runStuntTable(options, std::cout, c.stuntTableShort) ? 0 : 1;
  if (c.raceTable) {
    std::vector<app::RaceTableRun> runs = app::fullRaceTable(options);
    // Drops the runs whose level is not listed: with 1,4 the runs on levels 1 and 4 stay, whatever
    // their car. Without a list the full table runs.
    if (!c.raceTableLevels.empty())
      std::erase_if(runs, [&](const app::RaceTableRun& r) {
        return std::find(c.raceTableLevels.begin(), c.raceTableLevels.end(), r.level) == c.raceTableLevels.end();
      });
    return app::runRaceTable(options, runs, std::cout) ? 0 : 1;
  }
  if (!c.noviceBot.empty()) return app::runNoviceBotCommand(options, c.noviceBot, std::cout) ? 0 : 1;
  if (c.derbyTable) {
    // An empty list is passed on when no seeds were given; otherwise the text has already passed
    // the same parser as the option's check.
    const auto seeds =
        c.derbyTableSeeds.empty() ? std::vector<std::uint64_t>{} : *app::parseSeedList(c.derbyTableSeeds);
    return app::runDerbyTable(options, seeds, std::cout) ? 0 : 1;
  }
  return std::nullopt;
}

// The game in a window, optionally driven by a script.
int runWindowedGame(const CommandLine& c, const app::AppOptions& options) {
  // The player's game keeps a log where a bug report can find it.
  if (const auto logFile = app::logFilePath(); !logFile.empty()) engine::core::addLogFile(logFile);
  app::WindowedOptions w;
  w.startScene = c.scene;
  w.screenshotFile = c.screenshot;
  w.frames = c.frames;
  w.gles = c.gles;
  w.sound = !c.mute;
  w.qualityLevel = c.quality;
  w.fullscreen = c.fullscreen;
  // Left unset without --window, so runWindowed can tell that no size was asked for.
  if (!c.windowSizeText.empty()) w.sizePixels = *app::parseWindowSize(c.windowSizeText);
  w.stats = c.stats;
  if (!c.scriptFile.empty()) w.scriptSource = readWholeFile(c.scriptFile);
  const auto overrides = platformOverrides(c);
  // Captures overrides by reference, which holds because the vector lives in this function until
  // runWindowed has returned.
  w.configurePlatform = [&overrides](engine::platform::Platform& p) { return applyOverrides(p, overrides); };
  return app::runWindowed(options, w);
}

// Headless: a script, or a number of seconds of game; the run's sound into a file if asked.
int runHeadless(const CommandLine& c, app::AppOptions options) {
  app::ScriptRunner runner;
  // Loaded before the session is built, so a script that does not parse ends with status 2 without
  // any game having started.
  if (!c.scriptFile.empty() && !runner.load(readWholeFile(c.scriptFile), std::cerr)) return 2;

  // Declared before the session, which gets a pointer to it through the options, so it is
  // destroyed after the session.
  engine::audio::SoundRecorder recorder;
  if (!c.soundOut.empty()) options.soundRecorder = &recorder;
  app::Session session(options);
  // Written however the run ends, so a failing script's sound can be heard too.
  struct WriteSound {
    const engine::audio::SoundRecorder& recorder;
    const std::string& file;
    // Locals are destroyed in reverse order, so this runs while the session and the recorder both
    // still exist. It covers the returns below, including the one for a bad override. A failed
    // write is reported but does not change the exit status.
    ~WriteSound() {
      if (!file.empty() && !recorder.writeWav(file)) std::cerr << "velmora: cannot write " << file << "\n";
    }
  } writeSound{recorder, c.soundOut};
  if (!applyOverrides(session.device().platform(), platformOverrides(c))) return 2;

  if (!c.scriptFile.empty()) {
    const bool ok = runner.run(session, std::cout, std::cerr);
    std::cout << (ok ? "script passed: " : "script failed: ") << c.scriptFile << "\n";
    return ok ? 0 : 1;
  }

  // At 1/50 s a frame, the default 10 seconds come to 500 frames.
  session.frames(engine::core::Time::headlessFrames(c.seconds));
  const auto state = app::dumpState(session.app());
  std::cout << "velmora: ran " << c.seconds << " s headless; scene " << state["scene"].get<std::string>() << ", "
            << state["prefs"].size() << " saved values\n";
  return 0;
}

// Parses the options, finds the assets and then hands over to the first kind of run that applies:
// a level tool, the soak, the demo, the windowed game or a headless run. The level tools come
// before the scratch folder is considered, so they get the data folder as it was given.
int run(int argc, char** argv) {
  CLI::App cli{"Velmora: stunt tracks, races and demolition derbies."};
  cli.set_version_flag("--version", std::string("velmora ") + VELMORA_VERSION);
  CommandLine c;
  const PresenceOptions presence = addOptions(cli, c);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::Success& e) {
    // Thrown for --help and --version; exit prints the text and returns 0. Success is itself a
    // ParseError, so it has to be caught first or asking for help would end as a usage error.
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    // One line, and the exit status of a usage error, so a caller can tell it from a failure.
    std::cerr << "velmora: " << e.what() << " (velmora --help lists the options)\n";
    return 2;
  }
  // The counts are known only after parsing, and runLevelTool reads these two flags.
  c.derbyTable = presence.derbyTable->count() > 0;
  c.makeMedals = presence.makeMedals->count() > 0;
  engine::core::setConsoleVerbosity(c.verbose ? engine::core::Verbosity::Verbose
                                    : c.quiet ? engine::core::Verbosity::Quiet
                                              : engine::core::Verbosity::Normal);

  engine::render::QualitySettings::setChosenLevel(c.quality);
  // The first part is the same test that later chooses the windowed game. It is set before the
  // assets are looked for, so that a missing folder can already show its message box; so can a
  // store in use, caught in main.
  gDesktopLaunch = !c.headless && (c.scriptFile.empty() || c.windowed) && !::isatty(STDERR_FILENO);

  app::AppOptions options;
  options.dataDir = c.dataDir;
  options.seed = c.seed;
  options.autopilot = c.autopilot;

  const auto search = engine::platform::AssetSearch::fromEnvironment(c.assetsDir);
  const auto found = engine::platform::findAssetsFolder(search);
  if (!found) {
    std::string looked;
    // Asks for the candidates of the same search, so the message names the places that were meant.
    // Each gets a leading space, which also parts the first from "looked in".
    for (const auto& candidate : engine::platform::assetCandidates(search)) looked += " " + candidate.string();
    const std::string message = "assets folder not found (looked in" + looked + "; use --assets DIR)";
    std::cerr << "velmora: " << message << "\n";
    if (gDesktopLaunch) app::showMessageBox("Velmora cannot start", "The game's files are missing: " + message);
    return 2;
  }
  options.assetsDir = *found;
  engine::core::logDebug("assets: {}", options.assetsDir.string());

  if (const std::optional<int> status = runLevelTool(c, options)) return *status;
  // A soak or a script (a test, a screenshot script) writes coins, levels and dates: without
  // --data-dir it runs on a scratch store, removed at the end, never on the player's own save.
  std::optional<ScratchDataDir> scratch;
  // With --data-dir given this is skipped, and a soak or script then writes to that folder. An
  // ordinary game, or a headless run without a script, keeps the empty name, which means the
  // default folder.
  if (options.dataDir.empty() && (c.monkeySeconds >= 0.0 || !c.scriptFile.empty())) {
    // The optional is a local of run(), so the folder outlasts whichever run below uses it and
    // goes when run() returns.
    scratch.emplace();
    // Going on with an empty path would select the default folder, the player's own save.
    if (scratch->path().empty()) {
      std::cerr << "velmora: no scratch folder for the saved store\n";
      return 2;
    }
    options.dataDir = scratch->path();
  }
  // The soak gets the seed a second time in its own settings, beside the one in options. It is
  // tested first, so it wins over --demo and --script.
  if (c.monkeySeconds >= 0.0) return app::runMonkey(options, {c.monkeySeconds, c.seed}, std::cout);
  if (c.demo) return app::runStuntDemo(options, std::cout) ? 0 : 1;
  // --headless wins over --windowed. A script alone runs headless, with --windowed it gets a
  // window, and with neither option the game opens as usual.
  if (!c.headless && (c.scriptFile.empty() || c.windowed)) return runWindowedGame(c, options);
  return runHeadless(c, options);
}

}  // namespace

// Velmora: start the game, or run it headless with a script.
#include <algorithm>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include <CLI/CLI.hpp>

#include "app/monkey.h"
#include "app/novice_run.h"
#include "app/script.h"
#include "app/state_dump.h"
#include "app/race_table.h"
#include "app/derby_table.h"
#include "app/stunt_table.h"
#include "app/windowed.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/store/store.h"

#ifndef VELMORA_DEFAULT_ASSETS_DIR
#define VELMORA_DEFAULT_ASSETS_DIR "assets"
#endif
#ifndef VELMORA_VERSION
#define VELMORA_VERSION "0.0.0"
#endif

namespace {

// A fresh folder under /tmp for one run's saved store, removed with everything in it at the end.
class ScratchDataDir {
 public:
  ScratchDataDir() {
    char pattern[] = "/tmp/velmora-scratch-XXXXXX";
    if (::mkdtemp(pattern)) path_ = pattern;
  }
  ~ScratchDataDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchDataDir(const ScratchDataDir&) = delete;
  ScratchDataDir& operator=(const ScratchDataDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

using namespace velmora;

std::filesystem::path findAssets(const std::string& given) {
  if (!given.empty()) return given;
  if (const char* env = std::getenv("VELMORA_ASSETS")) return env;
  return VELMORA_DEFAULT_ASSETS_DIR;
}

bool applyOverrides(engine::platform::Platform& p, const std::vector<std::pair<std::string, std::string>>& overrides) {
  for (const auto& [name, value] : overrides) {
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
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0.0 || v > max)
          return "expected a number of seconds from 0 to " + std::to_string(static_cast<long long>(max)) + ", found " + text;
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
        if (text.empty() || text[0] == '-' || text[0] == '+' || ec != std::errc() || end != text.data() + text.size())
          return "expected a whole number from 0 to 18446744073709551615, found " + text;
        return {};
      },
      "N");
}

int run(int argc, char** argv);

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const engine::store::FolderInUse& e) {
    std::cerr << "velmora: " << e.what() << "\n";
    return 3;
  }
}

namespace {

int run(int argc, char** argv) {
  CLI::App cli{"Velmora: stunt tracks, races and demolition derbies."};
  cli.set_version_flag("--version", std::string("velmora ") + VELMORA_VERSION);

  bool headless = false;
  bool autopilot = false;
  bool stuntTable = false, stuntTableShort = false;
  std::string derbyTableSeeds;
  bool demo = false;
  bool raceTable = false;
  std::vector<int> raceTableLevels;
  std::string scriptFile, dataDir, assetsDir, clock, memory, language, network, platformKind;
  std::uint64_t seed = 1;
  double seconds = 10.0;
  cli.add_flag("--headless", headless, "Run without a window, on the virtual clock (1/50 s per frame)");
  cli.add_option("--script", scriptFile, "Run an automation script (implies --headless)")->check(CLI::ExistingFile);
  cli.add_flag("--stunt-table", stuntTable,
               "Drive every stunt level with the autopilot in every car, and levels 1-5 with the keyboard bot; print the table");
  cli.add_flag("--stunt-table-short", stuntTableShort,
               "The stunt table's short form: car 6 on every level, the cars that once failed, the keyboard bot");
  cli.add_flag("--race-table", raceTable,
               "Race every race level with the autopilot (car 10; car 0 on levels 1-3), then each with the "
               "opponents alone, and print the table");
  cli.add_option("--race-table-levels", raceTableLevels, "With --race-table: only these levels (e.g. 1,4)")
      ->delimiter(',')
      ->check(CLI::Range(1, 99));
  CLI::Option* derbyTable =
      cli.add_option("--derby-table", derbyTableSeeds,
                     "Fight every derby arena with the derby autopilot in car 10, and arenas 1-3 in car 0, on each seed "
                     "given (e.g. 1-10 or 1,4,7; default the --seed); print the table")
          ->expected(0, 1)
          ->check(CLI::Validator(
              [](std::string& text) -> std::string {
                return text.empty() || app::parseSeedList(text) ? std::string{}
                                                                : "expected seeds such as 3, 1,4,7 or 1-10, found " + text;
              },
              "SEEDS"));
  std::string noviceBot;
  cli.add_option("--novice-bot", noviceBot,
                 "Drive one level with the novice bot (accelerate held, late full-lock keys): MODE:LEVEL:CAR, e.g. stunt:1:0");
  cli.add_flag("--demo", demo, "Headless: the autopilot drives stunt level 1 and prints the result");
  double monkeySeconds = -1.0;
  cli.add_option("--monkey", monkeySeconds,
                 "Headless randomized soak for SECONDS of game time (a scratch store unless --data-dir)")
      ->check(secondsUpTo(86400.0 * 7));
  cli.add_flag("--autopilot", autopilot, "The computer drives the player's car along the level's path");
  cli.add_option("--seed", seed, "Seed of the random generator")->check(wholeNumber());
  cli.add_option("--data-dir", dataDir,
                 "Folder of the saved store (default: the per-user data folder; a scratch folder for --script and --monkey)")
      ->check(CLI::Validator(
          // An empty name would silently mean the default folder, the real progress.
          [](const std::string& dir) { return dir.empty() ? std::string("the folder name is empty") : std::string(); },
          "DIR"));
  cli.add_option("--assets", assetsDir, "Folder of the game's assets");
  cli.add_option("--seconds", seconds, "Headless without a script: seconds of game to run")->check(secondsUpTo(86400.0));
  cli.add_option("--clock", clock, "Platform date and time, YYYY-MM-DDTHH:MM:SS (UTC)");
  cli.add_option("--memory", memory, "Device memory the platform reports, in MB");
  cli.add_option("--language", language, "System language number (0-42) or locale name");
  cli.add_option("--network", network, "Internet reachability: on, off or auto");
  cli.add_option("--platform", platformKind, "Platform the game believes it runs on: android or desktop")
      ->check(CLI::IsMember({"android", "desktop"}));
  bool windowed = false, gles = false, mute = false, stats = false;
  std::string scene, screenshot;
  int frames = 0, quality = -1;
  cli.add_flag("--windowed", windowed, "Run in a window even with --script (the script's clock stays 1/50 s a frame)");
  cli.add_option("--scene", scene, "Windowed: start in this scene (e.g. Demo)");
  cli.add_option("--screenshot", screenshot, "Windowed: write a PNG after the script or after --frames, then quit");
  cli.add_option("--frames", frames, "Windowed: quit after this many frames")->check(CLI::Range(0, 100000000));
  cli.add_flag("--gles", gles, "Windowed: use an OpenGL ES 3.0 context, as on Android");
  cli.add_option("--quality", quality, "Quality level 0-5")->check(CLI::Range(0, 5));
  cli.add_flag("--mute", mute, "Windowed: no sound device");
  std::string soundOut;
  cli.add_option("--sound-out", soundOut, "Headless: mix the run's sound as the speakers would get it into this WAV file");
  cli.add_flag("--stats", stats,
               "Windowed: show fps, frame times, draw calls, triangles, particles and memory (F3 toggles), and print them at the end");
  CLI11_PARSE(cli, argc, argv);

  app::AppOptions options;
  options.dataDir = dataDir;
  options.assetsDir = findAssets(assetsDir);
  options.seed = seed;
  options.autopilot = autopilot;

  if (!std::filesystem::is_directory(options.assetsDir)) {
    std::cerr << "velmora: assets folder not found: " << options.assetsDir << " (use --assets DIR)\n";
    return 2;
  }

  if (stuntTable || stuntTableShort) return app::runStuntTable(options, std::cout, stuntTableShort) ? 0 : 1;
  if (raceTable) {
    std::vector<app::RaceTableRun> runs = app::fullRaceTable(options);
    if (!raceTableLevels.empty())
      std::erase_if(runs, [&](const app::RaceTableRun& r) {
        return std::find(raceTableLevels.begin(), raceTableLevels.end(), r.level) == raceTableLevels.end();
      });
    return app::runRaceTable(options, runs, std::cout) ? 0 : 1;
  }
  if (!noviceBot.empty()) return app::runNoviceBotCommand(options, noviceBot, std::cout) ? 0 : 1;
  if (derbyTable->count() > 0) {
    const auto seeds = derbyTableSeeds.empty() ? std::vector<std::uint64_t>{} : *app::parseSeedList(derbyTableSeeds);
    return app::runDerbyTable(options, seeds, std::cout) ? 0 : 1;
  }
  // A soak or a script (a test, a screenshot script) writes coins, levels and dates: without
  // --data-dir it runs on a scratch store, removed at the end, never on the player's own save.
  std::optional<ScratchDataDir> scratch;
  if (options.dataDir.empty() && (monkeySeconds >= 0.0 || !scriptFile.empty())) {
    scratch.emplace();
    if (scratch->path().empty()) {
      std::cerr << "velmora: no scratch folder for the saved store\n";
      return 2;
    }
    options.dataDir = scratch->path();
  }
  if (monkeySeconds >= 0.0) return app::runMonkey(options, {monkeySeconds, seed}, std::cout);
  if (demo) return app::runStuntDemo(options, std::cout) ? 0 : 1;

  const std::vector<std::pair<std::string, std::string>> overrides{
      {"clock", clock}, {"memory-mb", memory}, {"language", language}, {"network", network},
      {"android", platformKind.empty() ? "" : (platformKind == "android" ? "on" : "off")}};
  if (!headless && (scriptFile.empty() || windowed)) {
    app::WindowedOptions w;
    w.startScene = scene;
    w.screenshotFile = screenshot;
    w.frames = frames;
    w.gles = gles;
    w.sound = !mute;
    w.qualityLevel = quality;
    w.stats = stats;
    if (!scriptFile.empty()) {
      std::ifstream in(scriptFile);
      std::stringstream ss;
      ss << in.rdbuf();
      w.scriptSource = ss.str();
    }
    w.configurePlatform = [&overrides](engine::platform::Platform& p) { return applyOverrides(p, overrides); };
    return app::runWindowed(options, w);
  }

  app::ScriptRunner runner;
  if (!scriptFile.empty()) {
    std::ifstream in(scriptFile);
    std::stringstream ss;
    ss << in.rdbuf();
    if (!runner.load(ss.str(), std::cerr)) return 2;
  }

  engine::audio::SoundRecorder recorder;
  if (!soundOut.empty()) options.soundRecorder = &recorder;
  app::Session session(options);
  // Written however the run ends, so a failing script's sound can be heard too.
  struct WriteSound {
    const engine::audio::SoundRecorder& recorder;
    const std::string& file;
    ~WriteSound() {
      if (!file.empty() && !recorder.writeWav(file)) std::cerr << "velmora: cannot write " << file << "\n";
    }
  } writeSound{recorder, soundOut};
  if (!applyOverrides(session.device().platform(), {{"clock", clock},
                                                     {"memory-mb", memory},
                                                     {"language", language},
                                                     {"network", network},
                                                     {"android", platformKind.empty() ? "" : (platformKind == "android" ? "on" : "off")}}))
    return 2;

  if (!scriptFile.empty()) {
    const bool ok = runner.run(session, std::cout, std::cerr);
    std::cout << (ok ? "script passed: " : "script failed: ") << scriptFile << "\n";
    return ok ? 0 : 1;
  }

  session.frames(engine::core::Time::headlessFrames(seconds));
  const auto state = app::dumpState(session.app());
  std::cout << "velmora: ran " << seconds << " s headless; scene " << state["scene"].get<std::string>() << ", "
            << state["prefs"].size() << " saved values\n";
  return 0;
}

}  // namespace

// What the player's scenes cost to draw, in the game's own window: stunt levels 8 and 14 on the
// track, the garage, race level 10 and derby arena 10 (each mode's largest), each against the same
// frame's GL calls replayed by plain GL and a loop that only clears and swaps the same window, in
// alternating rounds of one process; start-up to the first picture against a bare window's; draw
// calls with extra cars of every template on the track; what multisampling costs; and the peak
// memory of the game binary itself, windowed, playing each of those scenes and the online match,
// beside a bare SDL + GL window (each a process of its own, so one measurement's memory never
// counts in another's). Run it windowed:
//   xvfb-run -a -s "-screen 0 1280x720x24" velmora_render_bench [ROUNDS] [SCENE_SCRIPT|memory|startup|msaa]
// (SDL_VIDEODRIVER=offscreen works too); a scene script (stunt_level8.vel, ...) measures that scene's
// frames alone, "memory" the peak memory alone and "startup" the time to the first picture alone,
// for profiling. Goals: a frame at most 1.15x the same frame's GL calls replayed by plain GL (the
// clear-and-swap loop is printed beside it as the floor), at most 60 scene draw calls with 10 cars
// on screen, the game's peak of at most 120 MB in every scene, the first picture at most 1.6x a
// bare window's. `--smoke` runs one short round of each (the memory of the garage alone).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/script.h"
#include "app/windowed_game.h"
#include "common/rounds.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/window/window.h"
#include "engine/render/quality.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/builders/car_template.h"
#include "game/scenes/splash_scene.h"
#include "game/state/keys.h"
#include "gl_replay.h"

namespace {

using namespace velmora;
using Clock = std::chrono::steady_clock;
using bench::median;
using bench::spread;

// The engine's frame against the same frames' GL calls replayed by plain GL.
constexpr double kReplayGoal = 1.15;
// Frames timed per round; a smoke run times a few.
int gFramesPerRound = 25;
// Extra cars on the track beside the player's: none, enough for 10 cars on screen, a crowd.
constexpr int kExtraCars[] = {0, 8, 9, 24};
// Children measured per kind for the memory figures.
int gMemoryRuns = 3;

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
}

// The baseline: what any program on this window pays for a frame.
void clearAndSwap(engine::platform::Window& window) {
  pump();
  glClearColor(0.3f, 0.4f, 0.5f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  window.swap();
  // Waiting for the picture makes both loops pay for all their work inside the timed frame.
  glFinish();
}

double timeFrames(int n, const auto& frame) {
  const auto t0 = Clock::now();
  for (int i = 0; i < n; ++i) frame();
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / n;
}

struct Scene {
  const char* name;
  const char* script;
};

app::AppOptions scratchOptions(const std::filesystem::path& dir) {
  app::AppOptions o;
  o.dataDir = dir;
  o.assetsDir = VELMORA_BENCH_ASSETS_DIR;
  return o;
}

app::WindowedOptions benchWindow() {
  app::WindowedOptions w;
  w.sound = false;
  w.rememberSize = false;
  return w;
}

bool runScript(app::WindowedGame& game, const std::string& file) {
  app::ScriptRunner runner;
  if (!runner.load(readFile(std::filesystem::path(VELMORA_BENCH_SCENES_DIR) / file), std::cerr)) return false;
  std::ostringstream quiet;
  const bool ok = runner.run(game.session(), quiet, std::cerr);
  game.attach();
  return ok;
}

std::filesystem::path makeScratch() {
  char pattern[] = "/tmp/velmora-render-bench-XXXXXX";
  const char* dir = mkdtemp(pattern);
  return dir ? dir : "";
}

// Peak resident memory of a child that runs `body`, in MB; 0 when it failed.
// What `body` measures in a child process of its own (0 when it failed), so that nothing one
// measurement loaded or touched counts in another.
double inChild(const auto& body) {
  int fds[2];
  if (pipe(fds) != 0) return 0.0;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const double figure = body();
    if (write(fds[1], &figure, sizeof figure) != sizeof figure) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  double figure = 0.0;
  if (read(fds[0], &figure, sizeof figure) != sizeof figure) figure = 0.0;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return figure;
}

// Peak resident memory of a child that runs `body`, in MB; 0 when it failed.
double childPeakMb(const auto& body) {
  return inChild([&] {
    if (!body()) return 0.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
  });
}

// The bare window takes the framebuffer the game's window takes at its start-up quality (4x
// multisampling from level 3), so that only the game's own work is left between the two.
int bareMsaaSamples() { return engine::render::QualitySettings::msaaSamples(); }

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Start-up: from nothing to the first picture on the screen, in ms. A bare SDL + GL window's
// first cleared frame, and the game's first presented frame (which shows the splash) on the
// store of a player who has been here before.
double bareFirstFrameMs() {
  const auto t0 = Clock::now();
  if (SDL_Init(0) != 0) return 0.0;
  engine::platform::WindowDefinition def;
  def.msaaSamples = bareMsaaSamples();
  auto window = engine::platform::Window::open(def);
  if (!window) return 0.0;
  clearAndSwap(*window);
  return msSince(t0);
}

// A store that has seen the first launch and answered the privacy notice.
std::filesystem::path returningPlayersStore() {
  const std::filesystem::path dir = makeScratch();
  app::Session session(scratchOptions(dir));
  namespace keys = game::state::keys;
  for (std::string_view key : {keys::FIRST_TIME, keys::FIRST_TIME_POLICY, keys::POLICY_SHOW})
    session.app().store()->setInt(std::string(key), 1);
  session.frames(1);
  return dir;
}

double gameFirstFrameMs(const std::filesystem::path& store) {
  const auto t0 = Clock::now();
  if (SDL_Init(0) != 0) return 0.0;
  app::WindowedGame game(scratchOptions(store), benchWindow());
  if (!game.ok()) return 0.0;
  // The first scene is built at the end of the first frame and presented by the second.
  for (int frame = 0; frame < 2; ++frame) {
    game.session().frames(1);
    glFinish();
  }
  return game.session().app().world().activeScene().name == game::scenes::kSplashSceneName ? msSince(t0) : 0.0;
}

bool bareWindowRun() {
  if (SDL_Init(0) != 0) return false;
  engine::platform::WindowDefinition def;
  def.msaaSamples = bareMsaaSamples();
  auto window = engine::platform::Window::open(def);
  if (!window) return false;
  for (int i = 0; i < 100; ++i) clearAndSwap(*window);
  window.reset();
  SDL_Quit();
  return true;
}

// The game binary itself, windowed on a fresh store, playing a scene's script to its end: its
// peak resident memory in MB (0 when it could not run or the script failed).
double gamePeakMb(const char* script, bool windowed = true) {
  const std::filesystem::path scratch = makeScratch();
  const std::string dataDir = scratch.string();
  const std::string scriptPath = (std::filesystem::path(VELMORA_BENCH_SCENES_DIR) / script).string();
  const pid_t pid = fork();
  if (pid == 0) {
    // Quiet: the game's log is not the benchmark's.
    if (FILE* null = std::fopen("/dev/null", "w")) {
      dup2(fileno(null), STDOUT_FILENO);
      dup2(fileno(null), STDERR_FILENO);
    }
    // Headless, a script runs in a blink: a smoke run checks so that every scene's script still plays.
    const char* mode = windowed ? "--windowed" : "--headless";
    execl(VELMORA_BENCH_GAME, VELMORA_BENCH_GAME, mode, "--mute", "--data-dir", dataDir.c_str(), "--assets",
          VELMORA_BENCH_ASSETS_DIR, "--script", scriptPath.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  const bool ran = pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::filesystem::remove_all(scratch);
  return ran ? static_cast<double>(usage.ru_maxrss) / 1024.0 : 0.0;
}

struct MemoryScene {
  const char* name;
  const char* script;
};

// Every scene the memory goal holds for, played by the game binary.
const MemoryScene kMemoryScenes[] = {{"garage", "garage.vel"},
                                     {"stunt level 8", "stunt_level8.vel"},
                                     {"stunt level 14", "stunt_level14.vel"},
                                     {"race level 10", "race_level10.vel"},
                                     {"derby arena 10", "derby_arena10.vel"},
                                     {"online match", "online_match.vel"}};

struct MemoryFigures {
  std::vector<double> bareMb;
  std::vector<std::vector<double>> sceneMb = std::vector<std::vector<double>>(std::size(kMemoryScenes));
  bool measured() const {
    auto failed = [](const std::vector<double>& v) {
      return std::any_of(v.begin(), v.end(), [](double mb) { return mb <= 0.0; });
    };
    return !bareMb.empty() && !sceneMb.front().empty() && !failed(bareMb) &&
           std::none_of(sceneMb.begin(), sceneMb.end(), failed);
  }
};

// The bare window and each scene in turn, round after round, each a process of its own.
MemoryFigures measureMemory(int runs, bool smoke) {
  MemoryFigures f;
  for (int i = 0; i < runs; ++i) {
    f.bareMb.push_back(childPeakMb(bareWindowRun));
    // A smoke run plays the garage alone in the window and the other scenes' scripts headless, so
    // that a script the game no longer plays (a button moved) fails it.
    for (std::size_t k = 0; k < std::size(kMemoryScenes); ++k) {
      const double mb = gamePeakMb(kMemoryScenes[k].script, !smoke || k == 0);
      if (!smoke || k == 0 || mb <= 0.0) f.sceneMb[k].push_back(mb);
    }
  }
  return f;
}

void printMemory(const MemoryFigures& f) {
  std::printf("\npeak memory of the game binary, windowed (%d runs each; a bare SDL + GL window: %.1f MB, %s)\n",
              gMemoryRuns, median(f.bareMb), spread(f.bareMb, "%.1f").c_str());
  bool met = true;
  for (std::size_t k = 0; k < std::size(kMemoryScenes); ++k) {
    if (f.sceneMb[k].empty()) continue;
    const double mb = median(f.sceneMb[k]);
    met = met && mb <= 120.0;
    std::printf("%-16s %7.1f MB (%s)%s\n", kMemoryScenes[k].name, mb, spread(f.sceneMb[k], "%.1f").c_str(),
                bench::missed(mb <= 120.0));
  }
  std::printf("game binary's peak in every scene, goal <= 120 MB: %s\n", met ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = bench::parseBenchOptions(argc, argv, 9);
  const int rounds = options.smoke ? 1 : options.args.size() > 0 ? std::max(3, std::atoi(options.args[0].c_str())) : 9;
  const std::string only = options.args.size() > 1 ? options.args[1] : "";
  if (options.smoke) {
    gFramesPerRound = 3;
    gMemoryRuns = 1;
  }
  engine::core::setConsoleLogging(false);

  // Memory first, before this process holds a window of its own; the kinds alternate.
  const bool memoryOnly = only == "memory";
  MemoryFigures memory;
  if (only.empty() || memoryOnly) {
    memory = measureMemory(gMemoryRuns, options.smoke);
    if (!memory.measured()) std::fprintf(stderr, "a memory run failed: nothing measured\n");
  }
  // Start-up, the kinds alternating, each run a process of its own.
  std::vector<double> bareStartMs, gameStartMs;
  if (only.empty() || only == "startup") {
    const std::filesystem::path store = returningPlayersStore();
    for (int i = 0; i < gMemoryRuns; ++i) {
      bareStartMs.push_back(inChild(bareFirstFrameMs));
      gameStartMs.push_back(inChild([&] { return gameFirstFrameMs(store); }));
    }
    std::filesystem::remove_all(store);
  }
  const bool startMeasured =
      std::none_of(gameStartMs.begin(), gameStartMs.end(), [](double ms) { return ms <= 0.0; }) &&
      std::none_of(bareStartMs.begin(), bareStartMs.end(), [](double ms) { return ms <= 0.0; });
  if (!startMeasured) std::fprintf(stderr, "a start-up run failed: nothing measured\n");
  if (!gameStartMs.empty()) {
    const std::vector<double> ratios = bench::perRoundRatios(gameStartMs, bareStartMs);
    const double ratio = median(ratios);
    std::printf(
        "start-up, first picture: the game's (the splash) %.0f ms (%s), a bare SDL + GL window's %.0f ms (%s): "
        "%.2fx (%s; goal <= 1.6)%s\n",
        median(gameStartMs), spread(gameStartMs, "%.0f").c_str(), median(bareStartMs),
        spread(bareStartMs, "%.0f").c_str(), ratio, spread(ratios).c_str(), bench::missed(ratio <= 1.6));
  }
  if (only == "startup") return startMeasured ? 0 : bench::kCannotMeasure;
  if (memoryOnly) {
    printMemory(memory);
    return memory.measured() ? 0 : bench::kCannotMeasure;
  }
  if (SDL_Init(0) != 0) return 2;
  int status = 0;
  // Each scene gets a game of its own on a fresh store, as a player starting the game would.
  auto withGame = [&](const char* script, const auto& body, app::WindowedOptions window = benchWindow()) {
    const std::filesystem::path scratch = makeScratch();
    {
      app::WindowedGame game(scratchOptions(scratch), window);
      if (!game.ok()) {
        status = 2;
      } else if (!runScript(game, script)) {
        std::printf("%s: the script failed\n", script);
        status = 1;
      } else {
        body(game);
      }
    }
    std::filesystem::remove_all(scratch);
  };
  auto frameOf = [](app::WindowedGame& game) {
    return [&game] {
      game.session().frames(1);
      glFinish();
    };
  };

  const Scene scenes[] = {
      {"stunt level 8", "stunt_level8.vel"}, {"stunt level 14", "stunt_level14.vel"}, {"garage", "garage.vel"},
      {"race level 10", "race_level10.vel"}, {"derby arena 10", "derby_arena10.vel"}, {"demo track", "demo.vel"}};
  bool framesMet = true;
  bool header = false;
  for (const Scene& scene : scenes) {
    if (!only.empty() && only != scene.script) continue;
    withGame(scene.script, [&](app::WindowedGame& game) {
      if (!header) {
        const glm::ivec2 size = game.window().drawableSize();
        std::printf("window              %d x %d, %s\n", size.x, size.y,
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        std::printf("\n%-16s %9s %9s %7s %12s %9s %7s %6s %6s %10s\n", "scene", "frame ms", "replay ms", "ratio",
                    "ratio spread", "floor ms", "/floor", "draws", "UI", "triangles");
        header = true;
      }
      const auto frame = frameOf(game);
      auto base = [&] { clearAndSwap(game.window()); };
      for (int i = 0; i < 10; ++i) frame();
      // The same work by plain GL: each timed frame of the game has its GL calls recorded (the
      // recording's own cost counts against the game), and that very frame's calls are issued
      // again right after it and timed, so both sides draw the same pictures while the game goes on.
      auto replay = [&](const bench::GlFrameRecording& recording) {
        pump();
        recording.replay();
        game.window().swap();
        glFinish();
      };
      std::vector<double> frameMs, replayMs, baseMs, ratios, floorRatios;
      for (int r = 0; r < rounds; ++r) {
        double f = 0, p = 0;
        int pairs = 0;
        const double b0 = r % 2 == 0 ? timeFrames(gFramesPerRound, base) : 0.0;
        for (int i = 0; i < gFramesPerRound; ++i) {
          bench::GlFrameRecording recording;
          const auto t0 = Clock::now();
          const bool whole = recording.record(frame);
          const auto t1 = Clock::now();
          if (!whole) continue;  // a frame that made GL objects cannot stand alone: not counted
          replay(recording);
          f += std::chrono::duration<double, std::milli>(t1 - t0).count();
          p += msSince(t1);
          ++pairs;
        }
        const double b = r % 2 == 0 ? b0 : timeFrames(gFramesPerRound, base);
        if (pairs == 0) continue;
        frameMs.push_back(f / pairs);
        replayMs.push_back(p / pairs);
        baseMs.push_back(b);
        ratios.push_back(frameMs.back() / replayMs.back());
        floorRatios.push_back(frameMs.back() / b);
      }
      if (ratios.empty()) {
        std::fprintf(stderr, "%s: no frame could be recorded for the replay\n", scene.name);
        status = bench::kCannotMeasure;
        return;
      }
      const double ratio = median(ratios);
      // The demo track is no player's scene: shown for comparison, not held to the goal.
      if (std::string(scene.script) != "demo.vel") framesMet = framesMet && ratio <= kReplayGoal;
      const auto& s = game.renderer().stats();
      std::printf("%-16s %9.2f %9.2f %7.2f %12s %9.2f %7.2f %6d %6d %10d\n", scene.name, median(frameMs),
                  median(replayMs), ratio, spread(ratios).c_str(), median(baseMs), median(floorRatios), s.drawCalls,
                  game.uiRenderer().stats().drawCalls, s.triangles);
    });
  }
  std::printf("frame / its own calls replayed by plain GL, goal <= %.2f in every player's scene: %s\n", kReplayGoal,
              framesMet ? "met" : "MISSED");

  // What multisampling (4x from quality level 3) costs: stunt level 8 with and without it, each
  // in a window of its own, in alternating rounds of the two.
  if (only.empty() || only == "msaa") {
    std::vector<double> on, off;
    for (int r = 0; r < rounds; ++r) {
      for (const int samples : (r % 2 == 0 ? std::vector<int>{4, 0} : std::vector<int>{0, 4})) {
        app::WindowedOptions window = benchWindow();
        window.msaaSamples = samples;
        withGame(
            "stunt_level8.vel",
            [&](app::WindowedGame& game) {
              const auto frame = frameOf(game);
              for (int i = 0; i < 5; ++i) frame();
              (samples > 0 ? on : off).push_back(timeFrames(gFramesPerRound, frame));
            },
            window);
      }
    }
    std::printf("stunt level 8, multisampling 4x: %.2f ms a frame, off: %.2f ms, on / off %.2f\n", median(on),
                median(off), median(off) > 0.0 ? median(on) / median(off) : 0.0);
    if (only == "msaa") {
      SDL_Quit();
      return status;
    }
  }
  if (!only.empty()) {
    SDL_Quit();
    return status;
  }

  // Extra cars of every template parked ahead of the player's car on stunt level 8, all in one run.
  withGame("stunt_level8.vel", [&](app::WindowedGame& game) {
    engine::core::World& world = game.session().app().world();
    const std::vector<engine::core::Template> templates = game::level::loadCarTemplates(VELMORA_BENCH_ASSETS_DIR);
    const std::vector<engine::vehicle::CarController*> existing = world.findAll<engine::vehicle::CarController>();
    if (existing.empty()) {
      std::fprintf(stderr, "stunt level 8 has no car: the extra cars measure nothing\n");
      status = bench::kCannotMeasure;
      return;
    }
    engine::core::GameObject& player = existing.front()->gameObject();
    const auto frame = frameOf(game);
    std::printf("\n%-12s %6s %9s %10s\n", "extra cars", "draws", "frame ms", "triangles");
    bool drawsMet = true;
    for (int extra : kExtraCars) {
      std::vector<engine::core::GameObject*> cars;
      const engine::core::Transform& t = player.transform();
      const glm::vec3 f = t.forward(), r = t.right();
      for (int i = 0; i < extra; ++i) {
        // Rows of four across the road ahead, every template but the player's own in turn.
        const glm::vec3 at = t.position() + f * (7.0f + 4.5f * static_cast<float>(i / 4)) +
                             r * (3.0f * static_cast<float>(i % 4) - 4.5f) + glm::vec3(0, 0.6f, 0);
        engine::core::GameObject& car =
            world.instantiate(templates[static_cast<std::size_t>(i % 17)], at, t.rotation());
        if (auto* c = car.getComponent<engine::vehicle::CarController>()) {
          c->setPlayerControlled(false);
          c->setAcceptsInput(false);
        }
        cars.push_back(&car);
      }
      for (int i = 0; i < 5; ++i) frame();
      std::vector<double> ms;
      for (int round = 0; round < 3; ++round) ms.push_back(timeFrames(gFramesPerRound, frame));
      const auto& s = game.renderer().stats();
      std::printf("%-12d %6d %9.2f %10d\n", extra, s.drawCalls, median(ms), s.triangles);
      if (extra + 1 == 10) drawsMet = s.drawCalls <= 60;
      for (auto* car : cars) world.destroy(*car);
      game.session().frames(1);
    }
    std::printf("scene draw calls with 10 cars on screen, goal <= 60: %s\n", drawsMet ? "met" : "MISSED");
  });
  SDL_Quit();

  printMemory(memory);
  return memory.measured() && startMeasured ? status : bench::kCannotMeasure;
}

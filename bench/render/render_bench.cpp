// What the player's scenes cost to draw, in the game's own window: stunt levels 8 and 14 on the
// track, the garage, race level 10 and derby arena 10 (each mode's largest), each against a loop
// that only clears and swaps the same window, in
// alternating rounds of one process; draw calls with extra cars of every template on the track;
// and the windowed peak memory of the garage against a bare SDL + GL window (each in a child
// process of its own, so one measurement's memory never counts in another's). Run it windowed:
//   xvfb-run -a -s "-screen 0 1280x720x24" velmora_render_bench [ROUNDS] [SCENE_SCRIPT|memory|msaa]
// (SDL_VIDEODRIVER=offscreen works too); a scene script (stunt_level8.vel, ...) measures that scene's
// frames alone and "memory" the peak memory alone, for profiling. Goals: a frame at most 3x the clear-and-swap baseline,
// at most 60 scene draw calls with 10 cars on screen, a garage peak of at most 120 MB.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#include "app/script.h"
#include "app/windowed_game.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/window/window.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/builders/car_template.h"

namespace {

using namespace velmora;
using Clock = std::chrono::steady_clock;

constexpr int kFramesPerRound = 25;
// Extra cars on the track beside the player's: none, enough for 10 cars on screen, a crowd.
constexpr int kExtraCars[] = {0, 8, 9, 24};
// Children measured per kind for the memory figures.
constexpr int kMemoryRuns = 3;

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// Lowest and highest of the values, as "a-b".
std::string spread(std::vector<double> v, const char* format = "%.2f") {
  if (v.empty()) return "-";
  std::sort(v.begin(), v.end());
  char a[32], b[32];
  std::snprintf(a, sizeof a, format, v.front());
  std::snprintf(b, sizeof b, format, v.back());
  return std::string(a) + "-" + b;
}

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
double childPeakMb(const auto& body) {
  int fds[2];
  if (pipe(fds) != 0) return 0.0;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    double peak = 0.0;
    if (body()) {
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      peak = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    if (write(fds[1], &peak, sizeof peak) != sizeof peak) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  double peak = 0.0;
  if (read(fds[0], &peak, sizeof peak) != sizeof peak) peak = 0.0;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return peak;
}

bool bareWindowRun() {
  if (SDL_Init(0) != 0) return false;
  engine::platform::WindowDefinition def;
  auto window = engine::platform::Window::open(def);
  if (!window) return false;
  for (int i = 0; i < 100; ++i) clearAndSwap(*window);
  window.reset();
  SDL_Quit();
  return true;
}

bool garageRun() {
  if (SDL_Init(0) != 0) return false;
  const std::filesystem::path scratch = makeScratch();
  bool ok = false;
  {
    app::WindowedGame game(scratchOptions(scratch), benchWindow());
    ok = game.ok() && runScript(game, "garage.vel");
    game.session().frames(100);
  }
  std::filesystem::remove_all(scratch);
  SDL_Quit();
  return ok;
}

void printMemory(const std::vector<double>& bareMb, const std::vector<double>& garageMb) {
  std::printf("\npeak memory         bare SDL + GL window %.1f MB (%s), garage %.1f MB (%s), of %d runs each\n",
              median(bareMb), spread(bareMb, "%.1f").c_str(), median(garageMb), spread(garageMb, "%.1f").c_str(),
              kMemoryRuns);
  std::printf("garage peak, goal <= 120 MB: %s\n", median(garageMb) <= 120.0 ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 9;
  const std::string only = argc > 2 ? argv[2] : "";
  engine::core::setConsoleLogging(false);

  // Memory first, before this process holds a window of its own; the kinds alternate.
  std::vector<double> bareMb, garageMb;
  const bool memoryOnly = only == "memory";
  for (int i = 0; (only.empty() || memoryOnly) && i < kMemoryRuns; ++i) {
    bareMb.push_back(childPeakMb(bareWindowRun));
    garageMb.push_back(childPeakMb(garageRun));
  }

  if (memoryOnly) {
    printMemory(bareMb, garageMb);
    return 0;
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

  const Scene scenes[] = {{"stunt level 8", "stunt_level8.vel"},
                          {"stunt level 14", "stunt_level14.vel"},
                          {"garage", "garage.vel"},
                          {"race level 10", "race_level10.vel"},
                          {"derby arena 10", "derby_arena10.vel"},
                          {"demo track", "demo.vel"}};
  bool framesMet = true;
  bool header = false;
  for (const Scene& scene : scenes) {
    if (!only.empty() && only != scene.script) continue;
    withGame(scene.script, [&](app::WindowedGame& game) {
      if (!header) {
        const glm::ivec2 size = game.window().drawableSize();
        std::printf("window              %d x %d, %s\n", size.x, size.y,
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        std::printf("\n%-16s %9s %9s %7s %12s %6s %6s %10s\n", "scene", "frame ms", "base ms", "ratio", "ratio spread",
                    "draws", "UI", "triangles");
        header = true;
      }
      const auto frame = frameOf(game);
      auto base = [&] { clearAndSwap(game.window()); };
      for (int i = 0; i < 10; ++i) frame();
      std::vector<double> frameMs, baseMs, ratios;
      for (int r = 0; r < rounds; ++r) {
        // Who goes first changes every round, so neither side always follows the other.
        double f, b;
        if (r % 2 == 0) {
          b = timeFrames(kFramesPerRound, base);
          f = timeFrames(kFramesPerRound, frame);
        } else {
          f = timeFrames(kFramesPerRound, frame);
          b = timeFrames(kFramesPerRound, base);
        }
        frameMs.push_back(f);
        baseMs.push_back(b);
        ratios.push_back(f / b);
      }
      const double ratio = median(ratios);
      // The demo track is no player's scene: shown for comparison, not held to the goal.
      if (std::string(scene.script) != "demo.vel") framesMet = framesMet && ratio <= 3.0;
      const auto& s = game.renderer().stats();
      std::printf("%-16s %9.2f %9.2f %7.2f %12s %6d %6d %10d\n", scene.name, median(frameMs), median(baseMs), ratio,
                  spread(ratios).c_str(), s.drawCalls, game.uiRenderer().stats().drawCalls, s.triangles);
    });
  }
  std::printf("frame / clear-and-swap, goal <= 3 in every player's scene: %s\n", framesMet ? "met" : "MISSED");

  // What multisampling (4x from quality level 3) costs: stunt level 8 with and without it, each
  // in a window of its own, in alternating rounds of the two.
  if (only.empty() || only == "msaa") {
    std::vector<double> on, off;
    for (int r = 0; r < rounds; ++r) {
      for (const int samples : (r % 2 == 0 ? std::vector<int>{4, 0} : std::vector<int>{0, 4})) {
        app::WindowedOptions window = benchWindow();
        window.msaaSamples = samples;
        withGame("stunt_level8.vel", [&](app::WindowedGame& game) {
          const auto frame = frameOf(game);
          for (int i = 0; i < 5; ++i) frame();
          (samples > 0 ? on : off).push_back(timeFrames(kFramesPerRound, frame));
        }, window);
      }
    }
    std::printf("stunt level 8, multisampling 4x: %.2f ms a frame, off: %.2f ms, on / off %.2f\n", median(on), median(off),
                median(off) > 0.0 ? median(on) / median(off) : 0.0);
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
    if (existing.empty()) return;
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
        engine::core::GameObject& car = world.instantiate(templates[static_cast<std::size_t>(i % 17)], at, t.rotation());
        if (auto* c = car.getComponent<engine::vehicle::CarController>()) {
          c->setPlayerControlled(false);
          c->setAcceptsInput(false);
        }
        cars.push_back(&car);
      }
      for (int i = 0; i < 5; ++i) frame();
      std::vector<double> ms;
      for (int round = 0; round < 3; ++round) ms.push_back(timeFrames(kFramesPerRound, frame));
      const auto& s = game.renderer().stats();
      std::printf("%-12d %6d %9.2f %10d\n", extra, s.drawCalls, median(ms), s.triangles);
      if (extra + 1 == 10) drawsMet = s.drawCalls <= 60;
      for (auto* car : cars) world.destroy(*car);
      game.session().frames(1);
    }
    std::printf("scene draw calls with 10 cars on screen, goal <= 60: %s\n", drawsMet ? "met" : "MISSED");
  });
  SDL_Quit();

  printMemory(bareMb, garageMb);
  return status;
}

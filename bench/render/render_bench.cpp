// The demo track's cost to draw: draw calls and triangles per frame, and the frame time
// against a loop that only clears and swaps the same window, in the same run. Run it windowed:
//   xvfb-run -a -s "-screen 0 1280x720x24" velmora_render_bench [FRAMES]
// (SDL_VIDEODRIVER=offscreen works too). Goals: at most 60 draw calls for the 300-object
// track, and a frame at most 4 times the clear-and-swap baseline under software rendering.
#include <algorithm>
#include <chrono>
#include <vector>
#include <cstdio>
#include <cstdlib>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/world.h"
#include "engine/platform/window/window.h"
#include "engine/render/components.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/drawing/ui_renderer.h"
#include "game/scenes/demo_scene.h"

namespace {

using namespace velmora;
using Clock = std::chrono::steady_clock;

class Swapper : public engine::core::System {
 public:
  explicit Swapper(engine::platform::Window& w) : window_(w) {}
  void draw() override {
    // Waiting for the picture makes both loops pay for all their work inside the timed frame.
    glFinish();
    window_.swap();
  }

 private:
  engine::platform::Window& window_;
};

void pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
  if (SDL_Init(0) != 0) return 2;
  engine::platform::WindowDefinition def;
  def.title = "Velmora render benchmark";
  def.rememberSize = false;
  auto window = engine::platform::Window::open(def);
  if (!window) return 2;
  const glm::ivec2 size = window->drawableSize();
  {  // the scene's GL objects go before the window's context

  engine::core::World world(VELMORA_BENCH_ASSETS_DIR, 1);
  game::scenes::registerDemoScene(world);
  world.loadScene(game::scenes::kDemoSceneName);
  engine::render::Renderer renderer(world);
  engine::ui::UiRenderer ui(world, nullptr, nullptr, nullptr, engine::ui::defaultFontFile());
  Swapper swapper(*window);
  renderer.setViewport(size);
  ui.setViewport(size);
  world.addSystem(&renderer);
  world.addSystem(&ui);
  world.addSystem(&swapper);
  for (int i = 0; i < 20; ++i) {
    for (auto* c : world.findAll<engine::ui::Canvas>()) c->setScreenSize(glm::vec2(size));
    world.runFrame();
  }

  // Rounds alternate the two loops and the medians are compared, so a burst of load on the
  // machine skews one round, not the figures.
  constexpr int kRounds = 7;
  const int perRound = std::max(5, frames / kRounds);
  std::vector<double> baseline, demo;
  for (int round = 0; round < kRounds; ++round) {
    auto t0 = Clock::now();
    for (int i = 0; i < perRound; ++i) {
      pump();
      glClearColor(0.3f, 0.4f, 0.5f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glFinish();
      window->swap();
    }
    baseline.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / perRound);
    t0 = Clock::now();
    for (int i = 0; i < perRound; ++i) {
      pump();
      world.runFrame();
    }
    demo.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / perRound);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double baselineMs = median(baseline), frameMs = median(demo);
  const int renderers = static_cast<int>(world.findAll<engine::render::MeshRenderer>().size());
  const auto& s = renderer.stats();
  std::printf("window              %d x %d, %s\n", size.x, size.y, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf("mesh renderers      %d (each would be a draw call unbatched)\n", renderers);
  std::printf("scene draw calls    %d (%d merged static batches, %d instanced draws)  goal <= 60: %s\n", s.drawCalls,
              s.staticBatches, s.instancedDraws, s.drawCalls <= 60 ? "met" : "MISSED");
  std::printf("UI draw calls       %d\n", ui.stats().drawCalls);
  std::printf("triangles           %d per frame\n", s.triangles);
  std::printf("clear and swap      %.2f ms per frame (median of %d rounds of %d)\n", baselineMs, kRounds, perRound);
  std::printf("demo frame          %.2f ms per frame (game, scene, UI, swap)\n", frameMs);
  std::printf("ratio               %.2f x the baseline  goal <= 4: %s\n", frameMs / baselineMs,
              frameMs / baselineMs <= 4.0 ? "met" : "MISSED");
  for (auto* sys : {static_cast<engine::core::System*>(&renderer), static_cast<engine::core::System*>(&ui),
                    static_cast<engine::core::System*>(&swapper)})
    world.removeSystem(sys);
  }
  window.reset();
  SDL_Quit();
  return 0;
}

#include "app/windowed_game.h"

#include <chrono>
#include <functional>
#include <ostream>

#include "app/ad_overlay.h"
#include "engine/ads/ad_networks.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/output/sdl_mixer_output.h"
#include "engine/core/game_object.h"
#include "engine/physics/pointer_target.h"
#include "engine/platform/window/event_pump.h"
#include "engine/render/quality.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/vehicle/player_input.h"
#include "game/scenes/demo_scene.h"

namespace velmora::app {

namespace core = engine::core;
namespace platform = engine::platform;
namespace render = engine::render;
namespace ui = engine::ui;

namespace {

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Before the event pump: every canvas learns the window's size, so touches hit where the UI is drawn.
class CanvasSizer : public core::System {
 public:
  CanvasSizer(core::World& world, platform::Window& window) : world_(world), window_(window) {}
  void pollInput() override { apply(); }
  void apply() {
    const glm::vec2 size(window_.drawableSize());
    for (ui::Canvas* c : world_.findAll<ui::Canvas>(true)) c->setScreenSize(size);
  }

 private:
  core::World& world_;
  platform::Window& window_;
};

// Last to draw: takes a requested screenshot of the finished picture, then shows it.
class Presenter : public core::System {
 public:
  Presenter(platform::Window& window, std::function<void()> presented)
      : window_(window), presented_(std::move(presented)) {}
  void request(std::filesystem::path file) { pending_ = std::move(file); }
  bool lastSaved() const { return lastSaved_; }
  void draw() override {
    if (!pending_.empty()) {
      lastSaved_ = render::saveScreenshot(pending_, window_.drawableSize());
      pending_.clear();
    }
    window_.swap();
    presented_();
  }

 private:
  platform::Window& window_;
  std::function<void()> presented_;
  std::filesystem::path pending_;
  bool lastSaved_ = false;
};

// Keys and the gamepad drive the player's car: written only when they change, so the game's
// on-screen pedals and wheel keep control while no key is held.
class KeyDriver : public core::System {
 public:
  KeyDriver(core::World& world, const platform::Input& input) : world_(world), input_(input) {}
  void pollInput() override {
    auto* player = world_.service<engine::vehicle::PlayerInput>();
    if (!player) return;
    const float v = input_.getAxis("Vertical"), h = input_.getAxis("Horizontal");
    const float hand = input_.getKey("space") || input_.getGamepadButton("x") ? 1.0f : 0.0f;
    const glm::vec3 now(v, h, hand);
    if (now == last_) return;
    last_ = now;
    player->car.throttle = std::max(v, 0.0f);
    player->car.brake = std::max(-v, 0.0f);
    player->car.steer = h;
    player->steerFromKeys = input_.getKey("left") || input_.getKey("right") || input_.getKey("a") || input_.getKey("d");
    player->car.handbrake = hand;
  }

 private:
  core::World& world_;
  const platform::Input& input_;
  glm::vec3 last_{0.0f};
};

}  // namespace

// Everything that joins one world's frame; rebuilt when a script's `restart` makes a new world.
struct WindowedGame::Stack {
  core::World& world;
  ui::EventSystem events;
  AdOverlayView adCard;
  CanvasSizer sizer;
  platform::EventPump pump;
  KeyDriver keys;
  render::Renderer renderer;
  ui::UiRenderer uiRenderer;
  Presenter presenter;
  std::unique_ptr<engine::physics::ScenePointer> scenePointer;  // joins after the pump, so presses cast that frame

  Stack(WindowedGame& game, core::World& w, platform::Window& window, platform::Input& input, platform::Platform& plat)
      : world(w),
        events(w),
        adCard(w),
        sizer(w, window),
        pump(w, window, input),
        keys(w, input),
        renderer(w),
        uiRenderer(w, &plat, &input, &events, ui::defaultFontFile()),
        presenter(window, [&game] { game.framePresented(); }) {
    // A shown ad covers the whole screen: its card takes presses and the back key first.
    pump.setPointerSink({[this, &window](int id, glm::vec2 p) {
                           const glm::vec2 screen(window.drawableSize());
                           if (adCard.pointerDown(p, screen)) return;
                           // The UI is in front of the 3D world: only a press no widget took reaches it.
                           const bool onWidget = events.hitTest(p) != nullptr;
                           events.pointerDown(id, p);
                           if (!onWidget) scenePointer->pointerDown(id, p, screen);
                         },
                         [this](int id, glm::vec2 p) { events.pointerMove(id, p); },
                         [this](int id, glm::vec2 p) { events.pointerUp(id, p); },
                         [this] { events.releaseAll(); }});
    // F3 is the developer's key: it shows the frame statistics and never reaches the game.
    pump.setKeyFilter([this, &game](const std::string& name, bool down) {
      if (name == "f3") {
        if (down) game.setStatsShown(!game.statsShown());
        return true;
      }
      return adCard.key(name, down);
    });
    uiRenderer.setOverlayCardSource([this] { return adCard.card(); });
    uiRenderer.setCornerTextSource([&game]() -> std::string {
      return game.statsShown() ? game.frameStats().overlayText() : std::string();
    });
    // Here a person closes the interstitial; headless runs leave that to the networks.
    if (auto* ads = world.service<engine::ads::AdNetworks>()) ads->setAutoCloseInterstitials(false);
    pump.setResizeHandler([this](glm::ivec2 px) {
      renderer.setViewport(px);
      uiRenderer.setViewport(px);
    });
    renderer.setViewport(window.drawableSize());
    uiRenderer.setViewport(window.drawableSize());
    world.addSystem(&sizer);
    world.addSystem(&pump);
    world.addSystem(&keys);
    scenePointer = std::make_unique<engine::physics::ScenePointer>(world);
    world.addSystem(&renderer);
    world.addSystem(&uiRenderer);
    world.addSystem(&presenter);
    world.provide<platform::Input>(&input);
    world.provide<ui::EventSystem>(&events);
  }
  ~Stack() {
    for (core::System* s : std::initializer_list<core::System*>{&sizer, &pump, &keys, &renderer, &uiRenderer, &presenter})
      world.removeSystem(s);
    scenePointer.reset();
  }
};

WindowedGame::WindowedGame(const AppOptions& options, const WindowedOptions& w) : opts_(w), statsShown_(w.stats) {
  // Our own mixer serves only if the game has none; it must outlive every world it serves.
  mixer_ = std::make_unique<engine::audio::AudioMixer>();
  if (w.qualityLevel >= 0) render::QualitySettings::setQualityLevel(w.qualityLevel);
  platform::WindowDefinition def;
  def.widthPixels = w.sizePixels.x;
  def.heightPixels = w.sizePixels.y;
  def.api = w.gles ? platform::GraphicsApi::OpenGLES30 : platform::GraphicsApi::OpenGL33Core;
  def.msaaSamples = w.msaaSamples >= 0 ? w.msaaSamples : render::QualitySettings::msaaSamples();
  def.rememberSize = w.rememberSize;
  def.settingsFile = resolveDataDir(options) / "window.cfg";
  std::error_code ec;
  std::filesystem::create_directories(resolveDataDir(options), ec);
  window_ = platform::Window::open(def);
  if (!window_) return;
  session_ = std::make_unique<Session>(options);
  session_->device().platform().setLaunchUrlsExternally(true);
  attach();
}

WindowedGame::~WindowedGame() {
  stack_.reset();
  session_.reset();
  window_.reset();
  mixer_.reset();
}

bool WindowedGame::ok() const {
  return window_ && session_ && stack_ && stack_->renderer.ok() && stack_->uiRenderer.ok();
}

void WindowedGame::attach() {
  core::World& world = session_->app().world();
  if (stack_ && &stack_->world == &world) return;
  stack_.reset();
  game::scenes::registerDemoScene(world);
  // Each run of the game has its mixer; its speakers are opened before any sound plays.
  if (!world.service<engine::audio::AudioMixer>()) world.provide<engine::audio::AudioMixer>(mixer_.get());
  if (opts_.sound) {
    if (auto out = engine::audio::SdlMixerOutput::open()) world.service<engine::audio::AudioMixer>()->setOutput(std::move(out));
  }
  stack_ = std::make_unique<Stack>(*this, world, *window_, input_, session_->device().platform());
  stack_->pump.setScreenshotHandler([this] {
    stack_->presenter.request(resolveDataDir(session_->options()) / "screenshots" /
                              ("velmora-" + std::to_string(++screenshotCount_) + ".png"));
  });
}

const render::Renderer& WindowedGame::renderer() const { return stack_->renderer; }
const ui::UiRenderer& WindowedGame::uiRenderer() const { return stack_->uiRenderer; }
void WindowedGame::requestScreenshot(std::filesystem::path file) { stack_->presenter.request(std::move(file)); }
bool WindowedGame::lastScreenshotSaved() const { return stack_->presenter.lastSaved(); }
void WindowedGame::applyCanvasSize() { stack_->sizer.apply(); }
std::optional<ui::Rect> WindowedGame::adCloseButton() const {
  return stack_->adCard.closeButton(glm::vec2(window_->drawableSize()));
}

void WindowedGame::framePresented() {
  const double now = wallSeconds();
  if (lastPresentSeconds_ >= 0.0) {
    const render::RenderStats& s = stack_->renderer.stats();
    stats_.addFrame(now - lastPresentSeconds_, idleSeconds_,
                    {s.drawCalls, stack_->uiRenderer.stats().drawCalls, s.triangles, s.particles});
  }
  lastPresentSeconds_ = now;
  idleSeconds_ = 0.0;
}

void WindowedGame::printDrawCounts(std::ostream& out) const {
  const render::RenderStats& s = stack_->renderer.stats();
  const ui::UiDrawStats& u = stack_->uiRenderer.stats();
  out << "frame: " << s.drawCalls << " scene draw calls (" << s.staticBatches << " merged, " << s.instancedDraws
      << " instanced), " << s.triangles << " triangles, " << u.drawCalls << " UI draw calls (" << u.quads
      << " quads, atlas " << (u.atlasBytes + (1 << 19)) / (1 << 20) << " MB)\n";
}

}  // namespace velmora::app

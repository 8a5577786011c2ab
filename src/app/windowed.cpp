#include "app/windowed.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>

#include <SDL.h>

#include "app/ad_overlay.h"
#include "app/script.h"
#include "engine/ads/ad_networks.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/output/sdl_mixer_output.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/frame_rate.h"
#include "engine/platform/window/event_pump.h"
#include "engine/platform/window/input.h"
#include "engine/platform/window/window.h"
#include "engine/physics/pointer_target.h"
#include "engine/render/quality.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/drawing/ui_renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/vehicle/player_input.h"
#include "game/scenes/demo_scene.h"

namespace velmora::app {

namespace core = engine::core;
namespace platform = engine::platform;
namespace render = engine::render;
namespace ui = engine::ui;

namespace {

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
  explicit Presenter(platform::Window& window) : window_(window) {}
  void request(std::filesystem::path file) { pending_ = std::move(file); }
  bool lastSaved() const { return lastSaved_; }
  void draw() override {
    if (!pending_.empty()) {
      lastSaved_ = render::saveScreenshot(pending_, window_.drawableSize());
      pending_.clear();
    }
    window_.swap();
  }

 private:
  platform::Window& window_;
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
    player->car.handbrake = hand;
  }

 private:
  core::World& world_;
  const platform::Input& input_;
  glm::vec3 last_{0.0f};
};

// Everything that joins one world's frame; rebuilt when a script's `restart` makes a new world.
struct WorldStack {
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

  WorldStack(core::World& w, platform::Window& window, platform::Input& input, platform::Platform& plat)
      : world(w),
        events(w),
        adCard(w),
        sizer(w, window),
        pump(w, window, input),
        keys(w, input),
        renderer(w),
        uiRenderer(w, &plat, &input, &events, ui::defaultFontFile()),
        presenter(window) {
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
    pump.setKeyFilter([this](const std::string& name, bool down) { return adCard.key(name, down); });
    uiRenderer.setOverlayCardSource([this] { return adCard.card(); });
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
  ~WorldStack() {
    for (core::System* s : std::initializer_list<core::System*>{&sizer, &pump, &keys, &renderer, &uiRenderer, &presenter})
      world.removeSystem(s);
    scenePointer.reset();
  }
};

class WindowedGame {
 public:
  WindowedGame(const AppOptions& options, const WindowedOptions& w) : opts_(w) {
    // Our own mixer serves only if the game has none; it must outlive every world it serves.
    mixer_ = std::make_unique<engine::audio::AudioMixer>();
    if (w.qualityLevel >= 0) render::QualitySettings::setQualityLevel(w.qualityLevel);
    platform::WindowDefinition def;
    def.widthPixels = w.sizePixels.x;
    def.heightPixels = w.sizePixels.y;
    def.api = w.gles ? platform::GraphicsApi::OpenGLES30 : platform::GraphicsApi::OpenGL33Core;
    def.msaaSamples = render::QualitySettings::msaaSamples();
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

  ~WindowedGame() {
    stack_.reset();
    session_.reset();
    window_.reset();
    mixer_.reset();
  }

  bool ok() const { return window_ && session_ && stack_ && stack_->renderer.ok() && stack_->uiRenderer.ok(); }
  Session& session() { return *session_; }
  WorldStack& stack() { return *stack_; }
  platform::Window& window() { return *window_; }

  // The world may have been replaced by a restart; the systems follow it.
  void attach() {
    core::World& world = session_->app().world();
    if (stack_ && &stack_->world == &world) return;
    stack_.reset();
    game::scenes::registerDemoScene(world);
    // Each run of the game has its mixer; its speakers are opened before any sound plays.
    if (!world.service<engine::audio::AudioMixer>()) world.provide<engine::audio::AudioMixer>(mixer_.get());
    if (opts_.sound) {
      if (auto out = engine::audio::SdlMixerOutput::open()) world.service<engine::audio::AudioMixer>()->setOutput(std::move(out));
    }
    stack_ = std::make_unique<WorldStack>(world, *window_, input_, session_->device().platform());
    stack_->pump.setScreenshotHandler([this] {
      stack_->presenter.request(resolveDataDir(session_->options()) / "screenshots" /
                                ("velmora-" + std::to_string(++screenshotCount_) + ".png"));
    });
  }

  void printStats(std::ostream& out) {
    const render::RenderStats& s = stack_->renderer.stats();
    const ui::UiDrawStats& u = stack_->uiRenderer.stats();
    out << "frame: " << s.drawCalls << " scene draw calls (" << s.staticBatches << " merged, " << s.instancedDraws
        << " instanced), " << s.triangles << " triangles, " << u.drawCalls << " UI draw calls\n";
  }

 private:
  WindowedOptions opts_;
  std::unique_ptr<engine::audio::AudioMixer> mixer_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<Session> session_;
  platform::Input input_;
  std::unique_ptr<WorldStack> stack_;
  int screenshotCount_ = 0;
};

// Script commands that need the window: pictures, and clicks and keys sent through SDL's
// event queue exactly as the player's would arrive.
void addWindowedCommands(ScriptRunner& runner, WindowedGame& game) {
  auto oneWord = [](const ScriptLine& l) -> std::optional<std::string> {
    if (l.words.size() != 2) return "expected one argument";
    return std::nullopt;
  };
  runner.add("screenshot", {oneWord, [&game](Session& s, const ScriptLine& l) -> std::string {
                              game.attach();
                              game.stack().presenter.request(l.words[1]);
                              s.frames(1);
                              game.printStats(std::cout);
                              return game.stack().presenter.lastSaved() ? "" : "expected a screenshot in " + l.words[1];
                            }});
  runner.add("click", {oneWord, [&game](Session& s, const ScriptLine& l) -> std::string {
                         game.attach();
                         game.stack().sizer.apply();
                         std::optional<ui::Rect> target;
                         // The ad's card is no UI object; its close button answers to this name.
                         if (l.words[1] == "AdCloseButton") {
                           target = game.stack().adCard.closeButton(glm::vec2(game.window().drawableSize()));
                           if (!target) return "expected an ad's close button on screen, found none";
                         } else {
                           core::GameObject* o = s.app().world().findObject(l.words[1]);
                           const auto* rt = o ? o->getComponent<ui::RectTransform>() : nullptr;
                           if (!rt) return "expected an active UI object " + l.words[1] + ", found none";
                           target = rt->screenRect();
                         }
                         const glm::vec2 centre = target->center() / game.window().pixelsPerWindowUnit();
                         for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                           SDL_Event e{};
                           e.type = type;
                           e.button.windowID = SDL_GetWindowID(game.window().handle());
                           e.button.which = 0;
                           e.button.button = SDL_BUTTON_LEFT;
                           e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                           e.button.clicks = 1;
                           e.button.x = static_cast<int>(centre.x);
                           e.button.y = static_cast<int>(centre.y);
                           SDL_PushEvent(&e);
                         }
                         s.frames(1);
                         return "";
                       }});
  runner.add("key", {oneWord, [&game](Session& s, const ScriptLine& l) -> std::string {
                       game.attach();
                       const std::string& name = l.words[1];
                       SDL_Keycode key = name == "back" ? SDLK_AC_BACK : SDL_GetKeyFromName(name.c_str());
                       if (key == SDLK_UNKNOWN) return "expected a key name, found " + name;
                       for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                         SDL_Event e{};
                         e.type = type;
                         e.key.windowID = SDL_GetWindowID(game.window().handle());
                         e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
                         e.key.keysym.sym = key;
                         e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
                         SDL_PushEvent(&e);
                       }
                       s.frames(1);
                       return "";
                     }});
}

}  // namespace

int runWindowed(const AppOptions& options, const WindowedOptions& w) {
  if (SDL_Init(0) != 0) {
    std::cerr << "velmora: SDL did not start: " << SDL_GetError() << "\n";
    return 2;
  }
  int result = 0;
  {
    WindowedGame game(options, w);
    if (!game.ok()) {
      std::cerr << "velmora: no window or renderer (see the log above)\n";
      result = 2;
    } else if (w.configurePlatform && !w.configurePlatform(game.session().device().platform())) {
      result = 2;
    } else if (!w.scriptSource.empty()) {
      ScriptRunner runner;
      addWindowedCommands(runner, game);
      if (!runner.load(w.scriptSource, std::cerr)) {
        result = 2;
      } else {
        if (!w.startScene.empty()) game.session().app().world().loadScene(w.startScene);
        const bool passed = runner.run(game.session(), std::cout, std::cerr);
        game.attach();
        if (passed && !w.screenshotFile.empty()) {
          game.stack().presenter.request(w.screenshotFile);
          game.session().frames(1);
          game.printStats(std::cout);
          if (!game.stack().presenter.lastSaved()) result = 1;
        }
        if (!passed) result = 1;
      }
    } else {
      if (!w.startScene.empty() && !game.session().app().world().loadScene(w.startScene)) {
        std::cerr << "velmora: unknown scene " << w.startScene << "\n";
        result = 2;
      }
      platform::FrameLimiter limiter(platform::effectiveFrameRate());
      for (int frame = 1; result == 0; ++frame) {
        game.attach();
        core::World& world = game.session().app().world();
        if (world.quitRequested()) break;
        const bool last = w.frames > 0 && frame >= w.frames;
        if (last && !w.screenshotFile.empty()) game.stack().presenter.request(w.screenshotFile);
        // The game may change its target while it runs (the ad helper sets it at its creation).
        limiter.setTargetFps(platform::effectiveFrameRate());
        const double dt = limiter.waitForNextFrame();
        game.session().device().advance(dt);
        world.runFrame(dt);
        if (last) {
          game.printStats(std::cout);
          if (!w.screenshotFile.empty() && !game.stack().presenter.lastSaved()) result = 1;
          break;
        }
      }
    }
  }
  SDL_Quit();
  return result;
}

}  // namespace velmora::app

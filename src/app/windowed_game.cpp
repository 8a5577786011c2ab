#include "app/windowed_game.h"

#include <chrono>
#include <functional>
#include <ostream>

#include "app/ad_overlay.h"
#include "engine/ads/ad_networks.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/output/sdl_audio_output.h"
#include "engine/core/game_object.h"
#include "engine/physics/pointer_target.h"
#include "engine/platform/window/event_pump.h"
#include "engine/render/quality.h"
#include "engine/render/texture.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/vehicle/player_input.h"
#include "game/scenes/demo_scene.h"
#include "game/state/actions.h"
#include "game/state/keys.h"

namespace velmora::app {

namespace core = engine::core;
namespace platform = engine::platform;
namespace render = engine::render;
namespace ui = engine::ui;
namespace keys = game::state::keys;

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
  Presenter(core::World& world, platform::Window& window, std::function<void()> presented)
      : world_(world), window_(window), presented_(std::move(presented)) {}
  void request(std::filesystem::path file) { pending_ = std::move(file); }
  bool lastSaved() const { return lastSaved_; }
  void draw() override {
    if (!pending_.empty()) {
      lastSaved_ = render::saveScreenshot(pending_, window_.drawableSize());
      pending_.clear();
    }
    // The first scene is built at the end of the first frame: until then there is nothing to
    // show, and the first picture on the screen is the splash, never an empty frame.
    if (world_.activeScene().name.empty()) return;
    window_.swap();
    presented_();
  }

 private:
  core::World& world_;
  platform::Window& window_;
  std::function<void()> presented_;
  std::filesystem::path pending_;
  bool lastSaved_ = false;
};

// The driving actions (keys as the player bound them, pad buttons), the left stick and the
// triggers drive the player's car: written only when they change, so the game's on-screen
// pedals and wheel keep control while no key is held.
class KeyDriver : public core::System {
 public:
  KeyDriver(core::World& world, const platform::Input& input) : world_(world), input_(input) {}
  void pollInput() override {
    auto* player = world_.service<engine::vehicle::PlayerInput>();
    const auto* actions = world_.service<platform::ActionMap>();
    if (!player || !actions) return;
    namespace action = game::state::action;
    auto held = [&](std::string_view a) { return actions->held(a, input_) ? 1.0f : 0.0f; };
    const glm::vec2 stick = input_.stick();
    const float throttle = std::max({held(action::THROTTLE), stick.y, input_.rightTrigger()});
    const float brake = std::max({held(action::BRAKE), -stick.y, input_.leftTrigger()});
    const float keySteer = held(action::STEER_RIGHT) - held(action::STEER_LEFT);
    const float steer = keySteer != 0.0f ? keySteer : stick.x;
    const glm::vec4 now(throttle, brake, steer, held(action::HANDBRAKE));
    if (now == last_) return;
    last_ = now;
    player->car.throttle = now.x;
    player->car.brake = now.y;
    player->car.steer = now.z;
    player->car.handbrake = now.w;
    // The keys' lock may be guided along the road's bend; a stick's never is.
    player->steerFromKeys = keySteer != 0.0f;
  }

 private:
  core::World& world_;
  const platform::Input& input_;
  glm::vec4 last_{0.0f};
};

// The display settings the player chose (the settings popup, F11, Alt+Enter: all write the saved
// settings) reach the window at the next frame.
class DisplaySettings : public core::System {
 public:
  DisplaySettings(core::World& world, platform::Window& window) : world_(world), window_(window) {}
  void pollInput() override {
    const auto* store = world_.service<engine::store::Store>();
    if (!store) return;
    const bool full = store->getInt(keys::FULLSCREEN, 0) != 0;
    if (full != fullscreen_) {
      fullscreen_ = full;
      window_.setFullscreen(full);
    }
    const bool vsync = store->getInt(keys::VSYNC, 0) != 0;
    if (vsync != vsync_) {
      vsync_ = vsync;
      window_.setVsync(vsync);
    }
  }
  // F11 and Alt+Enter.
  void toggleFullscreen() {
    if (auto* store = world_.service<engine::store::Store>()) store->setInt(keys::FULLSCREEN, fullscreen_ ? 0 : 1);
  }

 private:
  core::World& world_;
  platform::Window& window_;
  bool fullscreen_ = false;
  bool vsync_ = false;
};

}  // namespace

// Everything that joins one world's frame; rebuilt when a script's `restart` makes a new world.
struct WindowedGame::Stack {
  core::World& world;
  ui::EventSystem events;
  AdOverlayView adCard;
  CanvasSizer sizer;
  DisplaySettings display;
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
        display(w, window),
        pump(w, window, input),
        keys(w, input),
        renderer(w),
        uiRenderer(w, &plat, &input, &events, ui::defaultFontFile(game.session().options().assetsDir)),
        presenter(w, window, [&game] { game.framePresented(); }) {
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
                         [this](int id, glm::vec2 p) { events.pointerUp(id, p); }, [this] { events.releaseAll(); }});
    // F3 is the developer's key: it shows the frame statistics and never reaches the game.
    pump.setKeyFilter([this, &game](const std::string& name, bool down) {
      if (name == "f3") {
        if (down) game.setStatsShown(!game.statsShown());
        return true;
      }
      return adCard.key(name, down);
    });
    uiRenderer.setOverlayCardSource([this] { return adCard.card(); });
    uiRenderer.setCornerTextSource(
        [&game]() -> std::string { return game.statsShown() ? game.frameStats().overlayText() : std::string(); });
    // Here a person closes the interstitial; headless runs leave that to the networks.
    if (auto* ads = world.service<engine::ads::AdNetworks>()) ads->setAutoCloseInterstitials(false);
    pump.setResizeHandler([this](glm::ivec2 px) {
      renderer.setViewport(px);
      uiRenderer.setViewport(px);
    });
    renderer.setViewport(window.drawableSize());
    uiRenderer.setViewport(window.drawableSize());
    world.addSystem(&sizer);
    world.addSystem(&display);
    world.addSystem(&pump);
    pump.setFullscreenToggle([this] { display.toggleFullscreen(); });
    world.addSystem(&keys);
    scenePointer = std::make_unique<engine::physics::ScenePointer>(world);
    world.addSystem(&renderer);
    world.addSystem(&uiRenderer);
    world.addSystem(&presenter);
    world.provide<platform::Input>(&input);
    world.provide<ui::EventSystem>(&events);
    world.setDrawn(true);
  }
  ~Stack() {
    world.setDrawn(false);
    for (core::System* s :
         std::initializer_list<core::System*>{&sizer, &display, &pump, &keys, &renderer, &uiRenderer, &presenter})
      world.removeSystem(s);
    scenePointer.reset();
  }
};

WindowedGame::WindowedGame(const AppOptions& options, const WindowedOptions& w) : opts_(w), statsShown_(w.stats) {
  // Our own mixer serves only if the game has none; it must outlive every world it serves.
  mixer_ = std::make_unique<engine::audio::AudioMixer>();
  // The saved settings first: the window opens at the size and state they remember.
  session_ = std::make_unique<Session>(options);
  session_->device().platform().setLaunchUrlsExternally(true);
  engine::store::Store& store = *session_->app().store();
  platform::WindowDefinition def;
  const glm::ivec2 remembered(store.getInt(keys::WINDOW_WIDTH, 0), store.getInt(keys::WINDOW_HEIGHT, 0));
  const glm::ivec2 size = w.windowPixels                                              ? *w.windowPixels
                          : w.rememberSize && platform::windowSizeAllowed(remembered) ? remembered
                                                                                      : w.sizePixels;
  def.widthPixels = size.x;
  def.heightPixels = size.y;
  if (w.fullscreen) store.setInt(keys::FULLSCREEN, 1);
  def.fullscreen = store.getInt(keys::FULLSCREEN, 0) != 0;
  def.vsync = store.getInt(keys::VSYNC, 0) != 0;
  def.api = w.gles ? platform::GraphicsApi::OpenGLES30 : platform::GraphicsApi::OpenGL33Core;
  // The window's anti-aliasing is chosen once, at its opening: by the player's quality when
  // there is one (the command line's, else the settings').
  const int chosen = w.qualityLevel >= 0 ? w.qualityLevel : store.getInt(keys::GRAPHICS_QUALITY, -1);
  if (chosen >= 0 && chosen < render::QualitySettings::kLevelCount) render::QualitySettings::setQualityLevel(chosen);
  def.msaaSamples = w.msaaSamples >= 0 ? w.msaaSamples : render::QualitySettings::msaaSamples();
  window_ = platform::Window::open(def);
  if (!window_) return;
  if (auto icon = render::readPicture(session_->app().world().resources(), "app_icon/velmora_128"))
    window_->setIcon(icon->rgba, {icon->width, icon->height});
  attach();
  lifecycleListener_ = session_->device().lifecycle().listen([this](platform::AppEvent e) {
    if (e == platform::AppEvent::DidEnterForeground) checkContext_ = true;
  });
  // After the pump started SDL's gamepads: the player's own mappings for pads SDL does not know.
  platform::loadGamepadMappings(resolveDataDir(options) / "gamecontrollerdb.txt");
}

WindowedGame::~WindowedGame() {
  if (session_) session_->device().lifecycle().unlisten(lifecycleListener_);
  stack_.reset();
  // The window's size is remembered with the other settings, for the next start.
  if (session_ && window_ && opts_.rememberSize) {
    engine::store::Store& store = *session_->app().store();
    store.setInt(keys::WINDOW_WIDTH, window_->windowedSize().x);
    store.setInt(keys::WINDOW_HEIGHT, window_->windowedSize().y);
    store.commit();
  }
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
    if (auto out = engine::audio::SdlAudioOutput::open())
      world.service<engine::audio::AudioMixer>()->setOutput(std::move(out));
  }
  buildStack();
}

void WindowedGame::buildStack() {
  stack_ = std::make_unique<Stack>(*this, session_->app().world(), *window_, input_, session_->device().platform());
  stack_->pump.setScreenshotHandler([this] {
    stack_->presenter.request(resolveDataDir(session_->options()) / "screenshots" /
                              ("velmora-" + std::to_string(++screenshotCount_) + ".png"));
  });
}

void WindowedGame::betweenFrames() {
  if (!checkContext_) return;
  checkContext_ = false;
  if (!window_->makeCurrent()) restoreGraphics();
}

bool WindowedGame::restoreGraphics() {
  // The renderers own every GL object (buffers, textures, the UI atlas); made again, they upload
  // the scene and the pictures anew from what the game keeps on the CPU side.
  stack_.reset();
  const bool ok = window_->recreateContext();
  buildStack();
  return ok && this->ok();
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

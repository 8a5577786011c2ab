#include "app/game_app.h"

#include "engine/core/log.h"
#include "engine/ui/focus_navigation.h"
#include "game/scenes/scenes.h"
#include "game/state/store_settings.h"

namespace velmora::app {

namespace core = engine::core;

namespace {
constexpr float kSceneFadeInSeconds = 0.35f;
}  // namespace

std::filesystem::path resolveDataDir(const AppOptions& options) {
  return options.dataDir.empty() ? engine::platform::Platform::defaultDataDir() : options.dataDir;
}

GameApp::GameApp(const AppOptions& options, Device& device) : device_(device), recorder_(options.soundRecorder) {
  if (recorder_) mixer_.setOutput(recorder_->connect());
  auto& platform = device_.platform();
  const auto dataDir = resolveDataDir(options);
  store_ = engine::store::Store::open(dataDir, [&platform](const std::string& text) { platform.showNotice(text); });
  // The writes of a frame are made durable together at its end: one sync a frame at most.
  store_->holdWrites(true);

  game::scenes::resetRunStatics();
  world_ = std::make_unique<core::World>(options.assetsDir, options.seed);
  world_->provide<engine::platform::Platform>(&platform);
  world_->addSystem(&physics_);
  world_->provide<engine::physics::PhysicsWorld>(&physics_);
  playerInput_.autopilot = options.autopilot;
  world_->provide<engine::vehicle::PlayerInput>(&playerInput_);
  world_->provide<engine::platform::Input>(&input_);
  // Keys and the gamepad move a highlight over the buttons of every scene. Made before any
  // scene object, it reads the keys first each frame, so the menu can ask whether Escape was
  // already used to close a popup.
  core::GameObject& focus = world_->createObject("FocusNavigator");
  auto& navigator = focus.addComponent<engine::ui::FocusNavigator>();
  navigator.backKeyIsGames = [&platform] { return platform.isAndroid(); };
  navigator.coveredByOverlay = [this] { return ads_ && ads_->overlay().has_value(); };
  world_->dontDestroyOnLoad(focus);
  sounds_ = std::make_unique<engine::audio::AudioLibrary>(&world_->resources());
  world_->provide<engine::audio::AudioMixer>(&mixer_);
  world_->provide<engine::audio::AudioLibrary>(sounds_.get());
  world_->provide<engine::store::Store>(store_.get());
  // Checkpoints stall a write for a whole frame, so they happen where a frame is lost anyway;
  // the backup then copies what the level before left, so damage loses at most one level.
  // Each scene's sound fades in over its first moments.
  world_->addSceneLoadListener([m = &mixer_](const core::SceneInfo&) { m->fadeInNewSounds(kSceneFadeInSeconds); });
  world_->addSceneLoadListener([s = store_.get()](const core::SceneInfo&) {
    s->checkpoint();
    s->refreshBackup();
  });
  ads_ = std::make_unique<engine::ads::AdNetworks>(
      *world_, engine::ads::loadAdSettings(options.assetsDir / "settings" / "ads.json"));
  storeSettings_ = game::state::loadStoreSettings(options.assetsDir / "settings" / "store.json");
  world_->provide<game::state::StoreSettings>(&storeSettings_);
  game::scenes::registerScenes(*world_);
  game::scenes::createPersistentServices(*world_);
  world_->loadScene(0);
}

GameApp::~GameApp() {
  ads_.reset();
  world_.reset();
  store_.reset();
  game::scenes::resetRunStatics();
}

void GameApp::runFrame(double realDeltaSeconds) {
  world_->runFrame(realDeltaSeconds);
  // A write is acknowledged once this returns: the frame's writes are on disk, or none of them.
  store_->commit();
  // When none of them is, every screen that showed them shows the store's values again (the
  // store has told the player).
  if (const std::uint64_t undone = store_->undoneCommits(); undone != undoneCommitsShown_) {
    undoneCommitsShown_ = undone;
    world_->showSavedValuesAgain();
  }
}

void GameApp::frame() {
  device_.advance(core::Time::kHeadlessFrameSeconds);
  runFrame(core::Time::kHeadlessFrameSeconds);
  if (recorder_) recorder_->advance(core::Time::kHeadlessFrameSeconds);
  // A key tapped between frames is down for the frame that follows, then released.
  input_.beginFrame();
}

}  // namespace velmora::app

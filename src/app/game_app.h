#pragma once
// One run of the game (a World with its saved store and scenes) on a device whose platform and
// real-time clock outlive the run, so that `restart` behaves like quitting and starting again.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/ads/ad_networks.h"
#include "engine/audio/audio_library.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/sound_recorder.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/app_lifecycle.h"
#include "engine/platform/platform.h"
#include "engine/platform/window/actions.h"
#include "engine/platform/window/input.h"
#include "engine/store/store.h"
#include "engine/vehicle/player_input.h"
#include "game/state/store_settings.h"

namespace velmora::app {

struct AppOptions {
  std::filesystem::path dataDir;    // saved store folder; empty: the platform's per-user folder
  std::filesystem::path assetsDir;  // levels, cars, pictures, texts
  std::uint64_t seed = 1;
  bool autopilot = false;  // the computer drives the player's car from the start of every run
  // Headless: every run's sound is mixed onto this recording, 1/50 s a frame (not owned).
  engine::audio::SoundRecorder* soundRecorder = nullptr;
};

// The device: the platform facts and the virtual real clock, kept across runs of the game.
class Device {
 public:
  Device() : platform_([this] { return realSeconds_; }) {}
  engine::platform::Platform& platform() { return platform_; }
  engine::platform::AppLifecycle& lifecycle() { return lifecycle_; }
  void advance(double seconds) { realSeconds_ += seconds; }
  double realSeconds() const { return realSeconds_; }

 private:
  double realSeconds_ = 0.0;
  engine::platform::Platform platform_;
  engine::platform::AppLifecycle lifecycle_;
};

class GameApp {
 public:
  // Throws engine::store::FolderInUse when another running game has the data folder.
  GameApp(const AppOptions& options, Device& device);
  ~GameApp();  // quitting: every object gets its removal calls, the store is closed
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  engine::core::World& world() { return *world_; }
  engine::store::Store* store() { return store_.get(); }  // never null (it may be read-only)
  Device& device() { return device_; }
  engine::platform::Input& input() { return input_; }
  engine::platform::ActionMap& actions() { return actions_; }
  engine::ads::AdNetworks* ads() { return ads_.get(); }

  // One frame of the world, then the commit of its saved writes.
  void runFrame(double realDeltaSeconds);
  // One frame of 1/50 s of real time, as the headless game always runs.
  void frame();

 private:
  Device& device_;
  engine::audio::SoundRecorder* recorder_;
  std::unique_ptr<engine::store::Store> store_;
  int lifecycleListener_ = 0;
  std::uint64_t undoneCommitsShown_ = 0;
  engine::audio::AudioMixer mixer_;
  // Declared before the world: the world's objects leave the physics world as the world ends.
  engine::physics::PhysicsWorld physics_;
  engine::vehicle::PlayerInput playerInput_;
  // Keys and touches as the platform delivers them; scripts feed it headless.
  engine::platform::Input input_;
  // What the keys mean, with the player's saved bindings; the KEYS popup changes it.
  engine::platform::ActionMap actions_;
  std::unique_ptr<engine::audio::AudioLibrary> sounds_;
  game::state::StoreSettings storeSettings_;  // the build's store pages; outlives the world that serves it
  std::unique_ptr<engine::core::World> world_;
  std::unique_ptr<engine::ads::AdNetworks> ads_;  // removes itself from the world as it ends
};

// The data folder to use for the options (the per-user one when none was given).
std::filesystem::path resolveDataDir(const AppOptions& options);

}  // namespace velmora::app

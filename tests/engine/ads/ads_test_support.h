#pragma once
// A world on its own virtual clock with a platform and the three simulated networks.
#include <cmath>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/ads/ad_networks.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"

namespace velmora::engine::ads::testing {

// Every network fills, answers after 0.1 s, closes its interstitial after 0.2 s and plays 0.5 s videos.
inline AdSettings quickSettings() {
  AdSettings s;
  s.ids = {"first-interstitial",  "first-rewarded",  "second-app",
           "second-interstitial", "second-rewarded", "third-game"};
  for (NetworkSettings* n : {&s.first, &s.second, &s.third}) {
    n->interstitial.loadLatencySeconds = 0.1;
    n->rewarded.loadLatencySeconds = 0.1;
  }
  s.interstitialCloseSeconds = 0.2;
  s.rewardedVideoSeconds = 0.5;
  s.thirdRetrySeconds = 1.0;
  return s;
}

class AdsWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    core::setConsoleLogging(false);
    core::clearLogCapture();
    freshWorld();
  }
  // A new world (and platform on its clock) in place of the old one; a table's cases each start here.
  virtual void freshWorld() {
    networks.reset();
    world.reset();
    world = std::make_unique<core::World>(assetsRoot, 7);
    platform = std::make_unique<platform::Platform>([w = world.get()] { return w->time().realtimeSinceStartup; });
    platform->setNetworkReachable(true);
    world->provide<platform::Platform>(platform.get());
  }
  void TearDown() override {
    networks.reset();
    world.reset();
    core::setConsoleLogging(true);
  }

  AdNetworks& makeNetworks(AdSettings settings = quickSettings()) {
    networks = std::make_unique<AdNetworks>(*world, std::move(settings));
    return *networks;
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) world->runFrame();
  }
  void seconds(double s) { frames(core::Time::headlessFrames(s)); }
  bool logged(std::string_view text) const {
    for (const auto& line : core::capturedLogLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path assetsRoot;  // the worlds' assets folder; none unless a fixture sets one
  std::unique_ptr<core::World> world;
  std::unique_ptr<platform::Platform> platform;
  std::unique_ptr<AdNetworks> networks;
};

}  // namespace velmora::engine::ads::testing

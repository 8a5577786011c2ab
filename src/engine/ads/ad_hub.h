#pragma once
// Private to the ads module: what the three simulated networks share. Answers wait in a queue
// and are delivered from the engine's frame, never inside the call that asked for them; at most
// one ad is on screen at a time.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/ads/ad_settings.h"
#include "engine/core/world.h"

namespace velmora::engine::ads::detail {

// The full-screen ad now on screen.
struct Overlay {
  NetworkId network = NetworkId::First;
  AdKind kind = AdKind::Interstitial;
  double shownAtSeconds = 0.0;  // real time
  std::int64_t shownFrame = 0;
  VideoEnd plannedEnd = VideoEnd::Finish;  // rewarded videos: how it will end unless closed
  std::function<void(VideoEnd)> onEnd;     // the network's report of how it ended
};

class AdHub {
 public:
  AdHub(core::World& w, AdSettings s) : world(w), settings(std::move(s)) {}

  double now() const { return world.time().realtimeSinceStartup; }
  // Runs fn from the frame once delaySeconds of real time have passed, and never in this frame.
  void schedule(double delaySeconds, std::function<void()> fn);
  // Decides now whether a load of this network and kind gets an ad (no internet: never).
  bool fills(NetworkId network, AdKind kind);
  // Puts an ad on screen; false (and nothing shown) while another one is. A rewarded video that
  // is to fail never shows and reports Fail on a later frame.
  bool present(NetworkId network, AdKind kind, std::function<void(VideoEnd)> onEnd);
  // Takes the ad off screen and reports how it ended.
  void endOverlay(VideoEnd end);
  // Delivers due answers and ends the overlay when its time is up; called once per frame.
  void tick();

  core::World& world;
  AdSettings settings;
  std::optional<VideoEnd> nextRewardedEnd;  // a script's choice for the next shown video
  bool autoCloseInterstitials = true;
  int interstitialsShown = 0;
  int interstitialsChecked = 0;
  std::optional<Overlay> overlay;

 private:
  struct Delivery {
    std::int64_t notBeforeFrame;
    double dueSeconds;
    std::uint64_t order;
    std::function<void()> fn;
  };
  std::vector<Delivery> queue_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace velmora::engine::ads::detail

#pragma once
// The three simulated ad networks as one engine system: it joins the world's frame to deliver
// their answers (on the main thread, a frame or more after each request, after the load latency
// in real seconds) and keeps the one full-screen ad on screen. The world reaches it as a service.
//
//   engine::ads::AdNetworks ads(world, engine::ads::loadAdSettings(assets / "settings/ads.json"));
#include <memory>
#include <optional>
#include <string_view>

#include "engine/ads/ad_settings.h"
#include "engine/ads/first_network.h"
#include "engine/ads/second_network.h"
#include "engine/ads/third_network.h"
#include "engine/core/sequence.h"
#include "engine/core/world.h"

namespace velmora::engine::ads {

// The full-screen ad card on screen, for the overlay and for dumps.
struct AdOverlay {
  NetworkId network = NetworkId::First;
  std::string_view networkName;
  AdKind kind = AdKind::Interstitial;
  double elapsedSeconds = 0.0;  // real seconds since it was shown
  double lengthSeconds = 0.0;   // interstitial: countdown to its close button; rewarded: video length
  bool closeButtonShown = false;
};

class AdNetworks : public core::System {
 public:
  // Joins the world's frame and registers as its AdNetworks service; destroy before the world.
  AdNetworks(core::World& world, AdSettings settings);
  ~AdNetworks() override;
  AdNetworks(const AdNetworks&) = delete;
  AdNetworks& operator=(const AdNetworks&) = delete;

  FirstNetwork& first() { return first_; }
  SecondNetwork& second() { return *second_; }
  ThirdNetwork& third() { return *third_; }
  const AdSettings& settings() const;

  // Changes whether later loads of one network and kind fill; the third network reloads at once.
  void setFill(NetworkId network, AdKind kind, FillSetting fill);
  // How the next shown rewarded video ends, whichever network shows it.
  void setNextRewardedEnd(VideoEnd end);
  // Interstitials put on screen since start.
  int interstitialsShown() const;
  // Interstitials put on screen since the previous call.
  int takeInterstitialsShown();

  // The ad on screen, if any.
  std::optional<AdOverlay> overlay() const;
  // The overlay's close button: ends an interstitial once its countdown is over, and a rewarded
  // video at any time (closed early: no reward). False when there was nothing to close.
  bool pressOverlayClose();
  // Headless nobody taps close, so an interstitial closes itself when its countdown ends (default on).
  void setAutoCloseInterstitials(bool autoClose);

  void pollInput() override;

 private:
  core::World& world_;
  std::shared_ptr<detail::AdHub> hub_;
  FirstNetwork first_;
  std::unique_ptr<SecondNetwork> second_;
  std::unique_ptr<ThirdNetwork> third_;
};

// Whether a full-screen ad covers the game of this world now; false without the ads service.
// What the player must watch (a start's lights, a panel's countdown) waits while it is true.
bool adOnScreen(core::World& world);
// A sequence's wait for the first frame with no ad on screen; with none up it does not wait at
// all, so a start without an ad keeps its frame.
struct AdGoneAwaiter : core::WaitAwaiter {
  core::World* world = nullptr;
  bool await_ready() const noexcept { return !adOnScreen(*world); }
};
AdGoneAwaiter waitWhileAdOnScreen(core::World& world);

}  // namespace velmora::engine::ads

#pragma once
// The second ad network: one SDK instance, initialised with an app id, serving one interstitial
// and one rewarded video at a time. Results arrive as events (a name and a message) to every
// subscribed handler.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ad_settings.h"

namespace velmora::engine::ads {

namespace detail {
class AdHub;
}

// Options the SDK is initialised with.
struct SecondAdProperties {
  bool testMode = false;  // test ads instead of paid ones
};

class SecondNetwork {
 public:
  using EventHandler = std::function<void(const std::string& eventName, const std::string& msg)>;

  // Event names: an ad loaded, a load that got none, a rewarded video watched to the end.
  static constexpr std::string_view kEventAdLoaded = "onAdLoaded";
  static constexpr std::string_view kEventAdFailedToLoad = "onAdFailedToLoad";
  static constexpr std::string_view kEventRewardedVideoCompleted = "onRewardedVideoCompleted";

  explicit SecondNetwork(detail::AdHub& hub) : hub_(hub) {}

  // Initialises the SDK; loads before this fail, later calls do nothing.
  void initialize(const std::string& appId, SecondAdProperties properties);
  bool isInitialized() const { return initialized_; }
  const SecondAdProperties& properties() const { return properties_; }

  // Starts loading an interstitial for a unit id; a newer load replaces one still running.
  void loadInterstitial(const std::string& unitId);
  bool isInterstitialLoaded() const { return interstitial_.state == SlotState::Loaded; }
  // Presents the loaded interstitial; does nothing when none is loaded.
  void showInterstitial();
  // Subscribes a handler to interstitial events for as long as owner lives; each call adds one.
  void addInterstitialEventHandler(std::weak_ptr<const void> owner, EventHandler handler);

  // As the interstitial calls, for the rewarded video.
  void loadRewardedVideo(const std::string& unitId);
  bool isRewardedVideoLoaded() const { return rewarded_.state == SlotState::Loaded; }
  void showRewardedVideo();
  void addRewardedVideoEventHandler(std::weak_ptr<const void> owner, EventHandler handler);

  // Live subscriptions per kind, for tests and dumps.
  std::size_t handlerCount(AdKind kind) const;

 private:
  enum class SlotState { Empty, Loading, Loaded };
  struct Subscription {
    std::weak_ptr<const void> owner;
    EventHandler handler;
  };
  struct Slot {
    SlotState state = SlotState::Empty;
    std::uint64_t loadNumber = 0;
    std::vector<Subscription> handlers;
  };

  Slot& slot(AdKind kind) { return kind == AdKind::Interstitial ? interstitial_ : rewarded_; }
  void load(AdKind kind, const std::string& unitId);
  void show(AdKind kind);
  void emit(AdKind kind, std::string_view eventName, const std::string& msg);

  detail::AdHub& hub_;
  bool initialized_ = false;
  std::string appId_;
  SecondAdProperties properties_;
  Slot interstitial_, rewarded_;
};

}  // namespace velmora::engine::ads

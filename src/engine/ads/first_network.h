#pragma once
// The first ad network: one interstitial or rewarded-video object per placement id. The game
// owns the object; a dropped or disposed object never calls back, and while it is tied to a
// scene object its callbacks stop once that object is removed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/ad_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace velmora::engine::ads {

namespace detail {
class AdHub;
}

// What the interstitial and the rewarded-video objects share.
class FirstAd : public std::enable_shared_from_this<FirstAd> {
 public:
  FirstAd(std::weak_ptr<detail::AdHub> hub, AdKind kind, std::string placementId);
  virtual ~FirstAd() = default;
  FirstAd(const FirstAd&) = delete;
  FirstAd& operator=(const FirstAd&) = delete;

  // Callbacks reach the game through this scene object; none arrive once it is removed.
  void tieTo(core::GameObject& receiver);
  // Called when a load got an ad.
  void setOnLoaded(std::function<void()> fn) { onLoaded_ = std::move(fn); }
  // Called with an error text when a load got none.
  void setOnLoadFailed(std::function<void(const std::string& error)> fn) { onLoadFailed_ = std::move(fn); }
  // Starts a load; exactly one of the two callbacks follows on a later frame.
  void loadAd();
  // True between a load's success and the next show.
  bool isLoaded() const { return state_ == State::Loaded; }
  // Presents the loaded ad; false when nothing is loaded or another ad is on screen.
  bool show();
  // Releases the ad; no callback arrives afterwards.
  void dispose();
  bool isDisposed() const { return state_ == State::Disposed; }
  const std::string& placementId() const { return placementId_; }

 protected:
  // Whether a callback may reach the game now.
  bool canCallBack() const;
  // How a shown ad ended.
  virtual void ended(VideoEnd /*end*/) {}

 private:
  enum class State { Idle, Loading, Loaded, Shown, Disposed };
  std::weak_ptr<detail::AdHub> hub_;
  AdKind kind_;
  std::string placementId_;
  std::function<void()> onLoaded_;
  std::function<void(const std::string&)> onLoadFailed_;
  core::Ref<core::GameObject> receiver_;
  bool tied_ = false;
  State state_ = State::Idle;
  std::uint64_t loadNumber_ = 0;
};

class FirstInterstitialAd final : public FirstAd {
 public:
  FirstInterstitialAd(std::weak_ptr<detail::AdHub> hub, std::string placementId);
};

class FirstRewardedVideoAd final : public FirstAd {
 public:
  FirstRewardedVideoAd(std::weak_ptr<detail::AdHub> hub, std::string placementId);
  // Called when a shown video was watched to the end; a video closed early calls nothing.
  void setOnCompleted(std::function<void()> fn) { onCompleted_ = std::move(fn); }

 private:
  void ended(VideoEnd end) override;
  std::function<void()> onCompleted_;
};

class FirstNetwork {
 public:
  explicit FirstNetwork(std::weak_ptr<detail::AdHub> hub) : hub_(std::move(hub)) {}
  // A new interstitial object for a placement id; the caller owns it.
  std::shared_ptr<FirstInterstitialAd> createInterstitial(std::string placementId);
  // A new rewarded-video object for a placement id; the caller owns it.
  std::shared_ptr<FirstRewardedVideoAd> createRewardedVideo(std::string placementId);

 private:
  std::weak_ptr<detail::AdHub> hub_;
};

}  // namespace velmora::engine::ads

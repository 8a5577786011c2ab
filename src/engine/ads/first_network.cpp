/*
 * Carries one ad object through loading, showing and disposal. loadAd asks the hub for a decision
 * and queues the answer, which moves the state to Loaded or back to Idle and then calls the game;
 * show hands a loaded ad to the hub, which reports its end through ended. Queued answers hold the
 * object weakly, but an ad on screen holds it strongly. State changes come before the game's
 * callbacks, so a handler may call show or loadAd directly.
 */
#include "engine/ads/first_network.h"

#include "engine/ads/ad_hub.h"

namespace velmora::engine::ads {

FirstAd::FirstAd(std::weak_ptr<detail::AdHub> hub, AdKind kind, std::string placementId)
    : hub_(std::move(hub)), kind_(kind), placementId_(std::move(placementId)) {}

void FirstAd::tieTo(core::GameObject& receiver) {
  receiver_ = &receiver;
  // Kept apart from receiver_, because an empty reference alone could not tell a removed receiver
  // from one that was never set.
  tied_ = true;
}

bool FirstAd::canCallBack() const { return state_ != State::Disposed && (!tied_ || receiver_); }

void FirstAd::loadAd() {
  auto hub = hub_.lock();
  if (!hub || state_ == State::Disposed) return;
  state_ = State::Loading;
  // Each load gets its own number, so only the newest is answered: if load 2 starts while load 1
  // is waiting, the first answer carries 1, no longer matches and is dropped. An ad already loaded
  // is given up as well.
  const std::uint64_t number = ++loadNumber_;
  // An empty placement id skips fills altogether, so it uses no random draw, yet its failure still
  // arrives after the usual latency.
  const bool fill = !placementId_.empty() && hub->fills(NetworkId::First, kind_);
  const char* error = placementId_.empty() ? "Invalid placement id" : fill ? "" : "No fill";
  // Only a weak hold: a dropped object's answer is dropped with it.
  std::weak_ptr<FirstAd> weakSelf = weak_from_this();
  hub->schedule(kindSettings(hub->settings, NetworkId::First, kind_).loadLatencySeconds,
                [weakSelf, number, fill, error] {
                  auto self = weakSelf.lock();
                  if (!self || self->loadNumber_ != number || self->state_ != State::Loading) return;
                  self->state_ = fill ? State::Loaded : State::Idle;
                  if (!self->canCallBack()) return;
                  if (fill && self->onLoaded_) self->onLoaded_();
                  if (!fill && self->onLoadFailed_) self->onLoadFailed_(error);
                });
}

bool FirstAd::show() {
  auto hub = hub_.lock();
  if (!hub || state_ != State::Loaded) return false;
  // The ad on screen holds its object, so that a video's completion still arrives after the
  // game has dropped it for a fresh load.
  auto self = shared_from_this();
  // A refusal leaves the state at Loaded, so the same ad can be shown later. A video planned to
  // fail is accepted here too, so it also needs a new load afterwards.
  if (!hub->present(NetworkId::First, kind_, [self](VideoEnd end) { self->ended(end); })) return false;
  state_ = State::Shown;
  return true;
}

// Final: loadAd and show both refuse from here on, and a waiting answer finds the state is no
// longer Loading. An ad already on screen stays there until the hub ends it.
void FirstAd::dispose() { state_ = State::Disposed; }

FirstInterstitialAd::FirstInterstitialAd(std::weak_ptr<detail::AdHub> hub, std::string placementId)
    : FirstAd(std::move(hub), AdKind::Interstitial, std::move(placementId)) {}

FirstRewardedVideoAd::FirstRewardedVideoAd(std::weak_ptr<detail::AdHub> hub, std::string placementId)
    : FirstAd(std::move(hub), AdKind::RewardedVideo, std::move(placementId)) {}

void FirstRewardedVideoAd::ended(VideoEnd end) {
  if (end == VideoEnd::Finish && canCallBack() && onCompleted_) onCompleted_();
}

std::shared_ptr<FirstInterstitialAd> FirstNetwork::createInterstitial(std::string placementId) {
  // The object must be owned by a shared_ptr, as loadAd and show take their holds on it from that
  // ownership.
  return std::make_shared<FirstInterstitialAd>(hub_, std::move(placementId));
}

std::shared_ptr<FirstRewardedVideoAd> FirstNetwork::createRewardedVideo(std::string placementId) {
  return std::make_shared<FirstRewardedVideoAd>(hub_, std::move(placementId));
}

}  // namespace velmora::engine::ads

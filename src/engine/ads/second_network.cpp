/*
 * Keeps one slot for interstitials and one for rewarded videos, each going from Empty through
 * Loading to Loaded and back. A load settles its outcome at once but reports it through the hub's
 * scheduler after the configured latency, as an event to that slot's handlers. Showing needs a
 * Loaded slot, so callers wait for the load event or ask first. The slots share initialized_ but
 * have separate handlers and load numbers.
 */
#include "engine/ads/second_network.h"

#include <algorithm>

#include "engine/ads/ad_hub.h"
#include "engine/core/guard.h"

namespace velmora::engine::ads {

void SecondNetwork::initialize(const std::string& appId, SecondAdProperties properties) {
  // Both ad services initialise the one SDK; a later call (say from a copy with no ids) must not
  // undo the first.
  if (initialized_) return;
  appId_ = appId;
  properties_ = properties;
  // An empty id leaves this false, so a later call with a real id still gets past the check above.
  initialized_ = !appId.empty();
  if (!initialized_) core::logWarn("[ads] {} not initialised: no app id", kSecondNetworkName);
}

void SecondNetwork::loadInterstitial(const std::string& unitId) { load(AdKind::Interstitial, unitId); }
void SecondNetwork::loadRewardedVideo(const std::string& unitId) { load(AdKind::RewardedVideo, unitId); }
void SecondNetwork::showInterstitial() { show(AdKind::Interstitial); }
void SecondNetwork::showRewardedVideo() { show(AdKind::RewardedVideo); }

void SecondNetwork::addInterstitialEventHandler(std::weak_ptr<const void> owner, EventHandler handler) {
  interstitial_.handlers.push_back({std::move(owner), std::move(handler)});
}

void SecondNetwork::addRewardedVideoEventHandler(std::weak_ptr<const void> owner, EventHandler handler) {
  rewarded_.handlers.push_back({std::move(owner), std::move(handler)});
}

std::size_t SecondNetwork::handlerCount(AdKind kind) const {
  const Slot& s = kind == AdKind::Interstitial ? interstitial_ : rewarded_;
  return static_cast<std::size_t>(
      std::count_if(s.handlers.begin(), s.handlers.end(), [](const Subscription& h) { return !h.owner.expired(); }));
}

void SecondNetwork::load(AdKind kind, const std::string& unitId) {
  Slot& s = slot(kind);
  s.state = SlotState::Loading;
  // The number tells a replaced load from the current one: after two quick first loads, the older
  // callback holds 1, finds 2 and returns without an event.
  const std::uint64_t number = ++s.loadNumber;
  const bool fill = initialized_ && !unitId.empty() && hub_.fills(NetworkId::Second, kind);
  // The first failing condition picks the message; a filled load passes the unit id instead.
  const std::string msg = !initialized_    ? "SDK not initialised"
                          : unitId.empty() ? "invalid unit id"
                          : fill           ? unitId
                                           : "no fill";
  hub_.schedule(kindSettings(hub_.settings, NetworkId::Second, kind).loadLatencySeconds,
                [this, kind, number, fill, msg] {
                  Slot& now = slot(kind);
                  if (now.loadNumber != number || now.state != SlotState::Loading) return;
                  now.state = fill ? SlotState::Loaded : SlotState::Empty;
                  emit(kind, fill ? kEventAdLoaded : kEventAdFailedToLoad, msg);
                });
}

void SecondNetwork::show(AdKind kind) {
  Slot& s = slot(kind);
  if (s.state != SlotState::Loaded) return;
  // Only a rewarded video watched to its end raises an event; a skipped or failed one, or an
  // interstitial, ends without one.
  auto onEnd = [this, kind](VideoEnd end) {
    if (kind == AdKind::RewardedVideo && end == VideoEnd::Finish) emit(kind, kEventRewardedVideoCompleted, "");
  };
  // A refused present leaves the slot Loaded, so the same ad can still be shown later.
  if (hub_.present(NetworkId::Second, kind, onEnd)) s.state = SlotState::Empty;
}

void SecondNetwork::emit(AdKind kind, std::string_view eventName, const std::string& msg) {
  auto& handlers = slot(kind).handlers;
  std::erase_if(handlers, [](const Subscription& h) { return h.owner.expired(); });
  // A handler may subscribe again; the copy keeps this delivery to the handlers of now.
  const std::vector<Subscription> now = handlers;
  const std::string name(eventName);
  for (const Subscription& h : now) {
    // A handler earlier in this loop may have released this one's owner.
    if (h.owner.expired()) continue;
    core::guarded("ad event handler", [&] { h.handler(name, msg); });
  }
}

}  // namespace velmora::engine::ads

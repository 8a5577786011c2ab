/*
 * Ties the shared hub to the world and offers the game its view of the ads. The constructor builds
 * the hub, hands it to each network and joins the world's frame, where pollInput drives the hub.
 * Settings, counters and the overlay all live in the hub, so the methods here read or change that
 * one state.
 */
#include "engine/ads/ad_networks.h"

#include "engine/ads/ad_hub.h"

namespace velmora::engine::ads {

// The second and third networks take the hub by reference, so hub_ must be declared before them:
// it is then built first and destroyed last.
AdNetworks::AdNetworks(core::World& world, AdSettings settings)
    : world_(world),
      hub_(std::make_shared<detail::AdHub>(world, std::move(settings))),
      first_(hub_),
      second_(std::make_unique<SecondNetwork>(*hub_)),
      third_(std::make_unique<ThirdNetwork>(*hub_)) {
  world_.addSystem(this);
  world_.provide<AdNetworks>(this);
}

AdNetworks::~AdNetworks() {
  world_.removeSystem(this);
  // The service entry is cleared only while it still points here, so another instance registered
  // since then keeps its place.
  if (world_.service<AdNetworks>() == this) world_.provide<AdNetworks>(nullptr);
}

const AdSettings& AdNetworks::settings() const { return hub_->settings; }

// Loads read this setting when they are requested, so an answer already waiting in the hub's queue
// keeps its old outcome.
void AdNetworks::setFill(NetworkId network, AdKind kind, FillSetting fill) {
  kindSettings(hub_->settings, network, kind).fill = fill;
  if (network == NetworkId::Third) third_->reload(kind);
}

void AdNetworks::setNextRewardedEnd(VideoEnd end) { hub_->nextRewardedEnd = end; }

int AdNetworks::interstitialsShown() const { return hub_->interstitialsShown; }

// With 5 shown and 3 already checked this returns 2, and a second call straight after returns 0.
int AdNetworks::takeInterstitialsShown() {
  const int since = hub_->interstitialsShown - hub_->interstitialsChecked;
  hub_->interstitialsChecked = hub_->interstitialsShown;
  return since;
}

std::optional<AdOverlay> AdNetworks::overlay() const {
  if (!hub_->overlay) return std::nullopt;
  const detail::Overlay& o = *hub_->overlay;
  AdOverlay view;
  view.network = o.network;
  view.networkName = displayName(o.network);
  view.kind = o.kind;
  view.elapsedSeconds = hub_->now() - o.shownAtSeconds;
  view.lengthSeconds =
      o.kind == AdKind::Interstitial ? hub_->settings.interstitialCloseSeconds : hub_->settings.rewardedVideoSeconds;
  view.closeButtonShown = o.kind == AdKind::RewardedVideo || view.elapsedSeconds >= view.lengthSeconds;
  return view;
}

bool AdNetworks::pressOverlayClose() {
  auto view = overlay();
  if (!view || !view->closeButtonShown) return false;
  hub_->endOverlay(view->kind == AdKind::Interstitial ? VideoEnd::Finish : VideoEnd::Skip);
  return true;
}

void AdNetworks::setAutoCloseInterstitials(bool autoClose) { hub_->autoCloseInterstitials = autoClose; }

void AdNetworks::pollInput() { hub_->tick(); }

bool adOnScreen(core::World& world) {
  const auto* networks = world.service<AdNetworks>();
  return networks && networks->overlay().has_value();
}

AdGoneAwaiter waitWhileAdOnScreen(core::World& world) {
  // The condition holds the world by reference, so the world must outlive the waiting sequence.
  return {core::waitUntil([&world] { return !adOnScreen(world); }), &world};
}

}  // namespace velmora::engine::ads

#include "app/ad_overlay.h"

#include <cmath>

#include "engine/ads/ad_networks.h"
#include "engine/platform/platform.h"

namespace velmora::app {

namespace eads = engine::ads;
namespace ui = engine::ui;

namespace {
// Each network has its own colour, so a player (and a screenshot) tells them apart.
glm::vec4 accentOf(eads::NetworkId network) {
  switch (network) {
    case eads::NetworkId::First:
      return {0.85f, 0.45f, 0.1f, 1.0f};
    case eads::NetworkId::Second:
      return {0.45f, 0.2f, 0.75f, 1.0f};
    case eads::NetworkId::Third:
      return {0.1f, 0.55f, 0.6f, 1.0f};
  }
  return {0.3f, 0.3f, 0.3f, 1.0f};
}

// Rounds up, so 0.2 s left still reads 1, and a negative rest reads 0.
std::string wholeSeconds(double seconds) { return std::to_string(static_cast<int>(std::ceil(std::max(0.0, seconds)))); }
}  // namespace

std::optional<ui::OverlayCard> AdOverlayView::card() const {
  const auto* networks = world_.service<eads::AdNetworks>();
  const std::optional<eads::AdOverlay> ad = networks ? networks->overlay() : std::nullopt;
  if (!ad) return std::nullopt;
  ui::OverlayCard card;
  card.title = std::string(ad->networkName);
  card.accentColor = accentOf(ad->network);
  card.closeButtonShown = ad->closeButtonShown;
  const double left = ad->lengthSeconds - ad->elapsedSeconds;
  if (ad->kind == eads::AdKind::Interstitial) {
    // Once it can close, the card says how on the keys too: without a pointer, only Escape (the
    // back key on a phone) presses the X.
    const auto* platform = world_.service<engine::platform::Platform>();
    const char* closeKey = platform && platform->isAndroid() ? "BACK" : "ESC";
    card.message = ad->closeButtonShown ? "Advertisement\nX or " + std::string(closeKey) + " to close"
                                        : "Advertisement\nClose in " + wholeSeconds(left) + " s";
  } else {
    card.message = "Rewarded video: watch to the end for your reward\n" + wholeSeconds(left) + " s";
    card.progress = ad->lengthSeconds > 0.0 ? static_cast<float>(ad->elapsedSeconds / ad->lengthSeconds) : 1.0f;
  }
  return card;
}

std::optional<ui::Rect> AdOverlayView::closeButton(glm::vec2 screenPixels) const {
  const auto c = card();
  if (!c || !c->closeButtonShown) return std::nullopt;
  return ui::layoutOverlayCard(screenPixels).closeButton;
}

bool AdOverlayView::pointerDown(glm::vec2 position, glm::vec2 screenPixels) {
  if (!card()) return false;
  // A button can only come from a card, and a card only from the service, so the service pointer
  // needs no test of its own.
  if (const auto close = closeButton(screenPixels); close && close->contains(position))
    world_.service<eads::AdNetworks>()->pressOverlayClose();
  return true;
}

bool AdOverlayView::key(std::string_view name, bool down) {
  if (!down) {
    // Releases are matched before asking for an ad: the press may have closed it, and the game
    // would then get a release without its press.
    const auto it = swallowed_.find(name);
    if (it == swallowed_.end()) return false;
    swallowed_.erase(it);
    return true;
  }
  if (!card()) return false;
  // Other keys still reach the game behind the ad, which goes on running.
  if (name != "escape" && name != "back") return false;
  world_.service<eads::AdNetworks>()->pressOverlayClose();
  swallowed_.insert(std::string(name));
  return true;
}

}  // namespace velmora::app

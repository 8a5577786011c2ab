#pragma once
// The shown ad as the player meets it in the window: a full-screen card naming its network,
// whose close button takes a press or Escape / the back key (the gamepad's B). Plain maths over
// the world's AdNetworks service, so it is tested without a window.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/ui/overlay_card.h"

namespace velmora::app {

class AdOverlayView {
 public:
  // Reads the world's AdNetworks service at each call; the world outlives this.
  explicit AdOverlayView(engine::core::World& world) : world_(world) {}

  // The card for the ad on screen, none while no ad is.
  std::optional<engine::ui::OverlayCard> card() const;
  // The close button on a screen of this size (pixels), none while it is not shown.
  std::optional<engine::ui::Rect> closeButton(glm::vec2 screenPixels) const;
  // A press while an ad is on screen is the ad's (true), and on its close button closes it.
  bool pointerDown(glm::vec2 positionPixels, glm::vec2 screenPixels);
  // Escape or back while an ad is on screen press its close button; true when the key is the
  // ad's, which is also true for the release of a press it took.
  bool key(std::string_view name, bool down);

 private:
  engine::core::World& world_;
  std::set<std::string, std::less<>> swallowed_;  // keys whose press the ad took
};

}  // namespace velmora::app

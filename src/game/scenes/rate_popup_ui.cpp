/*
 * Builds the hidden rating popup and hands its widgets to the owner, whose methods the buttons
 * call. The question with its stars and the thank-you text share one card: the question group
 * starts active and the thank-you does not, and nothing here switches between them. The caller
 * gets the popup back inactive and has to show it.
 */
#include "game/scenes/rate_popup_ui.h"

#include <string>

#include "game/scenes/ui_builder.h"
#include "game/ui/animation_popup.h"

namespace velmora::game::scenes {

namespace core = engine::core;
namespace ui = engine::ui;
using namespace ui_build;

core::GameObject& buildRatePopup(core::World& world, core::GameObject& canvasObj, level::RatePopupHost& owner) {
  core::GameObject& rate = panel(world, "popRate", canvasObj, {720, 420});
  owner.popRate = &rate;
  core::GameObject& rateCard = *rate.findChild("Card");
  rate.addComponent<level::AnimationPopup>().content = &rateCard;
  core::GameObject& asking = group(world, "Rate", rateCard);
  owner.Rate = &asking;
  owner.textRate = &text(world, "textRate", asking, "ENJOYING THE GAME? RATE US!", 30,
                         {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -40}, {660, 50}})
                        .gameObject();
  owner.textEpRate = &text(world, "textEpRate", asking, "FIVE STARS KEEP THE NEW LEVELS COMING!", 26,
                           {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -40}, {660, 50}})
                          .gameObject();
  // Each click looks the owner up through this handle and does nothing if it comes back null.
  core::Ref<level::RatePopupHost> host(&owner);
  owner._Star.clear();
  for (int i = 1; i <= 5; ++i) {
    // Centres run from (1 - 3) * 110 = -220 to +220, so stars 90 wide keep 20 units between them.
    // The handler gets 1 to 5, while the same star sits at index i - 1 of _Star.
    ui::Button& star = button(
        world, "Rate_Star" + std::to_string(i), asking, "",
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {(i - 3) * 110.0f, 0}, {90, 90}}, "Rate_Star",
        [host, i] {
          if (auto* h = host.get()) h->Rate_Star(i);
        },
        kWhite, std::to_string(i));
    auto* starImage = star.gameObject().getComponent<ui::Image>();
    starImage->sprite = core::Sprite{"Icons/star_off"};
    owner._Star.emplace_back(starImage);
  }
  owner.starOn = core::Sprite{"Icons/star_on"};
  owner.starOff = core::Sprite{"Icons/star_off"};
  // A sibling of the question group, so it can show while that group is hidden.
  owner.Rate_success =
      &text(world, "Rate_success", rateCard, "THANK YOU!", 40, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 60}})
           .gameObject();
  owner.Rate_success->setActive(false);
  button(world, "HintPopRate", rateCard, "LATER", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 36}, {220, 56}}, "HintPopRate",
         [host] {
           if (auto* h = host.get()) h->HintPopRate();
         },
         {0.3f, 0.3f, 0.35f, 1});
  rate.setActive(false);
  return rate;
}

}  // namespace velmora::game::scenes

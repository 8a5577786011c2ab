#include "game/scenes/loading_panel_ui.h"

#include "game/extras/fire_loading.h"
#include "game/extras/tamsel_ui_anchor.h"
#include "game/extras/ui_rotate.h"
#include "game/scenes/ui_builder.h"

namespace velmora::game::scenes {

namespace core = engine::core;
namespace ui = engine::ui;
using namespace ui_build;

namespace {
// Per frame: at 50 frames a second the flames pass a whole strip width in 10 s.
constexpr float kFireStepPerFrame = 0.002f;
}  // namespace

core::GameObject& buildLoadingPanel(core::World& world, const std::string& name, core::GameObject& parent) {
  core::GameObject& loading = panel(world, name, parent, {560, 200});
  core::GameObject& card = *loading.findChild("Card");
  text(world, "LoadingText", card, "LOADING...", 40, {{0.5f, 0.5f}, {0.5f, 0.5f}, {30, 20}, {360, 60}});
  ui::Image& wheel = image(world, "LoadingWheel", card, {{0.5f, 0.5f}, {0.5f, 0.5f}, {-170, 20}, {64, 64}}, kWhite,
                           "Icons/steering_wheel");
  wheel.gameObject().addComponent<extras::UIrotate>();
  // The fire runs along the foot of the card, as wide as the card.
  ui::Image& fire = image(world, "FireLoading", card, {{0.5f, 0}, {0.5f, 0}, {0, 0}, {560, 70}}, kWhite, "Icons/fire");
  fire.gameObject().addComponent<extras::FireLoading>().speed = kFireStepPerFrame;
  extras::TamselUiAnchor::setanchors(fire.gameObject());
  loading.setActive(false);
  return loading;
}

}  // namespace velmora::game::scenes

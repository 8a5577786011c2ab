#include "game/scenes/race_ui.h"

#include <string>

#include "engine/ui/animation_states.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/race/race_position.h"
#include "game/scenes/ui_builder.h"

namespace velmora::game::scenes {

namespace core = engine::core;
namespace ui = engine::ui;
using race::RaceModeIGM;
using namespace ui_build;

namespace {

// The top of the screen at the start, downwards in units: the clock, the place under it, the
// lights plate and, at the green light, the controls line under the plate, each a little clear of
// the one above so no text touches the plate.
constexpr float kPlaceTop = 76.0f, kPlaceHeight = 60.0f;
constexpr float kPlateTop = kPlaceTop + kPlaceHeight + 4.0f, kPlateHeight = 130.0f;
constexpr float kDriveHintTop = kPlateTop + kPlateHeight + 10.0f;

// The starting lights: four lamps on a panel that slides down into view when it is shown and
// back up once "SlideDown" goes false.
void buildLightsPanel(core::World& world, core::GameObject& layer, RaceModeIGM& m) {
  constexpr glm::vec2 kShown{0.0f, -(kPlateTop + kPlateHeight / 2.0f)}, kHidden{0.0f, 160.0f};
  ui::Image& plate = image(world, "LightsPanel", layer, {{0.5f, 1.0f}, {0.5f, 0.5f}, kShown, {520, kPlateHeight}},
                           {0.05f, 0.05f, 0.06f, 0.85f});
  core::GameObject& panelObj = plate.gameObject();
  m.LightsPanel = &panelObj;
  m.RedLight = world.resources().loadSprite("Icons/light_red");
  m.GreenLight = world.resources().loadSprite("Icons/light_green");
  for (int i = 0; i < 4; ++i) {
    m.Lights[static_cast<std::size_t>(i)] =
        &image(world, "Light" + std::to_string(i), panelObj,
               {{0.5f, 0.5f}, {0.5f, 0.5f}, {-180.0f + 120.0f * i, 0}, {100, 100}}, kWhite, "Icons/light_off");
  }
  auto& anim = panelObj.addComponent<ui::AnimationStates>();
  core::Ref<core::GameObject> self(&panelObj);
  auto slide = [self](glm::vec2 to) {
    if (auto* o = self.get()) {
      if (auto* rect = o->getComponent<ui::RectTransform>()) ui::tweenAnchoredPosition(*rect, to, 0.4f);
    }
  };
  core::Ref<ui::AnimationStates> animRef(&anim);
  anim.defaultState = "SlideDown";
  anim.addState("SlideDown", [self, slide, animRef, kHidden, kShown] {
    if (auto* rect = self ? self->getComponent<ui::RectTransform>() : nullptr) rect->anchoredPosition = kHidden;
    slide(kShown);
    if (auto* a = animRef.get()) a->setBool("SlideDown", true);
  });
  anim.addState("SlideUp", [slide, kHidden] { slide(kHidden); });
  anim.addTransition("SlideDown", false, "SlideUp");
  panelObj.setActive(false);
}

}  // namespace

void buildRaceUi(core::World& world, const LevelRunUi& ui, RaceModeIGM& m) {
  m.controlButtons = m.OptionalItems.empty() ? nullptr : m.OptionalItems.front();
  if (core::GameObject* fail = m.MissionFailPanel.get()) {
    m.LevelFailInfo = &text(world, "LevelFailInfo", *fail->findChild("Card"), "", 30,
                            {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -110}, {600, 50}});
  }
  buildLightsPanel(world, *ui.modeHud, m);
  // The controls line shows at the green light, when the place sits under the clock and the
  // lights plate below it: it goes under the plate instead.
  if (core::GameObject* hint = world.findObject("DriveHint")) {
    if (auto* rect = hint->getComponent<ui::RectTransform>()) rect->anchoredPosition.y = -kDriveHintTop;
  }
  // The place, under the clock, large: the race's one number that matters.
  text(world, "RacePosition", *ui.modeHud, "", 48, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -kPlaceTop}, {200, kPlaceHeight}})
      .gameObject()
      .addComponent<race::RacePosition>()
      .run = &m;
}

}  // namespace velmora::game::scenes

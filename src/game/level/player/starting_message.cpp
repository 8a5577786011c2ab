/*
 * Hides the hint panel when this level's hint was already shown, and on HintBtnAds leaves the
 * got-it button alone in the middle.
 */
#include "game/level/player/starting_message.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"

namespace velmora::game::level {

void StartingMessage::awake() {
  if (!instance) instance = this;
}

void StartingMessage::start() {
  const int level = state::Prefs::GetInt(state::keys::CURRENT_LEVEL, 1);
  if (level == shownForLevel) {
    gameObject().setActive(false);
    return;
  }
  shownForLevel = level;
}

void StartingMessage::HintBtnAds() {
  if (auto* ads = btnAds.get()) ads->setActive(false);
  auto* gotit = btnGotit.get();
  auto* rect = gotit ? gotit->getComponent<engine::ui::RectTransform>() : nullptr;
  if (!rect) return;
  // Only x moves, to 0; y is passed back unchanged so the button keeps its height.
  engine::ui::tweenAnchoredPosition(*rect, {0.0f, rect->anchoredPosition.y}, kSlideSeconds);
}

}  // namespace velmora::game::level

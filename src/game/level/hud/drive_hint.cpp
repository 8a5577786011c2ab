#include "game/level/hud/drive_hint.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/window/input.h"
#include "engine/ui/text.h"
#include "engine/vehicle/player_input.h"
#include "game/level/hud/touch_pads_view.h"

namespace velmora::game::level {

namespace {
bool anyDriving(const engine::vehicle::CarInput& in) {
  return in.throttle != 0.0f || in.brake != 0.0f || in.steer != 0.0f || in.handbrake != 0.0f;
}
}  // namespace

void DriveHint::onEnable() {
  if (done_) {
    gameObject().setActive(false);
    return;
  }
  const auto* input = world().service<engine::platform::Input>();
  const char* line = kKeysText;
  if (TouchPadsView::drivesByTouch(world())) {
    line = kTouchText;
  } else if (input && input->gamepadCount() > 0) {
    line = kPadText;
  }
  if (auto* t = gameObject().getComponent<engine::ui::Text>()) t->text = line;
}

void DriveHint::update() {
  if (done_) return;
  shownSeconds_ += world().time().deltaTime;
  const auto* player = world().service<engine::vehicle::PlayerInput>();
  // Play held still (the first-play tutorial teaches the controls itself) ends the hint too.
  const bool held = world().timeScale() == 0.0f;
  if (shownSeconds_ < kShowSeconds && !held && !(player && anyDriving(player->car))) return;
  done_ = true;
  gameObject().setActive(false);
}

}  // namespace velmora::game::level

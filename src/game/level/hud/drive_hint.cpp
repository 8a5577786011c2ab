/*
 * Picks the controls line when the hint is enabled, then counts the time it has been on screen and
 * hides it for good once that runs out, the player drives or play is held. The done_ flag carries
 * that end over to later enables.
 */
#include "game/level/hud/drive_hint.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/window/actions.h"
#include "engine/platform/window/input.h"
#include "engine/ui/text.h"
#include "engine/vehicle/player_input.h"
#include "game/level/hud/touch_pads_view.h"
#include "game/state/actions.h"

namespace velmora::game::level {

namespace {

// The keys line for keys the player bound anew: the first key of each action, in the default
// line's order. Nothing rebound: the default line itself.
std::string keysLine(const engine::platform::ActionMap* actions) {
  namespace action = state::action;
  const std::string_view shown[] = {action::THROTTLE,    action::STEER_LEFT, action::BRAKE,
                                    action::STEER_RIGHT, action::HANDBRAKE,  action::PAUSE};
  // A single rebound action is enough to switch the whole line to key names.
  if (!actions ||
      std::all_of(std::begin(shown), std::end(shown), [&](std::string_view a) { return actions->isDefault(a); }))
    return DriveHint::kKeysText;
  auto first = [&](std::string_view a) {
    const auto& k = actions->keys(a);
    // An action with no key bound shows as a dash, since front() needs a key to be there.
    return k.empty() ? std::string("-") : engine::platform::scancodeName(k.front());
  };
  return first(action::THROTTLE) + " " + first(action::STEER_LEFT) + " " + first(action::BRAKE) + " " +
         first(action::STEER_RIGHT) + " TO DRIVE  -  " + first(action::HANDBRAKE) + " HANDBRAKE  -  " +
         first(action::PAUSE) + " PAUSE";
}

bool anyDriving(const engine::vehicle::CarInput& in) {
  return in.throttle != 0.0f || in.brake != 0.0f || in.steer != 0.0f || in.handbrake != 0.0f;
}
}  // namespace

void DriveHint::onEnable() {
  // Something that enables the HUD again must not bring a finished hint back, so it switches
  // itself off at once.
  if (done_) {
    gameObject().setActive(false);
    return;
  }
  const auto* input = world().service<engine::platform::Input>();
  std::string line = keysLine(world().service<engine::platform::ActionMap>());
  // Touch wins over a connected pad, and a pad over the keys.
  if (TouchPadsView::drivesByTouch(world())) {
    line = kTouchText;
  } else if (input && input->gamepadCount() > 0) {
    line = kPadText;
  }
  if (auto* t = gameObject().getComponent<engine::ui::Text>()) t->text = line;
}

void DriveHint::update() {
  if (done_) return;
  // The count is not reset on enable: a hint hidden after 3 seconds has 1 second left when it
  // shows again.
  shownSeconds_ += world().time().deltaTime;
  const auto* player = world().service<engine::vehicle::PlayerInput>();
  // Play held still (the first-play tutorial teaches the controls itself) ends the hint too.
  const bool held = world().timeScale() == 0.0f;
  // With no PlayerInput service only the time or a held game can end the hint.
  if (shownSeconds_ < kShowSeconds && !held && !(player && anyDriving(player->car))) return;
  done_ = true;
  gameObject().setActive(false);
}

}  // namespace velmora::game::level

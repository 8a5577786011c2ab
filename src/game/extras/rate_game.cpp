/*
 * A tap on a star stores the RATED flag, recolours the row and starts a timed sequence that closes
 * the popup, by way of the store page for a top rating.
 */
#include "game/extras/rate_game.h"

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"
#include "game/state/store_settings.h"

namespace velmora::game::extras {

namespace core = engine::core;

void RateGame::awake() {
  // A later copy (the start-up scene loaded again) stays a plain part of its scene.
  if (instance) return;
  instance = this;
  world().dontDestroyOnLoad(gameObject());
}

void RateGame::start() { lightStars(0); }

// With lit = 3, indices 0 to 2 get starGold and 3 and 4 get starFail; 0 lights none.
void RateGame::lightStars(int lit) {
  for (std::size_t i = 0; i < star.size(); ++i) {
    if (auto* image = star[i].get()) image->sprite = static_cast<int>(i) < lit ? starGold : starFail;
  }
}

void RateGame::OpenPopUp(bool check) {
  if (auto* panel = main.get()) panel->setActive(check);
}

void RateGame::ButtonStar(int index) {
  state::Prefs::SetInt(state::keys::RATED, 1);
  lightStars(index);
  startSequence(OpenRateGame(index));
}

core::Sequence RateGame::OpenRateGame(int index) {
  co_await core::waitRealtime(kCloseAfterRealSeconds);
  // Stars count from 1, so of the five only the last passes.
  if (index > 4) {
    if (auto* platform = world().service<engine::platform::Platform>())
      platform->openUrl(state::storePage(state::storeSettings().ownPackage));
  }
  OpenPopUp(false);
}

}  // namespace velmora::game::extras

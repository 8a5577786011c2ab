/*
 * Runs the rating popup from question to thanks. ShowPopRateUs opens it with no star lit,
 * Rate_Star stores the choice and schedules the thanks, and HintPopRate closes it. Question and
 * thanks are two objects shown in turn. The delayed switch is known by the name "RateSuccess",
 * which must be the same where it is scheduled and where it is cancelled.
 */
#include "game/ui/rate_popup_host.h"

#include <string>

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"
#include "game/state/store_settings.h"
#include "game/ui/animation_popup.h"

namespace velmora::game::level {

namespace core = engine::core;
using state::Prefs;

namespace {
using engine::core::setActive;
}  // namespace

void RatePopupHost::showStars(int lit) {
  for (std::size_t i = 0; i < _Star.size(); ++i) {
    // Entries count from 0, so lit = 3 gives starOn to entries 0, 1 and 2 and starOff to the rest.
    if (auto* star = _Star[i].get()) star->sprite = static_cast<int>(i) < lit ? starOn : starOff;
  }
}

void RatePopupHost::ShowPopRateUs(bool epRate) {
  setActive(textRate, !epRate);
  setActive(textEpRate, epRate);
  // A thank-you still pending from an earlier rating must not replace the fresh question.
  cancelInvoke("RateSuccess");
  if (auto* pop = popRate.get()) {
    pop->setActive(true);
    if (auto* anim = pop->getComponent<AnimationPopup>()) anim->Reset();
  }
  showStars(0);
  setActive(Rate, true);
  setActive(Rate_success, false);
}

void RatePopupHost::HintPopRate() {
  core::GameObject* pop = popRate.get();
  if (!pop) return;
  if (auto* anim = pop->getComponent<AnimationPopup>()) {
    anim->HintAnimated();
  } else {
    pop->setActive(false);
  }
}

void RatePopupHost::Rate_Star(int index) {
  Prefs::SetInt(state::keys::KEY_STAR, index);
  showStars(index);
  if (index >= 5) {
    if (auto* platform = world().service<engine::platform::Platform>())
      platform->openUrl(state::storePage(state::storeSettings().ownPackage));
    // Stored for an index of 5 or more even when there is no platform service to open the store
    // page.
    Prefs::SetInt(state::keys::KEY_EP_RATE_STAR, 1);
  }
  ShowRateSuccess();
}

void RatePopupHost::ShowRateSuccess() {
  core::Ref<RatePopupHost> self(this);
  invoke("RateSuccess", kRateThanksSeconds, [self] {
    RatePopupHost* host = self.get();
    if (!host) return;
    setActive(host->Rate, false);
    setActive(host->Rate_success, true);
  });
}

}  // namespace velmora::game::level

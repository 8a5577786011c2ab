/*
 * All three button handlers go through answered(), which hides the dialog if its reference still
 * resolves and stores POLICY_SHOW as 1.
 */
#include "game/extras/privacy_policy.h"

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"
#include "game/state/store_settings.h"

namespace velmora::game::extras {

void PrivacyPolicy::answered() {
  if (auto* dialog = privacyPolicyDialogue.get()) dialog->setActive(false);
  state::Prefs::SetInt(state::keys::POLICY_SHOW, 1);
}

void PrivacyPolicy::yesClicked() { answered(); }

void PrivacyPolicy::noClicked() { answered(); }

void PrivacyPolicy::showPrivacyClicked() {
  // The answer is stored before the page opens, so it stands even when there is no Platform
  // service.
  answered();
  if (auto* platform = world().service<engine::platform::Platform>())
    platform->openUrl(state::storeSettings().privacyPolicyUrl);
}

}  // namespace velmora::game::extras

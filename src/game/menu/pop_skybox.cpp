/*
 * Keeps one saved flag per sky and draws the popup's entries from those flags. A watch request
 * hands the ads code a callback, and that callback saves the flag and runs CheckBtn again, so the
 * saved value leads and the view follows.
 */
#include "game/menu/pop_skybox.h"

#include "game/ads/rewarded_manager.h"
#include "game/menu/ui_manager.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"

namespace velmora::game::menu {

namespace {
void setActiveAt(const std::vector<PopSkybox::ObjectRef>& list, int i, bool active) {
  if (i < static_cast<int>(list.size())) {
    if (auto* o = list[static_cast<std::size_t>(i)].get()) o->setActive(active);
  }
}
}  // namespace

void PopSkybox::awake() {
  if (!instance) instance = this;
}

// Without a UIManager the count is 0, so CheckBtn changes nothing and WatchAdsGetSkybox turns
// every number away.
int PopSkybox::skyCount() const {
  UIManager* ui = UIManager::instance.get();
  return ui ? static_cast<int>(ui->Skyboxes.size()) : 0;
}

void PopSkybox::CallStart() { CheckBtn(); }

void PopSkybox::CheckBtn() {
  // Skies 0 and 1 are free; their entries stay as the scene set them.
  for (int i = 2; i < skyCount(); ++i) {
    const bool unlocked = state::Prefs::GetInt(state::keys::indexed(state::keys::SKYBOX, i), 0) != 0;
    setActiveAt(btnAds, i, !unlocked);
    setActiveAt(imgClaim, i, unlocked);
    setActiveAt(imgSkyboxClaim, i, unlocked);
  }
}

void PopSkybox::WatchAdsGetSkybox(int number) {
  if (number <= 1 || number >= skyCount()) return;
  ads::requestVideoFor(*this, [number](PopSkybox& pop) { pop.WatchAdsGetSkyboxSuccess(number); });
}

void PopSkybox::WatchAdsGetSkyboxSuccess(int number) {
  state::Prefs::SetInt(state::keys::indexed(state::keys::SKYBOX, number), 1);
  CheckBtn();
}

}  // namespace velmora::game::menu

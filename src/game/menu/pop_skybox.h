#pragma once
// The skybox popup of the menu: skies 2 and up, each unlocked for one rewarded video; an
// unlocked sky shows its two claimed marks instead of its video button.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/run_statics.h"

namespace velmora::game::menu {

class PopSkybox : public engine::core::Component {
  VELMORA_COMPONENT(PopSkybox)

 public:
  using ObjectRef = engine::core::Ref<engine::core::GameObject>;
  std::vector<ObjectRef> btnAds;                    // by sky index, the watch-video button
  std::vector<ObjectRef> imgClaim, imgSkyboxClaim;  // by sky index, the unlocked marks

  VELMORA_FIELDS(btnAds, imgClaim, imgSkyboxClaim)

  static inline engine::core::Ref<PopSkybox> instance;
  VELMORA_RUN_STATIC(instance, nullptr);

  void CallStart();
  void CheckBtn();
  void WatchAdsGetSkybox(int number);
  void WatchAdsGetSkyboxSuccess(int number);

 protected:
  void awake() override;

 private:
  int skyCount() const;
};

}  // namespace velmora::game::menu

/*
 * Awake hides the notice panel if one is set; start then launches the coroutine that waits and
 * loads the menu by build index.
 */
#include "game/extras/spl_page_control.h"

#include "engine/core/world.h"

namespace velmora::game::extras {

namespace core = engine::core;

void splPageControl::awake() {
  if (auto* notice = popupNetwork.get()) notice->setActive(false);
}

void splPageControl::start() { startSequence(NextScene()); }

void splPageControl::InitPush() {}

core::Sequence splPageControl::NextScene() {
  co_await core::wait(kSplashSeconds);
  world().loadScene(kMainMenuBuildIndex);
}

}  // namespace velmora::game::extras

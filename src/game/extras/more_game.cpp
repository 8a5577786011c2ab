/*
 * Wires promotion buttons to store pages at start and passes a tapped button's address on to the
 * platform. Both components go through wireStoreButton, which works out the address once, when the
 * button is wired, so a tap only replays it. The tap handler finds its component through a Ref and
 * calls OnClickMoregame, which asks the world for the Platform service. Without that service a tap
 * does nothing.
 */
#include "game/extras/more_game.h"

#include <functional>

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "game/state/store_settings.h"

namespace velmora::game::extras {

namespace core = engine::core;
namespace ui = engine::ui;

namespace {

// Wires the button on image's object to open the store page of package; the handler is recorded
// as OnClickMoregame with the address, so scripts and dumps see where it leads.
void wireStoreButton(const core::Ref<ui::Image>& image, const std::string& package,
                     std::function<void(const std::string&)> open) {
  ui::Image* face = image.get();
  // The image only locates the object: the Button must sit on that same object. An unset image or
  // an object without a Button is left unwired.
  ui::Button* button = face ? face->gameObject().getComponent<ui::Button>() : nullptr;
  if (!button) return;
  const std::string url = state::storePage(package);
  button->addOnClick("OnClickMoregame", url, [open = std::move(open), url] { open(url); });
}

void openInPlatform(core::World& world, const std::string& url) {
  if (auto* platform = world.service<engine::platform::Platform>()) platform->openUrl(url);
}

}  // namespace

void MoreGame::start() {
  core::Ref<MoreGame> self(this);
  // The handler holds a Ref, not a bare pointer, and ignores the tap when the Ref yields null.
  wireStoreButton(btn_mg, state::storeSettings().moreGamePackage, [self](const std::string& url) {
    if (auto* m = self.get()) m->OnClickMoregame(url);
  });
}

void MoreGame::OnClickMoregame(const std::string& url) { openInPlatform(world(), url); }

void PopMoreGame::awake() {
  // The first component to wake keeps the slot; a later one still wires its own buttons and hides
  // its own panels.
  if (!instance) instance = this;
}

void PopMoreGame::start() {
  core::Ref<PopMoreGame> self(this);
  auto open = [self](const std::string& url) {
    if (auto* p = self.get()) p->OnClickMoregame(url);
  };
  const state::StoreSettings& settings = state::storeSettings();
  wireStoreButton(btn_mg1, settings.promotedFirstPackage, open);
  // The three other panels all promote the second game.
  for (const auto* image : {&btn_mg2, &btn_mg3, &btn_mg4})
    wireStoreButton(*image, settings.promotedSecondPackage, open);
  hidePanels();
}

void PopMoreGame::OnClickMoregame(const std::string& url) { openInPlatform(world(), url); }

void PopMoreGame::hidePanels() {
  // An unset panel is skipped and the rest are still hidden.
  for (const auto* panel : {&moreGame1, &moreGame2, &moreGame3, &moreGame4}) {
    if (auto* o = panel->get()) o->setActive(false);
  }
}

void PopMoreGame::NextSceneMainMenu() { hidePanels(); }

void PopMoreGame::NextSceneStart() { hidePanels(); }

void PopMoreGame::NextSceneSelectMode() { hidePanels(); }

}  // namespace velmora::game::extras

#include "game/scenes/splash_scene.h"

#include <string>

#include "engine/render/components.h"
#include "engine/ui/ui_tweens.h"
#include "game/extras/more_game.h"
#include "game/extras/privacy_policy.h"
#include "game/extras/rate_game.h"
#include "game/extras/spl_page_control.h"
#include "game/scenes/more_games_ui.h"
#include "game/scenes/ui_builder.h"
#include "game/state/game_manager.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"

namespace velmora::game::scenes {

namespace core = engine::core;
namespace ui = engine::ui;
using extras::MoreGame;
using extras::PrivacyPolicy;
using extras::RateGame;
using extras::splPageControl;
using state::Prefs;
using namespace ui_build;

namespace {

constexpr glm::vec4 kBackdropColour{0.05f, 0.07f, 0.12f, 1.0f};
constexpr glm::vec4 kBarBackColour{0.20f, 0.22f, 0.28f, 1.0f};
constexpr glm::vec4 kBarColour{0.95f, 0.62f, 0.12f, 1.0f};
constexpr glm::vec4 kQuietButtonColour{0.30f, 0.30f, 0.35f, 1.0f};
// Above every scene's own canvases: the rate popup outlives the splash and lands on the menu.
constexpr int kRatePopupSortOrder = 50;

// The title over a bar that fills for as long as the splash stays, on the same game clock.
void buildLoadingLook(core::World& world, core::GameObject& canvasObj, const std::string& title) {
  text(world, "GameTitle", canvasObj, title, 110, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {1000, 140}});
  text(world, "Loading", canvasObj, "LOADING...", 26, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 150}, {600, 40}});
  ui::Image& back =
      image(world, "LoadingBarBack", canvasObj, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 110}, {640, 24}}, kBarBackColour);
  ui::Image& bar =
      image(world, "LoadingBar", back.gameObject(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 24}}, kBarColour);
  bar.fillMethod = ui::FillMethod::Horizontal;
  bar.setFillAmount(0.0f);
  ui::tweenFillAmount(bar, 1.0f, splPageControl::kSplashSeconds);
}

// The splash's network notice and start button; neither is ever shown.
void buildSplashPanels(core::World& world, core::GameObject& canvasObj, splPageControl& control) {
  core::Ref<splPageControl> ref(&control);
  // No operation uses the start button, so a player never sees one that does nothing.
  ui::Button& start = button(world, "btnStartGame", canvasObj, "START",
                             {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 200}, {260, 70}}, "InitPush", [ref] {
                               if (auto* c = ref.get()) c->InitPush();
                             });
  start.gameObject().setActive(false);
  control.btnStartGame = &start;
  core::GameObject& notice = panel(world, "popupNetwork", canvasObj, {640, 300});
  text(world, "Message", *notice.findChild("Card"), "NO INTERNET CONNECTION", 32,
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 60}});
  control.popupNetwork = &notice;
}

void buildMoreGame(core::World& world, core::GameObject& canvasObj) {
  core::GameObject& o = group(world, "MoreGame", canvasObj);
  o.addComponent<MoreGame>().btn_mg =
      &buildPromotionButton(world, "btn_mg", o, "MORE GAMES", {{1.0f, 0.0f}, {1.0f, 0.0f}, {-30, 30}, {240, 64}});
}

// The privacy notice; shown at start until the player has answered it once.
void buildPrivacyPolicy(core::World& world, core::GameObject& canvasObj) {
  core::GameObject& o = group(world, "PrivacyPolicy", canvasObj);
  PrivacyPolicy& policy = o.addComponent<PrivacyPolicy>();
  core::Ref<PrivacyPolicy> ref(&policy);
  core::GameObject& dialog = panel(world, "privacyPolicyDialogue", o, {820, 460});
  core::GameObject& card = *dialog.findChild("Card");
  text(world, "Title", card, "PRIVACY POLICY", 40, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -40}, {760, 56}});
  text(world, "Body", card,
       "We keep your progress on this device and show ads from our partners. "
       "Read our privacy policy to see what they collect.",
       26, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {740, 160}});
  const Place bottomRow{{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 44}, {230, 64}};
  Place left = bottomRow, right = bottomRow;
  left.offset.x = -250;
  right.offset.x = 250;
  button(
      world, "btnDecline", card, "DECLINE", left, "noClicked",
      [ref] {
        if (auto* p = ref.get()) p->noClicked();
      },
      kQuietButtonColour);
  button(
      world, "btnReadPolicy", card, "READ POLICY", bottomRow, "showPrivacyClicked",
      [ref] {
        if (auto* p = ref.get()) p->showPrivacyClicked();
      },
      kQuietButtonColour);
  button(world, "btnAccept", card, "ACCEPT", right, "yesClicked", [ref] {
    if (auto* p = ref.get()) p->yesClicked();
  });
  policy.privacyPolicyDialogue = &dialog;
  dialog.setActive(Prefs::GetInt(state::keys::POLICY_SHOW, 0) == 0);
}

// The start-up rate popup on its own canvas, so that its object (and with it the panel) can
// survive the change to the menu. It asks on a later launch only, once the privacy notice was
// answered, and never again once a star was given.
void buildRateGame(core::World& world) {
  core::GameObject& root = canvas(world, "RateGame", kRatePopupSortOrder);
  RateGame& rate = root.addComponent<RateGame>();
  core::Ref<RateGame> ref(&rate);
  core::GameObject& popup = panel(world, "RatePopup", root, {720, 400});
  core::GameObject& card = *popup.findChild("Card");
  text(world, "Question", card, "ENJOYING VELMORA? RATE US!", 34, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -44}, {660, 50}});
  rate.starGold = core::Sprite{"Icons/star_on"};
  rate.starFail = core::Sprite{"Icons/star_off"};
  for (int i = 1; i <= static_cast<int>(rate.star.size()); ++i) {
    ui::Button& star = button(
        world, "star" + std::to_string(i), card, "", {{0.5f, 0.5f}, {0.5f, 0.5f}, {(i - 3) * 110.0f, 10}, {90, 90}},
        "ButtonStar",
        [ref, i] {
          if (auto* r = ref.get()) r->ButtonStar(i);
        },
        kWhite, std::to_string(i));
    ui::Image* face = star.gameObject().getComponent<ui::Image>();
    face->sprite = rate.starFail;
    rate.star[static_cast<std::size_t>(i - 1)] = face;
  }
  button(
      world, "btnRateLater", card, "LATER", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 40}, {220, 60}}, "OpenPopUp",
      [ref] {
        if (auto* r = ref.get()) r->OpenPopUp(false);
      },
      kQuietButtonColour, "false");
  rate.main = &popup;
  const bool laterLaunch = Prefs::GetInt(state::keys::POLICY_SHOW, 0) == 1;
  popup.setActive(laterLaunch && Prefs::GetInt(state::keys::RATED, 0) == 0);
}

void buildSplash(core::World& world) {
  // The start-up scene carries a copy of the game state's object; the one made at boot wins
  // and this one removes itself.
  world.createObject("GameManager").addComponent<state::GameManager>();

  core::GameObject& cam = world.createObject("MainCamera");
  auto& camera = cam.addComponent<engine::render::Camera>();
  camera.clearToSky = false;
  camera.backgroundColor = kBackdropColour;

  core::GameObject& canvasObj = canvas(world, "SplashCanvas");
  group(world, "Backdrop", canvasObj).addComponent<ui::Image>().color = kBackdropColour;
  splPageControl& control = group(world, "splPageControl", canvasObj).addComponent<splPageControl>();
  buildLoadingLook(world, canvasObj, control.GameTitle);
  buildMoreGame(world, canvasObj);
  buildSplashPanels(world, canvasObj, control);
  buildPrivacyPolicy(world, canvasObj);
  // A popup that survived an earlier visit to this scene still serves; a second would stack on it.
  if (!RateGame::instance) buildRateGame(world);
}

}  // namespace

void registerSplashScene(core::World& world) { world.scenes().add(kSplashSceneName, kSplashBuildIndex, buildSplash); }

}  // namespace velmora::game::scenes

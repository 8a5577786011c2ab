/*
 * Builds the main menu scene: two managers, MainMenuManager and UIManager, and one canvas with the
 * screens, popups and top bar they run. Each builder makes a part of the canvas and stores its
 * widgets in the managers' fields, which button handlers and later builders read back. That makes
 * the call order in buildMenuScene matter: skies come before the sky popup, level lists before
 * mode selection, mode selection before the main panel, and the focus scopes after the panels they
 * name. Panels and popups are built once, mostly hidden, and clicks switch them on and off.
 */
#include "game/scenes/menu_scene.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_source.h"
#include "engine/render/components.h"
#include "engine/render/material.h"
#include "engine/ui/animation_states.h"
#include "engine/ui/focus_navigation.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/modal.h"
#include "engine/ui/row_layout.h"
#include "game/extras/menu_controller.h"
#include "game/level/data/derby_level_data.h"
#include "game/level/data/level_data.h"
#include "game/level/data/race_level_data.h"
#include "game/menu/level_prefab.h"
#include "game/menu/main_menu_manager.h"
#include "game/menu/modes_locks_handler.h"
#include "game/menu/pop_skybox.h"
#include "game/menu/ui_login_7_day.h"
#include "game/menu/ui_manager.h"
#include "game/scenes/daily_mission_ui.h"
#include "game/scenes/desktop_settings_ui.h"
#include "game/scenes/loading_panel_ui.h"
#include "game/scenes/login_calendar_ui.h"
#include "game/scenes/menu_garage.h"
#include "game/scenes/more_games_ui.h"
#include "game/scenes/rate_popup_ui.h"
#include "game/scenes/scene_sounds.h"
#include "game/scenes/ui_builder.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"
#include "game/state/records.h"
#include "game/state/sound_manager.h"
#include "game/ui/animation_popup.h"
#include "game/ui/effect_coin.h"
#include "game/ui/effect_up_score.h"

namespace velmora::game::scenes {

namespace core = engine::core;
namespace ui = engine::ui;
namespace render = engine::render;
using menu::MainMenuManager;
using menu::UIManager;
using state::ModeLevel;
using namespace ui_build;

namespace {

// Size of the coin pool built at the end of buildUpperPanel. The coins are made once and kept
// hidden, so this is the number the menu has to fly with.
constexpr int kMenuCoinFlights = 10;

using ManagerRef = core::Ref<MainMenuManager>;
using UiRef = core::Ref<UIManager>;

// A button handler that reaches the menu's controllers only while they exist.
template <typename Fn>
std::function<void()> onMenu(MainMenuManager& m, Fn fn) {
  // The handler keeps the Ref and a copy of fn, not the reference m. Whatever fn captures has to
  // outlive the builder too, so pass it Refs and plain values rather than references to locals.
  ManagerRef ref(&m);
  return [ref, fn] {
    if (auto* menu = ref.get()) fn(*menu);
  };
}
template <typename Fn>
std::function<void()> onUi(UIManager& u, Fn fn) {
  // The same guard as onMenu, for handlers that act on the UIManager: the Ref is read at each
  // click, and a null one makes the click do nothing.
  UiRef ref(&u);
  return [ref, fn] {
    if (auto* ui = ref.get()) fn(*ui);
  };
}

// Opens one panel in place of another, with the click sound.
std::function<void()> swapPanels(MainMenuManager& m, core::Ref<core::GameObject> show,
                                 core::Ref<core::GameObject> hide) {
  // Both panels are captured when the button is built, not looked up at the click, so the manager
  // fields passed in must already be filled. A field set later would leave an empty Ref in the
  // handler.
  return onMenu(m, [show, hide](MainMenuManager& menu) {
    menu.ActivatePanel(show.get());
    menu.DeactivatePanel(hide.get());
    menu.playButtonSound();
  });
}

core::GameObject& popupPanel(core::World& world, const std::string& name, core::GameObject& parent, glm::vec2 size) {
  core::GameObject& p = panel(world, name, parent, size);
  // The card, not the whole panel, is what the popup component works on. The close handlers of
  // popSetting and ExitPanel call HintAnimated on this component without checking for null, so
  // those two popups have to be made here and not with plain panel().
  p.addComponent<level::AnimationPopup>().content = p.findChild("Card");
  return p;
}

// The panels and popups of the menu, each with the button that closes it (none: it must be
// answered).
void addFocusScopes(MainMenuManager& m, UIManager& u, core::GameObject& moreGames) {
  // The strings are object names given to the close buttons where they are built, such as "Back@"
  // plus the panel's name in levelList. Renaming a button there means changing it here as well.
  focusScope(m.modeSelection.get(), "BackSceneStart");
  focusScope(m.PopUnlockMode.get(), "DeactivatePanel@PopUnlockMode");
  focusScope(m.LevelSelectionPanel.get(), "Back@LevelSelectionPanel");
  focusScope(m.RaceLevelSelectionPanel.get(), "Back@RaceLevelSelectionPanel");
  focusScope(m.DerbyLevelSelectionPanel.get(), "Back@DerbyLevelSelectionPanel");
  focusScope(m.MainMenuCar.get(), "BackSceneMenu@MainMenuCar");
  focusScope(m.insufficeintCoinsPanel.get(), "OK@insufficeintCoinsPanel");
  focusScope(m.buySuccessCoinsPanel.get(), "OK@buySuccessCoinsPanel");
  focusScope(m.ExitPanel.get(), "ExitNoClick");
  focusScope(m.thanksGiving.get(), "DeactivatePanel@thanksGiving");
  focusScope(m.LoadingPanel.get());
  focusScope(u.popSetting.get(), "HintPopSetting");
  focusScope(u.popSkybox.get(), "HidePopSkybox");
  focusScope(u.popRate.get(), "HintPopRate");
  // No closing button is named because GO TO GARAGE is the one way out of this notice; the loading
  // panel above has none either.
  focusScope(u.popNotiUnlockCar.get());
  focusScope(u.popInternet.get(), "ClosePopInternet");
  focusScope(u.popDailyMission.get(), "CloseDailyMission");
  focusScope(m.uiLogin7Day.get(), "CloseLogin");
  // The calendar's CLOSE sits at the top: the keys still start on the day's plain claim.
  if (core::GameObject* calendar = m.uiLogin7Day.get()) {
    // The scope is looked up here, not added, so this block has to come after the calendar's
    // focusScope call.
    auto* scope = calendar->getComponent<ui::FocusScope>();
    auto* login = calendar->getComponent<menu::UILogin7Day>();
    core::GameObject* claim = login ? login->btnActiveClaim.get() : nullptr;
    // With no scope, no login component or no claim button, the starting choice is left as
    // focusScope set it.
    if (scope && claim) scope->first = claim->getComponent<ui::Button>();
  }
  // The panels count from 1, so i = 3 pairs moreGame3 with btnCloseMoreGame3. Adding a fifth panel
  // means raising this limit.
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    focusScope(moreGames.findChild("moreGame" + n), "btnCloseMoreGame" + n);
  }
}

// --- sky and sounds

void buildSkyAndSounds(core::World& world, MainMenuManager& m, UIManager& u) {
  core::GameObject& env = world.createObject("RenderSettings");
  auto& settings = env.addComponent<render::RenderSettings>();
  // Sky i is made from entry i of skyNames(). buildSkyPopup asks for the names again and pairs
  // them with this list by index, so the order here must stay the order of the names.
  for (const std::string& sky : render::skyNames()) u.Skyboxes.push_back(render::makeSkyMaterial(sky));
  // The first sky is what the scene starts with. With an empty list the settings keep the skybox
  // they were created with.
  if (!u.Skyboxes.empty()) settings.skybox = u.Skyboxes.front();

  SceneSounds sounds = buildSceneSounds(world, {"music_menu", "music_race"});
  m.BackGroundMusic = sounds.music;
  m.listSoundBG = sounds.musicClips;
  m.ButtonClickSound = sounds.click;
  m.ButtonBackSound = sounds.back;
}

// --- the top bar: coins, coin video, big bonus, daily missions, settings, skies

void buildUpperPanel(core::World& world, core::GameObject& canvasObj, MainMenuManager& m, UIManager& u) {
  core::GameObject& bar = group(world, "upperPanel", canvasObj);
  m.upperPanel = &bar;
  image(world, "CoinIcon", bar, {{0, 1}, {0, 1}, {20, -16}, {56, 56}}, kWhite, "Icons/coin");
  // Left to right from the coins, right to left from the settings: at 4:3 the bar is 1108 units
  // wide and its two halves meet with a few units to spare.
  ui::Text& coins =
      text(world, "TotalCoins", bar, "0", 40, {{0, 1}, {0, 1}, {86, -16}, {150, 56}}, ui::TextAlignment::Left);
  coins.shrinkToFit = true;  // any saved total, to the last coin
  coins.gameObject().addComponent<level::EffectUpScore>();
  u.TotalCoins = &coins;
  u.posEndEffCoin = &coins.gameObject();  // the display itself swells when a coin lands

  // The 1 stands twice, in the call and as the button's argument text; change both together.
  button(world, "WatchAdsGet200Coin", bar, "+1000", {{0, 1}, {0, 1}, {246, -16}, {130, 56}}, "WatchAdsGet200Coin",
         onMenu(m, [](MainMenuManager& menu) { menu.WatchAdsGet200Coin(1); }), kVideoButtonColour, "1");

  ui::Button& bonus = button(world, "btnBigBonus", bar, "", {{0, 1}, {0, 1}, {386, -16}, {190, 64}}, "WatchAdsBigBonus",
                             onUi(u, [](UIManager& ui) { ui.WatchAdsBigBonus(); }), kVideoButtonColour);
  u.btnBigBonus = &bonus;
  text(world, "BigBonusLabel", bonus.gameObject(), "BIG BONUS 2000", 18, {{0.5f, 1}, {0.5f, 1}, {0, -2}, {190, 24}});
  u.txtCountDownBigBonus =
      &text(world, "txtCountDownBigBonus", bonus.gameObject(), "2:00", 28, {{0.5f, 0}, {0.5f, 0}, {0, 2}, {190, 36}});
  // The default is given by name, so it has to be spelled exactly like one of the states added
  // below it.
  auto& anim = bonus.gameObject().addComponent<ui::AnimationStates>();
  anim.defaultState = "IdleBigBonus";
  anim.addState("IdleBigBonus");
  anim.addState("BigBonusAnimation");
  u.animBigBonus = &anim;

  // The right-hand buttons, from MISSIONS to SETTINGS, stand in a row that closes up when the
  // calendar's button goes after its last day.
  ui::Button& missions = button(world, "ShowDailyMission", bar, "MISSIONS", {{1, 1}, {1, 1}, {0, -16}, {150, 56}},
                                "ShowDailyMission", onUi(u, [](UIManager& ui) { ui.ShowDailyMission(); }));
  // The badge's centre is pinned to the button's top right corner, so half of its 34 units, 17,
  // hang over each of the two edges.
  ui::Image& badge = image(world, "noticeDailyMission", missions.gameObject(), {{1, 1}, {0.5f, 0.5f}, {0, 0}, {34, 34}},
                           {0.9f, 0.15f, 0.15f, 1});
  u.noticeDailyMission = &badge.gameObject();
  u.txtNoticeDailyMission = &text(world, "txtNoticeDailyMission", badge.gameObject(), "0", 22,
                                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {34, 34}});
  // Hidden from the start, so the placeholder 0 is not shown as a notice.
  badge.gameObject().setActive(false);

  m.button7Day = &button(world, "button7Day", bar, "7 DAYS", {{1, 1}, {1, 1}, {0, -16}, {90, 56}}, "ShowPopLogin7D",
                         onMenu(m, [](MainMenuManager& menu) { menu.ShowPopLogin7D(); }))
                      .gameObject();
  button(world, "ShowPopSkybox", bar, "SKY", {{1, 1}, {1, 1}, {0, -16}, {80, 56}}, "ShowPopSkybox",
         onUi(u, [](UIManager& ui) { ui.ShowPopSkybox(); }));
  button(world, "ShowPopSetting", bar, "SETTINGS", {{1, 1}, {1, 1}, {0, -16}, {150, 56}}, "ShowPopSetting",
         onUi(u, [](UIManager& ui) { ui.ShowPopSetting(); }));
  // The four buttons are placed at x = 0 above because the row sets their positions. Their widths,
  // 150 + 90 + 80 + 150, and three gaps of 10 make 500 units, so the row starts 520 from the right
  // edge. On a bar of 1108 units that is x = 588, 12 past the end of the bonus button at 386 + 190
  // = 576. A wider button here uses up those 12 units.
  m.upperPanelRow.alignRight = true;
  m.upperPanelRow.edgeX = -20.0f;
  m.upperPanelRow.spacing = 10.0f;
  // These are the object names of the buttons above, in order from left to right. A renamed button
  // has to be renamed here too, or the row does not find it.
  for (const char* name : {"ShowDailyMission", "button7Day", "ShowPopSkybox", "ShowPopSetting"})
    m.upperPanelRow.items.emplace_back(bar.findChild(name));
  m.upperPanelRow.arrange();

  // Coin flights: four start points and the coins that fly to the display.
  const glm::vec2 starts[] = {{0.3f, 0.3f}, {0.5f, 0.85f}, {0.5f, 0.4f}, {0.7f, 0.3f}};
  // The manager has four separate fields rather than a list, so their addresses are gathered to
  // let one loop fill them. Entry i takes its place from starts[i]; both arrays need four entries.
  core::Ref<core::GameObject>* fields[] = {&u.posStartEffCoin1, &u.posStartEffCoin2, &u.posStartEffCoin3,
                                           &u.posStartEffCoin4};
  // The markers are images with alpha 0: they draw nothing and serve as positions. Their anchors
  // are fractions of the canvas, so {0.5, 0.85} is the middle of the screen near the top at every
  // aspect ratio.
  for (int i = 0; i < 4; ++i) {
    *fields[i] = &image(world, "posStartEffCoin" + std::to_string(i + 1), canvasObj,
                        {starts[i], {0.5f, 0.5f}, {0, 0}, {10, 10}}, {1, 1, 1, 0})
                      .gameObject();
  }
  // Coins are parented to the canvas and not to the top bar, in the same space as the start
  // markers.
  for (int i = 0; i < kMenuCoinFlights; ++i) {
    core::GameObject& c = image(world, "effcoin" + std::to_string(i), canvasObj,
                                {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40}}, kWhite, "Icons/coin")
                              .gameObject();
    u.effcoin.emplace_back(&c.addComponent<level::EffectCoin>());
    c.addComponent<ui::OverModal>();
    // A coin waits hidden in the pool; the manager reaches it through the Ref stored in effcoin.
    c.setActive(false);
  }
}

// --- main panel and mode selection

void buildMainPanel(core::World& world, core::GameObject& canvasObj, MainMenuManager& m, UIManager& u,
                    core::GameObject& moreGames) {
  // The main panel is the one screen here that is left active, as the menu opens on it.
  // buildModeSelection and buildPopMoreGame have to run first, since PLAY and MORE GAMES capture
  // their panels while being built.
  core::GameObject& main = group(world, "MainMenuPanel", canvasObj);
  soundSwitch(world, main, {{0, 0}, {0, 0}, {20, 20}, {64, 64}});
  // Set before the PLAY button is made, because swapPanels copies this Ref as the panel to hide.
  m.MainMenuPanel = &main;
  text(world, "GameTitle", main, "VELMORA", 84, {{0.5f, 1}, {0.5f, 1}, {0, -90}, {900, 110}});
  button(world, "PlayButton", main, "PLAY", {{0.5f, 0}, {0.5f, 0}, {0, 150}, {340, 96}}, "ActivatePanel",
         swapPanels(m, m.modeSelection, m.MainMenuPanel), kButtonColour, "modeSelection");
  button(world, "MainMenuCarButton", main, "GARAGE", {{0.5f, 0}, {0.5f, 0}, {-250, 60}, {220, 72}}, "ActivatePanel",
         onMenu(m,
                [](MainMenuManager& menu) {
                  // Not a swapPanels call because the garage has one step more,
                  // EnableCameraScript. The panels are read from the manager at the click.
                  menu.ActivatePanel(menu.MainMenuCar.get());
                  menu.DeactivatePanel(menu.MainMenuPanel.get());
                  menu.EnableCameraScript();
                  menu.playButtonSound();
                }),
         kButtonColour, "MainMenuCar");
  button(world, "RateUsButton", main, "RATE US", {{0.5f, 0}, {0.5f, 0}, {0, 60}, {220, 72}}, "ShowPopRateUs",
         onUi(u, [](UIManager& ui) { ui.ShowPopRateUs(false); }), kButtonColour, "0");
  // The first page is looked up once, at build time. Opening it leaves the main panel active
  // underneath, so closing the page needs no step to bring the menu back.
  core::Ref<core::GameObject> firstPanel(moreGames.findChild("moreGame1"));
  button(world, "MoreGamesButton", main, "MORE GAMES", {{0.5f, 0}, {0.5f, 0}, {250, 60}, {220, 72}}, "ActivatePanel",
         onMenu(m, [firstPanel](MainMenuManager& menu) { menu.ActivatePanel(firstPanel.get()); }), kButtonColour,
         "moreGame1");
  // A desktop program can be left from its menu; a phone's game is left with the home key. The
  // row above ends 14 units left of it on the narrowest screen (4:3, 1108 units wide).
  m.QuitButton = &button(world, "QuitButton", main, "QUIT", {{1, 0}, {1, 0}, {-20, 20}, {160, 64}}, "ExitYesClick",
                         onMenu(m, [](MainMenuManager& menu) { menu.ExitYesClick(); }), kGreyButton)
                      .gameObject();
}

// Builds the mode tiles and the offer shown for a locked mode. It copies the level list panels
// into the tiles' handlers and counts medals from m.levelMedalTimes, so buildLevelLists must have
// run before it.
void buildModeSelection(core::World& world, core::GameObject& canvasObj, MainMenuManager& m, UIManager& u) {
  core::GameObject& modes = screenPanel(world, "modeSelection", canvasObj, {1100, 520});
  m.modeSelection = &modes;
  core::GameObject& card = *modes.findChild("Card");
  text(world, "ModeTitle", card, "CHOOSE A MODE", 44, {{0.5f, 1}, {0.5f, 1}, {0, -24}, {800, 60}});
  auto& locks = modes.addComponent<menu::ModesLocksHandler>();

  // The unlock offer of a locked mode: a video opens it for good, a trial plays it once.
  core::GameObject& offer = popupPanel(world, "PopUnlockMode", canvasObj, {760, 380});
  m.PopUnlockMode = &offer;
  core::GameObject& offerCard = *offer.findChild("Card");
  // Both offers share one popup card, a page for each locked mode. The lambda returns the page,
  // which the mode tile switches on, and its trial button, which goes to the locks handler.
  auto page = [&](const std::string& name, const std::string& title, const std::string& unlockOp,
                  std::function<void()> unlock, int trialMode) {
    core::GameObject& p = group(world, name, offerCard);
    text(world, "Title", p, title, 32, {{0.5f, 1}, {0.5f, 1}, {0, -40}, {700, 90}});
    button(world, unlockOp, p, "UNLOCK FOR A VIDEO", {{0.5f, 0.5f}, {0.5f, 0.5f}, {-170, -20}, {300, 80}}, unlockOp,
           std::move(unlock), kVideoButtonColour);
    core::GameObject& trial = button(world, "ClickPlayTrial" + std::to_string(trialMode), p, "TRY IT ONCE",
                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {170, -20}, {300, 80}}, "ClickPlayTrial",
                                     onMenu(m, [trialMode](MainMenuManager& menu) { menu.ClickPlayTrial(trialMode); }),
                                     kButtonColour, std::to_string(trialMode))
                                  .gameObject();
    // Pages start hidden; the click on a locked tile picks the one to show.
    p.setActive(false);
    return std::pair<core::Ref<core::GameObject>, core::Ref<core::GameObject>>{&p, &trial};
  };
  const auto [derbyPage, derbyTrial] = page(
      "UnlockDerbyPage", "DERBY IS LOCKED: FINISH STUNT LEVELS OR WATCH A VIDEO", "WatchAdsUnlockDerbyMode",
      onMenu(m, [](MainMenuManager& menu) { menu.WatchAdsUnlockDerbyMode(); }), static_cast<int>(ModeLevel::DerbyMode));
  const auto [racePage, raceTrial] = page(
      "UnlockRacePage", "RACING IS LOCKED: FINISH STUNT LEVELS OR WATCH A VIDEO", "WatchAdsUnlockRacingMode",
      onMenu(m, [](MainMenuManager& menu) { menu.WatchAdsUnlockRacingMode(); }), static_cast<int>(ModeLevel::RaceMode));
  core::Ref<core::GameObject> offerRef(&offer);
  button(world, "DeactivatePanel@PopUnlockMode", offerCard, "CLOSE", {{0.5f, 0}, {0.5f, 0}, {0, 30}, {220, 56}},
         "DeactivatePanel",
         onMenu(m,
                [offerRef](MainMenuManager& menu) {
                  menu.DeactivatePanel(offerRef.get());
                  menu.playButtonBackSound();
                }),
         kGreyButton, "PopUnlockMode");
  offer.setActive(false);

  // The plain tile: a button with a caption over its whole face. modeButton adds the lock check
  // and the lock icon to it.
  auto modeTile = [&](const std::string& name, const std::string& caption, float x, const std::string& op,
                      std::function<void()> fn, const std::string& arg) -> ui::Button& {
    ui::Button& b = button(world, name, card, "", {{0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {240, 200}}, op, std::move(fn),
                           kButtonColour, arg);
    text(world, "Caption", b.gameObject(), caption, 40, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, 200}});
    return b;
  };
  // A mode button opens its level list when the mode is open, its unlock offer otherwise.
  const std::vector<core::Ref<core::GameObject>> pages{derbyPage, racePage};
  // openAt is the stored MODE_LOCKS value from which the mode is open, while modeArg is the number
  // given to ChangeMode. They are different scales: RACING opens at 2 but passes 3.
  auto modeButton = [&](const std::string& name, const std::string& caption, float x, int openAt, int modeArg,
                        core::Ref<core::GameObject> list, core::Ref<core::GameObject> lockedPage) {
    // The handler outlives this function, so it captures by value: the numbers, the Refs and a
    // copy of the pages list. Capturing by reference would leave it pointing at dead locals.
    ui::Button& b = modeTile(name, caption, x, "ChangeMode",
                             onMenu(m,
                                    [=](MainMenuManager& menu) {
                                      menu.playButtonSound();
                                      // The lock is read from the store at each click, so an
                                      // unlock counts at once without rebuilding the scene. With
                                      // MODE_LOCKS at 1, DERBY passes (1 < 1 is false) while
                                      // RACING (1 < 2) gets the offer; with nothing stored the
                                      // value is 0 and both are locked.
                                      if (state::Prefs::GetInt(state::keys::MODE_LOCKS, 0) < openAt) {
                                        for (const auto& p : pages) {
                                          // Both pages are set on every locked click, so the page
                                          // left on by an earlier click on the other mode goes
                                          // off.
                                          if (p) p->setActive(p == lockedPage);
                                        }
                                        if (auto* o = menu.PopUnlockMode.get()) {
                                          o->setActive(true);
                                          if (auto* anim = o->getComponent<level::AnimationPopup>()) anim->Reset();
                                        }
                                        // Leaves before the level list is opened or the mode
                                        // changed; mode selection stays active under the offer.
                                        return;
                                      }
                                      menu.ActivatePanel(list.get());
                                      menu.DeactivatePanel(menu.modeSelection.get());
                                      if (auto* ui = UIManager::instance.get()) ui->ChangeMode(modeArg);
                                    }),
                             std::to_string(modeArg));
    // The lock icon is returned, not the tile, because the caller adds it to the locks handler's
    // list.
    return &image(world, name + "Lock", b.gameObject(), {{1, 1}, {1, 1}, {-8, -8}, {56, 56}}, kWhite, "Icons/lock")
                .gameObject();
  };
  // STUNTS has no lock check in its handler and goes straight to MoveStuntMode. It still gets a
  // lock icon, so that modeLocks has an entry for it.
  ui::Button& stunt = modeTile("StuntModeButton", "STUNTS", -390, "MoveStuntMode",
                               onMenu(m, [](MainMenuManager& menu) { menu.MoveStuntMode(); }), "");
  ui::Image& stuntLock = image(world, "StuntModeButtonLock", stunt.gameObject(), {{1, 1}, {1, 1}, {-8, -8}, {56, 56}},
                               kWhite, "Icons/lock");
  // modeLocks is filled in the order stunt, derby, race, the same order as btnTrial below. Keep
  // the two lists in step when a mode is added.
  locks.modeLocks.emplace_back(&stuntLock.gameObject());
  locks.modeLocks.emplace_back(
      modeButton("DerbyModeButton", "DERBY", -130, 1, 1, m.DerbyLevelSelectionPanel, derbyPage));
  locks.modeLocks.emplace_back(modeButton("RaceModeButton", "RACING", 130, 2, 3, m.RaceLevelSelectionPanel, racePage));
  // Medals won of medals possible, under the caption of the modes whose levels have them.
  for (auto [tile, mode] : {std::pair{&stunt.gameObject(), ModeLevel::StuntMode},
                            std::pair{card.findChild("DerbyModeButton"), ModeLevel::DerbyMode},
                            std::pair{card.findChild("RaceModeButton"), ModeLevel::RaceMode}}) {
    // Counted while the scene is being built, from the times read by buildLevelLists; this text is
    // not written again here when a record changes later.
    const menu::MedalCount c = menu::countMedals(mode, m.levelMedalTimes[static_cast<std::size_t>(mode)]);
    // A mode whose levels offer no medals gets no text, rather than "MEDALS 0/0".
    if (!tile || c.possible == 0) continue;
    text(world, "MedalCount@" + tile->name(), *tile,
         "MEDALS " + std::to_string(c.won) + "/" + std::to_string(c.possible), 22,
         {{0.5f, 0}, {0.5f, 0}, {0, 10}, {230, 30}});
  }
  // STUNTS has no trial button, so a null entry keeps its place and derby and race stay at 1 and
  // 2.
  locks.btnTrial = {nullptr, derbyTrial, raceTrial};
  modeTile("OnlineDerbyButton", "ONLINE\nDERBY", 390, "ChangeMode", onUi(u, [](UIManager& ui) { ui.ChangeMode(5); }),
           "5");
  button(world, "BackSceneStart", card, "BACK", {{0, 0}, {0, 0}, {30, 30}, {180, 60}}, "BackSceneStart",
         onMenu(m,
                [](MainMenuManager& menu) {
                  menu.BackSceneStart();
                  menu.ActivatePanel(menu.MainMenuPanel.get());
                  menu.DeactivatePanel(menu.modeSelection.get());
                }),
         kGreyButton);
  modes.setActive(false);
}

// --- the three level lists

core::Template levelButtonTemplate(const std::string& name, ModeLevel mode) {
  // Gives a recipe, not a button: the lambda runs for each instance made from it. It therefore
  // captures just the mode, by value, and takes the world from the new root.
  return core::Template{
      name, [mode](core::GameObject& root) {
        core::World& world = root.world();
        // No place is set here. The lists' grid has cells of 120 by 110, and the children below
        // are sized for that, such as the best time at 116 wide; a change of cell size has to be
        // followed here.
        root.addComponent<ui::RectTransform>();
        root.addComponent<ui::Image>().color = kButtonColour;
        auto& level = root.addComponent<menu::LevelPrefab>();
        level.modeLevel = mode;
        // The click goes through a Ref to this instance's own LevelPrefab, so a handler that
        // outlives the component does nothing.
        core::Ref<menu::LevelPrefab> ref(&level);
        root.addComponent<ui::Button>().addOnClick("ClickLevel", [ref] {
          if (auto* l = ref.get()) l->ClickLevel();
        });
        // The level number, best time, health and medal texts start empty. The Refs stored in
        // LevelPrefab are how they are filled in for a given level.
        level.txtLevel = &text(world, "txtLevel", root, "", 40, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 100}});
        level.imgLock =
            &image(world, "imgLock", root, {{1, 1}, {0.5f, 0.5f}, {-10, -10}, {44, 44}}, kWhite, "Icons/lock")
                 .gameObject();
        ui::Image& video =
            image(world, "imgWatchAds", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 8}, {72, 56}}, kWhite, "Icons/video");
        text(world, "Caption", video.gameObject(), "UNLOCK", 18, {{0.5f, 0}, {0.5f, 1}, {0, -2}, {110, 24}});
        level.imgWatchAds = &video.gameObject();
        // The record: the best time along the bottom, the medal in the corner.
        level.txtBest = &text(world, "txtBest", root, "", 18, {{0.5f, 0}, {0.5f, 0}, {0, 4}, {116, 24}});
        level.txtHealth =
            &text(world, "txtHealth", root, "", 16, {{1, 1}, {1, 1}, {-6, -6}, {64, 22}}, ui::TextAlignment::Right);
        // Health and medal start hidden, while the lock and video icons start visible.
        level.txtHealth->gameObject().setActive(false);
        ui::Image& medal =
            image(world, "imgMedal", root, {{0, 1}, {0.5f, 0.5f}, {20, -18}, {32, 32}}, kWhite, "Icons/disc");
        text(world, "txtMedal", medal.gameObject(), "", 20, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {32, 32}}).color = {
            0.1f, 0.1f, 0.12f, 1.0f};
        level.imgMedal = &medal.gameObject();
        medal.gameObject().setActive(false);
      }};
}

// Builds one hidden level list and returns its panel. The grid that the level buttons go under is
// handed back through parentField, so the caller's manager field is filled as a side effect.
core::GameObject& levelList(core::World& world, core::GameObject& canvasObj, MainMenuManager& m,
                            const std::string& name, const std::string& title,
                            core::Ref<core::GameObject>& parentField) {
  core::GameObject& list = screenPanel(world, name, canvasObj, {1160, 600});
  core::GameObject& card = *list.findChild("Card");
  text(world, "Title", card, title, 40, {{0.5f, 1}, {0.5f, 1}, {0, -20}, {800, 56}});
  core::GameObject& grid =
      image(world, "Levels", card, {{0.5f, 1}, {0.5f, 1}, {0, -90}, {1020, 400}}, {0, 0, 0, 0}).gameObject();
  auto& layout = grid.addComponent<ui::GridLayout>();
  // Seven cells of 120 with six gaps of 30 make 840 + 180 = 1020, exactly the width of the grid.
  // Three rows take 3 * 110 + 2 * 20 = 370 of its 400 units, so 21 levels fit; a fourth row would
  // need 500.
  layout.cellSize = {120, 110};
  layout.spacing = {30, 20};
  layout.columns = 7;
  parentField = &grid;
  core::Ref<core::GameObject> self(&list);
  button(world, "Back@" + name, card, "BACK", {{0, 0}, {0, 0}, {30, 24}, {180, 60}}, "DeactivatePanel",
         onMenu(m,
                [self](MainMenuManager& menu) {
                  menu.DeactivatePanel(self.get());
                  // Read from the manager at the click and not captured: the lists are built
                  // before mode selection, so the field is still empty at this point.
                  menu.ActivatePanel(menu.modeSelection.get());
                  menu.playButtonBackSound();
                }),
         kGreyButton, name);
  list.setActive(false);
  return list;
}

// The medal times of a mode's level files, read once per run of the game (the files do not
// change while it runs).
const std::vector<state::MedalTimes>& levelMedalTimes(const std::filesystem::path& assets, ModeLevel mode, int count) {
  static std::map<std::pair<std::string, int>, std::vector<state::MedalTimes>> cache;
  // The key holds the assets path as well as the mode, so another assets folder gets its own
  // entry. try_emplace leaves an existing entry alone and reports through fresh whether this one
  // is new.
  auto [it, fresh] = cache.try_emplace({assets.string(), static_cast<int>(mode)});
  std::vector<state::MedalTimes>& times = it->second;
  // A stored list is used again only if its length matches count. If the number of levels has
  // changed, the entry is refilled below.
  if (!fresh && static_cast<int>(times.size()) == count) return times;
  // A negative count is raised to 0, since the cast would otherwise turn it into a huge size.
  // Filling with defaults first means that a level whose file fails to load keeps its slot, and
  // level n stays at index n - 1.
  times.assign(static_cast<std::size_t>(std::max(0, count)), {});
  for (int n = 1; n <= count; ++n) {
    auto& t = times[static_cast<std::size_t>(n - 1)];
    if (mode == ModeLevel::StuntMode) {
      if (auto data = level::loadLevel(level::stuntLevelPath(assets, n))) t = data->medals;
    } else if (mode == ModeLevel::RaceMode) {
      if (auto data = level::loadRaceLevel(level::raceLevelPath(assets, n))) t = data->medals;
    } else if (auto data = level::loadDerbyLevel(level::derbyLevelPath(assets, n))) {
      t = data->medals;
    }
  }
  // The reference points into the static map, whose entries stay where they are when others are
  // added. A later call with another count rewrites the same list, so callers who keep it should
  // copy it.
  return times;
}

// Settles the three level counts first, since reading the medal times depends on them, then makes
// the button templates and the lists.
void buildLevelLists(core::World& world, core::GameObject& canvasObj, MainMenuManager& m) {
  // A mode's list is as long as its level files; a mode whose files have not arrived yet keeps
  // the count its scene will have.
  const std::filesystem::path assets = world.resources().root();
  // Each mode's name is paired with a pointer to its count field, so the loop writes straight into
  // the manager.
  for (auto [mode, count] : {std::pair{"stunt", &m.countLevelStunts}, std::pair{"race", &m.countLevelRace},
                             std::pair{"derby", &m.countLevelDerby}}) {
    if (const int files = level::levelFileCount(assets, mode); files > 0) *count = files;
  }
  // The order here is stunt, race, derby, and buildModeSelection indexes this array by the number
  // of the ModeLevel. The order has to match the enum's values, or a tile would count another
  // mode's medals.
  m.levelMedalTimes = {levelMedalTimes(assets, ModeLevel::StuntMode, m.countLevelStunts),
                       levelMedalTimes(assets, ModeLevel::RaceMode, m.countLevelRace),
                       levelMedalTimes(assets, ModeLevel::DerbyMode, m.countLevelDerby)};
  m.levelStuntsPrefab = levelButtonTemplate("LevelStunt", ModeLevel::StuntMode);
  m.levelRacePrefab = levelButtonTemplate("LevelRace", ModeLevel::RaceMode);
  m.levelDerbyPrefab = levelButtonTemplate("LevelDerby", ModeLevel::DerbyMode);
  // The right-hand side also sets m.levelStuntsParent through the last parameter.
  m.LevelSelectionPanel = &levelList(world, canvasObj, m, "LevelSelectionPanel", "STUNT LEVELS", m.levelStuntsParent);
  m.RaceLevelSelectionPanel =
      &levelList(world, canvasObj, m, "RaceLevelSelectionPanel", "RACE LEVELS", m.levelRaceParent);
  m.DerbyLevelSelectionPanel =
      &levelList(world, canvasObj, m, "DerbyLevelSelectionPanel", "DERBY LEVELS", m.levelDerbyParent);
}

// --- popups: settings, skies, unlock-car notice, no network, exit, first run, loading

// A button that flips a 0/1 setting of the store and says which way it stands.
void settingSwitch(core::World& world, core::GameObject& card, const std::string& name, std::string_view key,
                   int defaultValue, const char* onCaption, const char* offCaption, const Place& place) {
  // The key is copied into a string because the handlers outlive the view passed in. The two
  // captions are kept as bare pointers, so they have to be string literals or live as long.
  const std::string k(key);
  auto show = [k, defaultValue, onCaption, offCaption](ui::Text* t) {
    // Just the value 1 counts as on, here and in the click below. A key that was never stored
    // reads as defaultValue.
    if (t) t->text = state::Prefs::GetInt(k, defaultValue) == 1 ? onCaption : offCaption;
  };
  // The click handler needs the caption, but the caption is a child of the button and can be made
  // only after it. The shared pointer is an empty slot that the handler holds and that is filled
  // once the text exists.
  auto caption = std::make_shared<core::Ref<ui::Text>>();
  ui::Button& b = button(world, name, card, "", place, name, [k, defaultValue, show, caption] {
    // With default 1 and nothing stored, the first click writes 0. A stored value other than 0 or
    // 1 reads as off, so a click turns it into 1.
    state::Prefs::SetInt(k, state::Prefs::GetInt(k, defaultValue) == 1 ? 0 : 1);
    show(caption->get());
  });
  *caption = &text(world, "Caption@" + name, b.gameObject(), "", 24, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, place.size});
  // Writes the first caption from the store; until this line the button has no text.
  show(caption->get());
}

void buildSettings(core::World& world, core::GameObject& canvasObj, MainMenuManager& m, UIManager& u) {
  core::GameObject& pop = popupPanel(world, "popSetting", canvasObj, {760, 520});
  u.popSetting = &pop;
  core::GameObject& card = *pop.findChild("Card");
  text(world, "SettingsTitle", card, "SETTINGS", 44, {{0.5f, 1}, {0.5f, 1}, {0, -24}, {600, 60}});
  text(world, "ControlsLabel", card, "CONTROLS", 26, {{0.5f, 1}, {0.5f, 1}, {0, -100}, {600, 40}});
  using MenuOp = void (*)(MainMenuManager&);
  // Makes one control scheme button and returns its image for the manager's field. The operation
  // is a plain function pointer, so the lambdas passed in cannot capture anything and must work on
  // the menu they are given.
  auto scheme = [&](const std::string& name, const std::string& caption, float x, const std::string& op, MenuOp fn) {
    return button(world, name, card, caption, {{0.5f, 0.5f}, {0.5f, 0.5f}, {x, 30}, {210, 64}}, op, onMenu(m, fn))
        .gameObject()
        .getComponent<ui::Image>();
  };
  m.ButtonsControlIMG = scheme("ButtonsControlIMG", "BUTTONS", -230, "SetButtonControls",
                               [](MainMenuManager& menu) { menu.SetButtonControls(); });
  m.SteeringControlsIMG = scheme("SteeringControlsIMG", "WHEEL", 0, "SetSteeringControls",
                                 [](MainMenuManager& menu) { menu.SetSteeringControls(); });
  m.TiltControlsIMG =
      scheme("TiltControlsIMG", "TILT", 230, "SettiltControls", [](MainMenuManager& menu) { menu.SettiltControls(); });
  ui::Button& sound = button(world, "ControlSound", card, "", {{0.5f, 0}, {0.5f, 0}, {0, 110}, {240, 60}},
                             "ControlSound", onMenu(m, [](MainMenuManager& menu) { menu.ControlSound(); }));
  const SoundFaces faces = soundStateFaces(world, sound.gameObject(), {240, 60});
  m.ImgSoundOn = faces.on;
  m.ImgSoundOff = faces.off;
  // The on and off faces lie over the same button, so one of them has to start hidden.
  m.ImgSoundOff->setActive(false);
  // The player's own additions: the ghost of the best run, and the colour-blind-safe palette.
  settingSwitch(world, card, "ToggleGhost", state::record_keys::SHOW_GHOST, 1, "GHOST ON", "GHOST OFF",
                {{0.5f, 0}, {0.5f, 0}, {-135, 190}, {250, 60}});
  // The defaults differ: the ghost is on until the player turns it off, the safe colours are off
  // until turned on.
  settingSwitch(world, card, "ToggleColourBlind", state::record_keys::COLOUR_BLIND, 0, "COLOURS: SAFE",
                "COLOURS: USUAL", {{0.5f, 0}, {0.5f, 0}, {135, 190}, {250, 60}});
  core::Ref<core::GameObject> self(&pop);
  button(
      world, "HintPopSetting", card, "CLOSE", {{0.5f, 0}, {0.5f, 0}, {0, 30}, {220, 56}}, "HintAnimated",
      [self] {
        if (auto* p = self.get()) p->getComponent<level::AnimationPopup>()->HintAnimated();
      },
      kGreyButton);
  pop.setActive(false);
}

// Builds one tile for each material in u.Skyboxes, so buildSkyAndSounds must have filled that list
// first. The three lists of PopSkybox get one entry per tile, with the sky's number as the index.
void buildSkyPopup(core::World& world, core::GameObject& canvasObj, UIManager& u) {
  core::GameObject& pop = popupPanel(world, "popSkybox", canvasObj, {1000, 460});
  u.popSkybox = &pop;
  core::GameObject& card = *pop.findChild("Card");
  text(world, "SkyTitle", card, "SKIES", 44, {{0.5f, 1}, {0.5f, 1}, {0, -24}, {600, 60}});
  auto& skies = pop.addComponent<menu::PopSkybox>();
  core::Ref<menu::PopSkybox> ref(&skies);
  const int count = static_cast<int>(u.Skyboxes.size());
  // Each tile shows its sky (a preview drawn from the same sky, assets/Skies) under its name.
  const std::vector<std::string> names = render::skyNames();
  for (int i = 0; i < count; ++i) {
    // Centres the row at 130 units from tile to tile. With five skies, i = 0 gives (0 - 2) * 130 =
    // -260, i = 2 gives 0 and i = 4 gives 260. A tile is 110 wide, which leaves gaps of 20.
    const float x = (static_cast<float>(i) - (static_cast<float>(count) - 1.0f) * 0.5f) * 130.0f;
    // If there are more materials than names, the extra tiles get no picture and show their
    // number, counted from 1, as the caption.
    const std::string skyName = static_cast<std::size_t>(i) < names.size() ? names[static_cast<std::size_t>(i)] : "";
    ui::Image& tile = image(world, "Sky" + std::to_string(i), card, {{0.5f, 0.5f}, {0.5f, 0.5f}, {x, 20}, {110, 110}},
                            kWhite, skyName.empty() ? "" : "Skies/" + skyName);
    ui::Image& strip = image(world, "SkyNameStrip", tile.gameObject(), {{0.5f, 1}, {0.5f, 1}, {0, 0}, {110, 26}},
                             {0.0f, 0.0f, 0.0f, 0.55f});
    std::string skyCaption = skyName.empty() ? std::to_string(i + 1) : skyName;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for letters outside ASCII.
    for (char& c : skyCaption) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    text(world, "Caption", strip.gameObject(), skyCaption, 18, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {110, 26}});
    auto mark = [&](const std::string& name, const std::string& caption, glm::vec2 at) {
      core::GameObject& o =
          text(world, name, tile.gameObject(), caption, 18, {at, {0.5f, 0.5f}, {0, 0}, {110, 26}}).gameObject();
      // The first two skies are open from the start, so their marks are visible at once. The other
      // tiles have the same marks, hidden.
      o.setActive(i < 2);
      return core::Ref<core::GameObject>(&o);
    };
    skies.imgClaim.push_back(mark("imgClaim" + std::to_string(i), "UNLOCKED", {0.5f, 0.35f}));
    skies.imgSkyboxClaim.push_back(mark("imgSkyboxClaim" + std::to_string(i), "FREE TO USE", {0.5f, 0.15f}));
    if (i < 2) {
      // An open sky has no video button. The empty Ref holds its place, so that btnAds[i] still
      // belongs to sky i.
      skies.btnAds.emplace_back();
      continue;
    }
    ui::Button& video = button(
        world, "WatchAdsGetSkybox" + std::to_string(i), tile.gameObject(), "VIDEO",
        {{0.5f, 0}, {0.5f, 0}, {0, 6}, {100, 40}}, "WatchAdsGetSkybox",
        [ref, i] {
          // The index is captured by value, so each button keeps the number of its own tile after
          // the loop moves on.
          if (auto* s = ref.get()) s->WatchAdsGetSkybox(i);
        },
        kVideoButtonColour, std::to_string(i));
    skies.btnAds.emplace_back(&video.gameObject());
  }
  button(world, "HidePopSkybox", card, "CLOSE", {{0.5f, 0}, {0.5f, 0}, {0, 30}, {220, 56}}, "HidePopSkybox",
         onUi(u, [](UIManager& ui) { ui.HidePopSkybox(); }), kGreyButton);
  pop.setActive(false);
}

void buildNotices(core::World& world, core::GameObject& canvasObj, MainMenuManager& m, UIManager& u) {
  core::GameObject& carNotice = popupPanel(world, "popNotiUnlockCar", canvasObj, {700, 380});
  u.popNotiUnlockCar = &carNotice;
  core::GameObject& carCard = *carNotice.findChild("Card");
  text(world, "NoticeText", carCard, "THIS LEVEL NEEDS A STRONGER CAR: GET ONE IN THE GARAGE!", 28,
       {{0.5f, 1}, {0.5f, 1}, {0, -50}, {660, 90}});
  button(world, "HintPopNotiUnlockCar", carCard, "GO TO GARAGE", {{0.5f, 0}, {0.5f, 0}, {0, 50}, {320, 72}},
         "HintPopNotiUnlockCar", onUi(u, [](UIManager& ui) { ui.HintPopNotiUnlockCar(); }));
  carNotice.setActive(false);

  // The hand points at the garage's buy and video buttons (top right of the garage panel).
  core::GameObject& hand =
      image(world, "handUnlockCar", canvasObj, {{1, 1}, {0.5f, 0}, {-150, -40}, {72, 72}}, kWhite, "Icons/arrow_down")
          .gameObject();
  // The hand sits 150 units from the right edge, the middle of the garage's shop buttons: they end
  // 30 from the edge and are 240 wide, so 30 + 120. Moving that column means moving the hand.
  u.handUnlockCar = &hand;
  hand.setActive(false);

  // Made with panel(), as is thanksGiving below, so neither has an AnimationPopup from here; their
  // buttons close them through the managers instead of HintAnimated.
  core::GameObject& net = panel(world, "popInternet", canvasObj, {640, 320});
  u.popInternet = &net;
  core::GameObject& netCard = *net.findChild("Card");
  text(world, "InternetText", netCard, "No internet connection", 34, {{0.5f, 1}, {0.5f, 1}, {0, -60}, {600, 60}});
  button(world, "ClosePopInternet", netCard, "OK", {{0.5f, 0}, {0.5f, 0}, {0, 40}, {200, 64}}, "ClosePopInternet",
         onUi(u, [](UIManager& ui) { ui.ClosePopInternet(); }));
  net.setActive(false);

  core::GameObject& exit = popupPanel(world, "ExitPanel", canvasObj, {640, 320});
  m.ExitPanel = &exit;
  core::GameObject& exitCard = *exit.findChild("Card");
  text(world, "ExitText", exitCard, "LEAVE THE GAME?", 40, {{0.5f, 1}, {0.5f, 1}, {0, -60}, {600, 60}});
  button(world, "ExitYesClick", exitCard, "YES", {{0.5f, 0}, {0.5f, 0}, {-130, 40}, {200, 64}}, "ExitYesClick",
         onMenu(m, [](MainMenuManager& menu) { menu.ExitYesClick(); }));
  core::Ref<core::GameObject> exitRef(&exit);
  button(world, "ExitNoClick", exitCard, "NO", {{0.5f, 0}, {0.5f, 0}, {130, 40}, {200, 64}}, "ExitNoClick",
         onMenu(m,
                [exitRef](MainMenuManager& menu) {
                  menu.ExitNoClick();
                  // Closing goes through the popup component rather than DeactivatePanel; the Ref
                  // check covers an exit panel that is already gone.
                  if (auto* e = exitRef.get()) e->getComponent<level::AnimationPopup>()->HintAnimated();
                }),
         kGreyButton);
  exit.setActive(false);

  core::GameObject& thanks = panel(world, "thanksGiving", canvasObj, {760, 360});
  m.thanksGiving = &thanks;
  core::GameObject& thanksCard = *thanks.findChild("Card");
  text(world, "ThanksText", thanksCard, "THANK YOU FOR PLAYING!\nHERE ARE 500 COINS TO START WITH.", 32,
       {{0.5f, 1}, {0.5f, 1}, {0, -50}, {700, 120}});
  core::Ref<core::GameObject> thanksRef(&thanks);
  button(world, "DeactivatePanel@thanksGiving", thanksCard, "LET'S GO", {{0.5f, 0}, {0.5f, 0}, {0, 40}, {260, 70}},
         "DeactivatePanel",
         onMenu(m,
                [thanksRef](MainMenuManager& menu) {
                  menu.DeactivatePanel(thanksRef.get());
                  // The garage button makes the same call when it opens the garage; here it
                  // follows the closing of the first-run notice.
                  menu.EnableCameraScript();
                }),
         kButtonColour, "thanksGiving");
  thanks.setActive(false);

  // The popup is made here and its content filled in by the daily mission builder, so the order of
  // popups on the canvas stays visible in this one function.
  buildDailyMission(world, popupPanel(world, "popDailyMission", canvasObj, {940, 620}), u);
  // Over the first-run notice: a new player claims day 1, then reads the thanks under it.
  buildLoginCalendar(world, popupPanel(world, "uiLogin7Day", canvasObj, {1160, 600}), m);

  // Built after the other panels on the canvas, which places it above them while a scene loads.
  m.LoadingPanel = &buildLoadingPanel(world, "LoadingPanel", canvasObj);
}

}  // namespace

void buildMenuScene(core::World& world) {
  world.createObject("MenuController").addComponent<extras::MenuController>();
  // The managers come first because the builders below take them by reference and write into their
  // fields.
  auto& m = world.createObject("MainMenuManager").addComponent<MainMenuManager>();
  auto& u = world.createObject("UIManager").addComponent<UIManager>();
  buildSkyAndSounds(world, m, u);

  core::GameObject& canvasObj = canvas(world, "Canvas");
  buildGarage(world, canvasObj, m);
  // Has to come before buildModeSelection, which copies the three list panels and reads the medal
  // times.
  buildLevelLists(world, canvasObj, m);
  buildModeSelection(world, canvasObj, m, u);
  // Kept in a local because two later steps need it: the main panel finds the first page in it,
  // and addFocusScopes finds all four.
  core::GameObject& moreGames = buildPopMoreGame(world, canvasObj);
  buildMainPanel(world, canvasObj, m, u, moreGames);
  buildUpperPanel(world, canvasObj, m, u);
  buildSettings(world, canvasObj, m, u);
  core::GameObject& display = popupPanel(world, "popDisplay", canvasObj, {760, kDisplayPopupHeight});
  core::GameObject& keys = popupPanel(world, "popKeys", canvasObj, {860, keysPopupHeight()});
  // Dereferences u.popSetting, so it must follow buildSettings. The display and keys popups are
  // made first because the settings are given both of them.
  buildDesktopSettings(world, *u.popSetting, display, keys);
  buildSkyPopup(world, canvasObj, u);
  buildRatePopup(world, canvasObj, u);
  buildNotices(world, canvasObj, m, u);
  // Runs after the builders because it reads panels from the managers' fields and names buttons
  // inside them; a panel built later would still be an empty field here.
  addFocusScopes(m, u, moreGames);
  // Behind every panel, the whole menu: on the keys, PLAY takes the highlight first, so the
  // Enter that closed a popup is followed by one that plays, not one that opens MISSIONS.
  auto& whole = canvasObj.addComponent<ui::FocusScope>();
  // PLAY is found by its object name, so renaming the button in buildMainPanel would leave the
  // canvas scope without its first choice.
  if (core::GameObject* play = world.findObject("PlayButton")) whole.first = play->getComponent<ui::Button>();
}

// Passes the builder itself, uncalled, so buildMenuScene has to make the whole menu from nothing
// but the world it is given.
void registerMenuScene(core::World& world) { world.scenes().add(kMenuScene, kMenuBuildIndex, buildMenuScene); }

}  // namespace velmora::game::scenes

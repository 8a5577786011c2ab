/*
 * Builds the canvas a level run plays under: HUD, driving controls, pause and result panels,
 * offers, popups and the loading screen. Widgets are handed over by filling fields of the run and
 * the UIGamePlay, and button presses go back to methods of those two, which the callbacks hold by
 * reference, so both must outlive the canvas. Modes add their own parts in the two empty layers of
 * the returned LevelRunUi. The build order matters, as later children of the canvas lie over
 * earlier ones. Widgets whose place others should respect are gathered in one list along the way.
 */
#include "game/scenes/level_run_ui.h"

#include <string>

#include "engine/ui/focus_navigation.h"
#include "engine/ui/modal.h"
#include "engine/vehicle/steering_wheel.h"
#include "game/level/hud/drive_control.h"
#include "game/level/hud/drive_hint.h"
#include "game/level/hud/speedometer.h"
#include "game/level/hud/steer_scheme_view.h"
#include "game/level/hud/touch_pads_view.h"
#include "game/level/panels/mission_complete.h"
#include "game/level/panels/time_finished.h"
#include "game/level/records/split_times.h"
#include "game/level/run/pause_key.h"
#include "game/level/run/retry_key.h"
#include "game/scenes/loading_panel_ui.h"
#include "game/scenes/rate_popup_ui.h"
#include "game/scenes/scene_sounds.h"
#include "game/scenes/ui_builder.h"
#include "game/ui/effect_coin.h"
#include "game/ui/effect_up_score.h"

namespace velmora::game::scenes {

namespace core = engine::core;
namespace ui = engine::ui;
using level::DriveControl;
using level::LevelRunManager;
using level::UIGamePlay;
using namespace ui_build;

namespace {

constexpr int kCoinPayoutCoins = 10;  // coins that fly on a reward payout
constexpr glm::vec4 kQuietButtonColour{0.3f, 0.3f, 0.35f, 1};

// An image with zero alpha: only its place matters, as a point for the coin flights. The anchor is
// a fraction of the canvas, so the point moves with the screen's shape.
core::GameObject& marker(core::World& world, const std::string& name, core::GameObject& parent, glm::vec2 anchor) {
  return image(world, name, parent, {anchor, {0.5f, 0.5f}, {0, 0}, {10, 10}}, {1, 1, 1, 0}).gameObject();
}

void buildSounds(core::World& world, LevelRunManager& m) {
  SceneSounds sounds = buildSceneSounds(world, {"music_race", "music_derby", "music_menu"});
  m.BackGroundMusic = sounds.music;
  m.listSoundBG = sounds.musicClips;
  m.ButtonClickSound = sounds.click;
  m.ButtonBackSound = sounds.back;
}

// --- the HUD: timer, coins, their flights, the crack; lives for the modes that have them

void buildHud(core::World& world, core::GameObject& canvasObj, LevelRunManager& m, UIGamePlay& hud, bool lives,
              std::vector<core::GameObject*>& fixed) {
  m.TimeShow = &text(world, "TimeShow", canvasObj, "00:00", 44, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -16}, {300, 60}});
  // The list leaves as fixedWidgets; the derby adds its own widgets to it and gives it to its edge
  // markers as keepClear. A new HUD widget that should not be covered belongs in it too.
  fixed.push_back(&m.TimeShow->gameObject());
  // The last seconds are also marked by a sign, not by the timer's colour alone.
  m.timeWarning =
      &text(world, "TimeWarning", canvasObj, "!", 44, {{0.5f, 1.0f}, {0.5f, 1.0f}, {92, -16}, {40, 60}}).gameObject();
  m.timeWarning->setActive(false);
  // Without lives hud.text_Lives is left unset. The derby puts its opponent count in this same
  // corner, at (20, -20), so the two cannot share a canvas.
  if (lives) {
    fixed.push_back(&image(world, "LivesIcon", canvasObj, {{0, 1}, {0, 1}, {20, -20}, {56, 56}}, kWhite, "Icons/heart")
                         .gameObject());
    hud.text_Lives =
        &text(world, "text_Lives", canvasObj, "5", 40, {{0, 1}, {0, 1}, {86, -20}, {100, 56}}, ui::TextAlignment::Left);
    fixed.push_back(&hud.text_Lives->gameObject());
  }
  fixed.push_back(
      &image(world, "CoinIcon", canvasObj, {{1, 1}, {1, 1}, {-300, -20}, {56, 56}}, kWhite, "Icons/coin").gameObject());
  // Measured from the right edge, the pause button takes 20 to 100, this number 120 to 290 and the
  // coin icon 300 to 356. Widening one means moving the others.
  hud.textPointsGamePlay = &text(world, "textPointsGamePlay", canvasObj, "0", 40,
                                 {{1, 1}, {1, 1}, {-120, -20}, {170, 56}}, ui::TextAlignment::Left);
  hud.textPointsGamePlay->gameObject().addComponent<level::EffectUpScore>();
  fixed.push_back(&hud.textPointsGamePlay->gameObject());
  // Sits in the same column as the number above it, which ends 76 below the top edge; this one
  // starts at 84.
  hud.TotalCoins =
      &text(world, "TotalCoins", canvasObj, "", 30, {{1, 1}, {1, 1}, {-120, -84}, {170, 40}}, ui::TextAlignment::Left);
  hud.TotalCoins->gameObject().addComponent<level::EffectUpScore>();
  // It counts up while the reward panel is up and the payout coins land on it over the panel's
  // dimming: it shows over the popups as they do, or the count runs half hidden under the card.
  hud.TotalCoins->gameObject().addComponent<ui::OverModal>();

  // The coin that flies to the counter on a pick-up, and the payout coins of a reward.
  hud.coinAnimUI =
      &image(world, "coinAnimUI", canvasObj, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {48, 48}}, kWhite, "Icons/coin")
           .gameObject();
  hud.coinAnimUI->setActive(false);
  hud.posStartAnimCoin = &marker(world, "posStartAnimCoin", canvasObj, {0.5f, 0.4f});
  hud.posMidAnimCoin = &marker(world, "posMidAnimCoin", canvasObj, {0.7f, 0.7f});
  // The flight ends at the coin counter: on a canvas of 1280 by 720 this is x 998 and 36 below the
  // top, while the counter starts at x 990 and spans 20 to 76. Move the counter and this anchor
  // has to follow.
  hud.posEndAnimCoin = &marker(world, "posEndAnimCoin", canvasObj, {0.78f, 0.95f});
  // Two starting points for the payout, mirrored about the middle of the screen at 0.4 and 0.6.
  hud.posStartEffCoin.emplace_back(&marker(world, "posStartEffCoin0", canvasObj, {0.4f, 0.25f}));
  hud.posStartEffCoin.emplace_back(&marker(world, "posStartEffCoin1", canvasObj, {0.6f, 0.25f}));
  for (int i = 0; i < kCoinPayoutCoins; ++i) {
    core::GameObject& c = image(world, "effcoin" + std::to_string(i), canvasObj,
                                {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40}}, kWhite, "Icons/coin")
                              .gameObject();
    // The payout coins are made once, up front, and wait inactive. The list holds the component,
    // and through it the coin's object is reached.
    hud.effcoin.emplace_back(&c.addComponent<level::EffectCoin>());
    c.addComponent<ui::OverModal>();
    c.setActive(false);
  }
  // The split at a checkpoint against the best run, under the timer for 2 s.
  auto& splits = canvasObj.addComponent<level::SplitTimes>();
  splits.text = &text(world, "SplitTime", canvasObj, "", 34, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -140}, {420, 48}});
  // Air time and flips at the landing, below the split.
  m.airCallout = &text(world, "AirCallout", canvasObj, "", 40, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -200}, {560, 56}});
  m.airCallout->gameObject().setActive(false);
  // The derby takes this same object as its CrackPanel, so a change here shows in that mode too.
  // Its size is a fixed 1280 by 720 about the centre, not stretched to the screen.
  hud.effCrack =
      &image(world, "effCrack", canvasObj, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1280, 720}}, kWhite, "Icons/crack")
           .gameObject();
  hud.effCrack->setActive(false);

  // The speed, bottom middle between the touch steering and pedals, under the car, where the eye
  // drops from the road; on a dark plate, so that it reads over a white car as over the road.
  constexpr glm::vec4 kSpeedPlate{0.08f, 0.10f, 0.16f, 0.55f};
  auto& plate = image(world, "SpeedometerPlate", canvasObj, {{0.5f, 0}, {0.5f, 0}, {0, 6}, {200, 44}}, kSpeedPlate);
  fixed.push_back(&plate.gameObject());
  // The text is a child of the plate and fills it, so the plate alone stands for both in the fixed
  // list.
  auto& speed = text(world, "Speedometer", plate.gameObject(), "", 34, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 44}})
                    .gameObject()
                    .addComponent<level::Speedometer>();
  core::Ref<LevelRunManager> run = &m;
  // Asks the run for its car at each call instead of keeping one, so a change of Player is
  // followed. Gives null when the run is gone.
  speed.playerCar = [run] { return run ? run->Player.get() : nullptr; };
}

// --- the driving controls, hidden while a panel is up

core::GameObject& buildDriveControls(core::World& world, core::GameObject& canvasObj, LevelRunManager& m,
                                     level::LevelRunWithLives* lives, std::vector<core::GameObject*>& fixed) {
  // The touch pads get a group of their own inside Controls. TouchPadsView sits on the outer
  // group, so switching the pads off leaves the object that carries the view active.
  core::GameObject& controls = group(world, "Controls", canvasObj);
  core::GameObject& pads = group(world, "TouchPads", controls);
  controls.addComponent<level::TouchPadsView>().pads = &pads;
  // Makes one touch pad: a faint image, a caption as large as the pad and a DriveControl told
  // which axis it drives. The pad also joins the fixed list.
  auto pad = [&](core::GameObject& parent, const std::string& name, const char* caption, Place place,
                 DriveControl::Axis axis) {
    ui::Image& img = image(world, name, parent, place, {1, 1, 1, 0.35f});
    text(world, "Caption", img.gameObject(), caption, 34, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, place.size});
    img.gameObject().addComponent<DriveControl>(axis);
    fixed.push_back(&img.gameObject());
  };
  // The two arrows share a group so that the steering scheme can switch them together, apart from
  // the wheel.
  core::GameObject& steerButtons = group(world, "SteerButtons", pads);
  pad(steerButtons, "SteerLeft", "<", {{0, 0}, {0, 0}, {30, 30}, {150, 150}}, DriveControl::Axis::SteerLeft);
  pad(steerButtons, "SteerRight", ">", {{0, 0}, {0, 0}, {200, 30}, {150, 150}}, DriveControl::Axis::SteerRight);
  // Takes the same corner as the arrows: it spans x 40 to 300, they span 30 to 180 and 200 to 350.
  // Only one of the two can show at a time, and SteerSchemeView gets both for that choice.
  ui::Image& wheel = image(world, "SteeringWheel", pads, {{0, 0}, {0, 0}, {40, 30}, {260, 260}}, {1, 1, 1, 0.85f},
                           "Icons/steering_wheel");
  wheel.gameObject().addComponent<engine::vehicle::SteeringWheel>();
  fixed.push_back(&wheel.gameObject());
  auto& view = controls.addComponent<level::SteerSchemeView>();
  view.wheel = &wheel.gameObject();
  view.buttons = &steerButtons;
  // From the right edge GO takes 30 to 180 and BRAKE 200 to 350, a gap of 20. GO is also taller,
  // 180 against 150.
  pad(pads, "Brake", "BRAKE", {{1, 0}, {1, 0}, {-200, 30}, {150, 150}}, DriveControl::Axis::Brake);
  pad(pads, "Throttle", "GO", {{1, 0}, {1, 0}, {-30, 30}, {150, 180}}, DriveControl::Axis::Throttle);
  // The pads and the tools below go into OptionalItems as two groups, so each can be switched as a
  // whole without naming the widgets inside.
  m.OptionalItems.emplace_back(&controls);

  core::GameObject& tools = group(world, "DriveTools", canvasObj);
  if (lives) {
    // Made only when there are lives, which is why the callback may use the copied pointer without
    // a check.
    fixed.push_back(
        &button(world, "ResetCar", tools, "RESET", {{0, 1}, {0, 1}, {20, -100}, {150, 56}}, "ResetCar", [lives] {
           lives->ResetCar();
         }).gameObject());
  }
  // The speaker goes with the driving tools, so the intro's keys land on SKIP.
  fixed.push_back(&soundSwitch(world, tools, {{0, 1}, {0, 1}, {190, -20}, {56, 56}}).gameObject());
  fixed.push_back(&button(world, "camAngleChange", tools, "VIEW", {{1, 1}, {1, 1}, {-120, -100}, {120, 56}},
                          "camAngleChange", [&m] { m.camAngleChange(); })
                       .gameObject());
  // Between RESET and VIEW on the narrowest screen (4:3, 1108 units wide), the keys' line on one row.
  text(world, "DriveHint", tools, "", 22, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -84}, {620, 40}})
      .gameObject()
      .addComponent<level::DriveHint>();
  m.OptionalItems.emplace_back(&tools);
  return tools;
}

// --- pause, complete, fail and time-out panels

struct OfferTexts {
  // These are bare pointers, so the strings have to last until countdownOffer returns.
  // buildLifePanels relies on this when it passes the c_str() of a local string.
  const char* panelName;
  const char* titleName;
  const char* title;
  const char* videoName;  // the button that offers the video; also its operation
  const char* videoCaption;
};

// A panel that offers a video against a countdown, with a give-up button when it runs out
// (the time-out and out-of-lives panels).
core::GameObject& countdownOffer(core::World& world, core::GameObject& canvasObj, const OfferTexts& t,
                                 std::function<void()> onVideo, std::function<void()> onGiveUp) {
  core::GameObject& offer = panel(world, t.panelName, canvasObj, {700, 420});
  core::GameObject& card = *offer.findChild("Card");
  // The panel's name keeps apart the widgets both offers have: the give-up buttons are
  // "LevelFail@timeFinishedPanel" and "LevelFail@popLives", while their operation stays plain
  // "LevelFail".
  const std::string name = t.panelName;
  text(world, t.titleName, card, t.title, 46, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -30}, {600, 64}});
  button(world, t.videoName, card, t.videoCaption, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {360, 80}}, t.videoName,
         std::move(onVideo), kVideoButtonColour);
  auto& countdown = offer.addComponent<level::TimeFinished>();
  // The countdown says what it counts: the seconds the offer stays.
  text(world, "CountDownLabel@" + name, card, "OFFER ENDS IN", 26, {{0.5f, 1.0f}, {1.0f, 1.0f}, {20, -100}, {300, 56}},
       ui::TextAlignment::Right);
  // The label is pinned by its right edge at x 20 and the number by its left edge at 40, so the
  // gap stays 20 however many digits there are.
  countdown.txtCountDown = &text(world, "txtCountDown@" + name, card, "5", 40,
                                 {{0.5f, 1.0f}, {0.0f, 1.0f}, {40, -100}, {80, 56}}, ui::TextAlignment::Left);
  // The countdown component gets the button's object as well as the text, since giving up is
  // offered when the time runs out.
  countdown.btnCancel =
      &button(world, "LevelFail@" + name, card, "GIVE UP", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 40}, {240, 60}},
              "LevelFail", std::move(onGiveUp), kQuietButtonColour)
           .gameObject();
  offer.setActive(false);
  focusScope(&offer);
  return offer;
}

void buildPausePanel(core::World& world, core::GameObject& canvasObj, LevelRunManager& m,
                     std::vector<core::GameObject*>& fixed) {
  core::GameObject& pause = panel(world, "PausePanel", canvasObj);
  core::GameObject& card = *pause.findChild("Card");
  text(world, "PauseTitle", card, "PAUSED", 44, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -24}, {600, 60}});
  // Resume and the pause button further down both pass this panel to the run. The Ref is read at
  // the press, so the run may be handed null if the panel is gone.
  core::Ref<core::GameObject> panelRef(&pause);
  button(world, "ResumeButton", card, "RESUME", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {320, 64}}, "ResumeButton",
         [&m, panelRef] { m.ResumeButton(panelRef.get()); });
  button(world, "RestartLevel@PausePanel", card, "RESTART", {{0.5f, 0.5f}, {0.5f, 0.5f}, {-170, 10}, {300, 60}},
         "RestartLevel", [&m] { m.RestartLevel(); });
  button(world, "modeSelectionClick@PausePanel", card, "MENU", {{0.5f, 0.5f}, {0.5f, 0.5f}, {170, 10}, {300, 60}},
         "modeSelectionClick", [&m] { m.modeSelectionClick(); });
  // The three control schemes and the sound switch.
  auto scheme = [&](const char* name, const char* caption, float x, const char* operation,
                    void (LevelRunManager::*set)()) {
    // One maker for the three schemes: the press calls the given method on the run, and the
    // button's own Image is returned for the run to keep. Placed at -230, 0 and 230 with a width
    // of 210, they stand 20 apart.
    return button(world, name, card, caption, {{0.5f, 0.0f}, {0.5f, 0.0f}, {x, 110}, {210, 56}}, operation,
                  [&m, set] { (m.*set)(); })
        .gameObject()
        .getComponent<ui::Image>();
  };
  m.ButtonsControlIMG =
      scheme("ButtonsControlIMG", "BUTTONS", -230, "SetButtonControls", &LevelRunManager::SetButtonControls);
  m.SteeringControlsIMG =
      scheme("SteeringControlsIMG", "WHEEL", 0, "SetSteeringControls", &LevelRunManager::SetSteeringControls);
  m.TiltControlsIMG = scheme("TiltControlsIMG", "TILT", 230, "SettiltControls", &LevelRunManager::SettiltControls);
  ui::Button& sound = button(world, "ControlSound", card, "", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 30}, {230, 56}},
                             "ControlSound", [&m] { m.ControlSound(); });
  // The button has no caption of its own: two faces of its full size lie on it, one for sound on
  // and one for off, and the run holds both to show the right one.
  const SoundFaces faces = soundStateFaces(world, sound.gameObject(), {230, 56});
  m.ImgSoundOn = faces.on;
  m.ImgSoundOff = faces.off;
  focusScope(&pause, "ResumeButton");
  pause.setActive(false);

  // The pause button shows exactly while the run can pause (PauseKey keeps it so).
  ui::Button& pauseButton = button(world, "PauseButton", canvasObj, "II", {{1, 1}, {1, 1}, {-20, -20}, {80, 80}},
                                   "PauseButton", [&m, panelRef] { m.PauseButton(panelRef.get()); });
  pauseButton.gameObject().setActive(false);
  fixed.push_back(&pauseButton.gameObject());
  // Both key components sit on the canvas, because the pause panel and the pause button are each
  // switched off at times and the keys must not go with them.
  auto& key = canvasObj.addComponent<level::PauseKey>();
  key.run = &m;
  key.pausePanel = &pause;
  key.pauseButton = &pauseButton.gameObject();
  auto& retry = canvasObj.addComponent<level::RetryKey>();
  retry.run = &m;
}

void buildCompletePanel(core::World& world, core::GameObject& canvasObj, LevelRunManager& m) {
  // The card has two button rows in the same place: buttonBot1 to take the reward, then buttonBot2
  // to move on. The run holds both groups and swaps them, so they should not be active together.
  core::GameObject& done = panel(world, "MissionCompletePanel", canvasObj, {820, 520});
  m.MissionCompletePanel = &done;
  core::GameObject& card = *done.findChild("Card");
  text(world, "CompleteTitle", card, "LEVEL COMPLETE!", 46, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -24}, {700, 64}});
  m.rewardCaption =
      &text(world, "RewardLabel", card, "REWARD", 26, {{0.5f, 1.0f}, {0.5f, 1.0f}, {-160, -110}, {300, 40}});
  m.currentPoints = &text(world, "currentPoints", card, "0", 40, {{0.5f, 1.0f}, {0.5f, 1.0f}, {-160, -160}, {300, 56}});
  text(world, "TotalLabel", card, "YOUR COINS", 26, {{0.5f, 1.0f}, {0.5f, 1.0f}, {160, -110}, {300, 40}});
  m.TotalPoints = &text(world, "TotalPoints", card, "0", 40, {{0.5f, 1.0f}, {0.5f, 1.0f}, {160, -160}, {300, 56}});
  // The run against the level's record: "NEW BEST 1:02.35, -0.84".
  m.txtRecord = &text(world, "txtRecord", card, "", 28, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -214}, {760, 40}});

  core::GameObject& rowReward = group(world, "buttonBot1", card);
  m.buttonBot1 = &rowReward;
  button(world, "CollectReward", rowReward, "COLLECT", {{0.5f, 0.0f}, {0.5f, 0.0f}, {-180, 60}, {300, 72}},
         "CollectReward", [&m] { m.CollectReward(); });
  ui::Button& triple = button(
      world, "WatchAdsX2Reward", rowReward, "", {{0.5f, 0.0f}, {0.5f, 0.0f}, {180, 60}, {300, 72}}, "WatchAdsX2Reward",
      [&m] { m.WatchAdsX2Reward(); }, kVideoButtonColour);
  // The video mark and "x3" say what the button does; the number is what it pays.
  image(world, "VideoMark", triple.gameObject(), {{0.0f, 0.5f}, {0.0f, 0.5f}, {16, 0}, {48, 34}}, kWhite,
        "Icons/video");
  // Only a placeholder until the run writes the sum. The mark and the "x3" are separate widgets,
  // so the number can change without them.
  m.txtPointsX3 =
      &text(world, "txtPointsX3", triple.gameObject(), "0", 30, {{0.5f, 0.5f}, {0.5f, 0.5f}, {4, 0}, {160, 72}});
  text(world, "TripleMark", triple.gameObject(), "x3", 30, {{1.0f, 0.5f}, {1.0f, 0.5f}, {-14, 0}, {60, 72}},
       ui::TextAlignment::Right);
  // The rule is read once, here, so the run's rules have to be set before the UI is built. A later
  // change does not add or remove the effect.
  if (m.rules.countUpRewardTexts) {
    m.currentPoints->gameObject().addComponent<level::EffectUpScore>();
    m.txtPointsX3->gameObject().addComponent<level::EffectUpScore>();
  }

  core::GameObject& rowAfter = group(world, "buttonBot2", card);
  m.buttonBot2 = &rowAfter;
  // NEXT and UNLOCK have the same place and size, so just one of them may show. UNLOCK starts
  // hidden and NEXT is the usual choice.
  m.NextBTN = &button(world, "NextBTN", rowAfter, "NEXT", {{0.5f, 0.0f}, {0.5f, 0.0f}, {220, 60}, {220, 72}},
                      "NextLevel", [&m] { m.NextLevel(); })
                   .gameObject();
  m.unlockModeButton =
      &button(
           world, "WatchAdsUnlockMode", rowAfter, "UNLOCK", {{0.5f, 0.0f}, {0.5f, 0.0f}, {220, 60}, {220, 72}},
           "WatchAdsUnlockMode", [&m] { m.WatchAdsUnlockMode(); }, kVideoButtonColour)
           .gameObject();
  m.unlockModeButton->setActive(false);
  button(world, "RestartLevel@MissionCompletePanel", rowAfter, "RETRY",
         {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 60}, {200, 72}}, "RestartLevel", [&m] { m.RestartLevel(); });
  button(world, "modeSelectionClick@MissionCompletePanel", rowAfter, "MENU",
         {{0.5f, 0.0f}, {0.5f, 0.0f}, {-220, 60}, {200, 72}}, "modeSelectionClick", [&m] { m.modeSelectionClick(); });
  // Once the reward is taken, NEXT is the way on: on the keys it takes the highlight first.
  focusScope(&rowAfter);
  // Reads back the FocusScope that the call above put on the row, so the two lines cannot trade
  // places. NEXT has to exist by now as well.
  rowAfter.getComponent<ui::FocusScope>()->first = m.NextBTN->getComponent<ui::Button>();
  rowAfter.setActive(false);

  // The countdown that tempts the player towards the tripled reward.
  auto& countdown = done.addComponent<level::MissionComplete>();
  // Centred over the triple button at x 180: the disc spans 118 to 182 from the card's bottom and
  // the button ends at 132, so it overlaps the button's top edge. The disc and the hand are
  // children of the card, not of buttonBot1, and do not go with that row when it is hidden.
  countdown.imageTime =
      &image(world, "imageTime", card, {{0.5f, 0.0f}, {0.5f, 0.5f}, {180, 150}, {64, 64}}, kVideoButtonColour)
           .gameObject();
  countdown.txtCountDown =
      &text(world, "txtCountDown", *countdown.imageTime, "5", 34, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 64}});
  // Pinned by its top edge at 70, just inside the triple button, whose bottom edge is at 60, so
  // the hand points up at it.
  countdown.imageHand =
      &image(world, "imageHand", card, {{0.5f, 0.0f}, {0.5f, 1.0f}, {250, 70}, {72, 72}}, kWhite, "Icons/hand")
           .gameObject();
  // Does the same as COLLECT: declining the video still pays the plain reward. It spans 12 to 52,
  // under the row's buttons at 60, and goes away with the row.
  countdown.btnCancel = &button(
                             world, "btnCancel@MissionCompletePanel", rowReward, "NO THANKS",
                             {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 12}, {220, 40}}, "CollectReward",
                             [&m] { m.CollectReward(); }, kQuietButtonColour)
                             .gameObject();
  done.setActive(false);
  // A second scope, on the whole panel; the one on buttonBot2 is separate and has its own first
  // button.
  focusScope(&done);
}

// The fail panel and the time-out panel with its video for a minute more. Giving up on the
// time-out panel fails the level there.
void buildFailAndTimePanels(core::World& world, core::GameObject& canvasObj, LevelRunManager& m) {
  core::GameObject& fail = panel(world, "MissionFailPanel", canvasObj, {700, 400});
  m.MissionFailPanel = &fail;
  core::GameObject& failCard = *fail.findChild("Card");
  text(world, "FailTitle", failCard, "LEVEL FAILED", 46, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -30}, {600, 64}});
  button(world, "RestartLevel@MissionFailPanel", failCard, "RETRY", {{0.5f, 0.0f}, {0.5f, 0.0f}, {-150, 60}, {260, 72}},
         "RestartLevel", [&m] { m.RestartLevel(); });
  button(world, "modeSelectionClick@MissionFailPanel", failCard, "MENU",
         {{0.5f, 0.0f}, {0.5f, 0.0f}, {150, 60}, {260, 72}}, "modeSelectionClick", [&m] { m.modeSelectionClick(); });
  fail.setActive(false);
  focusScope(&fail);

  // The caption is fixed text, unlike the one for lives, which is made from its constant. If the
  // time ExtraTimeBTN grants changes, it has to be changed here by hand.
  m.timeFinishedPanel = &countdownOffer(
      world, canvasObj, {"timeFinishedPanel", "TimeUpTitle", "TIME UP!", "ExtraTimeBTN", "+60 SECONDS"},
      [&m] { m.ExtraTimeBTN(); }, [&m] { m.GiveUpOnTimeOut(); });
}

// Out of lives: six more for a video, or give up; and the offer on a reset with none left.
void buildLifePanels(core::World& world, core::GameObject& canvasObj, UIGamePlay& hud) {
  // The caption says what the player keeps after the video's respawn.
  const std::string extraLives = "+" + std::to_string(UIGamePlay::kExtraLivesKept) + " LIVES";
  // Handing over extraLives.c_str() works because the string lives until this function ends, after
  // the offer is built. A kept count of 6 reads "+6 LIVES".
  hud.popLives = &countdownOffer(
      world, canvasObj, {"popLives", "LivesTitle", "OUT OF LIVES", "ExtraLifeBTN", extraLives.c_str()},
      [&hud] { hud.ExtraLifeBTN(); }, [&hud] { hud.LevelFail(); });

  // The same video offer without a countdown: it stays until the player takes it or closes it, and
  // closing does not fail the level from here.
  core::GameObject& offer = panel(world, "popLiveButton", canvasObj, {640, 360});
  hud.popLiveButton = &offer;
  core::GameObject& offerCard = *offer.findChild("Card");
  text(world, "OfferTitle", offerCard, "NO LIVES LEFT", 40, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -30}, {560, 56}});
  button(
      world, "ExtraLifeBTN@popLiveButton", offerCard, extraLives, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {320, 76}},
      "ExtraLifeBTN", [&hud] { hud.ExtraLifeBTN(); }, kVideoButtonColour);
  button(
      world, "HintPopupGetLive", offerCard, "CLOSE", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 36}, {220, 56}},
      "HintPopupGetLive", [&hud] { hud.HintPopupGetLive(); }, kQuietButtonColour);
  offer.setActive(false);
  focusScope(&offer, "HintPopupGetLive");
}

// --- the rate and unlock-car popups and the loading screen

void buildPopups(core::World& world, core::GameObject& canvasObj, LevelRunManager& /*run*/, UIGamePlay& hud) {
  // buildRatePopup has to come first, since the next line reads the hud.popRate it fills.
  buildRatePopup(world, canvasObj, hud);
  focusScope(hud.popRate.get(), "HintPopRate");

  core::GameObject& carNotice = panel(world, "popNotiUnlockCar", canvasObj, {700, 380});
  hud.popNotiUnlockCar = &carNotice;
  core::GameObject& carCard = *carNotice.findChild("Card");
  text(world, "NoticeText", carCard, "UNLOCK A BETTER CAR FOR THE NEXT LEVEL!", 28,
       {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -50}, {660, 50}});
  button(world, "HintPopNotiUnlockCar", carCard, "GO TO GARAGE", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 50}, {320, 72}},
         "HintPopNotiUnlockCar", [&hud] { hud.HintPopNotiUnlockCar(); });
  carNotice.setActive(false);
  focusScope(&carNotice);
}

void buildLoadingScreen(core::World& world, core::GameObject& canvasObj, LevelRunManager& m) {
  m.loadingScreen = &buildLoadingPanel(world, "loadingScreen", canvasObj);
  // Unlike the panels above, this one starts active, so it covers the scene from the first frame.
  m.loadingScreen->setActive(true);  // up until the level has started
  focusScope(m.loadingScreen.get());
}

}  // namespace

// `lives` is the run itself when its mode counts lives, as the stunt scene passes the same manager
// twice, and null otherwise. Null leaves out the lives counter, RESET and both life offers.
LevelRunUi buildLevelRunUi(core::World& world, LevelRunManager& run, UIGamePlay& hud, level::LevelRunWithLives* lives) {
  buildSounds(world, run);
  LevelRunUi out;
  core::GameObject& canvasObj = canvas(world, "Canvas");
  out.canvas = &canvasObj;
  buildHud(world, canvasObj, run, hud, lives != nullptr, out.fixedWidgets);
  out.driveTools = &buildDriveControls(world, canvasObj, run, lives, out.fixedWidgets);
  // Made after the shared HUD and before the panels, so a mode's widgets lie over the HUD but
  // under pause and the results.
  out.modeHud = &group(world, "ModeHud", canvasObj);
  buildPausePanel(world, canvasObj, run, out.fixedWidgets);
  buildCompletePanel(world, canvasObj, run);
  buildFailAndTimePanels(world, canvasObj, run);
  if (lives) buildLifePanels(world, canvasObj, hud);
  buildPopups(world, canvasObj, run, hud);
  // A mode's popups come over the shared panels, and the loading screen, made last, over
  // everything built before it.
  out.modePopups = &group(world, "ModePopups", canvasObj);
  buildLoadingScreen(world, canvasObj, run);
  return out;
}

}  // namespace velmora::game::scenes

// The main menu as its scene builds it: the settings from odd saved values, the scheme and sound
// switches, trials, the erase-all setting, the arrival from the in-game car notice; the level
// lists' gates and refreshes; the reward panels (big bonus, coin flights, the mission badge), the
// mode switch, the online entry and the skybox popup.
#include "game/menu/menu_fixture.h"

namespace velmora::game::menu {
namespace {

namespace core = engine::core;
namespace ui = engine::ui;
using state::Mode;
using state::ModeLevel;
using state::Prefs;
using state::StateLevel;

using testing::MenuScene;

// ------------------------------------------------------------------ settings

TEST_F(MenuScene, SavedSoundSettingDecidesIconsAndVolumesOnlyWhenItIsOnOrOff) {
  // The music plays at 0.8 when the sound is on, while both click sounds play at full volume, so
  // the two expected volumes are kept apart.
  struct Case {
    int saved;
    bool checkSound, onIcon;
    float music, clicks;
  };
  // 5 is neither: the icons, volumes and CheckSound stay as the scene made them.
  for (const Case& c :
       {Case{1, true, true, 0.8f, 1.0f}, Case{0, false, false, 0.0f, 0.0f}, Case{5, false, true, 1.0f, 1.0f}}) {
    SCOPED_TRACE("SoundControl " + std::to_string(c.saved));
    // The store is wiped here, so the saved values must be set after this call and before
    // openMenu(), whose first frames start the components that read them.
    restart();
    // Counts the player as returning. On a first run the menu starts with its sound on, which
    // would hide what the saved value decides.
    Prefs::SetInt("FirstTime", 1);
    Prefs::SetInt("SoundControl", c.saved);
    MainMenuManager& m = openMenu();
    // The sound icons sit in the settings panel, and active() finds an object only while the
    // panels around it are open too.
    uim->ShowPopSetting();
    EXPECT_EQ(m.CheckSound, c.checkSound);
    EXPECT_EQ(active("ImgSoundOn"), c.onIcon);
    EXPECT_EQ(active("ImgSoundOff"), !c.onIcon);
    EXPECT_FLOAT_EQ(m.BackGroundMusic->volume(), c.music);
    EXPECT_FLOAT_EQ(m.ButtonClickSound->volume(), c.clicks);
    EXPECT_FLOAT_EQ(m.ButtonBackSound->volume(), c.clicks);
    EXPECT_EQ(Prefs::GetInt("SoundControl"), c.saved) << "the start writes no sound setting";
  }
}

TEST_F(MenuScene, SavedControlSchemeHighlightsItsPictureAndAnythingElseIsTheButtons) {
  struct Case {
    int saved;
    const char* chosen;
  };
  for (const Case& c : {Case{0, "ButtonsControlIMG"}, Case{1, "SteeringControlsIMG"}, Case{2, "TiltControlsIMG"},
                        Case{7, "ButtonsControlIMG"}}) {
    SCOPED_TRACE("Controls " + std::to_string(c.saved));
    restart();
    Prefs::SetInt("Controls", c.saved);
    MainMenuManager& m = openMenu();
    // The table is built before the case's menu exists, and each restart makes a new one, so the
    // chosen picture is matched by object name and not by address.
    for (const auto* img : {&m.SteeringControlsIMG, &m.TiltControlsIMG, &m.ButtonsControlIMG}) {
      const std::string name = (*img)->gameObject().name();
      EXPECT_EQ((*img)->color, name == c.chosen ? m.colorSelect : m.colorUnSelect) << name;
    }
    // The fallback is one of display: a saved 7 highlights the buttons picture but stays 7 in the
    // store.
    EXPECT_EQ(Prefs::GetInt("Controls"), c.saved);
  }
}

TEST_F(MenuScene, EachSchemeButtonWritesItsValueAndHighlightsOnlyItself) {
  MainMenuManager& m = openMenu();
  struct Case {
    void (MainMenuManager::*press)();
    int written;
    // Points at the menu's own member. One menu serves the whole table, so comparing addresses is
    // enough to tell the chosen picture from the other two.
    const MainMenuManager::ImageRef* chosen;
  };
  // Each case starts from another scheme, so a button that writes or paints nothing shows.
  for (const Case& c : {Case{&MainMenuManager::SetSteeringControls, 1, &m.SteeringControlsIMG},
                        Case{&MainMenuManager::SettiltControls, 2, &m.TiltControlsIMG},
                        Case{&MainMenuManager::SetButtonControls, 0, &m.ButtonsControlIMG},
                        Case{&MainMenuManager::SetSteeringControls, 1, &m.SteeringControlsIMG}}) {
    SCOPED_TRACE("writes " + std::to_string(c.written));
    (m.*c.press)();
    // The default of -1 tells a missing key from a written 0, which is the value of the buttons
    // scheme.
    EXPECT_EQ(Prefs::GetInt("Controls", -1), c.written);
    for (const auto* img : {&m.SteeringControlsIMG, &m.TiltControlsIMG, &m.ButtonsControlIMG}) {
      EXPECT_EQ((*img)->color, img == c.chosen ? m.colorSelect : m.colorUnSelect) << (*img)->gameObject().name();
    }
  }
}

TEST_F(MenuScene, SoundSwitchFlipsBothWaysWithIconsVolumesAndTheSavedValue) {
  MainMenuManager& m = openMenu();  // a first run: sound on
  uim->ShowPopSetting();
  ASSERT_TRUE(m.CheckSound);
  // ControlSound() takes no argument, so each value here is the state expected after one more
  // flip, starting from on: off, on, off.
  for (bool on : {false, true, false}) {
    SCOPED_TRACE(on ? "to on" : "to off");
    m.ControlSound();
    EXPECT_EQ(m.CheckSound, on);
    // As with the scheme, -1 keeps an unwritten setting from passing as the 0 that means off.
    EXPECT_EQ(Prefs::GetInt("SoundControl", -1), on ? 1 : 0);
    EXPECT_EQ(active("ImgSoundOn"), on);
    EXPECT_EQ(active("ImgSoundOff"), !on);
    EXPECT_FLOAT_EQ(m.BackGroundMusic->volume(), on ? 0.8f : 0.0f);
    EXPECT_FLOAT_EQ(m.ButtonClickSound->volume(), on ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(m.ButtonBackSound->volume(), on ? 1.0f : 0.0f);
  }
}

// ------------------------------------------------------------------ trials and start-up

TEST_F(MenuScene, ATrialStartedTwiceIsLaunchedTwiceAndOtherModesStartNone) {
  MainMenuManager& m = openMenu();
  // Here level is the value the trial must leave in CurrentLevel: 1 for the racing trial, 4 for
  // the derby trial.
  struct Case {
    int mode, level;
    const char* notice;
  };
  for (const Case& c :
       {Case{1, 1, "The racing trial is not available yet"}, Case{2, 4, "The derby trial is not available yet"}}) {
    SCOPED_TRACE(c.notice);
    for (int attempt = 1; attempt <= 2; ++attempt) {
      // 9 is neither trial's level, and it is put back before each attempt, so the second launch
      // must write the level again to pass.
      Prefs::SetInt("CurrentLevel", 9);
      m.ClickPlayTrial(c.mode);
      EXPECT_EQ(Prefs::GetInt("CurrentLevel"), c.level);
      EXPECT_TRUE(active("LoadingPanel"));
      // The loading panel stands first and the launch follows a little later; 1.2 s covers the
      // wait, after which the notice has come and the panel has closed.
      seconds(1.2);
      EXPECT_EQ(noticesSaying(c.notice), attempt) << "nothing marks a trial as used";
      EXPECT_FALSE(active("LoadingPanel"));
    }
  }
  // Counted after both trials have launched twice, so whatever the ignored modes might add would
  // show as a difference at the end.
  const std::size_t noticesBefore = platform->shownNotices().size();
  for (int mode : {0, 3, -1}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Prefs::SetInt("CurrentLevel", 9);
    m.ClickPlayTrial(mode);
    EXPECT_FALSE(active("LoadingPanel"));
    // The same wait as for a real trial, so a delayed launch would have had time to show its
    // notice.
    seconds(1.2);
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 9);
  }
  EXPECT_EQ(platform->shownNotices().size(), noticesBefore);
}

TEST_F(MenuScene, EraseAllSettingStartsTheMenuOnAnEmptyStore) {
  Prefs::SetInt("FirstTime", 1);
  Prefs::SetInt("TotalPoints", 9999);
  Prefs::SetInt("UnlockedLevels", 7);
  Prefs::SetInt("car4", 1);
  Prefs::SetInt("SelectedVehicle", 4);
  MainMenuManager& m = buildMenu();
  // The flag must be set between the build and the first frame, because the components start on
  // that frame; openMenu() would already have run past it.
  m.eraseAll = true;
  seconds(0.2);
  EXPECT_FALSE(Prefs::HasKey("UnlockedLevels"));
  EXPECT_FALSE(Prefs::HasKey("car4"));
  // Erased before the defaults: the menu starts as on a fresh install.
  EXPECT_EQ(Prefs::GetInt("TotalPoints"), 500);
  EXPECT_EQ(textOf("TotalCoins"), "500");
  EXPECT_EQ(m.currentVehicle, 0);
  // With no progress saved, level 2 is offered for a video and level 3 is locked. The 7 saved
  // above would have opened both if it had survived.
  EXPECT_EQ(levelButton(ModeLevel::StuntMode, 2).stateLevel, StateLevel::WatchAds);
  EXPECT_EQ(levelButton(ModeLevel::StuntMode, 3).stateLevel, StateLevel::Lock);
  // buildMenu() saved this notice as already seen, so it can return only because the erase took
  // that key as well.
  EXPECT_TRUE(active("thanksGiving")) << "the first-run notice comes back";
}

TEST_F(MenuScene, BackFromTheInGameCarNoticeOpensTheGarageOnThatCarWithTheHandFor6Seconds) {
  // The hand-off lives in the game state and not in the store. It has to be in place before the
  // menu starts, since the start reads it and clears the flag.
  gm->checkUnlockCar = true;
  gm->levelCarNoticeUnlock = 2;
  MainMenuManager& m = openMenu();
  EXPECT_FALSE(gm->checkUnlockCar) << "the hand-off is used once";
  EXPECT_TRUE(active("MainMenuCar"));
  EXPECT_FALSE(active("MainMenuPanel"));
  EXPECT_FALSE(active("modeSelection"));
  EXPECT_EQ(m.currentVehicle, 2);
  ASSERT_TRUE(m.Player);
  EXPECT_EQ(m.Player->name(), "Car02");
  EXPECT_TRUE(active("BuyBTN")) << "car 2 is not owned: the garage offers it";
  EXPECT_TRUE(m.CameraScript->EnableTouch);
  EXPECT_TRUE(active("handUnlockCar"));
  // openMenu() has already used 0.2 s, so this check falls at about 5.8 s and the next one at
  // about 6.2 s, on either side of the 6 s limit.
  seconds(5.6);
  EXPECT_TRUE(active("handUnlockCar"));
  seconds(0.4);
  EXPECT_FALSE(active("handUnlockCar"));
}

TEST_F(MenuScene, ACarNoticeNumberOutsideTheCarListOpensTheGarageOnCarZero) {
  gm->checkUnlockCar = true;
  // No car has the number 40. The garage still opens, but on car 0 instead of reading past the
  // list.
  gm->levelCarNoticeUnlock = 40;
  MainMenuManager& m = openMenu();
  EXPECT_TRUE(active("MainMenuCar"));
  EXPECT_EQ(m.currentVehicle, 0);
  ASSERT_TRUE(m.Player);
  EXPECT_EQ(m.Player->name(), "Car00");
  // The test saves no car as owned, yet car 0 offers Play where car 2 offered Buy.
  EXPECT_TRUE(active("PlayBTN"));
}

// ------------------------------------------------------------------ level lists

TEST_F(MenuScene, UnlockNextLevelPastTheLastLevelOrForAnUnknownModeRefreshesNothing) {
  MainMenuManager& m = openMenu();
  // Progress raised behind the buttons' backs: only a refreshed button shows it.
  Prefs::SetInt("UnlockedLevels", 15);
  // Each of these calls must leave the buttons alone: 15 is the last level and has none after it,
  // 16 and -1 are not levels, and 3 and -1 are not modes.
  m.UnlockNextLevel(ModeLevel::StuntMode, 15);
  m.UnlockNextLevel(ModeLevel::StuntMode, 16);
  m.UnlockNextLevel(ModeLevel::StuntMode, -1);
  m.UnlockNextLevel(static_cast<ModeLevel>(3), 1);
  m.UnlockNextLevel(static_cast<ModeLevel>(-1), 1);
  // The buttons still show the state from the start on an empty store, level 2 for a video and the
  // rest locked, although the saved progress is now 15.
  for (int level = 2; level <= 15; ++level) {
    EXPECT_EQ(levelButton(ModeLevel::StuntMode, level).stateLevel, level == 2 ? StateLevel::WatchAds : StateLevel::Lock)
        << level;
  }
  m.UnlockNextLevel(ModeLevel::StuntMode, 14);
  EXPECT_EQ(levelButton(ModeLevel::StuntMode, 15).stateLevel, StateLevel::Unlock) << "the one after 14 is refreshed";
  // Level 14 is open by the saved progress too, but its button still reads locked, which shows
  // that the call refreshed the next level and not the whole list.
  EXPECT_EQ(levelButton(ModeLevel::StuntMode, 14).stateLevel, StateLevel::Lock);
}

TEST_F(MenuScene, CheckLockLevelsOpensGridLevelsTwoToProgressAndMarksTheHighest) {
  MainMenuManager& m = openMenu();
  const core::Sprite plain{"Icons/level"}, highest{"Icons/current_level"};
  // CheckLockLevels() puts the currentLevel sprite on the highest open place. Giving it a sprite
  // unlike the plain one makes that mark visible to the test.
  m.currentLevel = highest;
  constexpr int kGrid = 6;  // grid places 0 to 5, by level number
  // Appends six disabled buttons with their locks showing, so an opened place stands out as a
  // change. The checks below index from 0, so this relies on the menu's lists being empty
  // beforehand.
  auto fillGrid = [&](const std::string& mode, std::vector<core::Ref<ui::Button>>& buttons,
                      std::vector<MainMenuManager::ObjectRef>& locks) {
    for (int i = 0; i < kGrid; ++i) {
      core::GameObject& b = widget(mode + "Grid" + std::to_string(i));
      b.addComponent<ui::Image>(plain);
      auto& button = b.addComponent<ui::Button>();
      button.interactable = false;
      buttons.emplace_back(&button);
      locks.emplace_back(&widget(mode + "GridLock" + std::to_string(i)));
    }
  };
  fillGrid("Stunt", m.LevelBTNs, m.Locks);
  fillGrid("Race", m.RaceLevelBTNs, m.RaceLocks);
  fillGrid("Derby", m.DerbyLevelBTNs, m.DerbyLocks);
  Prefs::SetInt("UnlockedLevels", 4);
  Prefs::DeleteKey("UnlockedRaceLevels");   // absent reads 0 here: nothing opens
  Prefs::SetInt("UnlockedDerbyLevels", 9);  // beyond the grid: the places there open, none is marked
  m.CheckLockLevels();

  struct Grid {
    const char* mode;
    std::vector<core::Ref<ui::Button>>& buttons;
    std::vector<MainMenuManager::ObjectRef>& locks;
    // lastOpen is the saved progress, and marked is the place that gets the highest sprite; -1
    // matches no place, so it stands for no mark.
    int lastOpen, marked;
  };
  for (const Grid& g : {Grid{"stunt", m.LevelBTNs, m.Locks, 4, 4}, Grid{"race", m.RaceLevelBTNs, m.RaceLocks, 0, -1},
                        Grid{"derby", m.DerbyLevelBTNs, m.DerbyLocks, 9, -1}}) {
    for (int i = 0; i < kGrid; ++i) {
      SCOPED_TRACE(std::string(g.mode) + " place " + std::to_string(i));
      // Places 0 and 1 are left as they were made. With progress 4, places 2, 3 and 4 open and 5
      // stays locked; with 9, places 2 to 5 open; with 0, none does.
      const bool opened = i >= 2 && i <= g.lastOpen;
      ui::Button& b = *g.buttons[static_cast<std::size_t>(i)];
      EXPECT_EQ(b.interactable, opened);
      EXPECT_EQ(g.locks[static_cast<std::size_t>(i)]->activeSelf(), !opened);
      EXPECT_EQ(b.gameObject().getComponent<ui::Image>()->sprite, i == g.marked ? highest : plain);
    }
  }
}

TEST_F(MenuScene, ATapOnALockedLevelStartsNothingEvenWhereAGateWouldStop) {
  Prefs::SetInt("RandomStartGame", 1);  // the rate gate would stand before level 4
  Prefs::SetInt("UnlockedLevels", 7);
  Prefs::SetInt("UnlockedRaceLevels", 2);
  openMenu();
  // 6 is the level of none of the cases, so a tap that wrongly chose a level would show in the
  // store.
  Prefs::SetInt("CurrentLevel", 6);
  const int interstitialsBefore = networks->interstitialsShown();
  const std::size_t noticesBefore = platform->shownNotices().size();
  struct Case {
    ModeLevel mode;
    int level;
  };
  // Stunt 9 has the car gate (no car owned), race 4 the rate gate, derby 3 neither.
  for (const Case& c : {Case{ModeLevel::StuntMode, 9}, Case{ModeLevel::RaceMode, 4}, Case{ModeLevel::DerbyMode, 3}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    LevelPrefab& button = levelButton(c.mode, c.level);
    // Each level lies two past its progress, because the one right after it is offered for a
    // video: 9 for stunt progress 7, 4 for race progress 2, and 3 in the untouched derby list. If
    // it were not locked, the checks below would prove nothing.
    ASSERT_EQ(button.stateLevel, StateLevel::Lock);
    button.ClickLevel();
    frames(2);
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 6);
    EXPECT_FALSE(active("LoadingPanel"));
    EXPECT_FALSE(active("popNotiUnlockCar"));
    EXPECT_FALSE(active("popRate"));
    EXPECT_FALSE(videoOnScreen());
    EXPECT_EQ(button.stateLevel, StateLevel::Lock);
  }
  // Leaves time for a delayed launch or interstitial before the totals are compared.
  seconds(1.2);
  EXPECT_EQ(networks->interstitialsShown(), interstitialsBefore);
  EXPECT_EQ(platform->shownNotices().size(), noticesBefore);
}

TEST_F(MenuScene, StuntLevels8And9StartOnlyWithTheirCars) {
  // Progress 9 opens both levels, so what stops a start here is the car gate and not a lock.
  Prefs::SetInt("UnlockedLevels", 9);
  openMenu();
  struct Case {
    int level;
    std::vector<int> owned;
    int noticeCar;  // 0: the level starts
  };
  // Level 9 starts with any one of cars 3 to 6. Level 8 also accepts car 2. Cars 1, 7 and 17 do
  // not help, and the notice names the lowest car that would do: 3 for level 9, 2 for level 8.
  const std::vector<Case> cases{
      {9, {}, 3}, {9, {2}, 3}, {9, {1, 2, 7}, 3}, {9, {3}, 0}, {9, {4}, 0}, {9, {5}, 0}, {9, {6}, 0},
      {8, {}, 2}, {8, {1}, 2}, {8, {7, 17}, 2},   {8, {2}, 0}, {8, {3}, 0}, {8, {6}, 0}, {8, {2, 5}, 0},
  };
  for (const Case& c : cases) {
    std::string owned;
    for (int car : c.owned) owned += " car" + std::to_string(car);
    SCOPED_TRACE("level " + std::to_string(c.level) + " owning" + (owned.empty() ? " none" : owned));
    // Clears the cars of the case before, up to 17, the highest number in the table; one left
    // owned could open the gate for the wrong reason.
    for (int car = 1; car <= 17; ++car) Prefs::SetInt("car" + std::to_string(car), 0);
    for (int car : c.owned) Prefs::SetInt("car" + std::to_string(car), 1);
    // A notice left open by the case before would look like one raised by this tap.
    uim->popNotiUnlockCar->setActive(false);
    Prefs::DeleteKey("CurrentLevel");
    const int gameNotices = noticesSaying("Game is not available yet");
    const int interstitials = networks->interstitialsShown();

    levelButton(ModeLevel::StuntMode, c.level).ClickLevel();
    // The chosen level is saved even when the car gate then stops the start.
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), c.level);
    const bool starts = c.noticeCar == 0;
    EXPECT_EQ(active("popNotiUnlockCar"), !starts);
    if (!starts) {
      EXPECT_EQ(uim->levelCarNoticeUnlock, c.noticeCar);
    }
    EXPECT_EQ(active("LoadingPanel"), starts);
    seconds(1.2);
    EXPECT_EQ(noticesSaying("Game is not available yet"), gameNotices + (starts ? 1 : 0));
    EXPECT_EQ(networks->interstitialsShown(), interstitials + (starts ? 1 : 0)) << "an interstitial before a level";
  }
}

TEST_F(MenuScene, TrialButtonsShowExactlyWhileTheirModeIsLocked) {
  openMenu();
  // The handler wakes with its panel, when the player first opens the mode selection.
  menu->ActivatePanel(menu->modeSelection.get());
  frames(1);
  ModesLocksHandler* locks = ModesLocksHandler::instance.get();
  ASSERT_NE(locks, nullptr);
  struct Case {
    // 0 locks derby and racing, 1 opens derby, and 2 or more opens both, as the 5 shows. Stunts
    // are never locked.
    int modelocks;
    bool derbyTrial, raceTrial;
  };
  // Up and back down again: each refresh sets both ways.
  for (const Case& c :
       {Case{0, true, true}, Case{1, false, true}, Case{2, false, false}, Case{0, true, true}, Case{5, false, false}}) {
    SCOPED_TRACE("modelocks " + std::to_string(c.modelocks));
    Prefs::SetInt("modelocks", c.modelocks);
    locks->checkModesLocks();
    // The button numbers follow the argument of ClickPlayTrial(): 2 is the derby trial and 1 the
    // racing trial.
    EXPECT_EQ(activeSelf("ClickPlayTrial2"), c.derbyTrial);
    EXPECT_EQ(activeSelf("ClickPlayTrial1"), c.raceTrial);
    EXPECT_EQ(activeSelf("DerbyModeButtonLock"), c.derbyTrial);
    EXPECT_EQ(activeSelf("RaceModeButtonLock"), c.raceTrial);
    EXPECT_FALSE(activeSelf("StuntModeButtonLock"));
  }
}

// ------------------------------------------------------------------ big bonus

TEST_F(MenuScene, BigBonusCountdownReadsMinutesAndPaddedSecondsThenWatchNow) {
  openMenu();
  struct Case {
    int remaining;
    const char* shown;
  };
  for (const Case& c :
       {Case{120, "2:00"}, Case{69, "1:09"}, Case{60, "1:00"}, Case{59, "0:59"}, Case{45, "0:45"}, Case{10, "0:10"},
        Case{9, "0:09"}, Case{5, "0:05"}, Case{1, "0:01"}, Case{0, "Watch Now"}, Case{-30, "Watch Now"}}) {
    SCOPED_TRACE("remaining " + std::to_string(c.remaining));
    // Reset by hand for each case. Otherwise the -30 case would pass on the values the 0 case had
    // left behind.
    uim->fillBigBonusFull = false;
    uim->btnBigBonus->interactable = false;
    // The timer counts up towards its maximum, so the remaining time is turned round. With -30 it
    // stands 30 s past full, which must read as ready and not as a negative time. No frame runs
    // before the check, so the value stays exact.
    gm->currentTimeBigBonus = gm->maxTimeBigBonus - c.remaining;
    uim->CheckFillBigBonus();
    EXPECT_EQ(textOf("txtCountDownBigBonus"), c.shown);
    const bool ready = c.remaining <= 0;
    EXPECT_EQ(uim->fillBigBonusFull, ready);
    EXPECT_EQ(uim->btnBigBonus->interactable, ready);
  }
}

TEST_F(MenuScene, TheBigBonusPaysOncePerFill) {
  openMenu();
  gm->currentTimeBigBonus = gm->maxTimeBigBonus;
  // The full timer has no effect on the button until a frame has run and the menu has noticed it.
  frames(1);
  ui::Button& bonus = *uim->btnBigBonus;
  ASSERT_TRUE(bonus.click());
  seconds(1.0);  // the 0.5 s video
  // The 500 coins of a fresh store plus a bonus of 2000.
  ASSERT_EQ(Prefs::GetInt("TotalPoints"), 2500);

  EXPECT_FALSE(bonus.click()) << "not tappable right after collecting";
  EXPECT_FALSE(videoOnScreen());
  seconds(60.0);
  EXPECT_FALSE(bonus.click()) << "nor halfway through the next fill";
  EXPECT_EQ(textOf("txtCountDownBigBonus"), "1:00");
  seconds(61.0);
  // Together the two waits last 121 s, just over a full fill. Filling alone pays nothing: the
  // total stays at 2500 until the button is tapped and the video has run.
  EXPECT_EQ(Prefs::GetInt("TotalPoints"), 2500);
  EXPECT_EQ(textOf("txtCountDownBigBonus"), "Watch Now");
  ASSERT_TRUE(bonus.click()) << "refilled, it pays again";
  seconds(1.0);
  EXPECT_EQ(Prefs::GetInt("TotalPoints"), 4500);
}

// ------------------------------------------------------------------ coins and the mission badge

TEST_F(MenuScene, CoinVideoFromAnUnknownStartPointCountsUpWithoutFlyingCoins) {
  MainMenuManager& m = openMenu();
  auto* countUp = uim->TotalCoins->gameObject().getComponent<level::EffectUpScore>();
  ASSERT_NE(countUp, nullptr);
  int total = 500;
  // 0 and 5 lie just outside the start points 1 to 4, and 1 and 4 are the ends of that range.
  for (int start : {0, 5, 1, 4}) {
    SCOPED_TRACE("start point " + std::to_string(start));
    m.WatchAdsGet200Coin(start);
    // Each video pays 1000 coins wherever the flight starts, so the total goes from 500 to 4500
    // over the four cases.
    total += 1000;
    ASSERT_TRUE(waitForCoins(total));
    EXPECT_TRUE(countUp->mesEffect) << "the display counts up";
    EXPECT_EQ(countUp->scoreNew, static_cast<double>(total));
    // A few frames let the coins appear while they are still in flight; the 2 s below then let
    // them land, so the next case starts with none.
    frames(3);
    const bool flies = start >= 1 && start <= 4;
    EXPECT_EQ(world->findAll<level::EffectCoin>().empty(), !flies);
    seconds(2.0);
    EXPECT_EQ(textOf("TotalCoins"), std::to_string(total));
    EXPECT_TRUE(world->findAll<level::EffectCoin>().empty()) << "every coin has landed";
  }
}

// The rewards of the mode videos, as the video flow calls them by name.
TEST_F(MenuScene, ModeUnlockRewardsOpenTheirModeAndItsLevelList) {
  MainMenuManager& m = openMenu();
  const struct {
    void (MainMenuManager::*reward)();
    int modelocks;
    core::Ref<core::GameObject> MainMenuManager::*list;
  } cases[] = {{&MainMenuManager::WatchAdsUnlockDerbyModeSuccess, 1, &MainMenuManager::DerbyLevelSelectionPanel},
               {&MainMenuManager::WatchAdsUnlockRacingModeSuccess, 2, &MainMenuManager::RaceLevelSelectionPanel}};
  // The order matters for reading the values: 1 opens derby, then 2 opens racing on top of it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modelocks);
    (m.*c.reward)();
    EXPECT_EQ(Prefs::GetInt("modelocks"), c.modelocks);
    // Stops the test if the menu has no such panel, since the next lines use it directly.
    ASSERT_TRUE((m.*c.list).get());
    EXPECT_TRUE((m.*c.list)->activeSelf());
    EXPECT_FALSE(m.modeSelection->activeSelf());
    (m.*c.list)->setActive(false);
  }
}

TEST_F(MenuScene, MissionBadgeCountsCompletedMissionsNotYetCollected) {
  openMenu();
  struct Case {
    const char* what;
    int videos, wins;
    std::vector<int> collected;
    int badge;  // 0: hidden
  };
  // There are four missions: one video, then one, three and five wins. The badge is the number
  // completed minus those collected, so four wins still give 2, and one video with five wins gives
  // 4, or 2 once missions 1 and 2 are collected.
  const std::vector<Case> cases{
      {"nothing done", 0, 0, {}, 0},
      {"one video", 1, 0, {}, 1},
      {"three videos are still one mission", 3, 0, {}, 1},
      {"one win", 0, 1, {}, 1},
      {"two wins", 0, 2, {}, 1},
      {"three wins", 0, 3, {}, 2},
      {"four wins", 0, 4, {}, 2},
      {"five wins", 0, 5, {}, 3},
      {"everything", 1, 5, {}, 4},
      {"video mission collected", 1, 5, {0}, 3},
      {"win missions collected", 1, 5, {1, 2}, 2},
      {"all collected", 1, 5, {0, 1, 2, 3}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Collected marks stay in the store, so those of the case before must go first.
    for (int n = 0; n < 10; ++n) Prefs::DeleteKey("CollectMission" + std::to_string(n));
    for (int n : c.collected) Prefs::SetInt("CollectMission" + std::to_string(n), 1);
    gm->countWatchAds = c.videos;
    gm->countWinGame = c.wins;
    uim->StartCheckMission();
    EXPECT_EQ(uim->countNotice, c.badge);
    EXPECT_EQ(active("noticeDailyMission"), c.badge > 0);
    // A hidden badge has no active text to read, so its number is checked only while it shows.
    if (c.badge > 0) {
      EXPECT_EQ(textOf("txtNoticeDailyMission"), std::to_string(c.badge));
    }
  }
  // Only 1 marks a mission collected.
  Prefs::SetInt("CollectMission0", 2);
  // With one video and no win, mission 0 is the only one completed. Its mark of 2 does not count
  // as collected, so the badge still shows 1.
  gm->countWatchAds = 1;
  gm->countWinGame = 0;
  uim->StartCheckMission();
  EXPECT_EQ(textOf("txtNoticeDailyMission"), "1");
}

// ------------------------------------------------------------------ modes and the online entry

TEST_F(MenuScene, ChangeModeMapsOneToFiveAndIgnoresTheRest) {
  openMenu();
  struct Case {
    int arg;
    // For the arguments 1 to 5 the two modes differ, so a call that did nothing would fail; for
    // the others they are the same.
    Mode before, after;
  };
  for (const Case& c :
       {Case{1, Mode::Free, Mode::Derby}, Case{2, Mode::Free, Mode::Stunts}, Case{3, Mode::Free, Mode::Racing},
        Case{4, Mode::Derby, Mode::Free}, Case{5, Mode::Free, Mode::DerbyOnline}, Case{0, Mode::Racing, Mode::Racing},
        Case{6, Mode::Stunts, Mode::Stunts}, Case{-1, Mode::Free, Mode::Free}}) {
    SCOPED_TRACE("ChangeMode(" + std::to_string(c.arg) + ")");
    gm->currentMode = c.before;
    // Notices pile up over the whole test, so each case compares with the count just before its
    // own call.
    const int onlineNotices = noticesSaying("Online derby is not available yet");
    uim->ChangeMode(c.arg);
    EXPECT_EQ(gm->currentMode, c.after);
    // Only the online derby launches from here, at once.
    EXPECT_EQ(noticesSaying("Online derby is not available yet"), onlineNotices + (c.arg == 5 ? 1 : 0));
    EXPECT_FALSE(active("LoadingPanel"));
    EXPECT_FALSE(active("popInternet"));
  }
}

TEST_F(MenuScene, OnlineDerbyWithoutNetworkWaitsUnderItsPopupUntilClosed) {
  openMenu();
  platform->setNetworkReachable(false);
  uim->PlayDerByModeOnline();
  // Far longer than a launch takes elsewhere in these tests, so the popup is seen to hold it back
  // and not merely to delay it.
  seconds(3.0);
  EXPECT_TRUE(active("popInternet"));
  EXPECT_TRUE(active("LoadingPanel")) << "the loading panel stays up under the popup";
  EXPECT_EQ(noticesSaying("Online derby is not available yet"), 0) << "no launch without a network";
  uim->ClosePopInternet();
  EXPECT_FALSE(active("popInternet"));
  EXPECT_FALSE(active("LoadingPanel"));

  platform->setNetworkReachable(true);
  uim->PlayDerByModeOnline();
  // No frame runs between the call and this check: with a network the launch happens within the
  // call itself.
  EXPECT_EQ(noticesSaying("Online derby is not available yet"), 1) << "with the network back it launches";
  EXPECT_FALSE(active("popInternet"));
}

// ------------------------------------------------------------------ skybox popup

TEST_F(MenuScene, SkyboxPopupShowsUnlockedSkiesAndOffersVideosOnlyForTheOthers) {
  Prefs::SetInt("Skybox3", 1);
  openMenu();
  const int skies = static_cast<int>(uim->Skyboxes.size());
  // The test uses skies 2 and 3 by number, so the list must hold at least four.
  ASSERT_GE(skies, 4);
  uim->ShowPopSkybox();
  for (int i = 0; i < skies; ++i) {
    SCOPED_TRACE("sky " + std::to_string(i));
    const std::string n = std::to_string(i);
    // The first two skies are open without a saved key, and sky 3 through the key set above.
    const bool unlocked = i < 2 || i == 3;
    EXPECT_EQ(active("imgClaim" + n), unlocked);
    EXPECT_EQ(active("imgSkyboxClaim" + n), unlocked);
    EXPECT_EQ(active("WatchAdsGetSkybox" + n), !unlocked);
  }

  PopSkybox& pop = *PopSkybox::instance;
  // None of these may start a video: 0 and 1 are already open, and -1 and the list's size lie just
  // outside it, the last sky being one less than the size.
  for (int number : {0, 1, -1, skies}) {
    SCOPED_TRACE("WatchAdsGetSkybox(" + std::to_string(number) + ")");
    pop.WatchAdsGetSkybox(number);
    frames(2);
    EXPECT_FALSE(videoOnScreen());
    EXPECT_FALSE(ads::RewardedManager::instance->reward) << "no reward waits for a video";
  }

  // Remembered before the video, to show that unlocking a sky does not also switch to it.
  const auto skyInUse = uim->currentSkybox;
  pop.WatchAdsGetSkybox(2);
  frames(2);
  EXPECT_TRUE(videoOnScreen());
  seconds(1.0);
  EXPECT_EQ(Prefs::GetInt("Skybox2"), 1);
  EXPECT_TRUE(active("imgClaim2"));
  EXPECT_TRUE(active("imgSkyboxClaim2"));
  EXPECT_FALSE(active("WatchAdsGetSkybox2"));
  EXPECT_EQ(uim->currentSkybox, skyInUse) << "the sky in use stays until the next start";
}

}  // namespace
}  // namespace velmora::game::menu

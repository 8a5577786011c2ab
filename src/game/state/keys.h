#pragma once
// Every saved key of the game. The names are the game's persistent format: never rename one.
// Keys that GameManager also names through a static field are listed there too (game_manager.h).
#include <string>
#include <string_view>

namespace velmora::game::state::keys {

inline constexpr std::string_view SOUND_CONTROL = "SoundControl";              // 1 sound on, 0 off
inline constexpr std::string_view CONTROLS = "Controls";                       // 0 buttons, 1 wheel, 2 tilt
inline constexpr std::string_view FIRST_TIME = "FirstTime";                    // 1 once first-launch setup ran
inline constexpr std::string_view FIRST_TIME_POLICY = "firsttimepolicy";       // 1 once the thank-you panel showed
inline constexpr std::string_view POLICY_SHOW = "policyshow";                  // 1 once the privacy notice was answered
inline constexpr std::string_view TUTO_SHOW = "tutoshow";                      // 1 once the tutorial was shown
inline constexpr std::string_view TOTAL_POINTS = "TotalPoints";                // the player's coins
inline constexpr std::string_view CAR_PREFIX = "car";                          // "car" + n: 1 = car n owned
inline constexpr std::string_view COUNT_ADS_UNLOCK_CAR = "CountAdsUnlockCar";  // + n: videos toward car n
inline constexpr std::string_view SELECTED_VEHICLE = "SelectedVehicle";        // the car the player drives
inline constexpr std::string_view SKYBOX = "Skybox";                           // + n (n >= 2): sky n unlocked
inline constexpr std::string_view CURRENT_LEVEL = "CurrentLevel";              // level to play, from 1
inline constexpr std::string_view UNLOCKED_LEVELS = "UnlockedLevels";          // highest unlocked stunt level
inline constexpr std::string_view UNLOCKED_RACE_LEVELS = "UnlockedRaceLevels";
inline constexpr std::string_view UNLOCKED_DERBY_LEVELS = "UnlockedDerbyLevels";
inline constexpr std::string_view MODE_LOCKS = "modelocks";               // 0 stunts, 1 +derby, 2 +race
inline constexpr std::string_view LAST_DAY = "LastDay";                   // UTC day of year of last reset
inline constexpr std::string_view LAST_YEAR = "LastYear";                 // UTC year of last reset
inline constexpr std::string_view COUNT_WATCH_ADS = "CountWatchAds";      // videos today, for missions
inline constexpr std::string_view COUNT_WIN_GAME = "CountWinGame";        // levels completed today
inline constexpr std::string_view COLLECT_MISSION = "CollectMission";     // + i (0-9): reward i collected
inline constexpr std::string_view COUNT_LOGIN = "count_login";            // login-calendar day reached
inline constexpr std::string_view LAST_DAY_PLAY = "last_day_play";        // text: last calendar day
inline constexpr std::string_view LOGIN_7_CLAIMED = "login_7_claimed";    // 1 = today's calendar reward claimed
inline constexpr std::string_view RANDOM_START_GAME = "RandomStartGame";  // 1 or 2, drawn at first start
inline constexpr std::string_view KEY_STAR = "KeyStar";                   // last star rating given
inline constexpr std::string_view KEY_EP_RATE_STAR = "KeyEpRateStar";     // 1 once five stars went to the store
inline constexpr std::string_view RATED = "rated";                        // 1 once the start-up rate popup was used
inline constexpr std::string_view PAUSE_AD = "pausead";                   // race pause counter
inline constexpr std::string_view PAUSE_AD_CALL_DB = "PauseAdCallDB";
inline constexpr std::string_view LVL_COMPLETE_AD_CALL_DB = "LvlCompleteAdCallDB";
inline constexpr std::string_view LVL_FAILED_AD_CALL_DB = "LvlFailedAdCallDB";
inline constexpr std::string_view MODE_SELECTION = "modeselection";
inline constexpr std::string_view REWARD_WACTHED = "RewardWacthed";

// The desktop's settings (the settings popup's DISPLAY and KEYS, and the window at its close).
inline constexpr std::string_view PAUSE_WHEN_HIDDEN = "PauseWhenHidden";  // 1 (default) a hidden game pauses its level
inline constexpr std::string_view FULLSCREEN = "Fullscreen";              // 1 the window fills the screen
inline constexpr std::string_view VSYNC = "Vsync";                        // 1 frames wait for the display (cap kept)
inline constexpr std::string_view GRAPHICS_QUALITY =
    "GraphicsQuality";                                           // 0-5 the player's choice; absent or -1 automatic
inline constexpr std::string_view WINDOW_WIDTH = "WindowWidth";  // the window's size at its last close, pixels
inline constexpr std::string_view WINDOW_HEIGHT = "WindowHeight";
inline constexpr std::string_view KEY_BINDING = "KeyBinding";  // text, + action name: scancode numbers

inline constexpr int kCarCount = 18;
inline constexpr int kMissionCount = 10;

// Keys built from a prefix and a number: "car" + 3, "CollectMission" + 0, "Skybox" + 4.
inline std::string indexed(std::string_view prefix, int index) { return std::string(prefix) + std::to_string(index); }

}  // namespace velmora::game::state::keys

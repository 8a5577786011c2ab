#pragma once
// The main menu's controller: start-up of the menu (first-run defaults, settings, music, the
// shown car, the level lists), its panels, the two player settings, mode unlocks and trials,
// the loading sequences of every play scene, the exit popup; the level lists and the garage
// are its operations too (level_lists.cpp, garage.cpp).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/run_statics.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/row_layout.h"
#include "engine/ui/text.h"
#include "game/menu/popup_queue.h"
#include "game/state/enums.h"
#include "game/state/medal_times.h"
#include "game/state/settings_panel.h"

namespace velmora::game::menu {

namespace core = engine::core;

class RotateCamera;

class MainMenuManager : public core::Component {
  VELMORA_COMPONENT(MainMenuManager)

 public:
  using ObjectRef = core::Ref<core::GameObject>;
  using TextRef = core::Ref<engine::ui::Text>;
  using ImageRef = core::Ref<engine::ui::Image>;

  // --- menu flow
  bool eraseAll = false;  // scene setting: erase the whole saved store at start
  ObjectRef modeSelection, MainMenuPanel, upperPanel, MainMenuCar;
  ObjectRef LevelSelectionPanel, RaceLevelSelectionPanel, DerbyLevelSelectionPanel;
  ObjectRef PopUnlockMode, LoadingPanel, ExitPanel, thanksGiving;
  ObjectRef QuitButton;  // the desktop's QUIT on the main panel; a phone has none
  ObjectRef uiLogin7Day, button7Day;
  engine::ui::RowLayout upperPanelRow;  // the top bar's right-hand buttons, button7Day among them
  core::Ref<RotateCamera> CameraScript;
  ImageRef SteeringControlsIMG, TiltControlsIMG, ButtonsControlIMG;
  glm::vec4 colorSelect{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 colorUnSelect{1.0f, 1.0f, 1.0f, 0.3f};
  ObjectRef ImgSoundOn, ImgSoundOff;
  bool CheckSound = false;
  core::Ref<engine::audio::AudioSource> BackGroundMusic, ButtonClickSound, ButtonBackSound;
  std::vector<engine::audio::SharedClip> listSoundBG;
  float TimetoWait = 0.1f;

  // --- level lists
  core::Template levelStuntsPrefab, levelRacePrefab, levelDerbyPrefab;
  ObjectRef levelStuntsParent, levelRaceParent, levelDerbyParent;
  int countLevelStunts = 15, countLevelRace = 10, countLevelDerby = 10;
  std::vector<ObjectRef> ListLevelStunts, ListLevelRace, ListLevelDerby;
  // The medal times of each list's levels (by ModeLevel; element i is level i + 1), from the
  // level files; a level without them shows no medal.
  std::array<std::vector<state::MedalTimes>, 3> levelMedalTimes;
  std::vector<core::Ref<engine::ui::Button>> LevelBTNs, RaceLevelBTNs, DerbyLevelBTNs;
  std::vector<ObjectRef> Locks, RaceLocks, DerbyLocks;
  core::Sprite currentLevel;

  // --- garage
  std::vector<core::Template> PlayerVehicles;  // by car number
  ObjectRef Player;                            // the shown car
  ObjectRef SpawnObject;                       // where the shown car stands
  int currentVehicle = 0;
  std::vector<int> CarUnlockingPoints;  // price by car number
  // By car number: why the car cannot be bought or unlocked (its data could not be read), or
  // empty. A price read as a default would give the car away.
  std::vector<std::string> carNotForSale;
  TextRef vehiclePrice, carNotForSaleText;
  core::Ref<engine::ui::Button> PlayBTN;
  ObjectRef BuyBTN, insufficeintCoinsPanel, buySuccessCoinsPanel, ColorSelectionPanel;
  std::vector<engine::render::SharedMaterial> CarsMAterial;  // body material by car number
  std::vector<glm::vec4> Colors;
  std::vector<ObjectRef> arrowCurentCar, imgPopCurentCar, imgLockCar;
  ObjectRef btnWatchAdsUnlockCar;
  TextRef txtCurrentCountWatchAds, txtMaxCountWatchAds;
  std::vector<int> maxCountWatchAds;
  ImageRef imageFillSpeed, imageFillAcelerate, imageFillControl;
  std::vector<float> valueSpeed, valueAcelerate, valueControl;

  VELMORA_FIELDS(eraseAll, modeSelection, MainMenuPanel, upperPanel, MainMenuCar, LevelSelectionPanel,
                 RaceLevelSelectionPanel, DerbyLevelSelectionPanel, PopUnlockMode, LoadingPanel, ExitPanel,
                 thanksGiving, CheckSound, TimetoWait, countLevelStunts, countLevelRace, countLevelDerby,
                 ListLevelStunts, ListLevelRace, ListLevelDerby, Player, currentVehicle, CarUnlockingPoints, BuyBTN,
                 ColorSelectionPanel, btnWatchAdsUnlockCar, maxCountWatchAds, valueSpeed, valueAcelerate, valueControl)

  static inline core::Ref<MainMenuManager> instance;
  VELMORA_RUN_STATIC(instance, nullptr);
  static constexpr const char* kCarNotForSaleText = "Not for sale: this car's file could not be read";

  // --- settings
  void SetSteeringControls();
  void SettiltControls();
  void SetButtonControls();
  void ControlSound();

  // --- panels and sounds
  void ActivatePanel(core::GameObject* Panel);
  void DeactivatePanel(core::GameObject* Panel);
  void playButtonSound();
  void playButtonBackSound();
  void EnableCameraScript();
  void DisableCameraScript();
  void BackSceneStart();
  void BackSceneMenu();
  void ShowPopLogin7D();  // the calendar button

  // --- login calendar (menu start-up): hides it for good after day 7, opens it until claimed
  void CheckLogin7Day();

  // --- modes
  void MoveStuntMode();
  void WatchAdsUnlockDerbyMode();
  void WatchAdsUnlockDerbyModeSuccess();  // the video was watched: the derby opens for good
  void WatchAdsUnlockRacingMode();
  void WatchAdsUnlockRacingModeSuccess();
  void ClickPlayTrial(int mode);  // a ModeLevel value

  // --- loading
  void LoadScene();
  void LoadRacingScene();
  void LoadDerbygScene();
  void StartLoadingScene();
  void Setvalues(int LevelNo);

  // --- exit
  void ShowPopExit();
  void ExitYesClick();
  void ExitNoClick();

  // --- level lists (level_lists.cpp)
  void CreateLevel();
  void UnlockNextLevel(state::ModeLevel mode, int level);
  void CheckLockLevels();

  // --- garage (garage.cpp)
  void NextCar();
  void PreviousCar();
  void ChangeCar(int number);
  void NextCarUnlockLV89(int levelCar);
  void CheckVehicle();
  void BuyVehicle();
  void WatchAdsUnlockCar();
  void WatchAdsUnlockCarSuccess();
  void UnlockCarByAds();
  void UnlockCar(int levelCar);
  void SetupListCar();
  void SetUpUnlockCar();
  void CheckBtnWatchAdsUnlockCar();
  void HideBtnWatchAdsUnlockCar();
  void SetupTextWatchAdsUnlockCar();
  void ChangeColor(int colorIndex);
  void SelectCar();
  // Shows car currentVehicle at SpawnObject (the shown car of the start-up and of every change).
  void SpawnShownCar();

  // --- menu reward operations (with UIManager)
  void WatchAdsGet200Coin(int number);
  void WatchAdsGet200CoinSuccess(int number);  // the coins of a watched video, flown from start point `number`
  void IncreaseTotalPoint(int point, glm::vec2 posStart);

  // The scenes the menu launches, by name; a scene this build lacks gets a notice instead.
  static constexpr std::string_view kStuntScene = "Game";
  static constexpr std::string_view kRaceScene = "SecondMode";
  static constexpr std::string_view kDerbyScene = "DerbyMode";
  static constexpr std::string_view kRaceTrialScene = "SecondModeTrial";
  static constexpr std::string_view kDerbyTrialScene = "DerbyModeTrial";
  static constexpr std::string_view kOnlineDerbyScene = "DerbyModeOnline";
  static constexpr float kLoadingSeconds = 1.0f;
  static constexpr int kFirstRunCoins = 500;
  static constexpr int kVideoCoins = 1000;

  // The notice shown when a scene of this build is not there yet (a later version brings it).
  static std::string notAvailableNotice(std::string_view scene);
  // Hands a scene launch to the engine, or shows the not-available notice and takes the
  // loading panel down again, leaving the menu as it was. True if the load began.
  bool launchScene(std::string_view scene, bool async);

 protected:
  void awake() override;
  void start() override;
  void update() override;
  // A purchase or unlock whose save failed: the garage shows what the store kept.
  void onSavedValuesRestored() override;

 private:
  void SetValues();
  state::ControlSchemePictures schemePictures() const;  // the settings panel's
  void applySound(bool on);
  core::Sequence loadingSequence(std::string scene);
  core::Sequence showLoadingScene();
  core::Sequence EffectFillParam(float target, ImageRef img);
  void startLoading(std::string_view scene);
  void showCar(int number);
  // A mode unlocked by its video: the saved lock, its level list shown, the menu's mode.
  void openUnlockedMode(int modeLocks, core::GameObject* levelList, int mode);

  // The popups the menu opens by itself, one at a time.
  PopupQueue autoPopups_;

  // --- garage (garage.cpp)
  int carCount() const;               // places in the car list: the templates', or the game's 18 before they are set
  bool forSale(int carNumber) const;  // its data could be read, so its price and video count are real
  // The running fill of each stat bar; a new fill replaces the one on its bar.
  core::SequenceHandle fillSpeedSequence_, fillAcelerateSequence_, fillControlSequence_;
};

}  // namespace velmora::game::menu

#pragma once
// The derby level run of the scenes "DerbyMode" and "DerbyModeTrial": the player's car and the
// level's opponents in an arena, a starting popup that offers rockets for a video, a countdown,
// then the fight until the last opponent is wrecked (won), the player's car is wrecked or has
// fallen out once more than its chances allow (lost), or the time runs out. No lives, no intro
// view. The online derby derives its run from this one.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/run_statics.h"
#include "engine/render/components.h"
#include "engine/ui/button.h"
#include "game/derby/derby_run.h"
#include "game/derby/level_data_derby_mode_script.h"
#include "game/level/run/level_run_manager.h"
#include "game/state/layers.h"

namespace velmora::game::derby {

namespace core = engine::core;

class DerbyModeIGM : public level::LevelRunManager, public DerbyRun {
  VELMORA_COMPONENT(DerbyModeIGM)

 public:
  DerbyModeIGM();

  std::vector<core::Template> OpponentPlayers;             // by opponent slot
  core::Template position;                                 // the floating health panel
  std::vector<core::Ref<core::GameObject>> positionpanel;  // the spawned panels, by slot
  std::vector<core::Ref<core::GameObject>> AICar;          // the opponents still in the fight, by slot order
  core::Ref<engine::ui::Button> btnRocket;
  core::Ref<engine::ui::Text> StartRaceText;
  static constexpr int kChances = 2;
  int TotalChancesleft = kChances;  // falls out of the arena still allowed
  core::Ref<engine::ui::Text> CarsLeftText, ChancesLeftText;
  core::Ref<core::GameObject> positionCanvas;  // parent of the health panels
  core::Ref<engine::ui::Image> HealthImage;    // the player's health bar
  core::Ref<core::GameObject> CrackPanel;
  core::Template healthobject;  // the health pick-up
  std::vector<core::Ref<engine::render::MeshRenderer>> enviornmentMeshRenderer;
  std::vector<engine::render::SharedMaterial> enviornmentMaterial;
  bool startGame = false;       // the countdown is over: the timer runs
  int rand = 0;                 // the arena material drawn
  float respawingtime = 10.0f;  // seconds before a health pick-up
  core::Template rocketPrefab;
  int numberRocket = 1;
  core::Ref<engine::ui::Text> textNumberRocket;
  core::Ref<core::GameObject> popRocket;         // out of rockets: 2 for a video
  core::Ref<core::GameObject> startingPopup;     // before the fight: 2 rockets for a video
  core::Ref<core::GameObject> rocketClimbPoint;  // the player's car's upper launch point, if it has one
  engine::audio::SharedClip SoundBG1, SoundBG2;

  VELMORA_FIELDS_OF(LevelRunManager, Player, LevlesScript, AICar, TotalChancesleft, startGame, rand, respawingtime,
                    numberRocket, popRocket, startingPopup, timeFinishedPanel, NextBTN, CrackPanel, Trial)

  static inline core::Ref<DerbyModeIGM> instance;
  VELMORA_RUN_STATIC(instance, nullptr);

  static constexpr float kChaseDelaySeconds = 2.0f;
  static constexpr float kCrackSeconds = 1.0f;
  static constexpr float kMessageSeconds = 2.0f;
  static constexpr float kFailPanelSeconds = 1.5f;
  static constexpr int kMessageFontSize = 34;
  static constexpr int kRocketsForVideo = 2;
  static constexpr int kWinBonus = 500;
  static constexpr int kPlayerLayer = state::kDerbyPlayerLayer;
  static constexpr int kOpponentLayer = state::kDerbyOpponentLayer;

  // --- the derby's own operations
  virtual void SpawnOpponentVehicle();
  void UpdateTotalCarsLeft();
  void UpdateChancesLeft();
  virtual void startTheRace();  // the countdown
  void startRace();             // " START ": every car released, the first health pick-up wait
  void StartChasing() override;
  void chasePlayer();
  void playerHit() override;
  void MissionFail() override;
  void RemoveCar(core::GameObject* car) override;
  void showCarckPanel() override;
  void HideCrackPanel();
  void HideText();
  void startSpawnHealthObj() override;
  void ClickButtonRocket() override;
  virtual core::GameObject* GetCarAITarget();
  void SetTextNumberRocket();
  void WatchAdsGetRocket();
  void WatchAdsGetRocketSuccess();
  void WatchAdsGetRocketPopup();
  void WatchAdsGetRocketPopSuccess();
  void EarnRocket() override;

  // --- the derby forms of the skeleton's operations
  void setEnviornment() override;
  void SpawnPlayerVehicle() override;
  void HideObjects() override;
  void ShowObjects() override;
  void CheckSound() override;
  void CalculatePoints() override;

  // --- what the cars ask besides
  bool gameFinished() const override { return GameFinished; }
  engine::ui::Image* playerHealthBar() const override { return HealthImage.get(); }
  int rocketsLeft() const override { return numberRocket; }
  int recordHealthLeft() const override;  // the player's car's health, for the fastest win

  LevelDataDerbyModeScript* playedLevel() const { return levelRecord<LevelDataDerbyModeScript>(currentLevel); }
  bool countdownStarted() const { return countdownStarted_; }

 protected:
  void awake() override;
  void openRun() override;
  void placeOthers() override;
  void prepareStart() override;
  void closeStartUp() override;
  void update() override;

  // Hands the run to an opponent's components; the online derby adds its own.
  virtual void equipOpponent(core::GameObject& car, int slot);
  // Places opponent `slot` of the played level on its start, held, with its floating panel; the
  // derby places them all at once, the online derby one by one as they join.
  core::GameObject* placeOpponent(int slot);
  // The played level's start, arena surface, health pick-up time and standing clock.
  void dressArena();
  void showMessage(const std::string& text);
  void stopFallenCar();  // the player's car held where it fell, the chase camera still
  void holdCar(core::GameObject* car, bool held);

 private:
  core::Sequence StartingRace();
  core::Sequence SpawnHealthObject();
  void playDerbyMusic();
  bool countdownStarted_ = false;
};

}  // namespace velmora::game::derby

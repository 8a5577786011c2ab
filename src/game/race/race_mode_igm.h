#pragma once
// The race level run of the scenes "SecondMode" and "SecondModeTrial": the level run with lives,
// with the race's own start-up (a standing grid beside the opponents, held until the four-light
// sequence turns green), its finish decision (first over the line or not) and the forms of the
// operations in which a race differs.
#include <array>
#include <vector>

#include "engine/core/run_statics.h"
#include "engine/core/sequence.h"
#include "engine/ui/image.h"
#include "game/level/run/level_run_with_lives.h"
#include "game/race/level_data_race_mode_script.h"
#include "game/race/race_run.h"
#include "game/state/layers.h"

namespace velmora::game::race {

namespace core = engine::core;

class RaceModeIGM : public level::LevelRunWithLives, public RaceRun {
  VELMORA_COMPONENT(RaceModeIGM)

 public:
  RaceModeIGM();

  std::vector<core::Template> OpponentPlayers;         // [k] the car of opponent k, driver included
  std::vector<core::Ref<core::GameObject>> AICar;      // the spawned opponents
  core::Ref<core::GameObject> controlButtons;          // the driving buttons, hidden on arrival
  core::Ref<engine::ui::Text> LevelFailInfo;           // the fail panel's reason line
  std::array<core::Ref<engine::ui::Image>, 4> Lights;  // the starting lights, left to right
  core::Sprite RedLight, GreenLight;
  core::Ref<core::GameObject> LightsPanel;  // has AnimationStates with "SlideDown"

  VELMORA_FIELDS_OF(LevelRunWithLives, AICar, controlButtons, LevelFailInfo, LightsPanel, Trial, hideRect)

  static inline core::Ref<RaceModeIGM> instance;
  VELMORA_RUN_STATIC(instance, nullptr);

  static constexpr const char* kOpponentWinsText = "Opponent Wins...";
  static constexpr const char* kOutOfLivesText = "Out of lives...";
  static constexpr const char* kTimeUpText = "Time up...";
  // The physics layers of the opponents' cars and of the player's: the race lets them pass
  // through each other, the derby switches them back on.
  static constexpr int kOpponentLayer = state::kRaceOpponentLayer;
  static constexpr int kPlayerLayer = state::kRacePlayerLayer;
  // The autopilot races at most this fast: the brake zones before the turns are laid out for it.
  static constexpr float kAutopilotKmh = 125.0f;

  // --- the race's own operations
  void SpawnOpponentVehicle();
  core::Sequence StartingRace();
  void startRace();
  void CheckPosition(int PositionNo, int type, core::GameObject* car) override;

  // --- the race forms of the skeleton's operations
  void setEnviornment() override;
  void SpawnPlayerVehicle() override;
  void TimeFinished() override;
  void ExtraTimeBTN() override;
  void ResetCar() override;
  void PauseButton(core::GameObject* pausePanel) override;
  void LevelFailLives() override;
  void GiveUpOnTimeOut() override;

  // --- what the race car and the finish line ask of the run
  bool raceDecided() const override { return GameFinished; }
  core::GameObject* playedCheckpoints() const override;
  engine::vehicle::ChaseCamera* followCamera() const override { return chaseCamera.get(); }

  LevelDataRaceModeScript* playedLevel() const { return levelRecord<LevelDataRaceModeScript>(currentLevel); }

 protected:
  void awake() override;
  void openRun() override;
  void placeOthers() override;
  void prepareStart() override;
  void respawnCar() override;

 private:
  void holdOnGrid(core::GameObject& car, bool held);
  void pauseMarker();
};

}  // namespace velmora::game::race

#pragma once
// The run of the scene "DerbyModeOnline": the derby presented as an online match. Five computer
// drivers join one by one under drawn player names and flags, a leaderboard ranks the six
// participants as cars are destroyed, the arena closes in, and the match always ends on the
// result panel with the player's rank. Nothing goes over a network.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/sequence.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/derby/derby_mode_igm.h"
#include "game/derby/online_derby_run.h"

namespace velmora::game::derby {

class DerbyModeOnlineManager : public DerbyModeIGM, public OnlineDerbyRun {
  VELMORA_COMPONENT(DerbyModeOnlineManager)

 public:
  DerbyModeOnlineManager();

  core::Ref<engine::audio::AudioSource> WarningSound;
  core::Template profileCarFrefab;
  core::Ref<core::GameObject> profileCarParentGamePlay;  // the rows, displayed in child order
  core::Ref<core::GameObject> leaderboard;               // the title and the rows; joins the result panel
  core::Ref<core::GameObject> boxWarning;
  int maxAICar = 5;
  std::vector<core::Ref<core::GameObject>> listProfileCarGamePlay;  // 0 the player's, i opponent IDAICar i
  std::vector<bool> listCheckCarDestroy;
  int countCarDestroy = 0;
  bool checkPlayWarning = false;
  int rankPlayer = 6;
  bool theMatchIsOver = false;
  core::Ref<engine::ui::Text> textRankPlayerComplete;
  core::Ref<core::GameObject> effectWarning;
  core::Ref<engine::ui::Image> imageCarPlayer;
  core::Ref<core::GameObject> loading1;
  std::vector<std::string> listCurrentName;

  // The run's shared fields and the fight's own: not the offline arena's (its chances, rockets and
  // level records), which the online fight does not use.
  VELMORA_FIELDS_OF(LevelRunManager, AICar, countCarDestroy, checkPlayWarning, rankPlayer, theMatchIsOver,
                    listCurrentName, startGame)

  static constexpr int kOnlineLevel = 5;
  static constexpr float kMatchSeconds = 180.0f;  // on the clock: closing from TimeWarning (170 s) left
  static constexpr int kOnlineSky = 2;
  static constexpr float kFirstJoinSeconds = 1.0f;
  static constexpr float kJoinSeconds = 1.5f;
  static constexpr float kResultAfterDefeatSeconds = 3.0f;

  void ChangeRankPlayer();
  void ChangeRankPlayerLast();
  void LoadImageCarPlayer();
  void SetUpEffectWarning(bool ective) override;
  void UpdateProfileCar(int idCar);
  void RemoveCar(core::GameObject* car, int idCar, const std::string& name);

  // --- the online forms of the derby's operations
  void SpawnOpponentVehicle() override;
  void startTheRace() override;
  void RemoveCar(core::GameObject* car) override;
  void MissionFail() override;
  void setEnviornment() override;
  void SpawnPlayerVehicle() override;
  void CalculateTime() override;
  void ShowLevelComplete() override;

  bool matchIsOver() const override { return theMatchIsOver; }
  bool joining() const { return joining_; }

 protected:
  void openRun() override;
  void placeOthers() override;
  void closeStartUp() override;
  void equipOpponent(core::GameObject& car, int slot) override;

 private:
  core::Sequence joinOpponents();
  void moveRow(int row, int listPosition);
  bool joining_ = false;
  bool startAfterJoining_ = false;
  bool defeated_ = false;
  bool resultShown_ = false;
};

}  // namespace velmora::game::derby

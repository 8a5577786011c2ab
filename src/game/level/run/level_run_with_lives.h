#pragma once
// The level run of the modes with lives (stunt, race): a reset costs a life, with none left
// the HUD offers six more for a video, and giving up there fails the level. The HUD reaches
// these operations through LifeHandler, the computer at the wheel through DrivenRun.
#include "game/level/hud/ui_game_play.h"
#include "game/level/run/autopilot_reset.h"
#include "game/level/run/level_run_manager.h"

namespace velmora::game::level {

class LevelRunWithLives : public LevelRunManager, public LifeHandler, public DrivenRun {
 public:
  // The reset button: the mode's respawn while lives are left, else the HUD's life offer.
  virtual void ResetCar();
  void LifeLost() override;
  void ExtraLifeSuccess() override;
  void LevelFailLives() override;

  state::Mode lifeMode() const override { return rules.mode; }
  bool carIsDriven() const override { return isRunning(); }
  void resetCarAsPlayer() override { ResetCar(); }

  // The shared fields and those of a run on a clock, with driving controls and a turning sky.
  VELMORA_FIELDS_OF(LevelRunManager, minutes, seconds, useSteeringWheel, Rotateskybox, skyboxRotationSpeed, camAngle,
                    Player, LevlesScript, timeFinishedPanel, NextBTN, loadingScreen, buttonBot1, buttonBot2)

 protected:
  // The mode's respawn: back to the last checkpoint, spending a life (stunt: PlayerScript.Respawn).
  virtual void respawnCar() = 0;
  // Introduces the run to the car's autopilot reset.
  void SpawnPlayerVehicle() override;
  void replayGhostEvent(GhostEventKind kind) override;
};

}  // namespace velmora::game::level

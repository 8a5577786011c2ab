/*
 * Handles a run that can lose lives: ResetCar either respawns the car or opens the HUD's life
 * offer. LifeLost stops the clock, hides the controls and freezes the car; ExtraLifeSuccess undoes
 * those three before respawning.
 */
#include "game/level/run/level_run_with_lives.h"

#include "engine/core/world.h"

namespace velmora::game::level {

void LevelRunWithLives::SpawnPlayerVehicle() {
  LevelRunManager::SpawnPlayerVehicle();
  if (auto* p = Player.get()) {
    if (auto* reset = p->getComponent<AutopilotReset>()) reset->run = this;
  }
}

void LevelRunWithLives::ResetCar() {
  auto* hud = UIGamePlay::instance.get();
  if (hud && hud->CheckLife()) {
    respawnCar();
  } else if (hud) {
    hud->ShowPopupLiveButton();
  }
}

void LevelRunWithLives::LifeLost() {
  useTimer = false;
  HideObjects();
  freezePlayerCar(true);
  world().setTimeScale(0.0f);
}

void LevelRunWithLives::ExtraLifeSuccess() {
  ShowObjects();
  useTimer = true;
  freezePlayerCar(false);
  respawnCar();
}

void LevelRunWithLives::LevelFailLives() {
  // Only the first decision passes, so a run already decided shows no interstitial here.
  if (!decideOutcome(RunOutcome::Lost)) return;
  world().setTimeScale(1.0f);
  showInterstitial();
}

}  // namespace velmora::game::level

#pragma once
// The player's car in a race: hazards put it back at the last checkpoint a coin captured
// (spending a life), coins capture checkpoints, touching an opponent cracks the screen.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/interface_ref.h"
#include "engine/core/ref.h"
#include "engine/physics/rigid_body.h"
#include "game/level/player/checkpoint_path.h"
#include "game/race/race_run.h"

namespace velmora::game::race {

class PlayerRaceScript : public engine::core::Component {
  VELMORA_COMPONENT(PlayerRaceScript)

 public:
  using ObjectRef = engine::core::Ref<engine::core::GameObject>;

  engine::core::InterfaceRef<RaceRun> managerScript;  // the scene's race, handed over at spawn
  engine::core::Ref<engine::physics::RigidBody> RB;
  ObjectRef PathGroup;         // the played level's `checkpoints`
  level::CheckpointPath path;  // the checkpoints in order
  ObjectRef PosReset;          // the current respawn point; path[0] at start

  VELMORA_FIELDS(managerScript, RB, PathGroup, path, PosReset)

  void GetPathPoints();  // rebuilds `path` from PathGroup
  // Back to PosReset, facing the checkpoint's own heading, one life less; with none left the
  // HUD's out-of-lives panel opens and the car stays. Nothing once the race is decided.
  void Respawn();

  void onTriggerEnter(engine::core::GameObject& other) override;

 protected:
  void start() override;
};

}  // namespace velmora::game::race

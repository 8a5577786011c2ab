#pragma once
// The finish line of a race: every car that enters it is reported to the race with the number of
// opponents that arrived before it; the player's own arrival does not count.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/interface_ref.h"
#include "game/race/race_run.h"

namespace velmora::game::race {

class FinishLine : public engine::core::Component {
  VELMORA_COMPONENT(FinishLine)

 public:
  engine::core::InterfaceRef<RaceRun> GameMAnager;  // the scene's race, set by the scene
  int position = 1;                                 // opponents arrived so far; the race scene starts it at 0

  VELMORA_FIELDS(GameMAnager, position)

  void onTriggerEnter(engine::core::GameObject& other) override;
};

}  // namespace velmora::game::race

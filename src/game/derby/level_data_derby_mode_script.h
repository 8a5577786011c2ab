#pragma once
// One derby arena's record in the scene: the starts, the health pick-up places, the opponents'
// paths and numbers, the arena surface that takes the drawn material. Only the played level's
// object is active.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/level/run/level_record.h"

namespace velmora::game::derby {

class LevelDataDerbyModeScript : public level::LevelRecord {
  VELMORA_COMPONENT(LevelDataDerbyModeScript)

 public:
  using ObjectRef = engine::core::Ref<engine::core::GameObject>;
  std::vector<ObjectRef> spawnPoint;        // [0] the player's start; [i + 1] opponent slot i's
  std::vector<ObjectRef> HealthSpawnPoint;  // where a health pick-up may appear
  int totalAICars = 0;
  std::vector<ObjectRef> waypoints;  // opponent slot i's path (a waypoint container)
  int enviornmentno = 0;             // the entry of enviornmentMeshRenderer that takes the material
  float respawningTime = 10.0f;      // seconds before each health pick-up
  int Aispeed = 60;                  // the opponents' top speed at start, km/h
  int nextwaypoinypassRadius = 5;    // metres

  VELMORA_FIELDS(spawnPoint, HealthSpawnPoint, totalAICars, LevelTimer, waypoints, enviornmentno, respawningTime,
                 Aispeed, nextwaypoinypassRadius)
};

}  // namespace velmora::game::derby

#pragma once
// Script commands that drive: `input`, `place`, `autopilot`.
#include <string>

#include "engine/core/world.h"

namespace velmora::app {

class ScriptRunner;

void addDriveCommands(ScriptRunner& runner);

// The object a `place` target names: an object name, `tag:TAG` (the first active object with
// that tag in hierarchy order) or `tag:TAG#K` (the K-th, from 1).
engine::core::GameObject* findPlaceTarget(engine::core::World& world, const std::string& target);

}  // namespace velmora::app

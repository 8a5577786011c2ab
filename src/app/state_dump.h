#pragma once
// The state of the running game as JSON: scene, clocks, saved store, active objects with their
// names, tags, texts, buttons and design fields.
#include <nlohmann/json.hpp>

#include "app/game_app.h"

namespace velmora::app {

nlohmann::json dumpState(GameApp& app);

// The design fields of one component as JSON values.
nlohmann::json componentFields(const engine::core::Component& component);

}  // namespace velmora::app

#pragma once
// The state of the running game as JSON: scene, clocks, saved store, active objects with their
// names, tags, texts, buttons and published fields.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "app/game_app.h"

namespace velmora::app {

nlohmann::json dumpState(GameApp& app);

// A hash of the state that two runs of the same script and seed must share: the dump with every
// number rounded to 0.001 (poses, speeds, clocks, fields) and where the random generator stands.
std::uint64_t stateHash(GameApp& app);

// The published fields of one component (those scripts may read) as JSON values.
nlohmann::json componentFields(const engine::core::Component& component);
// The fields and the readouts (Component::exposeReadouts): what `expect field` may read.
nlohmann::json scriptFields(const engine::core::Component& component);

}  // namespace velmora::app

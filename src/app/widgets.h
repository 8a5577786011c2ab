#pragma once
// What scripts and dumps need to know of the UI: an object's text and its button.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace velmora::app {

// The text shown by the active object of that name: its text widget's, or a button's caption.
std::optional<std::string> textOfObject(engine::core::World& world, const std::string& name);

// Clicks a button as a person would: the active, interactable button named NAME, or else the one
// whose recorded operation (with its argument) is NAME. Returns "" or what went wrong.
std::string pressButton(engine::core::World& world, const std::string& name);

}  // namespace velmora::app

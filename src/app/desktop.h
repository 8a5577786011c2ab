#pragma once
// The desktop program's own parts: window sizes as the command line writes them, the message box
// a player started from a menu sees, and the log file in the XDG state folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace velmora::app {

// "1600x900" -> {1600, 900}; nullopt unless both sides are whole numbers a window can have.
std::optional<glm::ivec2> parseWindowSize(std::string_view text);

// A blocking message box with an OK button (nothing when no display can show one).
void showMessageBox(const std::string& title, const std::string& text);

// <state folder>/velmora.log, empty when no home folder is known.
std::filesystem::path logFilePath();

}  // namespace velmora::app

#pragma once
// The game in a window: SDL2 window with an OpenGL 3.3 core (or ES 3.0) context, the scene and
// UI renderers, the event pump feeding the input state and the UI, sound (the game's mixer on
// an SDL audio device), and the frame cap. The same GameApp and scenes as headless; only these
// systems are added.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "app/game_app.h"

namespace velmora::app {

struct WindowedOptions {
  std::string startScene;                  // loaded at once ("Demo"); empty: the game's own start
  std::string scriptSource;                // a script run on the fixed 1/50 s clock; the game quits after it
  std::filesystem::path screenshotFile;    // written after the script, or after `frames`, before quitting
  int frames = 0;                          // > 0: quit after this many frames
  bool gles = false;                       // an OpenGL ES 3.0 context, as Android has
  glm::ivec2 sizePixels{1280, 720};        // first start; later starts reuse the remembered size
  std::optional<glm::ivec2> windowPixels;  // --window: this size, whatever was remembered
  bool fullscreen = false;                 // --fullscreen: fill the screen from the start
  bool rememberSize = true;                // keep the window's size and fullscreen in the saved settings
  bool sound = true;
  int qualityLevel = -1;  // 0..5, or -1 for the game's choice
  int msaaSamples = -1;   // the window's multisampling: -1 as the quality level asks, 0 off
  bool stats = false;     // frame statistics on screen from the start, printed at the end
  // Called once with the device's platform before the first frame (command-line overrides).
  std::function<bool(engine::platform::Platform&)> configurePlatform;
};

// Runs the game until the window closes (or the script, frames or screenshot are done).
// Returns 0, 1 when the script failed, 2 when the window or renderer could not start.
int runWindowed(const AppOptions& options, const WindowedOptions& windowed);

}  // namespace velmora::app

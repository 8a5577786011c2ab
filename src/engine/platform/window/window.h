#pragma once
// The game's window and its OpenGL context. Desktop builds ask for OpenGL 3.3 core; the ES
// variant (what Android has) is used by the tests so the same shaders are proven on both.
#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace velmora::engine::platform {

enum class GraphicsApi { OpenGL33Core, OpenGLES30 };

struct WindowDefinition {
  std::string title = "Velmora";
  int widthPixels = 1280;   // first start only; later starts reuse the remembered size
  int heightPixels = 720;
  GraphicsApi api = GraphicsApi::OpenGL33Core;
  int msaaSamples = 0;      // 0 off; quality levels 3 and up ask for 4
  bool vsync = false;       // the frame cap paces the game; vsync would fight it at 50 fps
  bool rememberSize = true; // read and write settingsFile
  std::filesystem::path settingsFile;  // e.g. <data>/window.cfg; empty: nothing remembered
};

class Window {
 public:
  // Opens the window and makes its context current; nullptr (logged) when either fails.
  static std::unique_ptr<Window> open(const WindowDefinition& definition);
  ~Window();  // writes the remembered size, closes the context and the window
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void swap();                       // presents the frame drawn since the last swap
  glm::ivec2 drawableSize() const;   // pixels of the back buffer (high-DPI aware)
  glm::ivec2 windowSize() const;     // window units, as mouse positions arrive
  float pixelsPerWindowUnit() const;  // 2 on a Retina-style display, 1 elsewhere
  void toggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  GraphicsApi api() const { return api_; }
  SDL_Window* handle() const { return window_; }
  // Called by the event pump when the player resizes: remembered at close.
  void noteResized();

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  GraphicsApi api_ = GraphicsApi::OpenGL33Core;
  bool fullscreen_ = false;
  bool rememberSize_ = false;
  glm::ivec2 windowedSize_{0};
  std::filesystem::path settingsFile_;
};

}  // namespace velmora::engine::platform

#pragma once
// The game's window and its OpenGL context. Desktop builds ask for OpenGL 3.3 core; the ES
// variant (what Android has) is used by the tests so the same shaders are proven on both.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct SDL_Window;

namespace velmora::engine::platform {

enum class GraphicsApi { OpenGL33Core, OpenGLES30 };

// Smallest window the HUD still fits in, and a side larger than any display we know.
inline constexpr glm::ivec2 kMinWindowPixels{320, 200};
inline constexpr int kMaxWindowSidePixels = 16384;
// A size a window may be opened at (a remembered or typed one outside it is not believed).
bool windowSizeAllowed(glm::ivec2 sizePixels);

struct WindowDefinition {
  std::string title = "Velmora";
  int widthPixels = 1280;
  int heightPixels = 720;
  GraphicsApi api = GraphicsApi::OpenGL33Core;
  int msaaSamples = 0;      // 0 off; quality levels 3 and up ask for 4
  bool vsync = false;       // off by default: the 50 fps cap paces the game either way
  bool fullscreen = false;  // desktop fullscreen from the start
};

class Window {
 public:
  // Opens the window and makes its context current; nullptr (logged) when either fails.
  static std::unique_ptr<Window> open(const WindowDefinition& definition);
  ~Window();  // closes the context and the window
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void swap();  // presents the frame drawn since the last swap
  // The context is current again (false: it was lost, as Android may lose it in the background).
  bool makeCurrent();
  // A new context in place of the old (lost) one, current; everything drawn with the old one is
  // gone, so the renderers are made again after it. False (logged) when none could be made.
  bool recreateContext();
  // The icon the desktop shows for the window: RGBA pixels, 4 bytes each, rows top down.
  void setIcon(const std::vector<std::uint8_t>& rgba, glm::ivec2 sizePixels);
  glm::ivec2 drawableSize() const;    // pixels of the back buffer (high-DPI aware)
  glm::ivec2 windowSize() const;      // window units, as mouse positions arrive
  float pixelsPerWindowUnit() const;  // 2 on a Retina-style display, 1 elsewhere
  void setFullscreen(bool fullscreen);
  bool fullscreen() const { return fullscreen_; }
  // Swaps wait for the display's refresh when on (false when the driver cannot).
  bool setVsync(bool on);
  // The size the window has (or had, before it went fullscreen) as a window, in window units.
  glm::ivec2 windowedSize() const { return windowedSize_; }
  GraphicsApi api() const { return api_; }
  SDL_Window* handle() const { return window_; }
  // Called by the event pump when the player resizes: kept as the windowed size.
  void noteResized();

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  GraphicsApi api_ = GraphicsApi::OpenGL33Core;
  bool fullscreen_ = false;
  bool vsync_ = false;
  glm::ivec2 windowedSize_{0};
};

}  // namespace velmora::engine::platform

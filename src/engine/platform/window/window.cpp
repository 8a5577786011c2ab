#include "engine/platform/window/window.h"

#include <fstream>
#include <sstream>

#include <SDL.h>

#include "engine/core/file_read.h"
#include "engine/core/log.h"

namespace velmora::engine::platform {

namespace {

// Smallest window the HUD still fits in; a remembered size below it is a damaged file.
constexpr int kMinWidthPixels = 320;
constexpr int kMinHeightPixels = 200;
// Larger than any display we know; a bigger remembered size is not believed either.
constexpr int kMaxSidePixels = 16384;

struct SavedSize {
  int width = 0;
  int height = 0;
  bool fullscreen = false;
};

SavedSize readSettings(const std::filesystem::path& file) {
  SavedSize s;
  std::string error;
  std::istringstream in(core::readRegularFile(file, core::kMaxTextFileBytes, error).value_or(""));
  std::string key;
  int value = 0;
  while (in >> key >> value) {
    if (key == "width") s.width = value;
    if (key == "height") s.height = value;
    if (key == "fullscreen") s.fullscreen = value != 0;
  }
  if (s.width < kMinWidthPixels || s.height < kMinHeightPixels || s.width > kMaxSidePixels ||
      s.height > kMaxSidePixels)
    return {};
  return s;
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowDefinition& def) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    core::logError("no video: {}", SDL_GetError());
    return nullptr;
  }
  SDL_GL_ResetAttributes();
  if (def.api == GraphicsApi::OpenGLES30) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  if (def.msaaSamples > 0) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, def.msaaSamples);
  }

  std::unique_ptr<Window> w(new Window());
  w->api_ = def.api;
  w->rememberSize_ = def.rememberSize && !def.settingsFile.empty();
  w->settingsFile_ = def.settingsFile;
  SavedSize saved = w->rememberSize_ ? readSettings(def.settingsFile) : SavedSize{};
  const int width = saved.width ? saved.width : def.widthPixels;
  const int height = saved.height ? saved.height : def.heightPixels;
  w->windowedSize_ = {width, height};

  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  w->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w->window_ && def.msaaSamples > 0) {
    // Some drivers have no multisampled visuals; a plain window beats none.
    core::logWarn("no {}x anti-aliased window ({}), opening without", def.msaaSamples, SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    w->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  }
  if (!w->window_) {
    core::logError("no window: {}", SDL_GetError());
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_, kMinWidthPixels, kMinHeightPixels);
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    core::logError("no {} context: {}", def.api == GraphicsApi::OpenGLES30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core",
                   SDL_GetError());
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  SDL_GL_SetSwapInterval(def.vsync ? 1 : 0);
  if (saved.fullscreen) w->toggleFullscreen();
  return w;
}

Window::~Window() {
  if (rememberSize_ && window_) {
    std::ofstream out(settingsFile_);
    out << "width " << windowedSize_.x << "\nheight " << windowedSize_.y << "\nfullscreen " << (fullscreen_ ? 1 : 0)
        << "\n";
  }
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

float Window::pixelsPerWindowUnit() const {
  const glm::ivec2 ws = windowSize();
  return ws.x > 0 ? static_cast<float>(drawableSize().x) / static_cast<float>(ws.x) : 1.0f;
}

void Window::toggleFullscreen() {
  // Desktop fullscreen keeps the display's mode, so switching is instant and never blanks it.
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::noteResized() {
  if (!fullscreen_) windowedSize_ = windowSize();
}

}  // namespace velmora::engine::platform

/*
 * Opens an SDL window with an OpenGL context and keeps the two together until the destructor
 * closes them. The wanted vsync setting and the last windowed size are remembered here, because a
 * new context needs the first applied again and leaving fullscreen needs the second. A lost
 * context shows as makeCurrent returning false, after which recreateContext replaces it.
 */
#include "engine/platform/window/window.h"

#include <optional>
#include <string>

#include <SDL.h>

#include "engine/core/log.h"

namespace velmora::engine::platform {

bool windowSizeAllowed(glm::ivec2 s) {
  return s.x >= kMinWindowPixels.x && s.y >= kMinWindowPixels.y && s.x <= kMaxWindowSidePixels &&
         s.y <= kMaxWindowSidePixels;
}

std::unique_ptr<Window> Window::open(const WindowDefinition& def) {
  // Video is started only when nothing else has started it yet.
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    core::logError("no video: {}", SDL_GetError());
    return nullptr;
  }
  // GL attributes are global to SDL and are read when the window and context are created. They are
  // reset so an earlier open leaves nothing behind, and all of them have to be set before
  // SDL_CreateWindow.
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

  // Owned from here on, so each early return below lets the destructor close whatever was already
  // made.
  std::unique_ptr<Window> w(new Window());
  w->api_ = def.api;
  // One bad side discards both: 100 x 900 opens as 1280 x 720, not as 1280 x 900.
  const bool sizeOk = windowSizeAllowed({def.widthPixels, def.heightPixels});
  const int width = sizeOk ? def.widthPixels : 1280;
  const int height = sizeOk ? def.heightPixels : 720;
  w->windowedSize_ = {width, height};

  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  w->window_ =
      SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w->window_ && def.msaaSamples > 0) {
    // Some drivers have no multisampled visuals; a plain window beats none.
    core::logWarn("no {}x anti-aliased window ({}), opening without", def.msaaSamples, SDL_GetError());
    // The failed request would still be in force for the second try unless it is taken back first.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    w->window_ =
        SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  }
  if (!w->window_) {
    core::logError("no window: {}", SDL_GetError());
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_, kMinWindowPixels.x, kMinWindowPixels.y);
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    core::logError("no {} context: {}", def.api == GraphicsApi::OpenGLES30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core",
                   SDL_GetError());
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  w->setVsync(def.vsync);
  if (def.fullscreen) w->setFullscreen(true);
  return w;
}

// The context goes first, while the window it was made for still exists.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

void Window::setIcon(const std::vector<std::uint8_t>& rgba, glm::ivec2 sizePixels) {
  // SDL gets a bare pointer and would read past a buffer that is too short, so the size must match
  // exactly: a 32 x 32 icon takes 4096 bytes. Any other input leaves the icon as it is.
  if (sizePixels.x <= 0 || sizePixels.y <= 0 ||
      rgba.size() != static_cast<std::size_t>(sizePixels.x) * sizePixels.y * 4)
    return;
  // SDL copies the pixels; the surface only lends them for the call.
  if (SDL_Surface* icon =
          SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), sizePixels.x, sizePixels.y, 32,
                                             sizePixels.x * 4, SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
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

// A drawable 2560 wide in a window 1280 units wide gives 2. A window without width gives 1, which
// avoids dividing by zero.
float Window::pixelsPerWindowUnit() const {
  const glm::ivec2 ws = windowSize();
  return ws.x > 0 ? static_cast<float>(drawableSize().x) / static_cast<float>(ws.x) : 1.0f;
}

void Window::setFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) return;
  // Has to be read before the switch; afterwards the window reports its fullscreen size.
  if (fullscreen) windowedSize_ = windowSize();
  // Desktop fullscreen keeps the display's mode, so switching is instant and never blanks it.
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    core::logWarn("fullscreen not switched: {}", SDL_GetError());
    // fullscreen_ is still the old value here, so a later call can try again.
    return;
  }
  fullscreen_ = fullscreen;
  // Back in a window, the size it had before (not every video driver restores it).
  if (!fullscreen) SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
}

bool Window::makeCurrent() { return context_ && SDL_GL_MakeCurrent(window_, context_) == 0; }

bool Window::recreateContext() {
  if (context_) SDL_GL_DeleteContext(context_);
  // On failure context_ becomes null, so makeCurrent reports false and the destructor has no
  // context to delete.
  context_ = SDL_GL_CreateContext(window_);
  if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0) {
    core::logError("no new graphics context: {}", SDL_GetError());
    return false;
  }
  // The swap interval belongs to the context, so the new one has to be given it again.
  setVsync(vsync_);
  core::logInfo("graphics context made again");
  return true;
}

bool Window::setVsync(bool on) {
  // Keeps what was asked for even if the driver refuses it, and recreateContext asks again with
  // it.
  vsync_ = on;
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) return true;
  // Drivers without a swap interval (software ones) never wait anyway: only a refused "on" is news.
  if (on)
    core::logWarn("vsync not switched on: {}", SDL_GetError());
  else
    core::logDebug("vsync not switched off: {}", SDL_GetError());
  return false;
}

void Window::noteResized() {
  // A resize caused by going fullscreen must not replace the size to return to.
  if (!fullscreen_) windowedSize_ = windowSize();
}

}  // namespace velmora::engine::platform

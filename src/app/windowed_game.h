#pragma once
// The game in its window: the session, the window and GL context, and the systems that join
// each world's frame there (canvas sizing, events, keys, the scene and UI renderers, the
// presenter). runWindowed drives it; the render benchmark drives the same thing.
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>

#include "app/frame_stats.h"
#include "app/script.h"
#include "app/windowed.h"
#include "engine/platform/window/input.h"
#include "engine/platform/window/window.h"
#include "engine/render/renderer.h"
#include "engine/ui/drawing/ui_renderer.h"
#include "engine/ui/layout.h"

namespace velmora::engine::audio {
class AudioMixer;
}

namespace velmora::app {

class WindowedGame {
 public:
  WindowedGame(const AppOptions& options, const WindowedOptions& windowed);
  ~WindowedGame();
  WindowedGame(const WindowedGame&) = delete;
  WindowedGame& operator=(const WindowedGame&) = delete;

  bool ok() const;  // window, session and both renderers started
  Session& session() { return *session_; }
  engine::platform::Window& window() { return *window_; }
  // The world may have been replaced by a restart; the systems follow it.
  void attach();
  // Between frames: after the game came back to the foreground, a lost graphics context is
  // made again with everything drawn with it (restoreGraphics).
  void betweenFrames();
  // A new context and new renderers, as after a lost context; false when no context came.
  bool restoreGraphics();

  const engine::render::Renderer& renderer() const;
  const engine::ui::UiRenderer& uiRenderer() const;
  // The next presented frame is written to file; lastScreenshotSaved tells how that went.
  void requestScreenshot(std::filesystem::path file);
  bool lastScreenshotSaved() const;
  // Every canvas learns the window's size now (a click computed before the next frame needs it).
  void applyCanvasSize();
  // Where the shown ad's close button is, in pixels; none when no ad shows one.
  std::optional<engine::ui::Rect> adCloseButton() const;

  // Frame statistics of this window (every presented frame counts); the time the main loop
  // spends waiting for the frame cap is told with noteIdle so it is not counted as work.
  const FrameStats& frameStats() const { return stats_; }
  void noteIdle(double seconds) { idleSeconds_ += seconds; }
  void setStatsShown(bool shown) { statsShown_ = shown; }
  bool statsShown() const { return statsShown_; }
  // One line on what the last frame drew, printed after screenshots.
  void printDrawCounts(std::ostream& out) const;

 private:
  struct Stack;
  void buildStack();  // the systems of the current world's frame, on the current context
  void framePresented();

  WindowedOptions opts_;
  std::unique_ptr<engine::audio::AudioMixer> mixer_;
  std::unique_ptr<engine::platform::Window> window_;
  std::unique_ptr<Session> session_;
  engine::platform::Input input_;
  std::unique_ptr<Stack> stack_;
  int screenshotCount_ = 0;
  FrameStats stats_;
  double idleSeconds_ = 0.0;
  double lastPresentSeconds_ = -1.0;
  bool statsShown_ = false;
  bool checkContext_ = false;  // set by the foreground event, looked at between frames
  int lifecycleListener_ = 0;
};

}  // namespace velmora::app

/*
 * Runs the game in an SDL window, either by a script or in a frame loop paced by a limiter. Both
 * ways drive the same WindowedGame: each frame advances the session, whose last system draws,
 * saves a requested picture and shows the result. A picture therefore has to be requested before
 * the frame that saves it. Script commands push SDL events and then run one frame to have them
 * handled. Whatever touches the window's systems calls attach() first, since the world may have
 * been replaced meanwhile.
 */
#include "app/windowed.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>

#include <SDL.h>

#include "app/script.h"
#include "app/windowed_game.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/frame_rate.h"
#include "engine/platform/window/event_pump.h"
#include "engine/ui/rect_transform.h"

namespace velmora::app {

namespace core = engine::core;
namespace platform = engine::platform;
namespace render = engine::render;
namespace ui = engine::ui;

namespace {

// Only the difference between two readings means anything; the steady clock does not jump when the
// system's time is set.
double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Script commands that need the window: pictures, and clicks and keys sent through SDL's
// event queue exactly as the player's would arrive.
void addWindowedCommands(ScriptRunner& runner, WindowedGame& game) {
  // The words include the command itself, so one argument makes two words.
  auto oneWord = [](const ScriptLine& l) -> std::optional<std::string> {
    if (l.words.size() != 2) return "expected one argument";
    return std::nullopt;
  };
  runner.add("screenshot", {oneWord, [&game](Session& s, const ScriptLine& l) -> std::string {
                              // An earlier `restart` may have made a new world; attach() then
                              // rebuilds the window's systems for it, and otherwise returns at
                              // once.
                              game.attach();
                              game.requestScreenshot(l.words[1]);
                              // The picture is saved while this frame draws, so the result can be
                              // read only after it.
                              s.frames(1);
                              game.printDrawCounts(std::cout);
                              return game.lastScreenshotSaved() ? "" : "expected a screenshot in " + l.words[1];
                            }});
  runner.add("click", {oneWord, [&game](Session& s, const ScriptLine& l) -> std::string {
                         game.attach();
                         // Canvases otherwise learn the window's size during a frame's input step.
                         // Applying it now makes the rectangle read below fit the present window,
                         // even before a first frame.
                         game.applyCanvasSize();
                         std::optional<ui::Rect> target;
                         // The ad's card is no UI object; its close button answers to this name.
                         if (l.words[1] == "AdCloseButton") {
                           target = game.adCloseButton();
                           if (!target) return "expected an ad's close button on screen, found none";
                         } else {
                           core::GameObject* o = s.app().world().findObject(l.words[1]);
                           const auto* rt = o ? o->getComponent<ui::RectTransform>() : nullptr;
                           if (!rt) return "expected an active UI object " + l.words[1] + ", found none";
                           target = rt->screenRect();
                         }
                         // Rectangles are in drawable pixels, while SDL reports the mouse in
                         // window units. At 2 pixels per unit, a centre of (640, 360) becomes
                         // (320, 180).
                         const glm::vec2 centre = target->center() / game.window().pixelsPerWindowUnit();
                         // Press and release are both queued before the single frame below, so the
                         // click needs no second frame.
                         for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                           SDL_Event e{};
                           e.type = type;
                           e.button.windowID = SDL_GetWindowID(game.window().handle());
                           // Mouse 0, not SDL_TOUCH_MOUSEID, so the event counts as a real mouse's
                           // and not as one made from a touch.
                           e.button.which = 0;
                           e.button.button = SDL_BUTTON_LEFT;
                           e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                           e.button.clicks = 1;
                           e.button.x = static_cast<int>(centre.x);
                           e.button.y = static_cast<int>(centre.y);
                           SDL_PushEvent(&e);
                         }
                         s.frames(1);
                         return "";
                       }});
  // Through SDL's queue and the event pump, as the system sends them.
  runner.add("app", {[](const ScriptLine& l) -> std::optional<std::string> {
                       // Refusing unknown names here is what allows the handler to dereference the
                       // lookup's result.
                       if (l.words.size() != 2 || !platform::appEventNamed(l.words[1]))
                         return "expected an app event name";
                       return std::nullopt;
                     },
                     [&game](Session& s, const ScriptLine& l) -> std::string {
                       game.attach();
                       platform::pushAppEvent(*platform::appEventNamed(l.words[1]), game.window());
                       s.frames(1);
                       return "";
                     }});
  // A key held down and let go, as long as the script likes: `hold KEY [PLACE]` and `release KEY
  // [PLACE]`. KEY is what the layout names it, PLACE where it sits (a US name, default KEY), so
  // `hold z w` is an AZERTY player's Z on the place of W.
  auto keyAndPlace = [](const ScriptLine& l) -> std::optional<std::string> {
    if (l.words.size() != 2 && l.words.size() != 3) return "expected KEY [PLACE]";
    if (SDL_GetKeyFromName(l.words[1].c_str()) == SDLK_UNKNOWN) return "expected a key name, found " + l.words[1];
    if (l.words.size() == 3 && !platform::scancodeNamed(l.words[2]))
      return "expected a place name, found " + l.words[2];
    return std::nullopt;
  };
  // One loop registers both commands. `down` is captured by value, so each handler keeps its own
  // direction after the loop has ended.
  for (const bool down : {true, false}) {
    runner.add(down ? "hold" : "release", {keyAndPlace, [&game, down](Session& s, const ScriptLine& l) -> std::string {
                                             game.attach();
                                             SDL_Event e{};
                                             e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
                                             e.key.windowID = SDL_GetWindowID(game.window().handle());
                                             e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
                                             // The symbol follows the layout and the scancode the
                                             // place: `hold z w` sends the symbol z with the
                                             // scancode of W.
                                             e.key.keysym.sym = SDL_GetKeyFromName(l.words[1].c_str());
                                             e.key.keysym.scancode = static_cast<SDL_Scancode>(*platform::scancodeNamed(
                                                 l.words.size() == 3 ? l.words[2] : l.words[1]));
                                             SDL_PushEvent(&e);
                                             s.frames(1);
                                             return "";
                                           }});
  }
  // The path a lost graphics context takes: a new context and new renderers, between frames.
  runner.add("graphics", {[](const ScriptLine& l) -> std::optional<std::string> {
                            if (l.words.size() != 2 || l.words[1] != "restore") return "usage: graphics restore";
                            return std::nullopt;
                          },
                          [&game](Session& s, const ScriptLine&) -> std::string {
                            game.attach();
                            // Restoring destroys and rebuilds the renderers, so it runs here,
                            // outside a frame; the frame after it draws with the new ones.
                            if (!game.restoreGraphics()) return "expected a new graphics context, found none";
                            s.frames(1);
                            return "";
                          }});
  runner.add("key", {oneWord, [&game](Session& s, const ScriptLine& l) -> std::string {
                       game.attach();
                       const std::string& name = l.words[1];
                       // Android's back key has its own SDL keycode, so the short name `back` is
                       // mapped by hand before SDL's key names are tried.
                       SDL_Keycode key = name == "back" ? SDLK_AC_BACK : SDL_GetKeyFromName(name.c_str());
                       if (key == SDLK_UNKNOWN) return "expected a key name, found " + name;
                       for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                         SDL_Event e{};
                         e.type = type;
                         e.key.windowID = SDL_GetWindowID(game.window().handle());
                         e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
                         e.key.keysym.sym = key;
                         // Here the place is derived from the symbol through the current layout,
                         // unlike `hold`, which can name it separately.
                         e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
                         SDL_PushEvent(&e);
                       }
                       s.frames(1);
                       return "";
                     }});
}

}  // namespace

int runWindowed(const AppOptions& options, const WindowedOptions& w) {
  // On Android the back key comes to the game (the menu's exit popup, a panel's close) instead of
  // finishing the activity; the hint means nothing elsewhere.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_Init(0) != 0) {
    std::cerr << "velmora: SDL did not start: " << SDL_GetError() << "\n";
    return 2;
  }
  // The block below ends the game's life before SDL_Quit, so its window and sound are released
  // while SDL still runs.
  int result = 0;
  {
    WindowedGame game(options, w);
    if (!game.ok()) {
      std::cerr << "velmora: no window or renderer (see the log above)\n";
      result = 2;
    } else if (w.configurePlatform && !w.configurePlatform(game.session().device().platform())) {
      result = 2;
    } else if (!w.scriptSource.empty()) {
      ScriptRunner runner;
      addWindowedCommands(runner, game);
      if (!runner.load(w.scriptSource, std::cerr)) {
        result = 2;
      } else {
        if (!w.startScene.empty()) game.session().app().world().loadScene(w.startScene);
        const bool passed = runner.run(game.session(), std::cout, std::cerr);
        // The script may have ended on a new world; the final picture needs the systems joined to
        // that one.
        game.attach();
        // A failed script gets no final picture; its result is 1 either way.
        if (passed && !w.screenshotFile.empty()) {
          game.requestScreenshot(w.screenshotFile);
          game.session().frames(1);
          game.printDrawCounts(std::cout);
          if (!game.lastScreenshotSaved()) result = 1;
        }
        if (!passed) result = 1;
      }
    } else {
      // An empty name skips the load and leaves the game to its own start. An unknown scene sets
      // the result to 2, so the loop below never begins.
      if (!w.startScene.empty() && !game.session().app().world().loadScene(w.startScene)) {
        std::cerr << "velmora: unknown scene " << w.startScene << "\n";
        result = 2;
      }
      platform::FrameLimiter limiter(platform::effectiveFrameRate());
      for (int frame = 1; result == 0; ++frame) {
        game.attach();
        // After a return to the foreground the graphics context may need restoring, which replaces
        // the renderers; it has to happen before this frame uses them.
        game.betweenFrames();
        core::World& world = game.session().app().world();
        // A quit asked for during a frame is seen here, at the start of the next round, so that
        // frame is still finished.
        if (world.quitRequested()) break;
        // Frames count from 1: with a limit of 3, frames 1, 2 and 3 run and the third is the last.
        // A limit of 0 never ends the loop.
        const bool last = w.frames > 0 && frame >= w.frames;
        if (last && !w.screenshotFile.empty()) game.requestScreenshot(w.screenshotFile);
        // The game may change its target while it runs (the ad helper sets it at its creation).
        limiter.setTargetFps(platform::effectiveFrameRate());
        const double waitStart = wallSeconds();
        const double dt = limiter.waitForNextFrame();
        // The wait is noted before the frame runs, because presenting the frame records it in the
        // statistics and sets it back to zero.
        game.noteIdle(wallSeconds() - waitStart);
        // The device and the game advance by the same step, the device first.
        game.session().device().advance(dt);
        game.session().app().runFrame(dt);
        if (last) {
          game.printDrawCounts(std::cout);
          if (!w.screenshotFile.empty() && !game.lastScreenshotSaved()) result = 1;
          break;
        }
      }
    }
    // Printed for scripts and play alike, inside the block because the statistics belong to the
    // game.
    if (w.stats && game.ok()) game.frameStats().print(std::cout);
  }
  SDL_Quit();
  return result;
}

}  // namespace velmora::app

#pragma once
// Keyboard and gamepad focus for the menus: the arrow keys (or WASD), the left stick and the
// d-pad move a highlight between the buttons a person could press now; Enter, Space or pad A
// click the highlighted one; Escape, the back key or pad B click the front scope's cancel
// button. Every click goes through Button::click(), so it runs exactly what a tap would.
//
// Candidates: the pressable buttons on screen inside the front FocusScope (the active scope
// drawn last, by drawOrder), or every pressable button on screen while no scope is active.
// A move goes to the nearest candidate within 45 degrees of the direction; with none there it
// stays put (no wrap at the edges). A focused button that stops being a candidate (hidden, covered by
// a popup's scope) hands the focus to the front scope's `first` button when it can be pressed,
// else to the first candidate (top row, leftmost) that is not `neverFirst`; with only such buttons nothing is focused
// until a direction key moves there. The first key press with nothing focused, and the first one after the mouse or a
// finger was used, only shows the highlight. Keys held when the navigator is switched on (a panel opening while the
// player drives with them) do nothing until they are all let go.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"

namespace velmora::engine::platform {
class Input;
}  // namespace velmora::engine::platform

namespace velmora::engine::ui {

// Put on a panel or popup: while it is active, focus stays on the buttons inside it.
class FocusScope : public core::Component {
  VELMORA_COMPONENT(FocusScope)
 public:
  core::Ref<Button> cancel;  // clicked by Escape / back / pad B while this scope is in front; empty: none
  core::Ref<Button> first;   // the default highlight while it can be pressed; empty: reading order

  VELMORA_FIELDS(cancel, first)
};

// One per world, on an object that survives scene loads. It reads the world's
// platform::Input service in its every-frame call, so it works headless as well as windowed.
// Made before the scenes' objects, it updates before them each frame.
class FocusNavigator : public core::Component {
  VELMORA_COMPONENT(FocusNavigator)
 public:
  enum class Direction { None, Up, Down, Left, Right };  // screen directions of a step

  // The world's navigator, or nullptr when it has none.
  static FocusNavigator* in(const core::World& world);
  // The world's highlighted button (see focused()), or nullptr, also when it has no navigator.
  static Button* focusedIn(const core::World& world);

  // The highlighted button; nullptr when nothing is focused or the highlight is hidden since
  // the last pointer press.
  Button* focused() const;

  // Escape is also the phone's back key, which the game reads for its own exit popup. The
  // navigator acts on it only when the front scope names a cancel button, and then the key is
  // its own: this is true from the frame that press went down through the frame it is released,
  // so game code reading either edge of Escape / back / B checks this first and leaves it alone:
  //   if (auto* nav = FocusNavigator::in(world()); nav && nav->consumedCancelThisFrame()) return;
  bool consumedCancelThisFrame() const;

  // True while Escape and the back key belong to the game rather than to the popups: on a phone
  // the back key opens the game's own exit popup from any panel. Pad B still cancels then.
  std::function<bool()> backKeyIsGames;
  // True while something modal the UI does not know of covers every widget (a full-screen ad):
  // the keys then press nothing behind it.
  std::function<bool()> coveredByOverlay;

 protected:
  void update() override;
  void onEnable() override;   // keys held now (driving) wait for their release
  void onDisable() override;  // switched off (a scene drives the car with the keys): highlight hidden

 private:
  struct Keys;
  Keys readKeys(const platform::Input& input);

  core::Ref<Button> focus_;
  bool highlightShown_ = false;  // off until a key press, off again after a pointer press
  bool cancelConsumed_ = false;
  bool cancelHeldLastFrame_ = false;
  Direction heldDirection_ = Direction::None;   // by a key or the stick, for the repeat
  Direction stickDirection_ = Direction::None;  // the stick's own, for its lower release mark
  float repeatSeconds_ = 0.0f;                  // real time until the held direction steps again
  bool padHeld_[6] = {};                        // the pad buttons read last frame, for their presses
  bool waitForRelease_ = false;                 // keys held since before switching on count for nothing
};

}  // namespace velmora::engine::ui

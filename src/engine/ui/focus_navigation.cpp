#include "engine/ui/focus_navigation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/platform/window/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_order.h"

namespace velmora::engine::ui {
namespace {

using Direction = FocusNavigator::Direction;

// A menu step must be meant: half a push of the stick, well past the event pump's dead zone
// for driving. Once pushed it counts as held until it falls under the lower mark, so a thumb
// wavering around the threshold does not step again and again.
constexpr float kStickPush = 0.5f;
constexpr float kStickRelease = 0.3f;
// A flick of the stick is over well within this, so one push moves one step; held longer, the
// highlight runs on at about seven buttons a second down a long list.
constexpr float kRepeatDelaySeconds = 0.45f;
constexpr float kRepeatIntervalSeconds = 0.15f;
// Sideways offset counts double, so the next button in the same row or column wins over a
// slightly nearer one on the diagonal.
constexpr float kSidewaysWeight = 2.0f;

// The pad buttons read for their presses, by SDL's game-controller names.
constexpr const char* kPadButtons[] = {"a", "b", "dpup", "dpdown", "dpleft", "dpright"};
constexpr int kPadA = 0, kPadB = 1, kPadFirstDirection = 2;

struct Candidate {
  Button* button;
  Rect rect;  // screen pixels, y down
};

struct Candidates {
  FocusScope* front = nullptr;
  std::vector<Candidate> list;

  bool contains(const Button* b) const {
    return b && std::any_of(list.begin(), list.end(), [b](const Candidate& c) { return c.button == b; });
  }
  const Candidate* find(const Button* b) const {
    for (const Candidate& c : list)
      if (c.button == b) return &c;
    return nullptr;
  }
};

bool within(const core::GameObject& object, const core::GameObject& ancestor) {
  for (const core::GameObject* o = &object; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

// Something of it shows: a popup scaled to nothing or slid off the screen has no button to go to.
bool onScreen(const UiNode& n) {
  const Rect& r = n.screenRect;
  const glm::vec2 screen = n.canvas->screenSize();
  return r.size.x > 0.0f && r.size.y > 0.0f && r.max().x > 0.0f && r.max().y > 0.0f && r.min().x < screen.x &&
         r.min().y < screen.y;
}

Candidates gather(const core::World& world) {
  const std::vector<UiNode> nodes = drawOrder(world);
  Candidates out;
  for (const UiNode& n : nodes) {
    if (auto* s = n.object->getComponent<FocusScope>(); s && s->isActiveAndEnabled()) out.front = s;
  }
  for (const UiNode& n : nodes) {
    Button* b = n.object->getComponent<Button>();
    if (!b || !b->pressable() || !onScreen(n)) continue;
    if (out.front && !within(*n.object, out.front->gameObject())) continue;
    out.list.push_back({b, n.screenRect});
  }
  return out;
}

// Reading order: the topmost button's row (every button level with its middle), then leftmost.
// As a default (not a move) the `neverFirst` buttons are passed over; with only those, none.
Button* firstOf(const Candidates& c, bool byMove = false) {
  if (Button* named = c.front ? c.front->first.get() : nullptr; named && !byMove && c.contains(named)) return named;
  auto counts = [byMove](const Candidate& k) { return byMove || !k.button->neverFirst; };
  const Candidate* top = nullptr;
  for (const Candidate& k : c.list)
    if (counts(k) && (!top || k.rect.min().y < top->rect.min().y)) top = &k;
  if (!top) return nullptr;
  const Candidate* first = top;
  for (const Candidate& k : c.list)
    if (counts(k) && k.rect.min().y <= top->rect.center().y && k.rect.min().x < first->rect.min().x) first = &k;
  return first->button;
}

// The nearest candidate within 45 degrees of the direction, or nullptr at the edge. The cone
// is measured to the candidate's rectangle, so a wide button under a row of narrow ones is
// below each of them.
Button* nextFrom(const Candidates& c, const Candidate& from, Direction d) {
  const glm::vec2 axis = d == Direction::Up     ? glm::vec2(0, -1)
                         : d == Direction::Down ? glm::vec2(0, 1)
                         : d == Direction::Left ? glm::vec2(-1, 0)
                                                : glm::vec2(1, 0);
  const int across = axis.x != 0.0f ? 1 : 0;  // the screen axis sideways to the move
  const glm::vec2 at = from.rect.center();
  Button* best = nullptr;
  float bestScore = 0.0f;
  for (const Candidate& k : c.list) {
    if (k.button == from.button) continue;
    const float ahead = glm::dot(k.rect.center() - at, axis);
    if (ahead <= 0.0f) continue;
    const float sideways = std::max({k.rect.min()[across] - at[across], at[across] - k.rect.max()[across], 0.0f});
    if (sideways > ahead) continue;
    const float score = ahead + kSidewaysWeight * sideways;
    if (!best || score < bestScore) {
      best = k.button;
      bestScore = score;
    }
  }
  return best;
}

// The stick (y up) as a direction; a held direction lasts down to the lower mark.
Direction fromStick(glm::vec2 v, Direction held) {
  const float along = held == Direction::Up     ? v.y
                      : held == Direction::Down ? -v.y
                      : held == Direction::Left ? -v.x
                                                : v.x;
  if (held != Direction::None && along >= kStickRelease) return held;
  if (std::max(std::abs(v.x), std::abs(v.y)) < kStickPush) return Direction::None;
  if (std::abs(v.x) >= std::abs(v.y)) return v.x > 0.0f ? Direction::Right : Direction::Left;
  return v.y > 0.0f ? Direction::Up : Direction::Down;
}

// A key, pad button or stick push the navigator acts on is down now.
bool anyKeyHeld(const platform::Input& in) {
  for (const char* key : {"up", "down", "left", "right", "w", "a", "s", "d", "return", "space", "escape", "back"})
    if (in.getKey(key)) return true;
  for (const char* button : kPadButtons)
    if (in.getGamepadButton(button)) return true;
  return fromStick({in.getAxis("Horizontal"), in.getAxis("Vertical")}, Direction::None) != Direction::None;
}

}  // namespace

struct FocusNavigator::Keys {
  Direction step = Direction::None;  // move the focus once this frame
  bool submit = false;               // Enter, Space or pad A went down
  bool cancel = false;               // Escape, back or pad B went down
  bool cancelHeld = false;
};

FocusNavigator* FocusNavigator::in(const core::World& world) { return world.findFirst<FocusNavigator>(); }

Button* FocusNavigator::focusedIn(const core::World& world) {
  const FocusNavigator* navigator = in(world);
  return navigator ? navigator->focused() : nullptr;
}

Button* FocusNavigator::focused() const {
  Button* b = focus_.get();
  return highlightShown_ && b && b->pressable() ? b : nullptr;
}

bool FocusNavigator::consumedCancelThisFrame() const { return cancelConsumed_ && isActiveAndEnabled(); }

FocusNavigator::Keys FocusNavigator::readKeys(const platform::Input& in) {
  bool padNow[std::size(kPadButtons)];
  bool padDown[std::size(kPadButtons)];
  for (std::size_t i = 0; i < std::size(kPadButtons); ++i) {
    padNow[i] = in.getGamepadButton(kPadButtons[i]);
    padDown[i] = padNow[i] && !padHeld_[i];
    padHeld_[i] = padNow[i];
  }
  struct DirectionKeys {
    Direction direction;
    const char* arrow;
    const char* letter;
  };
  static constexpr DirectionKeys kKeys[] = {{Direction::Up, "up", "w"},
                                            {Direction::Down, "down", "s"},
                                            {Direction::Left, "left", "a"},
                                            {Direction::Right, "right", "d"}};
  // A key tapped within one frame is never seen held, so presses count on their own.
  Direction pressed = Direction::None, keyHeld = Direction::None;
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    const DirectionKeys& k = kKeys[i];
    if (in.getKeyDown(k.arrow) || in.getKeyDown(k.letter) || padDown[kPadFirstDirection + i]) pressed = k.direction;
    if (in.getKey(k.arrow) || in.getKey(k.letter) || padNow[kPadFirstDirection + i]) keyHeld = k.direction;
  }
  // With no direction key held the axes are the stick's alone; a key held before it is no push.
  stickDirection_ = keyHeld != Direction::None
                        ? Direction::None
                        : fromStick({in.getAxis("Horizontal"), in.getAxis("Vertical")}, stickDirection_);
  const Direction held = keyHeld != Direction::None ? keyHeld : stickDirection_;

  Keys keys;
  if (pressed != Direction::None || (held != Direction::None && held != heldDirection_)) {
    keys.step = pressed != Direction::None ? pressed : held;
    heldDirection_ = keys.step;
    repeatSeconds_ = kRepeatDelaySeconds;
  } else if (held == Direction::None) {
    heldDirection_ = Direction::None;
  } else if ((repeatSeconds_ -= world().time().unscaledDeltaTime) <= 0.0f) {
    // Menus are used while the game is paused, so the repeat runs on real time.
    keys.step = held;
    repeatSeconds_ = kRepeatIntervalSeconds;
  }
  keys.submit = in.getKeyDown("return") || in.getKeyDown("space") || padDown[kPadA];
  const bool backIsOurs = !backKeyIsGames || !backKeyIsGames();
  keys.cancel = (backIsOurs && (in.getKeyDown("escape") || in.getKeyDown("back"))) || padDown[kPadB];
  keys.cancelHeld = (backIsOurs && (in.getKey("escape") || in.getKey("back"))) || padNow[kPadB];
  return keys;
}

void FocusNavigator::update() {
  const auto* input = world().service<platform::Input>();
  if (!input) return;
  Keys keys = readKeys(*input);
  if (coveredByOverlay && coveredByOverlay()) return;
  // A panel that opened while the player drove takes no press from the keys still held for it.
  if (waitForRelease_) {
    if (anyKeyHeld(*input)) return;
    waitForRelease_ = false;
    keys = Keys{};
  }
  // A consumed press stays consumed through the frame it was released in.
  if (cancelConsumed_ && !cancelHeldLastFrame_) cancelConsumed_ = false;
  cancelHeldLastFrame_ = keys.cancelHeld;
  for (const platform::Touch& t : input->touches()) {
    if (t.phase == platform::TouchPhase::Began) highlightShown_ = false;
  }
  if (!highlightShown_ && keys.step == Direction::None && !keys.submit && !keys.cancel) return;

  Candidates c = gather(world());
  auto follow = [&] {
    if (highlightShown_ && !c.contains(focus_.get())) focus_ = firstOf(c);
  };
  follow();
  bool clicked = false;
  if (keys.cancel) {
    cancelConsumed_ = false;
    if (Button* cancel = c.front ? c.front->cancel.get() : nullptr) {
      cancelConsumed_ = true;
      clicked = cancel->click();
    }
  } else if (keys.step != Direction::None || keys.submit) {
    if (!highlightShown_) {
      highlightShown_ = true;
      follow();
    } else if (const Candidate* at = c.find(focus_.get())) {
      if (keys.submit) {
        clicked = at->button->click();
      } else if (Button* next = nextFrom(c, *at, keys.step)) {
        focus_ = next;
      }
    } else if (keys.step != Direction::None) {
      // Nothing focused (only never-first buttons): a move goes to the first of them.
      focus_ = firstOf(c, true);
    }
  }
  // The click may have opened or closed a popup: the highlight follows at once.
  if (clicked) {
    c = gather(world());
    follow();
  }
}

void FocusNavigator::onEnable() {
  const auto* input = world().service<platform::Input>();
  waitForRelease_ = input && anyKeyHeld(*input);
}

void FocusNavigator::onDisable() {
  highlightShown_ = false;
  cancelConsumed_ = false;
  heldDirection_ = Direction::None;
  stickDirection_ = Direction::None;
}

}  // namespace velmora::engine::ui

#pragma once
// A number text that counts up to a new value over a few physics steps, with a colour and
// font-size pulse: rising for the first half, falling for the second. Counted in physics steps,
// so it stands still while the game is paused.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace velmora::game::level {

class EffectUpScore : public engine::core::Component {
  VELMORA_COMPONENT(EffectUpScore)

 public:
  int timeEffect = 10;                                                // length in physics steps
  int timeHalfEffect = 5;                                             // timeEffect / 2, recomputed at start
  glm::vec4 colorEffect{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};  // yellow at the peak
  int addSizeFont = 5;                                                // font-size increase at the peak
  glm::vec4 oldColor{1.0f};                                           // the text's own colour, read at start
  float oldSize = 20.0f;                                              // the text's own font size, read at start
  // Double, not float: every saved coin total is shown exactly (a float drifts above 16.7 million).
  double scoreNew = 0.0;      // the value counted to
  double scoreRun = 0.0;      // the value shown
  double stepScore = 0.0;     // per step
  glm::vec4 stepColor{0.0f};  // per step, each channel
  float stepSize = 0.0f;      // per step
  int runTime = 0;            // steps done in this half
  bool runUp = true;          // the rising half
  bool mesEffect = false;     // running

  VELMORA_FIELDS(timeEffect, timeHalfEffect, addSizeFont, oldSize, scoreNew, scoreRun, stepScore, stepSize, runTime,
                 runUp, mesEffect)

  // Counts from 0 to score.
  void StartEffect(double score);
  // Counts from currentScore to score; restarts an effect that is running.
  void StartEffect(double score, double currentScore);

  // The text this effect writes (the one on its own object).
  engine::ui::Text* text() const;

 protected:
  void awake() override;
  void start() override;
  void fixedUpdate() override;

 private:
  engine::core::Ref<engine::ui::Text> text_;
};

// Counts a number text from `from` to `to` with its effect, or writes `to` when it has none.
void countUpText(const engine::core::Ref<engine::ui::Text>& text, int to, int from);
// Shows `value` at once, stopping a count-up that was on its way to another one (a total the
// store did not keep).
void showCount(const engine::core::Ref<engine::ui::Text>& text, int value);

}  // namespace velmora::game::level

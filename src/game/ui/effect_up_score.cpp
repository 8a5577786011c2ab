/*
 * Animates a number text step by step. awake finds the text, start records its normal colour and
 * size, and StartEffect turns the score difference and the pulse into per-step amounts.
 * fixedUpdate adds these until the falling half is over, then restores the recorded look.
 * countUpText and showCount let callers write a number whether or not its object carries the
 * effect.
 */
#include "game/ui/effect_up_score.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"

namespace velmora::game::level {

namespace {
// The whole number nearest to v, a half going to the even neighbour, as the counter shows it.
long long nearest(double v) { return std::llrint(v); }
}  // namespace

engine::ui::Text* EffectUpScore::text() const { return text_.get(); }

void EffectUpScore::awake() { text_ = gameObject().getComponent<engine::ui::Text>(); }

void EffectUpScore::start() {
  timeHalfEffect = timeEffect / 2;
  if (auto* t = text_.get()) {
    oldColor = t->color;
    oldSize = static_cast<float>(t->fontSize);
  }
}

void EffectUpScore::StartEffect(double score) { StartEffect(score, 0.0); }

void EffectUpScore::StartEffect(double score, double currentScore) {
  scoreNew = score;
  // A scene that sets a length of 0 or 1 gets a jump to the value instead of a division by zero.
  stepScore = timeEffect > 0 ? (score - currentScore) / static_cast<double>(timeEffect) : 0.0;
  // Relies on start having read oldColor and timeHalfEffect. With the default fields, addSizeFont
  // 5 over a half of 5 steps gives 1 size unit per step.
  if (timeHalfEffect > 0) {
    stepColor = (colorEffect - oldColor) / static_cast<float>(timeHalfEffect);
    stepSize = static_cast<float>(addSizeFont) / static_cast<float>(timeHalfEffect);
  } else {
    stepColor = glm::vec4(0.0f);
    stepSize = 0.0f;
  }
  scoreRun = currentScore;
  runTime = 0;
  mesEffect = true;
  runUp = true;
}

void EffectUpScore::fixedUpdate() {
  if (!mesEffect) return;
  engine::ui::Text* t = text_.get();
  scoreRun += stepScore;
  if (t) t->text = std::to_string(nearest(scoreRun));
  if (runTime < timeHalfEffect) {
    ++runTime;
    if (t) {
      t->color += runUp ? stepColor : -stepColor;
      t->fontSize = static_cast<int>(nearest(static_cast<double>(t->fontSize) + (runUp ? stepSize : -stepSize)));
    }
  } else if (runUp) {
    // This turning step changes neither colour nor size; runTime restarts so the falling half
    // takes as many steps as the rising one.
    runUp = false;
    runTime = 0;
  } else {
    // Rounded sizes and summed fractions can drift, so the exact target and the recorded look are
    // written at the end.
    mesEffect = false;
    if (t) {
      t->text = std::to_string(nearest(scoreNew));
      t->color = oldColor;
      t->fontSize = static_cast<int>(nearest(oldSize));
    }
  }
}

void countUpText(const engine::core::Ref<engine::ui::Text>& text, int to, int from) {
  engine::ui::Text* t = text.get();
  if (!t) return;
  if (auto* effect = t->gameObject().getComponent<EffectUpScore>()) {
    effect->StartEffect(static_cast<double>(to), static_cast<double>(from));
  } else {
    t->text = std::to_string(to);
  }
}

void showCount(const engine::core::Ref<engine::ui::Text>& text, int value) {
  engine::ui::Text* t = text.get();
  if (!t) return;
  // Left running, the effect would write scoreRun over this value at its next step.
  if (auto* effect = t->gameObject().getComponent<EffectUpScore>()) effect->mesEffect = false;
  t->text = std::to_string(value);
}

}  // namespace velmora::game::level

#pragma once
// Building blocks for the UI tests: a canvas, rectangles with or without an image, frames.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace velmora::engine::ui::testing {

inline Canvas& makeCanvas(core::World& w, const std::string& name, int sortOrder = 0) {
  core::GameObject& o = w.createObject(name);
  Canvas& c = o.addComponent<Canvas>();
  c.sortOrder = sortOrder;
  o.addComponent<RectTransform>(RectLayout::stretch());
  return c;
}

// A rectangle of the given size whose pivot sits `offset` from the parent's centre (y up).
inline RectLayout centred(glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f)) {
  RectLayout l;
  l.sizeDelta = size;
  l.anchoredPosition = offset;
  return l;
}

inline core::GameObject& makeRect(core::World& w, const std::string& name, core::GameObject& parent,
                                  const RectLayout& layout) {
  core::GameObject& o = w.createObject(name, &parent);
  o.addComponent<RectTransform>(layout);
  return o;
}

inline core::GameObject& makeImage(core::World& w, const std::string& name, core::GameObject& parent,
                                   const RectLayout& layout) {
  core::GameObject& o = makeRect(w, name, parent, layout);
  o.addComponent<Image>();
  return o;
}

inline void runSeconds(core::World& w, double seconds) {
  const int frames = core::Time::headlessFrames(seconds);
  for (int i = 0; i < frames; ++i) w.runFrame();
}

}  // namespace velmora::engine::ui::testing

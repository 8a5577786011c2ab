#pragma once
// A line or block of text on a UI rectangle.
#include <string>

#include "engine/ui/graphic.h"

namespace velmora::engine::ui {

enum class TextAlignment { Left, Center, Right };

class Text : public Graphic {
  VELMORA_COMPONENT(Text)
 public:
  explicit Text(std::string text = {}, int fontSize = 14);

  std::string text;  // UTF-8
  int fontSize;      // reference units
  TextAlignment alignment = TextAlignment::Left;
  // Drawn smaller when it would not fit its box on one line, as a counter that can hold any
  // number needs (see fittedPixelSize).
  bool shrinkToFit = false;

  void exposeFields(core::FieldSink& sink) const override;
};

}  // namespace velmora::engine::ui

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

  void exposeFields(core::FieldSink& sink) const override;
};

}  // namespace velmora::engine::ui

#include "engine/ui/text.h"

namespace velmora::engine::ui {

// Labels are not buttons: a touch on a button's caption belongs to the button behind it.
Text::Text(std::string t, int size) : text(std::move(t)), fontSize(size) { raycastTarget = false; }

void Text::exposeFields(core::FieldSink& sink) const {
  sink.field("text", text);
  sink.field("fontSize", static_cast<std::int64_t>(fontSize));
}

}  // namespace velmora::engine::ui

/*
 * Passes each pointer event to the callback set for it; with no callback set, the event is
 * dropped.
 */
#include "engine/ui/pointer_handler.h"

namespace velmora::engine::ui {

void PointerHandler::onPointerDown(const PointerEvent& e) {
  if (whenDown) whenDown(e);
}

void PointerHandler::onDrag(const PointerEvent& e) {
  if (whenDragged) whenDragged(e);
}

void PointerHandler::onPointerUp(const PointerEvent& e) {
  if (whenUp) whenUp(e);
}

}  // namespace velmora::engine::ui

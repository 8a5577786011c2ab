#pragma once
// Put on a popup's full-screen backdrop: while the popup is up its whole tree draws above every
// other widget, whatever canvas that one is on, so the backdrop dims everything behind it and
// takes every touch meant for it. Two popups up at once keep their own order.
#include "engine/core/component.h"

namespace velmora::engine::ui {

class Modal : public core::Component {
  VELMORA_COMPONENT(Modal)
};

// Put on a widget that must show over the popups too: a coin flying from a popup to the coin
// count would otherwise pass under the popup's dimming. Its tree draws after every popup; it
// should take no touches (no raycast target), so the popup under it keeps them.
class OverModal : public core::Component {
  VELMORA_COMPONENT(OverModal)
};

}  // namespace velmora::engine::ui

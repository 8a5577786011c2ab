#pragma once
// Put on a popup's full-screen backdrop: while the popup is up its whole tree draws above every
// other widget, whatever canvas that one is on, so the backdrop dims everything behind it and
// takes every touch meant for it. Two popups up at once keep their own order.
#include "engine/core/component.h"

namespace velmora::engine::ui {

class Modal : public core::Component {
  VELMORA_COMPONENT(Modal)
};

}  // namespace velmora::engine::ui

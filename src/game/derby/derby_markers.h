#pragma once
// Markers at the screen's edge for what the derby player cannot see: every opponent out of view,
// coloured by its health and showing it as a number (the number says what the colour says), and
// every rocket locked on the player, with a "!" on the palette's warning colour. A marker stands
// where the line from the screen's middle towards its car leaves the screen, or, where a HUD
// widget or an earlier marker is there, the first place further in along that line that is
// clear of them, so it never covers a button or a count and the direction still reads.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/components.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"

namespace velmora::game::derby {

class DerbyModeIGM;

class DerbyMarkers : public engine::core::Component {
  VELMORA_COMPONENT(DerbyMarkers)
 public:
  // One marker: a disc and its text; the pool is made with the HUD, one per car or rocket shown.
  struct Marker {
    engine::core::Ref<engine::ui::Image> disc;
    engine::core::Ref<engine::ui::Text> label;
  };
  std::vector<Marker> markers;
  engine::core::Ref<DerbyModeIGM> run;
  engine::core::Ref<engine::render::Camera> camera;
  std::vector<engine::core::Ref<engine::core::GameObject>> keepClear;  // HUD widgets no marker may cover

  // Canvas units kept free between a marker and the screen's edge.
  static constexpr float kEdgeUnits = 44.0f;
  // Canvas units a marker moves in at a time to find a clear place.
  static constexpr float kStepUnits = 6.0f;
  // How far in a marker may go for a clear place: this share of the way from the middle to the edge.
  static constexpr float kInnermost = 0.3f;

  // How many markers stand now (for scripts and tests).
  int shown() const { return shown_; }
  VELMORA_FIELDS(shown_)
  void exposeReadouts(engine::core::FieldSink& sink) const override { sink.fields("shown", shown()); }

 protected:
  void lateUpdate() override;

 private:
  // Places marker `index` for a point in the world clear of the `hud` widgets and of the markers
  // `placed` before it (screen pixels), which it joins; false when the point is in view.
  bool place(std::size_t index, glm::vec3 world, const std::vector<engine::ui::Rect>& hud,
             std::vector<engine::ui::Rect>& placed);
  int shown_ = 0;
};

// The player's health as a number beside its bar ("HEALTH 60"), so that the bar's colour is
// never all there is to read.
class HealthFigure : public engine::core::Component {
  VELMORA_COMPONENT(HealthFigure)
 public:
  engine::core::Ref<DerbyModeIGM> run;
  engine::core::Ref<engine::ui::Text> text;

 protected:
  void lateUpdate() override;

 private:
  int shownHealth_ = -1;
};

}  // namespace velmora::game::derby

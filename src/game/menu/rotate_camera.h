#pragma once
// The garage's orbit camera: circles the car spot, turned by a drag over the garage view,
// slowly orbiting by itself while nobody drags.
#include <set>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/run_statics.h"
#include "engine/ui/pointer_handler.h"

namespace velmora::game::menu {

class RotateCamera : public engine::core::Component {
  VELMORA_COMPONENT(RotateCamera)

 public:
  engine::core::Ref<engine::core::GameObject> target;  // the point circled (the car spot)
  float distance = 10.0f;
  float xSpeed = 100.0f, ySpeed = 50.0f;
  float yMinLimit = -20.0f, yMaxLimit = 80.0f;
  float rotationSpeed = 0.0f;  // automatic orbit while no drag is in progress
  float x = 0.0f, y = 0.0f;    // yaw and pitch, degrees
  bool EnableTouch = false;    // off while a notice covers the garage
  static inline bool isDrag = false;
  VELMORA_RUN_STATIC(isDrag, false);
  static inline bool isMousePressed = false;
  VELMORA_RUN_STATIC(isMousePressed, false);
  float counter = 0.0f;
  glm::vec2 mouseDownPosition{0.0f}, mouseUpPosition{0.0f};
  float xMouseMoved = 0.0f, yMouseMoved = 0.0f;

  VELMORA_FIELDS(distance, xSpeed, ySpeed, yMinLimit, yMaxLimit, rotationSpeed, x, y, EnableTouch, isDrag,
                 isMousePressed, counter, xMouseMoved, yMouseMoved)

  // Wraps an angle once into -360..360 degrees, then clamps it to [min, max].
  static float ClampAngle(float angle, float min, float max);
  // The release run-out: called every 0.02 s after a long enough release until the drag ends.
  void StartCounting();

  // The garage view's pointer events (screen pixels, y down), from its RotateCameraView.
  void onPointerDown(const engine::ui::PointerEvent& e);
  void onDrag(const engine::ui::PointerEvent& e);
  void onPointerUp(const engine::ui::PointerEvent& e);
  // Forgets every pointer held on the view, without a release: the drag ends.
  void releasePointers();

  static constexpr float kTouchDegreesPerPixel = 0.008f;  // times xSpeed / ySpeed, on a phone
  static constexpr float kPointerAxisFactor = 0.02f;      // times xSpeed / ySpeed and the pointer axis
  // The desktop pointer axis reads a tenth of the mouse's travel in pixels, the usual mouse feel.
  static constexpr float kPointerAxisPerPixel = 0.1f;
  static constexpr float kRunOutMinTravelPixels = 5.0f;  // a release after less travel ends the drag
  static constexpr float kRunOutIntervalSeconds = 0.02f;
  static constexpr float kRunOutSeconds = 0.01f;
  static constexpr float kStartPitchDegrees = 3.0f;

 protected:
  void start() override;
  void update() override;
  void lateUpdate() override;

 private:
  bool onPhone() const;
  int fingersDown() const;
  void endDragOnSecondFinger();
  void place();

  std::set<int> heldOnView_;        // pointers that went down on the garage view and are held
  int primaryPointer_ = -1;         // the first of them: its press and release count
  glm::vec2 movedThisFrame_{0.0f};  // the primary pointer's travel since the last placement, pixels
};

// The garage view: a full-screen UI object behind the garage's widgets, so a drag that starts on
// the open view (not on a widget) turns the camera.
class RotateCameraView : public engine::ui::PointerHandler {
  VELMORA_COMPONENT(RotateCameraView)

 public:
  engine::core::Ref<RotateCamera> camera;

  void onPointerDown(const engine::ui::PointerEvent& e) override;
  void onDrag(const engine::ui::PointerEvent& e) override;
  void onPointerUp(const engine::ui::PointerEvent& e) override;

 protected:
  // Hidden under a finger (the garage closed mid-drag), the view hears no release: let go here.
  void onDisable() override;
};

}  // namespace velmora::game::menu

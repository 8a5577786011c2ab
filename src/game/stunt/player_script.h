#pragma once
// The player's car in the stunt mode: it reaches the finish, falls back to its respawn point in
// kill zones (spending a life), and picks up coins, each of which moves the respawn point to
// the checkpoint the coin stands for.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/interface_ref.h"
#include "engine/core/ref.h"
#include "engine/core/run_statics.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/car_controller.h"
#include "game/stunt/stunt_run.h"

namespace velmora::game::level {

// A notification without arguments that several listeners can follow; a listener may leave
// while it is being notified. Tokens start at 1, so 0 can stand for "not subscribed".
class CarEvent {
 public:
  // Adds a listener; the token removes it again.
  std::size_t subscribe(std::function<void()> listener);
  // Removes the listener of that token; unknown tokens (and 0) are ignored.
  void unsubscribe(std::size_t token);
  // Calls every listener subscribed when the raise began, in subscription order.
  void raise();
  std::size_t listenerCount() const { return listeners_.size(); }

 private:
  std::size_t nextToken_ = 1;
  std::vector<std::pair<std::size_t, std::function<void()>>> listeners_;
};

class PlayerScript : public engine::core::Component {
  VELMORA_COMPONENT(PlayerScript)

 public:
  using ObjectRef = engine::core::Ref<engine::core::GameObject>;

  engine::core::InterfaceRef<StuntRun> managerScript;  // the scene's stunt run, handed over at spawn
  engine::core::Ref<engine::physics::RigidBody> RB;    // the car's own body
  std::vector<ObjectRef> path;                         // the respawn path: the level's checkpoints
  ObjectRef PathGroup;                                 // the played level's `checkpoints` parent
  ObjectRef PosReset;                                  // the current respawn point; path[0] at start
  bool winGame = false;                                // the finish was reached

  VELMORA_FIELDS(managerScript, RB, path, PathGroup, PosReset, winGame)

  // Raised at every respawn that moves the car; the stunt manager checks for an old car.
  static inline CarEvent oldCarDialogControl;
  VELMORA_RUN_STATIC(oldCarDialogControl, CarEvent{});

  // Every active descendant of PathGroup at any depth, parents before children, siblings in
  // order, PathGroup itself left out.
  std::vector<ObjectRef> GetPathPoints() const;
  // Back to PosReset, spending a life (none outside a picked mode); with no lives left the
  // HUD's out-of-lives panel opens instead and the car stays where it is.
  void Respawn();

  void onTriggerEnter(engine::core::GameObject& other) override;

 protected:
  void start() override;

 private:
  bool moveToReset();  // false when there is no respawn point
  engine::core::Ref<engine::vehicle::CarController> car_;
};

}  // namespace velmora::game::level

#pragma once
// What the derby's cars, rockets and pick-ups may ask of the run they are in. The run that spawns
// them hands itself over, so they never look a manager up and the car library never links the
// run's.
#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace velmora::game::derby {

class DerbyRun {
 public:
  virtual ~DerbyRun() = default;
  virtual bool gameFinished() const = 0;                      // the run's GameFinished
  virtual void StartChasing() = 0;                            // a new chaser is drawn 2 s later
  virtual void RemoveCar(engine::core::GameObject* car) = 0;  // an opponent is out of the fight
  virtual void playerHit() = 0;                               // the player's car fell out of the arena
  virtual void startSpawnHealthObj() = 0;                     // a health pick-up was taken
  virtual void showCarckPanel() = 0;                          // the player's car was hit
  virtual void MissionFail() = 0;                             // the player's car was destroyed
  virtual void EarnRocket() = 0;                              // a rocket pick-up was taken
  virtual engine::ui::Image* playerHealthBar() const = 0;     // the HUD's health bar, or nullptr
  // For a computer at the player's wheel: rockets left, and the rocket button.
  virtual int rocketsLeft() const = 0;
  virtual void ClickButtonRocket() = 0;
};

// A car a rocket can damage (the derby's opponents, later the online derby's).
class RocketTarget {
 public:
  virtual ~RocketTarget() = default;
  virtual void HitDameRocket() = 0;
};

}  // namespace velmora::game::derby

#pragma once
// An opponent of the online derby: the derby's opponent that also fights the other opponents,
// takes the pick-ups, carries the name the leaderboard shows, and loses health every 3 s while
// it is outside the closing arena.
#include <string>

#include "engine/core/interface_ref.h"
#include "engine/core/sequence.h"
#include "game/derby/ai_derby_script.h"
#include "game/derby/online_derby_run.h"

namespace velmora::game::derby {

class AIDerbyOnlineScript : public aiDerbyScript {
  VELMORA_COMPONENT(AIDerbyOnlineScript)

 public:
  std::string nameCar = "Wendel";  // replaced by the drawn name when the car joins
  bool checkMinusBlood = false;    // outside the safe zone: the damage runs
  engine::core::SequenceHandle minusBloodSequence;
  float timeNextMinusBlood = kMinusBloodSeconds;
  engine::core::InterfaceRef<OnlineDerbyRun> onlineRun;  // handed over with gamescript

  void HitDameBoxWarning();  // one out-of-zone damage step

  void onCollisionEnter(const engine::core::Collision& c) override;
  void onTriggerEnter(engine::core::GameObject& other) override;
  void onTriggerExit(engine::core::GameObject& other) override;

 private:
  engine::core::Sequence MinusBlood();
};

}  // namespace velmora::game::derby

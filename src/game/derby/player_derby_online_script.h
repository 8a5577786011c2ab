#pragma once
// The player's car in the online derby: the derby's car with the upper launch point the rockets
// climb to, a health bar that shows the fill only, and the out-of-zone damage with its warning.
#include "engine/core/interface_ref.h"
#include "engine/core/sequence.h"
#include "game/derby/online_derby_run.h"
#include "game/derby/player_derby_script.h"

namespace velmora::game::derby {

class PlayerDerbyOnlineScript : public PlayerDerbyScript {
  VELMORA_COMPONENT(PlayerDerbyOnlineScript)

 public:
  PlayerDerbyOnlineScript() { colourBar = false; }

  ObjectRef posRocketUp;  // the point above the car that rockets climb to
  bool checkMinusBlood = false;
  engine::core::SequenceHandle minusBloodSequence;
  float timeNextMinusBlood = kMinusBloodSeconds;
  engine::core::InterfaceRef<OnlineDerbyRun> onlineRun;

  void HitDameBoxWarning();  // one out-of-zone damage step

  void onTriggerEnter(engine::core::GameObject& other) override;
  void onTriggerExit(engine::core::GameObject& other) override;

 private:
  engine::core::Sequence MinusBlood();
};

}  // namespace velmora::game::derby

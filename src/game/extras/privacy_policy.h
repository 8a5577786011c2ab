#pragma once
// The privacy notice: accept, decline or read the policy. Every button closes the dialog and
// records that the notice was answered; declining counts the same as accepting. Whether the
// dialog shows at scene start is decided by the scene.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace velmora::game::extras {

class PrivacyPolicy : public engine::core::Component {
  VELMORA_COMPONENT(PrivacyPolicy)

 public:
  engine::core::Ref<engine::core::GameObject> privacyPolicyDialogue;  // the dialog panel

  VELMORA_FIELDS(privacyPolicyDialogue)

  void yesClicked();          // closes the dialog; "policyshow" = 1
  void noClicked();           // the same as yesClicked
  void showPrivacyClicked();  // as yesClicked, then opens the privacy-policy page

 private:
  void answered();
};

}  // namespace velmora::game::extras

#pragma once
// The splash screen of the start-up scene: it waits a fixed time of game time, then loads the
// main menu. The network notice panel is hidden at creation and no operation shows it.
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace velmora::game::extras {

class splPageControl : public engine::core::Component {
  VELMORA_COMPONENT(splPageControl)

 public:
  engine::core::Ref<engine::core::GameObject> popupNetwork;  // network notice panel, hidden at creation
  engine::core::Ref<engine::ui::Button> btnStartGame;        // no operation uses it
  std::string GameTitle = "Velmora";                         // no operation reads it

  VELMORA_FIELDS(popupNetwork, btnStartGame, GameTitle)

  void InitPush();                     // does nothing
  engine::core::Sequence NextScene();  // kSplashSeconds of game time, then the main menu

  static constexpr float kSplashSeconds = 6.0f;  // game seconds the splash stays
  static constexpr int kMainMenuBuildIndex = 1;

 protected:
  void awake() override;
  void start() override;
};

}  // namespace velmora::game::extras

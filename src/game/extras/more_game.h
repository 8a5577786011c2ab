#pragma once
// Cross-promotion: a button that opens the store page of another game of ours, and the menu's
// four promotion panels. The store packages come from the build's store settings.
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/run_statics.h"
#include "engine/ui/image.h"

namespace velmora::game::extras {

// One promotion button; at start it wires the button on btn_mg's object to the promoted game.
class MoreGame : public engine::core::Component {
  VELMORA_COMPONENT(MoreGame)

 public:
  engine::core::Ref<engine::ui::Image> btn_mg;  // its button opens the promoted game

  VELMORA_FIELDS(btn_mg)

  void OnClickMoregame(const std::string& url);  // hands url to the platform's URL opener

 protected:
  void start() override;
};

// The four promotion panels of the main menu. Scene buttons show them; the game only hides
// them: at start, and whenever the menu moves on.
class PopMoreGame : public engine::core::Component {
  VELMORA_COMPONENT(PopMoreGame)

 public:
  static inline engine::core::Ref<PopMoreGame> instance;  // the first one of the loaded menu
  VELMORA_RUN_STATIC(instance, nullptr);

  engine::core::Ref<engine::core::GameObject> moreGame1, moreGame2, moreGame3, moreGame4;  // the panels
  engine::core::Ref<engine::ui::Image> btn_mg1, btn_mg2, btn_mg3, btn_mg4;  // mg1 the first game, the rest the second

  VELMORA_FIELDS(moreGame1, moreGame2, moreGame3, moreGame4, btn_mg1, btn_mg2, btn_mg3, btn_mg4)

  void OnClickMoregame(const std::string& url);  // hands url to the platform's URL opener
  void NextSceneMainMenu();                      // hides the four panels
  void NextSceneStart();                         // hides the four panels
  void NextSceneSelectMode();                    // hides the four panels

 protected:
  void awake() override;
  void start() override;

 private:
  void hidePanels();
};

}  // namespace velmora::game::extras

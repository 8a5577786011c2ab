#pragma once
// The first-play tutorial of the stunt scene: 1.5 s after it appears, play stops and a caption
// per step explains the controls, each step showing what it points at; the next button walks
// through them and the last one lets play go on. Shown once per install ("tutoshow").
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/ui/text.h"

namespace velmora::game::menu {

class TutorialHandler : public engine::core::Component {
  VELMORA_COMPONENT(TutorialHandler)

 public:
  using ObjectRef = engine::core::Ref<engine::core::GameObject>;

  std::vector<std::string> textToShow;            // the step captions
  std::vector<ObjectRef> objectsToShow;           // one per step: what the step points at
  int index = 0;                                  // the step shown, from 0
  engine::core::Ref<engine::ui::Text> textField;  // the caption
  ObjectRef captionPanel;                         // the caption with its next button, shown from the first step

  VELMORA_FIELDS(textToShow, objectsToShow, index, textField, captionPanel)

  static constexpr float kDelaySeconds = 1.5f;  // of game time after the tutorial appears

  engine::core::Sequence showTutoDElay();
  // The next button.
  void next();

 protected:
  void start() override;
  void onDisable() override;

 private:
  void hideSteps();
  void show(int step);
  void finish();
  // The keys drive the car while it is driven; on a caption they press the next button.
  void takeKeys();
  void giveKeysBack();
  bool keysTaken_ = false;
  bool keysWereOn_ = false;
};

}  // namespace velmora::game::menu

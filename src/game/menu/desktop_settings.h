#pragma once
// The settings a desktop player expects, in two popups the settings open: DISPLAY (fullscreen,
// vsync, graphics quality, pausing a hidden game) and KEYS (a row per action of the game's
// action table, rebound by clicking it and pressing a key, with DEFAULTS). Every change is saved
// at once; the window and the level runs read the saved values.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace velmora::game::menu {

class DisplaySettingsPanel : public engine::core::Component {
  VELMORA_COMPONENT(DisplaySettingsPanel)
 public:
  engine::core::Ref<engine::ui::Text> fullscreenValue, vsyncValue, qualityValue, pauseValue;
  // The rows a phone has no use for (a window's fullscreen, vsync): hidden on Android.
  std::vector<engine::core::Ref<engine::core::GameObject>> desktopRows;

  void ToggleFullscreen();
  void ToggleVsync();
  void NextQuality();  // AUTO, then FASTEST .. ULTRA, then AUTO again
  void TogglePauseWhenHidden();

 protected:
  void onEnable() override { update(); }
  void update() override;  // the values as saved (F11 and Alt+Enter change fullscreen too)
};

class KeyBindingsPanel : public engine::core::Component {
  VELMORA_COMPONENT(KeyBindingsPanel)
 public:
  std::vector<engine::core::Ref<engine::ui::Text>> keyTexts;  // per action, in the table's order

  // The next key pressed binds row's action (Escape closes the popup instead).
  void Listen(int row);
  void RestoreDefaults();
  int listening() const { return listening_; }

  static constexpr const char* kListeningText = "PRESS A KEY";

 protected:
  void onEnable() override { refresh(); }
  void update() override;
  void onDisable() override;

 private:
  void save();
  void refresh();  // every row's keys, or the waiting row's prompt
  int listening_ = -1;
  bool armed_ = false;  // the frame of the click that started listening is not its key
};

}  // namespace velmora::game::menu

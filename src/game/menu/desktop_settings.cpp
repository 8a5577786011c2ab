/*
 * Backs the two settings popups. The display handlers write nothing but saved preferences; update
 * reads these back each frame and repaints the rows, so a change made elsewhere shows up as well.
 * The key panel is a small state machine: Listen picks the waiting row, update takes the next key
 * press, binds it in the ActionMap and saves the table through the Store, and refresh repaints the
 * captions.
 */
#include "game/menu/desktop_settings.h"

#include <algorithm>
#include <cctype>

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/platform/window/actions.h"
#include "engine/platform/window/input.h"
#include "engine/render/quality.h"
#include "engine/store/store.h"
#include "game/state/actions.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"

namespace velmora::game::menu {

namespace {

using state::Prefs;
namespace keys = state::keys;
using engine::render::QualitySettings;

const char* onOff(bool on) { return on ? "ON" : "OFF"; }

// Any non-zero value counts as on. The default has to match the one update reads with: with no
// saved pause value both see 1, so the first click stores 0 and the row turns to OFF.
void flip(std::string_view key, int defaultValue) { Prefs::SetInt(key, Prefs::GetInt(key, defaultValue) != 0 ? 0 : 1); }

// Runs every frame for each row, so the text is assigned only when it differs; an empty reference
// is skipped.
void show(const engine::core::Ref<engine::ui::Text>& ref, const std::string& value) {
  if (auto* t = ref.get(); t && t->text != value) t->text = value;
}

// The lambda takes unsigned char because std::toupper is undefined for negative char values.
std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

}  // namespace

void DisplaySettingsPanel::ToggleFullscreen() { flip(keys::FULLSCREEN, 0); }
void DisplaySettingsPanel::ToggleVsync() { flip(keys::VSYNC, 0); }
void DisplaySettingsPanel::TogglePauseWhenHidden() { flip(keys::PAUSE_WHEN_HIDDEN, 1); }

void DisplaySettingsPanel::NextQuality() {
  int level = Prefs::GetInt(keys::GRAPHICS_QUALITY, -1);
  // A saved level outside the known range is treated as automatic, so the next click goes to level
  // 0.
  if (level < -1 || level >= QualitySettings::kLevelCount) level = -1;
  // The cycle runs -1, 0, up to kLevelCount - 1, then back to -1.
  level = level + 1 >= QualitySettings::kLevelCount ? -1 : level + 1;
  // Automatic is no saved choice: the device rule decides again.
  if (level < 0)
    Prefs::DeleteKey(keys::GRAPHICS_QUALITY);
  else
    Prefs::SetInt(keys::GRAPHICS_QUALITY, level);
}

void DisplaySettingsPanel::update() {
  const auto* platform = world().service<engine::platform::Platform>();
  const bool android = platform && platform->isAndroid();
  // A row is touched only while its state is wrong: active on Android or inactive elsewhere.
  // Without a platform service the rows stay visible.
  for (const auto& ref : desktopRows)
    if (auto* row = ref.get(); row && row->activeSelf() == android) row->setActive(!android);
  show(fullscreenValue, onOff(Prefs::GetInt(keys::FULLSCREEN, 0) != 0));
  show(vsyncValue, onOff(Prefs::GetInt(keys::VSYNC, 0) != 0));
  show(pauseValue, onOff(Prefs::GetInt(keys::PAUSE_WHEN_HIDDEN, 1) != 0));
  const int level = Prefs::GetInt(keys::GRAPHICS_QUALITY, -1);
  show(qualityValue,
       level >= 0 && level < QualitySettings::kLevelCount ? upper(QualitySettings::levelName(level)) : "AUTO");
}

void KeyBindingsPanel::Listen(int row) {
  // Enter or Space on the highlighted row clicks it again: that is the key to bind, not a restart.
  if (row == listening_ || row < 0 || row >= static_cast<int>(keyTexts.size())) return;
  // Choosing another row while one is waiting moves the prompt there, and that row has to be armed
  // afresh.
  listening_ = row;
  armed_ = false;
  refresh();
}

void KeyBindingsPanel::RestoreDefaults() {
  // Waiting ends first, so that refresh paints the restored caption instead of the prompt.
  listening_ = -1;
  if (auto* actions = world().service<engine::platform::ActionMap>()) actions->restoreDefaults();
  save();
  refresh();
}

void KeyBindingsPanel::save() {
  auto* actions = world().service<engine::platform::ActionMap>();
  auto* store = world().service<engine::store::Store>();
  if (actions && store) state::saveKeyBindings(*actions, *store);
}

void KeyBindingsPanel::update() {
  auto* actions = world().service<engine::platform::ActionMap>();
  const auto* input = world().service<engine::platform::Input>();
  if (!actions) return;
  if (listening_ >= 0 && input && armed_) {
    // Escape is never bound; the row goes on waiting until another key comes or the panel is
    // disabled.
    if (auto key = input->firstPhysicalKeyDown(); key && *key != engine::platform::scancode::Escape) {
      actions->bind(actions->definitions()[static_cast<std::size_t>(listening_)].name, *key);
      listening_ = -1;
      save();
    }
  }
  // Set after the key check: the first update after Listen only arms the row, and a later one may
  // bind.
  armed_ = listening_ >= 0;
  refresh();
}

void KeyBindingsPanel::refresh() {
  const auto* actions = world().service<engine::platform::ActionMap>();
  if (!actions) return;
  const auto& defs = actions->definitions();
  for (std::size_t i = 0; i < keyTexts.size() && i < defs.size(); ++i)
    show(keyTexts[i], static_cast<int>(i) == listening_ ? kListeningText : actions->caption(defs[i].name));
}

void KeyBindingsPanel::onDisable() { listening_ = -1; }

}  // namespace velmora::game::menu

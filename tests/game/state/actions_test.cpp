// The game's actions by key place: a layout's letters do not move what drives, a rebound key is
// the action's alone, and the bindings come back from the store, refusing what does not read.
#include "engine/platform/window/actions.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/platform/window/input.h"
#include "engine/store/store.h"
#include "game/state/actions.h"

namespace {

namespace fs = std::filesystem;
namespace platform = velmora::engine::platform;
namespace sc = platform::scancode;
namespace action = velmora::game::state::action;
using velmora::game::state::gameActions;

TEST(GameActions, DriveByPlaceNotByLetter) {
  platform::ActionMap actions(gameActions());
  platform::Input input;
  // AZERTY: the key labelled Z sits where QWERTY has W, and throttles; its W (on Q's place) does not.
  input.setKeyEvent("z", sc::W, true);
  EXPECT_TRUE(actions.held(action::THROTTLE, input));
  EXPECT_TRUE(actions.pressed(action::THROTTLE, input));
  input.setKeyEvent("z", sc::W, false);
  input.setKeyEvent("w", *platform::scancodeNamed("z"), true);
  EXPECT_FALSE(actions.held(action::THROTTLE, input));
  // Scripts name keys by the US layout, and their place follows.
  input.beginFrame();
  input.tapKey("s");
  EXPECT_TRUE(actions.pressed(action::BRAKE, input));
  input.beginFrame();
  input.beginFrame();
  EXPECT_FALSE(actions.held(action::BRAKE, input));
  // Pad buttons hold and press their action too.
  input.setGamepadButton("start", true);
  EXPECT_TRUE(actions.pressed(action::PAUSE, input));
  input.beginFrame();
  EXPECT_FALSE(actions.pressed(action::PAUSE, input));
  EXPECT_TRUE(actions.held(action::PAUSE, input));
}

TEST(GameActions, AKeyMeansOneThing) {
  platform::ActionMap actions(gameActions());
  EXPECT_TRUE(actions.bind(action::HANDBRAKE, sc::D));
  EXPECT_EQ(actions.keys(action::HANDBRAKE), std::vector<platform::Scancode>{sc::D});
  EXPECT_EQ(actions.keys(action::STEER_RIGHT), std::vector<platform::Scancode>{sc::Right});
  EXPECT_EQ(actions.caption(action::STEER_RIGHT), "RIGHT");
  EXPECT_FALSE(actions.bind("fly", sc::D));
  EXPECT_FALSE(actions.bind(action::THROTTLE, 0));
  EXPECT_FALSE(actions.bind(action::THROTTLE, sc::Count));
  actions.restoreDefaults();
  for (const auto& d : actions.definitions()) EXPECT_TRUE(actions.isDefault(d.name)) << d.name;
}

// A new player's keys and pad buttons each mean one thing: in the derby the retry and the rocket
// are both live, and a shared default would fire one with the other.
TEST(GameActions, DefaultsMeanOneThingEach) {
  const auto defs = gameActions();
  for (std::size_t i = 0; i < defs.size(); ++i) {
    EXPECT_FALSE(defs[i].defaultKeys.empty()) << defs[i].name;
    for (std::size_t j = i + 1; j < defs.size(); ++j) {
      for (platform::Scancode k : defs[i].defaultKeys)
        EXPECT_EQ(std::count(defs[j].defaultKeys.begin(), defs[j].defaultKeys.end(), k), 0)
            << defs[i].name << " and " << defs[j].name << " share " << platform::scancodeName(k);
      if (!defs[i].padButton.empty())
        EXPECT_NE(defs[i].padButton, defs[j].padButton) << defs[i].name << " and " << defs[j].name;
    }
  }
  // The retry and the rocket are rows of the table, so SETTINGS, KEYS rebinds them.
  platform::ActionMap actions(gameActions());
  EXPECT_EQ(actions.caption(action::RETRY), "R");
  EXPECT_EQ(actions.caption(action::ROCKET), "F");
  EXPECT_EQ(actions.find(action::RETRY)->padButton, "back");
  EXPECT_EQ(actions.find(action::ROCKET)->padButton, "y");
}

TEST(GameActions, SavedBindingsComeBack) {
  const fs::path dir = fs::temp_directory_path() / ("velmora_actions_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  {
    auto store = velmora::engine::store::Store::open(dir);
    platform::ActionMap actions(gameActions());
    actions.bind(action::PAUSE, *platform::scancodeNamed("o"));
    velmora::game::state::saveKeyBindings(actions, *store);
    EXPECT_EQ(store->getText("KeyBindingpause"), "18");
    EXPECT_FALSE(store->hasKey("KeyBindingthrottle")) << "defaults are not saved";
    // What a damaged or hand-edited store may hold: each keeps its action's defaults.
    store->setText("KeyBindingthrottle", "up");
    store->setText("KeyBindingbrake", "9999");
    store->setText("KeyBindingsteer_left", "");
    store->setText("KeyBindinghandbrake", "44 4x");
  }
  {
    auto store = velmora::engine::store::Store::open(dir);
    platform::ActionMap actions(gameActions());
    velmora::game::state::loadKeyBindings(actions, *store);
    EXPECT_EQ(actions.caption(action::PAUSE), "O");
    for (auto a : {action::THROTTLE, action::BRAKE, action::STEER_LEFT, action::HANDBRAKE})
      EXPECT_TRUE(actions.isDefault(a)) << a;
  }
  fs::remove_all(dir);
}

TEST(Scancodes, NamesBothWays) {
  const std::pair<const char*, const char*> cases[] = {
      {"w", "W"}, {"up", "UP"},   {"space", "SPACE"},       {"0", "0"},
      {"9", "9"}, {"f12", "F12"}, {"lshift", "LEFT SHIFT"}, {"return", "ENTER"}};
  for (const auto& [name, caption] : cases) {
    const auto code = platform::scancodeNamed(name);
    ASSERT_TRUE(code) << name;
    EXPECT_EQ(platform::scancodeName(*code), caption) << name;
  }
  for (const char* bad : {"", "f13", "f0", "ww", "W", "back"}) EXPECT_FALSE(platform::scancodeNamed(bad)) << bad;
  EXPECT_EQ(platform::scancodeName(300), "KEY 300");
}

}  // namespace

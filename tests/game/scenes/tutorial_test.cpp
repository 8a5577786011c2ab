// The tutorial teaches the controls of the device in use: on a touch screen the saved scheme's
// on-screen controls, with arrows at them; on a desktop, where those controls are not drawn, the
// keys, with no arrow pointing at a pedal or a wheel that is not there. Each caption has its step.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "game/menu/tutorial_handler.h"
#include "game/scenes/scenes.h"
#include "game/scenes/tutorial_ui.h"
#include "game/scenes/ui_builder.h"

namespace velmora::game::scenes {
namespace {

namespace fs = std::filesystem;
namespace core = engine::core;

// True when part occurs anywhere in text, with case counting.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Tutorial, StepsTeachTheControlsOfTheDeviceInUse) {
  core::setConsoleLogging(false);
  const fs::path dir = fs::temp_directory_path() / ("velmora_tutorial_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  struct Case {
    int controls;
    bool android;
    const char* steering;  // words of the steering step
  };
  const Case cases[] = {{0, false, "A AND D"}, {1, false, "A AND D"},       {2, false, "A AND D"}, {0, true, "< OR >"},
                        {1, true, "WHEEL"},    {2, true, "TILT THE PHONE"}, {7, true, "< OR >"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("Controls " + std::to_string(c.controls) + (c.android ? " on a phone" : " on a desktop"));
    auto store = engine::store::Store::open(dir / "data");
    store->setInt("Controls", c.controls);
    core::World world(dir / "assets", 1);
    engine::platform::Platform platform([&world] { return world.time().realtimeSinceStartup; });
    platform.setAndroid(c.android);
    world.provide<engine::platform::Platform>(&platform);
    world.provide<engine::store::Store>(store.get());
    std::vector<core::Ref<core::GameObject>> shown;
    {
      core::World::BuildScope scope(world);
      shown = buildTutorial(world, ui_build::canvas(world, "Canvas"));
    }
    ASSERT_EQ(shown.size(), 2u) << "the tutorial and the greeting";
    auto* tutorial = shown[0]->getComponent<menu::TutorialHandler>();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->textToShow.size(), 3u);
    ASSERT_EQ(tutorial->objectsToShow.size(), 3u);
    EXPECT_TRUE(has(tutorial->textToShow[0], c.android ? "HOLD GO" : "UP OR W")) << tutorial->textToShow[0];
    EXPECT_TRUE(has(tutorial->textToShow[1], c.steering)) << tutorial->textToShow[1];
    EXPECT_TRUE(has(tutorial->textToShow[2], "RESET")) << tutorial->textToShow[2];
    for (int i = 0; i < 2; ++i) EXPECT_EQ(has(tutorial->textToShow[i], "KEYS"), !c.android) << tutorial->textToShow[i];
    EXPECT_FALSE(c.android && has(tutorial->textToShow[2], "KEYS")) << tutorial->textToShow[2];
    // The drive and steer steps point at on-screen controls only where they are drawn; the
    // reset button is drawn everywhere.
    auto arrows = [](const core::GameObject* step) {
      return step ? step->getComponentsInChildren<engine::ui::Image>(true).size() : 0u;
    };
    EXPECT_EQ(arrows(tutorial->objectsToShow[0].get()) > 0, c.android) << "the pedals' arrows";
    EXPECT_EQ(arrows(tutorial->objectsToShow[1].get()) > 0, c.android) << "the steering's arrows";
    EXPECT_GT(arrows(tutorial->objectsToShow[2].get()), 0u) << "the reset button's arrow";
    EXPECT_FALSE(shown[0]->activeSelf()) << "shown by the level run after its intro";
    EXPECT_FALSE(shown[1]->activeSelf());
    resetRunStatics();
  }
  fs::remove_all(dir);
  core::setConsoleLogging(true);
}

}  // namespace
}  // namespace velmora::game::scenes

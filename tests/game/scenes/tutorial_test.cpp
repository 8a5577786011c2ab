// The tutorial's captions follow the saved control scheme and, on a desktop, name the keys; each
// caption has its step's pointers.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/store/store.h"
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

// Builds the tutorial afresh for each scheme and device and reads the captions off the handler. No
// frame is run, so the texts must be complete once the build ends.
TEST(Tutorial, CaptionsTeachTheSavedSchemeAndTheKeysOnlyOnADesktop) {
  core::setConsoleLogging(false);
  // The process id keeps test processes that run side by side out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("velmora_tutorial_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  struct Case {
    int controls;
    bool android;
    const char* steering;  // words of the steering step
  };
  // The scheme changes only the steering words, and a phone gets the same ones as a desktop. A
  // saved 7 matches no scheme and falls back to the caption of scheme 0.
  const Case cases[] = {{0, false, "< OR >"}, {1, false, "WHEEL"}, {2, false, "TILT THE PHONE"},
                        {0, true, "< OR >"},  {1, true, "WHEEL"},  {2, true, "TILT THE PHONE"},
                        {7, true, "< OR >"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("Controls " + std::to_string(c.controls) + (c.android ? " on a phone" : " on a desktop"));
    // Opened before the world is made, so it is destroyed after the world that holds a plain
    // pointer to it. Every round reuses the folder and overwrites the saved scheme.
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
    // An assert, because the entries are indexed below.
    ASSERT_EQ(shown.size(), 2u) << "the tutorial and the greeting";
    auto* tutorial = shown[0]->getComponent<menu::TutorialHandler>();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->textToShow.size(), 3u);
    ASSERT_EQ(tutorial->objectsToShow.size(), 3u);
    EXPECT_TRUE(has(tutorial->textToShow[0], "GO")) << tutorial->textToShow[0];
    EXPECT_TRUE(has(tutorial->textToShow[1], c.steering)) << tutorial->textToShow[1];
    EXPECT_TRUE(has(tutorial->textToShow[2], "RESET")) << tutorial->textToShow[2];
    // Checked both ways: on a desktop every caption must name a key, and on a phone none may.
    for (const std::string& caption : tutorial->textToShow) EXPECT_EQ(has(caption, "KEYS") || has(caption, "SPACE"), !c.android) << caption;
    EXPECT_FALSE(shown[0]->activeSelf()) << "shown by the level run after its intro";
    EXPECT_FALSE(shown[1]->activeSelf());
    // Clears the run's static state while this world still exists, before the next round builds
    // another.
    resetRunStatics();
  }
  fs::remove_all(dir);
  core::setConsoleLogging(true);
}

}  // namespace
}  // namespace velmora::game::scenes

// The race never collides the player's car with the opponents' cars. Set up by the real race
// start-up (each car's layer and the physics settings together), an opponent meets the player's
// car standing across its way, drives on through it, and neither car is thrown.
#include <filesystem>
#include <sstream>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "app/script.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace velmora::app {
namespace {

namespace fs = std::filesystem;

bool runScript(Session& session, const std::string& script) {
  ScriptRunner runner;
  std::ostringstream out, err;
  if (!runner.load(script, err)) return false;
  return runner.run(session, out, err);
}

TEST(RaceCars, AnOpponentDrivesThroughThePlayersCar) {
  engine::core::setConsoleLogging(false);
  const fs::path dir = fs::temp_directory_path() / ("velmora_race_through_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  AppOptions options;
  options.dataDir = dir;
  options.assetsDir = VELMORA_ASSETS_DIR;
  options.seed = 1;
  {
    Session session(options);
    ASSERT_TRUE(runScript(session,
                          "clock 2027-03-05T09:00:00\nmode racing\nprefs set CurrentLevel 1\n"
                          "scene SecondMode\nadvance 6\n"));
    engine::core::World& world = session.app().world();
    engine::core::GameObject* player = world.findObject("Player");
    engine::core::GameObject* opponent = world.findObject("Opponent0");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(opponent, nullptr);

    // The player's car stands still 6 m ahead of the moving opponent, turned across its way.
    const glm::vec3 start = opponent->transform().position();
    glm::vec3 ahead = opponent->transform().forward();
    ahead.y = 0.0f;
    ahead = glm::normalize(ahead);
    const glm::vec3 blocked = start + ahead * 6.0f;
    engine::physics::place(*player, blocked + glm::vec3(0.0f, 0.3f, 0.0f),
                           opponent->transform().rotation() * glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    ASSERT_TRUE(runScript(session, "advance 2\n"));

    const float driven = glm::dot(opponent->transform().position() - start, ahead);
    EXPECT_GT(driven, 12.0f) << "the opponent drove on past where the player's car stands";
    glm::vec3 moved = player->transform().position() - blocked;
    moved.y = 0.0f;
    EXPECT_LT(glm::length(moved), 1.0f) << "the player's car was not pushed";
  }
  fs::remove_all(dir);
  engine::core::setConsoleLogging(true);
}

}  // namespace
}  // namespace velmora::app

/*
 * Measures the health places, then the coin spots, then the rocket places of a loaded arena
 * against its starts, and adds a problem for a place that lies too near one. The paths are put
 * together by hand in the form the loader's own errors use, so a problem points at the entry in
 * the arena's file.
 */
#include "game/level/data/derby_review.h"

#include <string>

#include <glm/glm.hpp>

namespace velmora::game::level {

namespace {

// Height is left out: a place on a deck straight above a start counts as 0 m away.
float flatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

void checkPlace(const DerbyLevelData& level, glm::vec3 place, const std::string& path, std::vector<LevelProblem>& out) {
  for (std::size_t s = 0; s < level.spawnPoint.size(); ++s) {
    // Exactly 6 m passes.
    if (flatDistance(place, level.spawnPoint[s].position) >= kPickUpClearOfStartMetres) continue;
    out.push_back({path, "a pick-up place at least " + std::to_string(static_cast<int>(kPickUpClearOfStartMetres)) +
                             " m from every start (it lies by /spawnPoint/" + std::to_string(s) + ")"});
    // A place near two starts gives one problem, naming the lower start index.
    return;
  }
}

}  // namespace

std::vector<LevelProblem> reviewDerbyLevel(const DerbyLevelData& level) {
  std::vector<LevelProblem> out;
  for (std::size_t i = 0; i < level.HealthSpawnPoint.size(); ++i)
    checkPlace(level, level.HealthSpawnPoint[i].position, "/HealthSpawnPoint/" + std::to_string(i), out);
  for (std::size_t f = 0; f < level.coinFields.size(); ++f) {
    for (std::size_t i = 0; i < level.coinFields[f].spots.size(); ++i)
      checkPlace(level, level.coinFields[f].spots[i],
                 "/coinFields/" + std::to_string(f) + "/spots/" + std::to_string(i), out);
  }
  for (std::size_t r = 0; r < level.rocketAmmo.size(); ++r) {
    for (std::size_t i = 0; i < level.rocketAmmo[r].size(); ++i)
      checkPlace(level, level.rocketAmmo[r][i], "/rocketAmmo/" + std::to_string(r) + "/" + std::to_string(i), out);
  }
  return out;
}

}  // namespace velmora::game::level

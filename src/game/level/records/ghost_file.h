#pragma once
// A ghost: the best run of a stunt or race level kept as what the driver asked of the car at
// every physics step (throttle, brake, steer, handbrake), with the random seed, the car and the
// step at which driving began, so that the deterministic simulation can drive it again and prove
// its time; and the car's pose every few steps, to draw it beside the player on later tries.
//
// The file is outside input: its size, magic, format version, counts and checksum are checked
// before any of it is used, and every number read is checked for range.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/state/enums.h"

namespace velmora::game::level {

// Bumped whenever the layout of the file changes; a file of another version is ignored.
inline constexpr std::uint32_t kGhostFormatVersion = 2;
// A pose every 5 steps (0.1 s) draws a smooth ghost at a tenth of the size of every step.
inline constexpr int kGhostPoseEverySteps = 5;
// About 33 minutes of steps: longer than any level's time with every extra minute bought.
inline constexpr int kGhostMaxSteps = 100000;

struct GhostStep {
  float throttle = 0.0f, brake = 0.0f, steer = 0.0f, handbrake = 0.0f;
  bool asPlayer = false;  // the car read it as the player's keys (their speed-sensitive lock)
  bool fromKeys = false;  // its steer came from steering keys (whose lock a bend may guide)
  bool operator==(const GhostStep&) const = default;
};

struct GhostPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// A checkpoint passed (a coin taken): which one, and the steps since driving began.
struct GhostSplit {
  int checkpoint = 0;
  int step = 0;
  bool operator==(const GhostSplit&) const = default;
};

// What the player did between two steps besides the pedals and the wheel: a press of RESET, or
// the more lives or more time a video bought. Driven again at the same step, it does the same.
enum class GhostEventKind { ResetCar = 1, ExtraLife = 2, ExtraTime = 3 };
struct GhostEvent {
  int step = 0;  // the steps done when it came
  GhostEventKind kind = GhostEventKind::ResetCar;
  bool operator==(const GhostEvent&) const = default;
};

struct Ghost {
  state::Mode mode = state::Mode::Stunts;  // Stunts or Racing
  int level = 0;
  int car = 0;
  std::uint32_t seed = 0;          // the random generator's seed when the car was placed
  int driveStartStep = 0;          // steps after the car was placed when driving began
  int finishStep = 0;              // steps after the car was placed when the level was won
  std::vector<GhostStep> steps;    // one per step from the car's placing to the win
  std::vector<GhostPose> poses;    // the car's pose at every kGhostPoseEverySteps-th step
  std::vector<GhostSplit> splits;  // the checkpoints in the order they were passed
  std::vector<GhostEvent> events;  // in the order they came

  // The run's time: driving start to the win, in whole centiseconds (a step is 2).
  int timeCentis() const { return (finishStep - driveStartStep) * 2; }
};

std::vector<std::uint8_t> encodeGhost(const Ghost& ghost);

struct GhostRead {
  std::optional<Ghost> ghost;
  std::string error;  // why the bytes are not a ghost, when ghost is empty
};
GhostRead decodeGhost(std::span<const std::uint8_t> bytes);
// Reads a file, refusing one larger than any ghost can be before reading it.
GhostRead readGhostFile(const std::filesystem::path& file);
// Writes through a temporary file and a rename, so a crash leaves the old ghost or the new one.
bool writeGhostFile(const std::filesystem::path& file, const Ghost& ghost, std::string& error);

// "ghosts/stunt_03.ghost" under the save folder: built from the mode and level number only.
std::filesystem::path ghostPath(const std::filesystem::path& saveFolder, state::Mode mode, int level);

}  // namespace velmora::game::level

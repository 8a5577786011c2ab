#pragma once
// A car template as its file under assets/cars/ describes it (schema: assets/cars/README.md):
// the look the car is built with, the tuning of its controller, and what the garage shows and
// asks for it. Plain data; car numbers 0-17 as everywhere in the game.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "game/level/data/load_result.h"

namespace velmora::game::level {

inline constexpr int kCarCount = 18;
// What a car takes in the derby unless its file says otherwise (see derbyHealth).
inline constexpr int kDefaultDerbyHealth = 400;

enum class DriveWheels { Front, Rear, All };

// What the car looks like. Sizes in metres, colours 0..1 per channel.
struct CarLook {
  glm::vec3 bodySize{1.8f, 0.6f, 4.2f};   // width, height, length of the lower body
  float noseSlope = 0.3f;                 // 0 square front .. 1 fully wedged bonnet
  float tailSlope = 0.2f;                 // the same at the back
  float bodyRoundness = 0.2f;             // 0 hard edges .. 1 soft, rounded corners
  glm::vec3 cabinSize{1.5f, 0.5f, 2.0f};  // width, height, length of the glass house
  float cabinOffsetMetres = -0.2f;        // along the car, + towards the nose
  float cabinRake = 0.4f;                 // 0 upright pillars .. 1 fastback
  glm::vec3 bodyColor{0.8f, 0.1f, 0.1f};
  glm::vec3 trimColor{0.1f};  // bumpers, sills, mirrors
  float wheelRadiusMetres = 0.34f;
  float wheelWidthMetres = 0.24f;
  bool spoiler = false;
};

// How it drives. The controller's automatic gearbox uses `gearRatios` (first gear first).
struct CarTuning {
  float massKg = 1200.0f;
  float engineTorqueNm = 250.0f;  // peak, at the crank
  std::vector<float> gearRatios{3.5f, 2.1f, 1.45f, 1.1f, 0.9f};
  float finalDriveRatio = 3.9f;
  float topSpeedKmh = 160.0f;
  float maxEngineRpm = 7000.0f;
  float idleRpm = 900.0f;
  DriveWheels driveWheels = DriveWheels::All;
  float brakeForceNewtons = 12000.0f;  // all four wheels together
  float grip = 1.5f;                   // tyre friction coefficient
  float rearGripFactor = 1.1f;
  float maxSteerAngleDegrees = 32.0f;
  float steerDegreesPerSecond = 120.0f;
  float highSpeedSteerFraction = 0.35f;  // share of the lock left at top speed
  float suspensionStiffness = 30.0f;     // per kilogram, Bullet's convention
  float suspensionDamping = 2.3f;
  float suspensionCompression = 4.4f;
  float suspensionRestLengthMetres = 0.3f;
  float suspensionTravelMetres = 0.2f;
  float rollInfluence = 0.1f;
};

struct CarData {
  std::string name;
  CarLook look;
  CarTuning tuning;
  int CarUnlockingPoints = 0;  // price in coins
  int maxCountWatchAds = 0;    // rewarded videos that unlock it instead
  float valueSpeed = 0.3f;     // garage stat bars, fill fractions 0..1
  float valueAcelerate = 0.5f;
  float valueControl = 0.6f;
  // The car's health in the derby at the start of a fight. The health bar and a health pick-up's
  // cap count 100 as full, so above 100 the bar stays full until the car is down to 100.
  int derbyHealth = kDefaultDerbyHealth;
};

// One garage colour choice.
struct CarColor {
  std::string name;
  glm::vec3 color{1.0f};
};

// Pull at the wheels in first gear at peak torque, newtons: what the controller accelerates with.
float firstGearForceNewtons(const CarData& car);
// Peak engine power, kW, from the torque and rev limit (the controller's curve peaks near the limit).
float peakPowerKw(const CarData& car);
// Road speed in top gear at the rev limit, km/h: the gearing's own ceiling.
float gearedTopSpeedKmh(const CarData& car);

std::filesystem::path carPath(const std::filesystem::path& assetsDir, int carNumber);  // assets/cars/car_05.json
std::filesystem::path carColorsPath(const std::filesystem::path& assetsDir);           // assets/cars/colors.json

// Parse and check; `fileName` only labels the error. Never throw.
LoadResult<CarData> parseCar(std::string_view jsonText, const std::string& fileName);
LoadResult<CarData> loadCar(const std::filesystem::path& file);
LoadResult<std::vector<CarColor>> parseCarColors(std::string_view jsonText, const std::string& fileName);
LoadResult<std::vector<CarColor>> loadCarColors(const std::filesystem::path& file);

}  // namespace velmora::game::level

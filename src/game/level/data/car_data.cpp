/*
 * Reads a car's JSON, or the garage's colour list, into plain structs and works out a few
 * performance figures from them. Control runs from a parse or load function through the shared
 * wrappers in `detail` to readCar or readColors, which walk the nodes and check each number
 * against a range as it is read. Some limits come from values read earlier, so the order of reads
 * matters. Once look and tuning are both filled, readCar compares the gearing with the stated top
 * speed, using the same gearedTopSpeedKmh that callers can use.
 */
#include "game/level/data/car_data.h"

#include <cmath>
#include <cstdio>

#include <glm/gtc/constants.hpp>

#include "engine/core/constants.h"
#include "game/level/data/json_reader.h"

namespace velmora::game::level {

namespace {

using detail::Node;
using detail::numberText;

// The torque curve of the car controller gives about 80% of peak torque at the rev limit, where
// the power peaks.
constexpr float kTorqueShareAtLimit = 0.8f;
// Gearing may reach a little past the top speed (the limiter cuts in first) but not far: a top
// gear that would reach twice the top speed means the file's numbers disagree with each other.
constexpr float kGearingSlack = 1.3f;

// The match is exact, so "Front" is refused. The function relies on fail() not returning: the
// string is fetched by reference right after the type check, and nothing is returned after the
// last fail().
DriveWheels readDrive(const Node& n) {
  const std::string want = "expected \"front\", \"rear\" or \"all\"";
  if (!n.raw().is_string()) n.fail(want);
  const std::string& s = n.raw().get_ref<const std::string&>();
  if (s == "front") return DriveWheels::Front;
  if (s == "rear") return DriveWheels::Rear;
  if (s == "all") return DriveWheels::All;
  n.fail(want);
}

// The range is checked on the double from the file, before it is narrowed to float. Limits can be
// computed by the caller as well as constant.
float num(const Node& parent, std::string_view key, double lo, double hi) {
  return static_cast<float>(parent.at(key).numberIn(lo, hi));
}

CarLook readLook(const Node& n) {
  n.only({"bodySize", "noseSlope", "tailSlope", "bodyRoundness", "cabinSize", "cabinOffsetMetres", "cabinRake",
          "bodyColor", "trimColor", "wheelRadiusMetres", "wheelWidthMetres", "spoiler"});
  CarLook look;
  // Sizes around the 2 m by 4.2 m car the tracks are laid out for.
  const Node body = n.at("bodySize");
  // The length is checked before the entries are indexed below; it has to be exactly three.
  body.items(3, 3);
  look.bodySize = {static_cast<float>(body[0].numberIn(1.5, 2.2)), static_cast<float>(body[1].numberIn(0.3, 1.2)),
                   static_cast<float>(body[2].numberIn(3.4, 5.0))};
  look.noseSlope = num(n, "noseSlope", 0, 1);
  look.tailSlope = num(n, "tailSlope", 0, 1);
  look.bodyRoundness = num(n, "bodyRoundness", 0, 1);
  const Node cabin = n.at("cabinSize");
  cabin.items(3, 3);
  // Width and length are capped by the body read above, so bodySize has to be filled first. With a
  // body 1.8 m wide, the cabin may be 0.8 to 1.8 m wide.
  look.cabinSize = {static_cast<float>(cabin[0].numberIn(0.8, look.bodySize.x)),
                    static_cast<float>(cabin[1].numberIn(0.2, 1.0)),
                    static_cast<float>(cabin[2].numberIn(0.8, look.bodySize.z))};
  // The slack at each end when the cabin sits centred: a 4.2 m body with a 2.0 m cabin leaves 1.1,
  // so offsets from -1.1 to 1.1 keep the cabin within the body's length. The cap on cabin length
  // keeps this from going negative; at equal lengths just 0 is accepted.
  const float room = (look.bodySize.z - look.cabinSize.z) / 2;
  look.cabinOffsetMetres = num(n, "cabinOffsetMetres", -room, room);
  look.cabinRake = num(n, "cabinRake", 0, 1);
  look.bodyColor = n.at("bodyColor").color();
  look.trimColor = n.at("trimColor").color();
  look.wheelRadiusMetres = num(n, "wheelRadiusMetres", 0.25, 0.5);
  look.wheelWidthMetres = num(n, "wheelWidthMetres", 0.15, 0.45);
  look.spoiler = n.at("spoiler").boolean();
  return look;
}

CarTuning readTuning(const Node& n) {
  n.only({"massKg",
          "engineTorqueNm",
          "gearRatios",
          "finalDriveRatio",
          "topSpeedKmh",
          "maxEngineRpm",
          "idleRpm",
          "driveWheels",
          "brakeForceNewtons",
          "grip",
          "rearGripFactor",
          "maxSteerAngleDegrees",
          "steerDegreesPerSecond",
          "highSpeedSteerFraction",
          "suspensionStiffness",
          "suspensionDamping",
          "suspensionCompression",
          "suspensionRestLengthMetres",
          "suspensionTravelMetres",
          "rollInfluence"});
  CarTuning t;
  t.massKg = num(n, "massKg", 600, 3000);
  t.engineTorqueNm = num(n, "engineTorqueNm", 50, 1500);
  const Node gears = n.at("gearRatios");
  // The minimum of three also guarantees that front() and back() in the formulas further down have
  // a gear to return.
  const std::size_t count = gears.items(3, 8);
  // CarTuning starts with five default ratios. Without the clear, the file's gears would be added
  // after them and first gear would stay 3.5.
  t.gearRatios.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const float r = static_cast<float>(gears[i].numberIn(0.4, 6));
    // The gearbox counts on each gear being longer than the one before.
    if (i > 0 && r >= t.gearRatios.back())
      gears[i].fail("expected a ratio below the previous gear's " + numberText(t.gearRatios.back()));
    t.gearRatios.push_back(r);
  }
  t.finalDriveRatio = num(n, "finalDriveRatio", 2, 8);
  // Below 60 km/h a car cannot clear the shortest jump; the older cars' slowdown divides from here.
  t.topSpeedKmh = num(n, "topSpeedKmh", 60, 400);
  t.maxEngineRpm = num(n, "maxEngineRpm", 3000, 12000);
  // The upper limit needs maxEngineRpm to be read first: 7000 allows idling at up to 3500. Even
  // the lowest rev limit, 3000, leaves a valid range of 500 to 1500.
  t.idleRpm = num(n, "idleRpm", 500, t.maxEngineRpm / 2);
  t.driveWheels = readDrive(n.at("driveWheels"));
  t.brakeForceNewtons = num(n, "brakeForceNewtons", 2000, 60000);
  t.grip = num(n, "grip", 0.5, 3);
  t.rearGripFactor = num(n, "rearGripFactor", 0.7, 1.5);
  t.maxSteerAngleDegrees = num(n, "maxSteerAngleDegrees", 15, 45);
  t.steerDegreesPerSecond = num(n, "steerDegreesPerSecond", 30, 400);
  t.highSpeedSteerFraction = num(n, "highSpeedSteerFraction", 0.1, 1);
  t.suspensionStiffness = num(n, "suspensionStiffness", 5, 200);
  t.suspensionDamping = num(n, "suspensionDamping", 0.5, 10);
  t.suspensionCompression = num(n, "suspensionCompression", 0.5, 10);
  t.suspensionRestLengthMetres = num(n, "suspensionRestLengthMetres", 0.1, 0.6);
  t.suspensionTravelMetres = num(n, "suspensionTravelMetres", 0.05, 0.5);
  t.rollInfluence = num(n, "rollInfluence", 0, 1);
  return t;
}

CarData readCar(const Node& root) {
  root.only({"name", "look", "tuning", "CarUnlockingPoints", "maxCountWatchAds", "valueSpeed", "valueAcelerate",
             "valueControl", "derbyHealth"});
  CarData car;
  car.name = root.at("name").text(40);
  car.look = readLook(root.at("look"));
  car.tuning = readTuning(root.at("tuning"));
  car.CarUnlockingPoints = root.at("CarUnlockingPoints").integerIn(0, 10000000);
  car.maxCountWatchAds = root.at("maxCountWatchAds").integerIn(0, 100);
  car.valueSpeed = num(root, "valueSpeed", 0, 1);
  car.valueAcelerate = num(root, "valueAcelerate", 0, 1);
  car.valueControl = num(root, "valueControl", 0, 1);
  // An optional key: when absent, the car keeps kDefaultDerbyHealth.
  if (auto h = root.find("derbyHealth")) car.derbyHealth = h->integerIn(10, 1000);
  // Needs both look and tuning, since wheel radius counts as much as the ratios. The result may
  // fall 2% short of topSpeedKmh or exceed it by 30%: gearing good for 256 km/h fits a top speed
  // of 200 (196 to 260) but not 160 (at most 208).
  const float geared = gearedTopSpeedKmh(car);
  if (geared < car.tuning.topSpeedKmh * 0.98f || geared > car.tuning.topSpeedKmh * kGearingSlack)
    root.at("tuning")
        .at("gearRatios")
        .fail("expected a top gear that reaches topSpeedKmh at maxEngineRpm without going past " +
              numberText(kGearingSlack) + " times it, found " + numberText(std::round(geared)) + " km/h");
  return car;
}

std::vector<CarColor> readColors(const Node& root) {
  root.only({"Colors"});
  const Node list = root.at("Colors");
  // An empty list is refused. Entries keep the file's order, and repeated names are not checked
  // for.
  const std::size_t n = list.items(1, 32);
  std::vector<CarColor> colors;
  for (std::size_t i = 0; i < n; ++i) {
    const Node c = list[i];
    c.only({"name", "color"});
    colors.push_back({c.at("name").text(30), c.at("color").color()});
  }
  return colors;
}

}  // namespace

// Torque grows by both ratios, and dividing by the wheel radius turns it into force: 250 * 3.5 *
// 3.9 / 0.34 is about 10,040 N. No drivetrain loss is taken off.
float firstGearForceNewtons(const CarData& car) {
  const CarTuning& t = car.tuning;
  return t.engineTorqueNm * t.gearRatios.front() * t.finalDriveRatio / car.look.wheelRadiusMetres;
}

float peakPowerKw(const CarData& car) {
  // Revs per minute to radians per second: 7000 rpm is about 733. With 250 Nm the power is then
  // 0.8 * 250 * 733 / 1000, about 147 kW.
  const float omega = car.tuning.maxEngineRpm * 2.0f * glm::pi<float>() / 60.0f;
  return kTorqueShareAtLimit * car.tuning.engineTorqueNm * omega / 1000.0f;
}

float gearedTopSpeedKmh(const CarData& car) {
  const CarTuning& t = car.tuning;
  // The last ratio is the smallest, so it turns the wheels fastest: 7000 / 60 / (0.9 * 3.9) is
  // about 33.2 turns a second. On a 0.34 m wheel that is about 71 m/s, or 256 km/h.
  const float wheelRevsPerSecond = t.maxEngineRpm / 60.0f / (t.gearRatios.back() * t.finalDriveRatio);
  return wheelRevsPerSecond * 2.0f * glm::pi<float>() * car.look.wheelRadiusMetres *
         engine::core::kKmhPerMetrePerSecond;
}

std::filesystem::path carPath(const std::filesystem::path& assetsDir, int carNumber) {
  char name[32];
  // Pads to at least two digits, so 5 gives car_05.json. The number's range is not checked here,
  // but the buffer has room for any int.
  std::snprintf(name, sizeof name, "car_%02d.json", carNumber);
  return assetsDir / "cars" / name;
}

std::filesystem::path carColorsPath(const std::filesystem::path& assetsDir) {
  return assetsDir / "cars" / "colors.json";
}

// Text and file input both go through readCar, so a rule added there applies to both.
LoadResult<CarData> parseCar(std::string_view jsonText, const std::string& fileName) {
  return detail::parseWith<CarData>(jsonText, fileName, readCar);
}
LoadResult<CarData> loadCar(const std::filesystem::path& file) { return detail::loadWith<CarData>(file, readCar); }

LoadResult<std::vector<CarColor>> parseCarColors(std::string_view jsonText, const std::string& fileName) {
  return detail::parseWith<std::vector<CarColor>>(jsonText, fileName, readColors);
}
LoadResult<std::vector<CarColor>> loadCarColors(const std::filesystem::path& file) {
  return detail::loadWith<std::vector<CarColor>>(file, readColors);
}

}  // namespace velmora::game::level

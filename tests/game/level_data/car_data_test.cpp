// Loading car templates and the garage colours: bad fields are named, garbage never crashes.
#include "game/level/data/car_data.h"

#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace lvl = velmora::game::level;
using nlohmann::json;

namespace {

// Reads a car file from the test assets as the known-good base that the tests then spoil in one
// place. If the file can't be opened, json::parse finds no input and throws, so the test fails
// here and not later in a puzzling comparison.
json shippedCar(int n) {
  std::ifstream in(lvl::carPath(VELMORA_TEST_ASSETS_DIR, n));
  return json::parse(in);
}

// One row of the table: where to change car 6, what to put there, and the whole error line
// expected back.
struct BadCar {
  const char* what;
  const char* pointer;
  json value;  // null removes the field
  const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in BadCar's namespace.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const BadCar& c, std::ostream* os) { *os << c.what; }

class BadCarFile : public testing::TestWithParam<BadCar> {};

TEST_P(BadCarFile, IsRefusedNamingTheField) {
  const BadCar& c = GetParam();
  json car = shippedCar(6);
  const json::json_pointer at(c.pointer);
  // Removal goes through the parent because erase works on the containing object: for "/tuning"
  // the parent is the root and the key is "tuning".
  if (c.value.is_null())
    car[at.parent_pointer()].erase(at.back());
  else
    car[at] = c.value;
  // The full text is compared, so a change to a limit, a path or the way a number is printed shows
  // up here.
  EXPECT_EQ(lvl::parseCar(car.dump(), "car_06.json").error, c.error) << c.what;
}

// The rows lean on car 6's other values. With topSpeedKmh cut to 100 its untouched gearing still
// reaches 231 km/h, past the 130 that 1.3 times allows. In the ratios 3, 2, 2.5, 1 the item at
// index 2 is the first not below its predecessor, hence the path ending in /2.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCarFile,
    testing::Values(BadCar{"grip as text", "/tuning/grip", "sticky",
                           "car_06.json: /tuning/grip: expected a number from 0.5 to 3"},
                    BadCar{"stat bar above full", "/valueSpeed", 1.2,
                           "car_06.json: /valueSpeed: expected a number from 0 to 1, found 1.2"},
                    BadCar{"negative price", "/CarUnlockingPoints", -5,
                           "car_06.json: /CarUnlockingPoints: expected a whole number from 0 to 10000000, found -5"},
                    BadCar{"gears out of order", "/tuning/gearRatios", json::array({3.0, 2.0, 2.5, 1.0}),
                           "car_06.json: /tuning/gearRatios/2: expected a ratio below the previous gear's 2"},
                    BadCar{"too few gears", "/tuning/gearRatios", json::array({3.0, 2.0}),
                           "car_06.json: /tuning/gearRatios: expected 3 to 8 items, found 2"},
                    BadCar{"unknown drive", "/tuning/driveWheels", "both",
                           "car_06.json: /tuning/driveWheels: expected \"front\", \"rear\" or \"all\""},
                    BadCar{"gearing far past the top speed", "/tuning/topSpeedKmh", 100,
                           "car_06.json: /tuning/gearRatios: expected a top gear that reaches topSpeedKmh at "
                           "maxEngineRpm without going past 1.3 times it, "
                           "found 231 km/h"},
                    BadCar{"cabin wider than the body", "/look/cabinSize/0", 2.5,
                           "car_06.json: /look/cabinSize/0: expected a number from 0.8 to 1.9, found 2.5"},
                    BadCar{"spoiler as a number", "/look/spoiler", 1,
                           "car_06.json: /look/spoiler: expected true or false, found a number"},
                    BadCar{"missing tuning", "/tuning", nullptr, "car_06.json: /tuning: missing"},
                    BadCar{"derby health of nothing", "/derbyHealth", 0,
                           "car_06.json: /derbyHealth: expected a whole number from 10 to 1000, found 0"}),
    [](const testing::TestParamInfo<BadCar>& param) {
      std::string name = param.param.what;
      // GoogleTest takes only letters, digits and underscores in these names, so "grip as text"
      // becomes "grip_as_text". Names must also stay unique after the replacement. The cast
      // matters because isalnum is undefined for a negative char.
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(CarFile, GarbageNeverCrashes) {
  const std::string good = shippedCar(3).dump();
  for (const std::string& text :
       {std::string(), good.substr(0, good.size() / 3), std::string("[1,2,3]"), std::string(50000, '{')}) {
    const auto result = lvl::parseCar(text, "car.json");
    EXPECT_FALSE(result);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the file's name.
    EXPECT_EQ(result.error.rfind("car.json: ", 0), 0u) << result.error;
  }
}

TEST(CarFile, DerbyHealthIsTheFilesOrTheDefault) {
  json car = shippedCar(6);
  // Erasing an absent key does nothing, so the default is tested whether or not the shipped file
  // sets a value.
  car.erase("derbyHealth");
  const auto plain = lvl::parseCar(car.dump(), "car_06.json");
  ASSERT_TRUE(plain) << plain.error;
  EXPECT_EQ(plain->derbyHealth, lvl::kDefaultDerbyHealth);
  car["derbyHealth"] = 250;
  const auto sturdy = lvl::parseCar(car.dump(), "car_06.json");
  ASSERT_TRUE(sturdy) << sturdy.error;
  EXPECT_EQ(sturdy->derbyHealth, 250);
}

TEST(CarFile, DerivedNumbersFollowTheTuning) {
  const auto car = lvl::parseCar(shippedCar(6).dump(), "car_06.json");
  ASSERT_TRUE(car) << car.error;
  const auto& t = car->tuning;
  // Force at the wheel is torque times both ratios over the wheel's radius, with no loss taken
  // off: 300 Nm through 3 and 4 on a 0.3 m wheel would give 12000 N.
  EXPECT_FLOAT_EQ(lvl::firstGearForceNewtons(*car),
                  t.engineTorqueNm * t.gearRatios.front() * t.finalDriveRatio / car->look.wheelRadiusMetres);
  EXPECT_GE(lvl::gearedTopSpeedKmh(*car), t.topSpeedKmh);
  EXPECT_GT(lvl::peakPowerKw(*car), 50.0f);
}

TEST(CarColors, BadEntryIsNamed) {
  EXPECT_EQ(
      lvl::parseCarColors(R"({"Colors": [{"name": "Red", "color": "#FF0000"}, {"name": "Blue", "color": "blue"}]})",
                          "colors.json")
          .error,
      "colors.json: /Colors/1/color: expected a colour \"#RRGGBB\"");
  EXPECT_EQ(lvl::parseCarColors(R"({"Colors": []})", "colors.json").error,
            "colors.json: /Colors: expected 1 to 32 items, found 0");
}

}  // namespace

// The last of two equal keys would win silently: a second price of 0 lower in the file would
// give the car away.
TEST(CarFile, KeyGivenTwiceIsRefusedNamingIt) {
  // Kept as text because a json object can't hold the same key twice; the repeat has to be spliced
  // in before the closing brace.
  const std::string car = shippedCar(6).dump();
  struct Case {
    std::string text;
    const char* error;
  };
  // The last two texts are far from complete cars, yet the repeated key is what must be reported,
  // so that check has to come before the one for missing fields. In the third, /a/2/c counts the
  // plain 1 as item 0.
  const Case cases[] = {
      {car.substr(0, car.size() - 1) + ",\"CarUnlockingPoints\":0}",
       "car_06.json: /CarUnlockingPoints: the key appears twice in its object"},
      {"{\"look\":{\"spoiler\":true,\"spoiler\":false}}",
       "car_06.json: /look/spoiler: the key appears twice in its object"},
      {"{\"a\":[1,{\"b\":1},{\"c\":1,\"c\":2}]}", "car_06.json: /a/2/c: the key appears twice in its object"},
  };
  for (const Case& c : cases) EXPECT_EQ(lvl::parseCar(c.text, "car_06.json").error, c.error) << c.text;
  // Equal keys in different objects are different fields.
  EXPECT_TRUE(lvl::parseCar(car, "car_06.json")) << lvl::parseCar(car, "car_06.json").error;
}

// Loading stunt levels: a bad file is refused with the JSON path of the bad field and what was
// expected; design flaws are found by the review; nothing crashes on garbage.
#include "game/level/data/level_data.h"

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/level/data/level_review.h"

namespace lvl = velmora::game::level;
using nlohmann::json;

namespace {

// Reads a stunt level from the test assets afresh on each call, so a test can change its copy
// without touching another's.
json shippedLevel(int n) {
  std::ifstream in(lvl::stuntLevelPath(VELMORA_TEST_ASSETS_DIR, n));
  return json::parse(in);
}

// Turns the edited level back into text, so the parser is tested on what a file would hold. The
// name only labels the message; no file is opened under it.
std::string errorOf(const json& level) { return lvl::parseLevel(level.dump(), "stunt_04.json").error; }

// One way to spoil level 4. Since null means removal, a row can't test a field that is present but
// holds null.
struct BadLevel {
  const char* what;
  const char* pointer;  // JSON pointer of the field to change
  json value;           // new value; null removes the field
  const char* error;    // expected error line
};

// A shipped level with one field broken. Every case names the field it broke.
void PrintTo(const BadLevel& c, std::ostream* os) { *os << c.what; }

class BadLevelFile : public testing::TestWithParam<BadLevel> {};

// Changes a single field of a level that otherwise loads, so the message can be put down to that
// field alone.
TEST_P(BadLevelFile, IsRefusedNamingTheField) {
  const BadLevel& c = GetParam();
  json level = shippedLevel(4);
  const json::json_pointer at(c.pointer);
  // The key is erased from its parent object; for "/killZones/0/size" that is the first kill zone,
  // which keeps its other fields.
  if (c.value.is_null())
    level[at.parent_pointer()].erase(at.back());
  else
    level[at] = c.value;
  EXPECT_EQ(errorOf(level), c.error) << c.what;
}

// Indexes and limits here belong to level 4, so editing that file can shift them. Piece 9 takes a
// gapMetres while piece 0, a road, refuses the field altogether. A rise of 8 m gives 38.7 degrees
// because the piece is about 10 m long: atan(8 / 10). The misspelt timer is added beside the
// correct one, so an unknown key is refused even when nothing is missing. Cars 2, 3 and 4 are all
// valid numbers, so the notice row fails only on the comparison between the two gate fields.
INSTANTIATE_TEST_SUITE_P(
    Table, BadLevelFile,
    testing::Values(
        BadLevel{"negative thickness", "/pieces/0/size/1", -1,
                 "stunt_04.json: /pieces/0/size/1: expected a number from 0.2 to 10, found -1"},
        BadLevel{"size as text", "/pieces/0/size/2", "long",
                 "stunt_04.json: /pieces/0/size/2: expected a number from 1 to 200"},
        BadLevel{"piece over 200 m", "/pieces/0/size/2", 250,
                 "stunt_04.json: /pieces/0/size/2: expected a number from 1 to 200, found 250"},
        BadLevel{"two-number vector", "/pieces/1/position", json::array({1, 2}),
                 "stunt_04.json: /pieces/1/position: expected exactly 3 items, found 2"},
        BadLevel{"unknown type", "/pieces/2/type", "loop",
                 "stunt_04.json: /pieces/2/type: expected a piece type: road, ramp, jump, bridge, bankedTurn, steps, "
                 "wall, obstacle"},
        BadLevel{
            "misspelt field", "/LevelTimr", 90,
            "stunt_04.json: /LevelTimr: unknown field (expected one of name, notes, LevelTimer, spawnPoint, "
            "CameraPosition, introPath, "
            "finishCameraTargetPosition, checkpoints, coins, pieces, killZones, cameraZones, finish, gate, medals)"},
        BadLevel{"zero time limit", "/LevelTimer", 0,
                 "stunt_04.json: /LevelTimer: expected a number from 10 to 900, found 0"},
        BadLevel{"coin past the path", "/coins/2/number", 99,
                 "stunt_04.json: /coins/2/number: expected a whole number from 0 to 13, found 99"},
        BadLevel{"fractional coin index", "/coins/0/number", 1.5,
                 "stunt_04.json: /coins/0/number: expected a whole number from 0 to 13, found 1.5"},
        BadLevel{"no checkpoints", "/checkpoints", json::array(),
                 "stunt_04.json: /checkpoints: expected 1 to 64 items, found 0"},
        BadLevel{"missing finish", "/finish", nullptr, "stunt_04.json: /finish: missing"},
        BadLevel{"colour without #", "/pieces/0/color", "5B6270",
                 "stunt_04.json: /pieces/0/color: expected a colour \"#RRGGBB\""},
        BadLevel{"jump gap too long", "/pieces/9/gapMetres", 20,
                 "stunt_04.json: /pieces/9/gapMetres: expected a number from 4 to 12, found 20"},
        BadLevel{
            "steep ramp", "/pieces/9/size/1", 8,
            "stunt_04.json: /pieces/9/size: expected a slope (atan of rise / length) from 5 to 25 degrees, found 38.7"},
        BadLevel{"gap on a road", "/pieces/0/gapMetres", 6,
                 "stunt_04.json: /pieces/0/gapMetres: unknown field (expected one of type, position, rotation, size, "
                 "color, note)"},
        BadLevel{"gate asks for car 0", "/gate", json{{"anyOfCars", {0, 2}}, {"noticeCar", 2}},
                 "stunt_04.json: /gate/anyOfCars/0: expected a whole number from 1 to 17, found 0"},
        BadLevel{"gate notice outside its cars", "/gate", json{{"anyOfCars", {3, 4}}, {"noticeCar", 2}},
                 "stunt_04.json: /gate/noticeCar: expected one of the cars in anyOfCars"},
        BadLevel{"kill zone without size", "/killZones/0/size", nullptr, "stunt_04.json: /killZones/0/size: missing"},
        BadLevel{"flat camera zone", "/cameraZones/0/size/1", 0,
                 "stunt_04.json: /cameraZones/0/size/1: expected a number > 0, found 0"},
        BadLevel{"intro restarting past its points", "/introPath",
                 json{{"points", {{0, 30, 0}, {0, 30, 50}}}, {"RestartingPoint", 2}},
                 "stunt_04.json: /introPath/RestartingPoint: expected a whole number from 0 to 1, found 2"},
        BadLevel{"piece as a number", "/pieces/5", 7, "stunt_04.json: /pieces/5: expected an object, found a number"}),
    [](const testing::TestParamInfo<BadLevel>& param) {
      std::string name = param.param.what;
      // Spaces, hyphens and signs all become underscores, as GoogleTest accepts no others:
      // "two-number vector" runs as "two_number_vector". Two rows that differ only in such
      // characters would clash.
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(LevelFile, GarbageNeverCrashesAndAlwaysSaysWhy) {
  const std::string good = shippedLevel(4).dump();
  // Each bracket is legal where it stands, so the text is no error until it ends. A reader that
  // called itself once per bracket could run out of stack on it.
  const std::string deep(100000, '[');
  // Besides broken text there are sound JSON values whose root is no object, a NaN that JSON has
  // no word for, and 1e999, which overflows a double. The last text is given its length because a
  // plain C string would end at the zero byte after the x.
  const std::string cases[] = {
      "",
      "{",
      good.substr(0, good.size() / 2),  // truncated
      good.substr(0, good.size() - 1),
      "null",
      "[]",
      "\"level\"",
      deep,  // nesting far beyond any level
      "{\"LevelTimer\": NaN}",
      "{\"LevelTimer\": 1e999}",
      std::string("{\"name\": \"x\0y\"}", 16),
  };
  for (const std::string& text : cases) {
    const auto result = lvl::parseLevel(text, "bad.json");
    // Cut to 40 characters so that a failure on the deeply nested text doesn't print all 100000 of
    // them.
    EXPECT_FALSE(result) << text.substr(0, 40);
    EXPECT_EQ(result.error.rfind("bad.json: ", 0), 0u) << result.error;
  }
}

TEST(LevelFile, HugeArraysAreRefusedBeforeBuilding) {
  json level = shippedLevel(4);
  level["pieces"] = json::array();
  // The array was just emptied, so the first piece comes from a fresh copy of the level and the
  // other 4999 repeat it. Every one is a valid piece on its own, which leaves the count as the
  // thing to refuse.
  for (int i = 0; i < 5000; ++i)
    level["pieces"].push_back(level["pieces"].size() ? level["pieces"][0] : shippedLevel(4)["pieces"][0]);
  EXPECT_EQ(errorOf(level), "stunt_04.json: /pieces: expected 1 to 400 items, found 5000");
}

TEST(LevelFile, NumbersOutOfFloatRangeAreRefused) {
  json level = shippedLevel(4);
  // A legal double but far beyond a float's largest value, about 3.4e38. The expected message
  // still quotes 1e+300, so the range has to be checked before the number is narrowed.
  level["spawnPoint"]["position"][0] = 1e300;
  EXPECT_EQ(errorOf(level),
            "stunt_04.json: /spawnPoint/position/0: expected a number from -5000 to 5000, found 1e+300");
}

TEST(LevelFile, MissingFileSaysSo) {
  const auto result = lvl::loadLevel("/nonexistent/levels/stunt_99.json");
  EXPECT_FALSE(result);
  // Only the beginning is compared, which leaves the rest of the message free to change. Here the
  // label is the whole path that was passed in.
  EXPECT_EQ(result.error.rfind("/nonexistent/levels/stunt_99.json: cannot read the file", 0), 0u) << result.error;
}

TEST(LevelFile, DefaultsFillWhatALevelLeavesOut) {
  // Takes out a single number, a whole list and a field inside a piece, since each may be left
  // out; a missing finish, by contrast, is refused in the table above.
  json level = shippedLevel(4);
  level.erase("LevelTimer");
  level.erase("cameraZones");
  level["pieces"][0].erase("rotation");
  const auto result = lvl::parseLevel(level.dump(), "x.json");
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(result->LevelTimer, lvl::kDefaultLevelTimer);
  EXPECT_TRUE(result->cameraZones.empty());
  EXPECT_EQ(result->pieces[0].rotation, glm::vec3(0.0f));
}

TEST(PieceTypes, NamesRoundTrip) {
  // The list is written by hand, so a new piece type is covered only once it is added here.
  for (auto t : {lvl::PieceType::Road, lvl::PieceType::Ramp, lvl::PieceType::Jump, lvl::PieceType::Bridge,
                 lvl::PieceType::BankedTurn, lvl::PieceType::Steps, lvl::PieceType::Wall, lvl::PieceType::Obstacle})
    EXPECT_EQ(lvl::pieceTypeFromName(lvl::pieceTypeName(t)), t);
  EXPECT_FALSE(lvl::pieceTypeFromName("Road"));  // names are case-sensitive, as written in the files
}

// Design flaws in a level that loads: the review names the field at fault.
struct Flaw {
  // Unlike a BadLevel, this change must leave a level that still parses; the fault lies in how its
  // parts fit together.
  const char* what;
  const char* pointer;
  json value;
  const char* path;      // expected JSON path of the first problem
  const char* expected;  // start of its message
};

void PrintTo(const Flaw& c, std::ostream* os) { *os << c.what; }

class LevelDesignFlaw : public testing::TestWithParam<Flaw> {};

// Loads the changed level first and then reviews it, so a row whose value the parser refuses fails
// at the load and never reaches the review.
TEST_P(LevelDesignFlaw, IsFoundByTheReview) {
  const Flaw& c = GetParam();
  json level = shippedLevel(4);
  // Assigns as it stands: a null here would be written into the level, not remove the field as in
  // the table of bad files.
  level[json::json_pointer(c.pointer)] = c.value;
  const auto loaded = lvl::parseLevel(level.dump(), "x.json");
  ASSERT_TRUE(loaded) << loaded.error;
  const auto problems = lvl::reviewLevel(*loaded);
  // Has to stop the test, because front() on an empty list is undefined.
  ASSERT_FALSE(problems.empty()) << c.what;
  // One change may upset several checks, and only the first problem is compared, so the order in
  // which the review reports them matters to these rows.
  EXPECT_EQ(problems.front().path, c.path) << c.what << ": " << problems.front().expected;
  EXPECT_EQ(problems.front().expected.rfind(c.expected, 0), 0u) << c.what << ": " << problems.front().expected;
}

// The path reported is often not the one changed. Shrinking piece 9's declared gap to 4 m leaves
// piece 10 where it was, now too far off, so piece 10 is named; raising a kill zone over the start
// is reported on the spawn point. Coin number 12 passes the parser's range of 0 to 13 and fails
// only on its distance from that checkpoint.
INSTANTIATE_TEST_SUITE_P(Table, LevelDesignFlaw,
                         testing::Values(Flaw{"road moved sideways", "/pieces/1/position/0", 7.0, "/pieces/1",
                                              "expected to start where /pieces/0 ends"},
                                         Flaw{"checkpoint in the air", "/checkpoints/3/position/1", 40.0,
                                              "/checkpoints/3", "expected a point on the track"},
                                         Flaw{"checkpoint facing back", "/checkpoints/1/rotation/1", 180.0,
                                              "/checkpoints/1/rotation", "expected to face along the track"},
                                         Flaw{"checkpoints out of order", "/checkpoints/2/position/2", 20.0,
                                              "/checkpoints/2", "expected a checkpoint further along"},
                                         Flaw{"kill zone over the start", "/killZones/0/position/1", 20.0,
                                              "/spawnPoint", "expected a point clear of kill zone"},
                                         Flaw{"coin far from its checkpoint", "/coins/0/number", 12, "/coins/0/number",
                                              "expected a checkpoint within 30.0 m of the coin"},
                                         Flaw{"gap wider than the jump says", "/pieces/9/gapMetres", 4.0, "/pieces/10",
                                              "expected to start 4.0 m past the lip"},
                                         Flaw{"finish high above the track", "/finish/position/1", 60.0,
                                              "/finish/position", "expected the finish over a piece"}),
                         [](const testing::TestParamInfo<Flaw>& param) {
                           std::string name = param.param.what;
                           for (char& ch : name)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// The arguments are the launch angle in degrees, the gap in metres and how far the landing lies
// below the lip; the result is in km/h, so 25 m/s reads as 90.
TEST(JumpPhysics, ClearingSpeedMatchesTheBallisticRange) {
  // On level ground a 15-degree launch carries v^2 sin(30) / g: 25 m/s carries 31.9 m.
  EXPECT_NEAR(lvl::clearingSpeedKmh(15, 31.86f, 0), 90.0f, 0.5f);
  // A lower landing needs less speed, a higher one more, and one above the line of flight none will do.
  EXPECT_LT(lvl::clearingSpeedKmh(12, 12, 2), lvl::clearingSpeedKmh(12, 12, 0));
  // A negative drop is a landing above the lip, here by 1 m.
  EXPECT_GT(lvl::clearingSpeedKmh(12, 12, -1), lvl::clearingSpeedKmh(12, 12, 0));
  // At 5 degrees even a straight line climbs only about 1.05 m over 12 m, so a landing 5 m up is
  // out of reach. The answer then has to be a huge speed, which a caller can compare like any
  // other; a NaN would fail this check.
  EXPECT_GT(lvl::clearingSpeedKmh(5, 12, -5), 1e6f);
}

}  // namespace

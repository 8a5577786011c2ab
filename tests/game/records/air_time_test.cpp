// Air time and flips from the car's own motion: a car dropped from a height is called out with
// its air time; dropped turning over, with a flip; a car on the ground says nothing.
#include "game/level/records/air_time.h"

#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_fixture.h"

namespace velmora::engine::vehicle::testing {
namespace {

class AirTimeTest : public VehicleTest {
 protected:
  // A car `heightMetres` over the ground, turning at `spin` (radians per second, world), with
  // its air-time watch and a callout line.
  game::level::AirTime& dropped(float heightMetres, glm::vec3 spin) {
    ground();
    CarController& c = car("Player", {0.0f, heightMetres, 0.0f});
    auto& air = c.gameObject().addComponent<game::level::AirTime>();
    air.callout = &world.createObject("AirCallout").addComponent<ui::Text>();
    world.runFrame();
    c.body()->setAngularVelocity(spin);
    return air;
  }
  std::string callout() {
    auto* t = world.findObjectIncludingInactive("AirCallout");
    auto* text = t ? t->getComponent<ui::Text>() : nullptr;
    return text && t->activeSelf() ? text->text : std::string();
  }
};

TEST_F(AirTimeTest, ADropIsCalledOutWithItsAirTime) {
  dropped(12.0f, {0, 0, 0});
  seconds(2.2f);
  EXPECT_EQ(callout().rfind("AIR 1.", 0), 0u) << callout();
  EXPECT_EQ(callout().find("FLIP"), std::string::npos) << callout();
}

TEST_F(AirTimeTest, TurningOverOnTheWayIsAFlip) {
  // Fast enough to turn over once on the way down, against the car's damping of tilt in the air.
  dropped(12.0f, {12.0f, 0, 0});
  seconds(2.2f);
  EXPECT_NE(callout().find("FLIP"), std::string::npos) << callout();
}

TEST_F(AirTimeTest, OnTheGroundNothingIsSaid) {
  dropped(0.7f, {0, 0, 0});
  seconds(2.0f);
  EXPECT_EQ(callout(), "");
}

}  // namespace
}  // namespace velmora::engine::vehicle::testing

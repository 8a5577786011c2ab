/*
 * Checks that an engine hum follows the car's revolutions: one test drives a car on the ground and
 * compares the audio source's pitch with pitchFor at rest, under throttle and after braking, the
 * other calls pitchFor directly inside and beyond its range.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_source.h"
#include "engine/vehicle/engine_sound.h"
#include "vehicle_fixture.h"

namespace velmora::engine::vehicle {
namespace {

class EngineSoundTest : public testing::VehicleTest {
 protected:
  audio::AudioLibrary library;
};

TEST_F(EngineSoundTest, PitchRisesWithTheRevolutionsAndFallsWhenBraking) {
  ground();
  CarController& c = car("Car", {0, 1, 0});
  auto& hum = c.gameObject().addComponent<audio::AudioSource>(library.define("Sounds/Engine", 1.0f));
  hum.loop = true;
  const EngineSound& sound = c.gameObject().addComponent<EngineSound>();
  hum.play();
  seconds(1.0f);
  const float idle = hum.pitch();
  // The expected value comes from the controller's current rpm, so the test needs no fixed idle
  // speed.
  EXPECT_NEAR(idle, sound.pitchFor(c.engineRpm(), c.maxEngineRpm()), 1e-4f);
  EXPECT_LT(idle, 1.0f) << "a car at rest hums low";

  c.setDriverInput({.throttle = 1.0f});
  seconds(2.0f);
  EXPECT_GT(hum.pitch(), idle + 0.2f);
  EXPECT_NEAR(hum.pitch(), sound.pitchFor(c.engineRpm(), c.maxEngineRpm()), 1e-4f);

  const float high = hum.pitch();
  c.setDriverInput({.brake = 1.0f});
  seconds(1.0f);
  EXPECT_LT(hum.pitch(), high);
  EXPECT_NEAR(hum.pitch(), sound.pitchFor(c.engineRpm(), c.maxEngineRpm()), 1e-4f);
}

TEST_F(EngineSoundTest, PitchStaysWithinItsRange) {
  EngineSound& sound = world.createObject("Car").addComponent<EngineSound>();
  struct Case {
    float rpm, pitch;
  };
  // Between the ends the pitch is linear: 3500 / 7000 = 0.5 gives 0.6 + 0.5 * 1.2 = 1.2. Rpm below
  // 0 or above the maximum takes the nearer end.
  for (Case c : {Case{-500.0f, 0.6f}, Case{0.0f, 0.6f}, Case{3500.0f, 1.2f}, Case{7000.0f, 1.8f}, Case{9000.0f, 1.8f}})
    EXPECT_NEAR(sound.pitchFor(c.rpm, 7000.0f), c.pitch, 1e-4f) << c.rpm << " rpm";
  EXPECT_NEAR(sound.pitchFor(3000.0f, 0.0f), 0.6f, 1e-4f) << "no maximum: idle";
}

}  // namespace
}  // namespace velmora::engine::vehicle

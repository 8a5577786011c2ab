/*
 * Drives cars on flat ground and checks that the engine sound follows them: its pitch and
 * loudness, and the balance between an idle layer and a load layer. Most tests build a car, attach
 * the sound, let frames run so that physics and audio catch up, then compare readings from before
 * and after a change of input. The last test needs no car and calls the mapping functions
 * directly.
 */
#include "engine/vehicle/engine_sound.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "vehicle_fixture.h"

namespace velmora::engine::vehicle {
namespace {

class EngineSoundTest : public testing::VehicleTest {
 protected:
  audio::AudioLibrary library;

  EngineSound& engineOn(CarController& c) {
    auto& sound = c.gameObject().addComponent<EngineSound>();
    sound.idleClip = library.define("Sounds/EngineIdle", 1.0f);
    sound.loadClip = library.define("Sounds/EngineLoad", 1.0f);
    return sound;
  }
  // Looks through the direct children by name and gives null when none matches, so callers run
  // frames first to let the sound make its layers.
  static audio::AudioSource* layer(CarController& c, const char* name) {
    for (core::Transform* child : c.gameObject().transform().children())
      if (child->gameObject().name() == name) return child->gameObject().getComponent<audio::AudioSource>();
    return nullptr;
  }
};

TEST_F(EngineSoundTest, PitchLoudnessAndTheLoadLayerFollowTheDriving) {
  ground();
  CarController& c = car("Car", {0, 1, 0});
  EngineSound& sound = engineOn(c);
  seconds(1.0f);
  audio::AudioSource* idle = layer(c, "EngineIdle");
  audio::AudioSource* load = layer(c, "EngineLoad");
  ASSERT_TRUE(idle && load);
  EXPECT_TRUE(idle->isPlaying() && load->isPlaying()) << "both layers loop from the start";
  const float restPitch = sound.currentPitch(), restLoud = sound.currentLoudness();
  EXPECT_LT(restPitch, 0.5f) << "a car at rest idles low";
  EXPECT_LT(sound.loadShare(), 0.05f);
  EXPECT_GT(idle->volume(), load->volume()) << "at rest the idle layer is heard";

  c.setDriverInput({.throttle = 1.0f});
  seconds(2.0f);
  EXPECT_GT(sound.currentPitch(), restPitch * 2.0f) << "revving up spans a wide range";
  EXPECT_GT(sound.currentLoudness(), restLoud * 1.3f);
  EXPECT_GT(sound.loadShare(), 0.9f);
  EXPECT_GT(load->volume(), idle->volume()) << "pulling, the load layer is heard";
  EXPECT_FLOAT_EQ(idle->pitch(), sound.currentPitch() * 2.0f) << "the idle layer is recorded an octave lower";
  EXPECT_FLOAT_EQ(load->pitch(), sound.currentPitch());

  const float high = sound.currentPitch();
  // This replaces the whole input, so the throttle set above falls back to its default as the
  // brake goes on.
  c.setDriverInput({.brake = 1.0f});
  seconds(1.0f);
  EXPECT_LT(sound.currentPitch(), high);
  EXPECT_LT(sound.loadShare(), 0.1f) << "off the throttle the load layer goes";
}

TEST_F(EngineSoundTest, EachChangeUpAGearDipsThePitchBriefly) {
  ground();
  CarController& c = car("Car", {0, 1, 0});
  EngineSound& sound = engineOn(c);
  seconds(0.5f);
  c.setDriverInput({.throttle = 1.0f});
  int gear = c.gear(), dips = 0;
  float before = sound.currentPitch();
  for (int frame = 0; frame < 400 && c.gear() < 3; ++frame) {
    seconds(0.02f);
    // The test for gear > 0 leaves out the change from neutral into first. The pitch in before was
    // read one step earlier, still in the old gear: from 2.0 the dip must go below 1.8.
    if (c.gear() > gear && gear > 0) {
      seconds(0.06f);  // inside the dip
      EXPECT_LT(sound.currentPitch(), before * 0.9f) << "gear " << c.gear();
      EXPECT_LT(sound.loadShare(), 0.8f) << "the clutch takes the pull off";
      ++dips;
    }
    gear = c.gear();
    before = sound.currentPitch();
  }
  EXPECT_GE(dips, 1) << "the car changed up at least once";
}

TEST_F(EngineSoundTest, AnEngineNobodyDrivesFadesOut) {
  ground();
  CarController& c = car("Car", {0, 1, 0});
  EngineSound& sound = engineOn(c);
  c.setDriverInput({.throttle = 1.0f});
  seconds(1.5f);
  ASSERT_GT(sound.currentLoudness(), 0.5f);
  // The throttle set above is not released, so refusing input has to silence the engine by itself.
  c.setAcceptsInput(false);  // as under a result panel
  seconds(2.0f);
  EXPECT_LT(sound.currentLoudness(), 0.05f);
  EXPECT_LT(layer(c, "EngineIdle")->volume() + layer(c, "EngineLoad")->volume(), 0.03f);
}

TEST_F(EngineSoundTest, CarsOfOneKindNeverSoundInPhase) {
  ground();
  CarController& a = car("Opponent", {-5, 1, 0});
  CarController& b = car("Opponent", {5, 1, 0});
  EngineSound& sa = engineOn(a);
  EngineSound& sb = engineOn(b);
  sa.detuneShare = sb.detuneShare = 0.04f;
  seconds(0.5f);
  // Equal revolutions come first, so that a difference in pitch must come from the detune. With
  // one car at 1.04 and the other at 0.96 the ratio is 1.083, just within the 0.085 allowed.
  ASSERT_NEAR(a.engineRpm(), b.engineRpm(), 1.0f) << "both idle alike";
  EXPECT_NE(sa.currentPitch(), sb.currentPitch()) << "each its own slight detune";
  EXPECT_NEAR(sa.currentPitch() / sb.currentPitch(), 1.0f, 0.085f) << "only slight";
  EXPECT_GT(std::abs(layer(a, "EngineLoad")->time() - layer(b, "EngineLoad")->time()), 0.01f)
      << "each from its own point of the loop";
}

TEST_F(EngineSoundTest, PitchFollowsTheRevolutionsWithinItsRange) {
  EngineSound& sound = world.createObject("Car").addComponent<EngineSound>();
  struct Case {
    float rpm, pitch;
  };
  // The pitch is rpm / 3000 held between 0.1 and 3: 900 gives 0.3 and 7000 gives 7/3, while 20000
  // would give 6.67 and is held at 3.
  for (Case c : {Case{-500.0f, 0.1f}, Case{0.0f, 0.1f}, Case{900.0f, 0.3f}, Case{3000.0f, 1.0f},
                 Case{7000.0f, 7.0f / 3.0f}, Case{20000.0f, 3.0f}})
    EXPECT_NEAR(sound.pitchFor(c.rpm), c.pitch, 1e-4f) << c.rpm << " rpm";
  EXPECT_LT(EngineSound::loudnessFor(0.0f, 0.0f), EngineSound::loudnessFor(1.0f, 0.0f));
  EXPECT_LT(EngineSound::loudnessFor(1.0f, 0.2f), EngineSound::loudnessFor(1.0f, 0.9f));
  EXPECT_LE(EngineSound::loudnessFor(5.0f, 5.0f), 1.0f);
}

}  // namespace
}  // namespace velmora::engine::vehicle

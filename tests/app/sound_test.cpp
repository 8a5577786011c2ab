// The game's sound as the speakers would get it: scripted scenes run headless with their mix
// recorded through the real mixer (no device), then listened to by numbers.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/script.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/sound_recorder.h"
#include "engine/core/log.h"
#include "engine/vehicle/engine_sound.h"

namespace velmora::app {
namespace {

namespace fs = std::filesystem;

// A stretch of the recording, in seconds from its start.
struct Span {
  double from, to;
};

// Gives each test a session whose mix goes into the recorder. A test notes now(), runs script
// lines, notes now() again, and measures the stretch between with rms, peak, toneLevel or
// centroidHz. Play counts come from the game's mixer instead and tell which sounds were started,
// not how they came out.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::core::setConsoleLogging(false);
    dir = fs::temp_directory_path() / ("velmora_sound_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    options.dataDir = dir / "data";
    options.assetsDir = VELMORA_ASSETS_DIR;
    // The session gets a pointer to this member, so the recorder has to outlive it.
    options.soundRecorder = &recorder;
    session = std::make_unique<Session>(options);
  }
  void TearDown() override {
    // The session goes first, because it still uses the data folder that is removed next.
    session.reset();
    fs::remove_all(dir);
    engine::core::setConsoleLogging(true);
  }

  // Runs script lines on the session; the recording grows by their time.
  void run(const std::string& source) {
    ScriptRunner runner;
    std::ostringstream out, err;
    ASSERT_TRUE(runner.load(source, err)) << err.str();
    ASSERT_TRUE(runner.run(*session, out, err)) << err.str();
  }
  // Time on the recording, not on the wall clock: it moves only as frames are recorded, so spans
  // do not depend on how fast the test runs.
  double now() const { return static_cast<double>(recorder.frames()) / recorder.rate(); }
  engine::audio::AudioMixer& mixer() { return *session->app().world().service<engine::audio::AudioMixer>(); }

  // Turns seconds into a half-open range of frames. At a rate of 48000, {2.5, 3} would give 120000
  // to 144000. A negative start becomes 0, the end stops at what has been recorded, and a reversed
  // span comes out empty.
  std::pair<std::size_t, std::size_t> frames(Span s) const {
    const auto a = static_cast<std::size_t>(std::max(0.0, s.from) * recorder.rate());
    const auto b = std::min(recorder.frames(), static_cast<std::size_t>(std::max(0.0, s.to) * recorder.rate()));
    return {a, std::max(a, b)};
  }
  // Samples are interleaved in stereo, so frame i sits at 2i and 2i + 1, and the mean is taken
  // over twice the number of frames. An empty span gives 0.
  double rms(Span s) const {
    const auto [a, b] = frames(s);
    double sum = 0;
    for (std::size_t i = 2 * a; i < 2 * b; ++i)
      sum += static_cast<double>(recorder.samples()[i]) * recorder.samples()[i];
    return b > a ? std::sqrt(sum / static_cast<double>(2 * (b - a))) : 0.0;
  }
  // An empty span gives 0, the same as silence, so a check for silence needs a span that was
  // really recorded.
  float peak(Span s) const {
    const auto [a, b] = frames(s);
    float p = 0;
    for (std::size_t i = 2 * a; i < 2 * b; ++i) p = std::max(p, std::abs(recorder.samples()[i]));
    return p;
  }
  // The level of one frequency in the span (Goertzel on the mid channel), as an amplitude.
  double toneLevel(Span s, double hz) const {
    const auto [a, b] = frames(s);
    // The phase the tone advances per frame, in radians.
    const double w = 2 * std::numbers::pi * hz / recorder.rate();
    double s1 = 0, s2 = 0;
    for (std::size_t i = a; i < b; ++i) {
      // Averaging left and right means that a tone in opposite phase on the two sides cancels out.
      const double x = 0.5 * (recorder.samples()[2 * i] + recorder.samples()[2 * i + 1]);
      const double s0 = x + 2 * std::cos(w) * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
    // A sine of amplitude A over N frames gives a magnitude of about A * N / 2, hence the factor 2
    // / N: 0.5 over 1000 frames gives 250, and 2 * 250 / 1000 is 0.5 again. Rounding can push the
    // power just below zero, so it is clamped before the root.
    return b > a ? 2 * std::sqrt(std::max(0.0, power)) / static_cast<double>(b - a) : 0.0;
  }
  // Where the energy of the span sits, from 50 Hz to 5 kHz on a log scale of tones.
  double centroidHz(Span s) const {
    double weighted = 0, total = 0;
    // Each tone is 5% above the last, which makes 95 tones. They are weighted by level squared:
    // level 1 at 100 Hz and level 2 at 300 Hz give (100 + 4 * 300) / 5 = 260 Hz. Silence gives 0.
    for (double hz = 50; hz < 5000; hz *= 1.05) {
      const double l = toneLevel(s, hz);
      weighted += l * l * hz;
      total += l * l;
    }
    return total > 0 ? weighted / total : 0.0;
  }

  fs::path dir;
  AppOptions options;
  // Declared before the session, so it is destroyed after it.
  engine::audio::SoundRecorder recorder;
  std::unique_ptr<Session> session;
};

constexpr const char* kFreshSave =
    "prefs set FirstTime 1\n"
    "prefs set firsttimepolicy 1\n"
    "prefs set SoundControl 1\n";

// The largest positive 16-bit sample as a fraction of full scale. A clipped sample reaches it, so
// peaks must stay strictly below.
constexpr float kFullScale = 32767.0f / 32768.0f;

TEST_F(SoundTest, ARaceStartWithFiveOpponentsNeverClipsAndBeepsItsLights) {
  run(std::string(kFreshSave) +
      "mode racing\nprefs set CurrentLevel 8\nprefs set SelectedVehicle 10\nscene SecondMode\n");
  // The script ends at the scene command without advancing, so this marks the load from which the
  // lights are timed.
  const double start = now();
  run("advance 5.4\ninput throttle 1\nadvance 5\n");
  EXPECT_LT(peak({start, now()}), kFullScale) << "not one sample clipped";
  // The small allowance covers float rounding at the ceiling.
  EXPECT_LE(recorder.mixer().stats().peak, engine::audio::SoftwareMixer::kCeiling + 1e-6f);
  EXPECT_EQ(mixer().playCount("sounds/engine_idle"), 6) << "the player and five opponents have engines";
  EXPECT_EQ(mixer().playCount("sounds/light_red"), 3);
  EXPECT_EQ(mixer().playCount("sounds/light_green"), 1);
  // The lights: red at 2.5, 3.5 and 4.5 s after the scene loads, green at 5.5 s.
  for (double at : {2.5, 3.5, 4.5}) {
    // Compares 0.2 s from the beep with 0.2 s shortly before it: for the first light, 2.5 to 2.7 s
    // against 2.15 to 2.35 s. The tone has to stand out fourfold, so music or engines holding some
    // 440 Hz cannot pass for a beep.
    EXPECT_GT(toneLevel({start + at, start + at + 0.2}, 440),
              4 * toneLevel({start + at - 0.35, start + at - 0.15}, 440))
        << "a low beep at " << at << " s";
  }
  EXPECT_GT(toneLevel({start + 5.5, start + 5.8}, 880), 4 * toneLevel({start + 5.1, start + 5.4}, 880))
      << "high on green";
}

TEST_F(SoundTest, TheEngineGrowsLouderAndHigherWithThrottleAndSpeed) {
  // Music off (the game's own setting), so the engine is heard alone.
  run("prefs set FirstTime 1\nprefs set firsttimepolicy 1\nprefs set SoundControl 0\n"
      "mode racing\nprefs set CurrentLevel 1\nprefs set SelectedVehicle 10\nscene SecondMode\nadvance 7\n");
  // After the green light's beep has rung out, the player's car idles on the grid.
  const double idle = now();
  run("advance 1\ninput throttle 1\nadvance 1\n");
  const double pulling = now();
  run("advance 3\n");
  const double fast = now();
  auto* player = session->app().world().findObject("Player");
  ASSERT_TRUE(player);
  const auto* engine = player->getComponent<engine::vehicle::EngineSound>();
  ASSERT_TRUE(engine);
  // Counted from the scene load, idling is 7 to 8 s, the throttle opens at 8 s, pull is 8.5 to 9 s
  // and speed is 11.5 to 12 s. Taking the last half second of each stretch skips the change just
  // after the throttle opens.
  const Span idling{idle, idle + 1}, pull{pulling - 0.5, pulling}, speed{fast - 0.5, fast};
  EXPECT_GT(rms(pull), rms(idling) * 1.4) << "full throttle is louder than idling";
  EXPECT_GT(centroidHz(pull), centroidHz(idling) * 1.2) << "and higher";
  EXPECT_GT(centroidHz(speed), centroidHz(idling) * 1.2);
  EXPECT_GT(engine->currentPitch(), 0.8f);
  EXPECT_LT(peak({idle, fast}), kFullScale);
}

TEST_F(SoundTest, TheSpeakerSwitchHoldsThroughResumeAndSceneLoads) {
  run(std::string(kFreshSave) + "scene MainMenu\nadvance 1\n");
  EXPECT_GT(rms({now() - 0.5, now()}), 1e-3) << "the menu's music plays";
  run("press buttongSoundControl\nadvance 0.2\n");
  // Taken 0.2 s after the press, so sound from before the switch took effect stays out of the
  // silent span.
  const double off = now();
  EXPECT_EQ(mixer().masterVolume(), 0.0f);
  // A level from the menu's start, its pause and resume, and back to the menu.
  run("prefs set CurrentLevel 1\nscene Game\nadvance 1\npress btnGotit\npress SkipBtn\nadvance 1\n"
      "press PauseButton\nadvance 0.5\npress ResumeButton\nadvance 1\nscene MainMenu\nadvance 1\n");
  EXPECT_EQ(mixer().masterVolume(), 0.0f) << "still off";
  // Compared with exactly 0 over the whole stretch, so even one faint sample during a load or the
  // resume fails the test.
  EXPECT_EQ(peak({off, now()}), 0.0f) << "not one sound while the switch is off";
  run("press buttongSoundControl\nadvance 0.5\n");
  EXPECT_EQ(mixer().masterVolume(), 1.0f);
  EXPECT_GT(rms({now() - 0.3, now()}), 1e-3) << "on again, the music is back";
}

TEST_F(SoundTest, ImpactsRocketsAndExplosionsSoundWhenTheyHappen) {
  run(std::string(kFreshSave) +
      "prefs set CurrentLevel 1\nprefs set SelectedVehicle 10\nscene DerbyMode\nframes 2\npress startTheRace\n"
      "advance 4.6\n");
  EXPECT_EQ(mixer().playCount("sounds/countdown_tick"), 3);
  EXPECT_EQ(mixer().playCount("sounds/countdown_go"), 1);
  // Splits the recording at the launch: the 0.4 s before it are the fight alone, the 0.3 s after
  // it include the rocket.
  const double before = now();
  run("press btnRocket\nadvance 0.3\n");
  EXPECT_EQ(mixer().playCount("sounds/rocket_launch"), 1);
  EXPECT_EQ(mixer().playCount("sounds/rocket_flight"), 1) << "it roars in flight";
  EXPECT_GT(rms({before, now()}), rms({before - 0.4, before}) * 1.2) << "the launch is heard over the fight";
  run("advance 4\n");
  EXPECT_EQ(mixer().playCount("sounds/explosion"), 1) << "the rocket found its target";
  // Hard and soft hits are added up, so the check holds whichever of the two the ramming plays.
  const int hitsBefore = mixer().playCount("sounds/crash") + mixer().playCount("sounds/impact_soft");
  run("place Player at tag:opponent#1\nframes 3\nplace tag:opponent#1 at FallZone0\nadvance 1\n");
  EXPECT_GT(mixer().playCount("sounds/crash") + mixer().playCount("sounds/impact_soft"), hitsBefore)
      << "ramming is heard";
  // At least one, since other cars may be wrecked in the same fight.
  EXPECT_GE(mixer().playCount("sounds/wreck"), 1) << "the opponent pushed out is wrecked";
  EXPECT_LT(peak({0, now()}), kFullScale);
}

TEST_F(SoundTest, AStuntRunLandsFallsAndFinishesAudibly) {
  run(std::string(kFreshSave) +
      "prefs set CurrentLevel 1\nprefs set SelectedVehicle 10\nscene Game\nadvance 1\npress btnGotit\npress SkipBtn\n"
      "advance 1.6\npress TutorialNext\npress TutorialNext\npress TutorialNext\n");
  // Off the road to the side: the car falls, and is put back with the fall's cue.
  run("input throttle 1 steer 1\nadvance 4\ninput throttle 0 steer 0\nadvance 2\n");
  // A lower bound, as the car may fall more than once in these six seconds.
  EXPECT_GE(mixer().playCount("sounds/fall"), 1);
  // The autopilot takes over from wherever the car was put back, and the level has to be complete
  // within 70 s.
  run("autopilot on\nadvance 70\nexpect active MissionCompletePanel\n");
  EXPECT_GE(mixer().playCount("sounds/landing"), 1) << "the level's jumps come down audibly";
  EXPECT_EQ(mixer().playCount("sounds/finish"), 1);
  // The span starts at 0, so it covers the whole recording, menus and falls included.
  EXPECT_LT(peak({0, now()}), kFullScale);
}

}  // namespace
}  // namespace velmora::app

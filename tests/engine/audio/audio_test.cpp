/*
 * Tests sound playback without a sound device. An AudioSource passes its plays, pauses and volume
 * changes to the AudioMixer, which forwards them to an AudioOutput; here that output only records
 * them, so tests compare what a device would have been told. Clip positions move on as the world's
 * frames run, in real time and not in scaled game time. AudioLibrary supplies the clips, either
 * defined in code with a length or measured from WAV headers in a temporary folder.
 */
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace velmora::engine::audio {
namespace {

// Stands in for a sound device: writes down what it was told.
class RecordingOutput final : public AudioOutput {
 public:
  // Holds plays, stops, pauses and resumes in order. Volume and pitch go to the maps below
  // instead, which keep the latest value per voice, so changing them doesn't disturb the exact
  // call lists that tests compare.
  std::vector<std::string> calls;
  std::map<VoiceId, float> volumes;

  void play(VoiceId v, const AudioClip& clip, float volume, bool loop) override {
    calls.push_back("play " + std::to_string(v) + " " + clip.name + (loop ? " loop" : ""));
    volumes[v] = volume;
  }
  void stop(VoiceId v) override { calls.push_back("stop " + std::to_string(v)); }
  void pause(VoiceId v) override { calls.push_back("pause " + std::to_string(v)); }
  void resume(VoiceId v) override { calls.push_back("resume " + std::to_string(v)); }
  void setVolume(VoiceId v, float volume) override { volumes[v] = volume; }
  void setPitch(VoiceId v, float pitch) override { pitches[v] = pitch; }
  std::map<VoiceId, float> pitches;
};

void runSeconds(core::World& w, double seconds) {
  const int frames = core::Time::headlessFrames(seconds);
  for (int i = 0; i < frames; ++i) w.runFrame();
}

// The mixer is made before the world so that it outlives every source, as in the game.
struct Sound {
  // The mixer owns this object through its unique_ptr, so out is valid only while mixer lives. It
  // must stay declared above mixer, whose initialiser reads it.
  RecordingOutput* out = new RecordingOutput;
  AudioMixer mixer{std::unique_ptr<AudioOutput>(out)};
  AudioLibrary library;
  core::World w;
  core::GameObject& car = w.createObject("Car");
  AudioSource& engine = car.addComponent<AudioSource>(library.define("Engine", 1.0f));

  // Runs after the engine source has been added, so a source can't count on finding the mixer
  // while it is being constructed.
  Sound() { w.provide<AudioMixer>(&mixer); }
};

struct TimelineCase {
  const char* what;
  float timeScale;
  bool loop;
  double afterSeconds;
  bool playing;
  float time;
};

void PrintTo(const TimelineCase& c, std::ostream* os) { *os << c.what; }

// The clip is 1 s long. Looping for 2.5 s leaves two full rounds behind and stands at 0.5 s in the
// third; without a loop, a clip past its end stops and its time reads 0. The time scale changes
// none of this.
const TimelineCase kTimelineCases[] = {
    {"halfway", 1.0f, false, 0.5, true, 0.5f},
    {"past the end", 1.0f, false, 1.2, false, 0.0f},
    {"halfway while the game is paused", 0.0f, false, 0.5, true, 0.5f},
    {"past the end while the game is paused", 0.0f, false, 1.2, false, 0.0f},
    {"in slow motion the clip keeps real time", 0.25f, false, 1.2, false, 0.0f},
    {"looping, third round", 1.0f, true, 2.5, true, 0.5f},
    {"looping while paused", 0.0f, true, 2.5, true, 0.5f},
};

class Timeline : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(Timeline, PlayingFollowsRealTime) {
  const TimelineCase& c = GetParam();
  Sound s;
  s.w.setTimeScale(c.timeScale);
  s.engine.loop = c.loop;
  s.engine.play();
  EXPECT_TRUE(s.engine.isPlaying());
  runSeconds(s.w, c.afterSeconds);
  EXPECT_EQ(s.engine.isPlaying(), c.playing);
  EXPECT_NEAR(s.engine.time(), c.time, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Timeline, ::testing::ValuesIn(kTimelineCases));

// The two stretches of 0.6 s add up to more than the 1 s clip, so still playing at the end proves
// the restart. The second play reuses voice 1 with no stop in between.
TEST(AudioSource, PlayingAgainRestartsFromTheBeginning) {
  Sound s;
  s.engine.play();
  runSeconds(s.w, 0.6);
  s.engine.play();
  EXPECT_NEAR(s.engine.time(), 0.0f, 1e-6f);
  runSeconds(s.w, 0.6);
  EXPECT_TRUE(s.engine.isPlaying());
  EXPECT_NEAR(s.engine.time(), 0.6f, 1e-4f);
  EXPECT_EQ(s.mixer.playCount("Engine"), 2);
  EXPECT_EQ(s.out->calls, (std::vector<std::string>{"play 1 Engine", "play 1 Engine"}));
}

// The 0.5 s spent paused don't count: 0.3 s before the pause and 0.5 s after it give 0.8 s, and
// another 0.3 s run past the 1 s end. That natural end sends nothing to the output, so the only
// stop in the call list is the explicit one.
TEST(AudioSource, PauseKeepsThePositionAndStopGoesBackToTheStart) {
  Sound s;
  s.engine.play();
  runSeconds(s.w, 0.3);
  s.engine.pause();
  runSeconds(s.w, 0.5);
  EXPECT_FALSE(s.engine.isPlaying());
  EXPECT_TRUE(s.engine.isPaused());
  EXPECT_NEAR(s.engine.time(), 0.3f, 1e-4f);
  s.engine.unPause();
  runSeconds(s.w, 0.5);
  EXPECT_TRUE(s.engine.isPlaying());
  EXPECT_NEAR(s.engine.time(), 0.8f, 1e-4f);
  runSeconds(s.w, 0.3);
  EXPECT_FALSE(s.engine.isPlaying());

  s.engine.play();
  runSeconds(s.w, 0.4);
  s.engine.stop();
  EXPECT_FALSE(s.engine.isPlaying());
  EXPECT_EQ(s.engine.time(), 0.0f);
  s.engine.unPause();  // nothing to resume after a stop
  EXPECT_FALSE(s.engine.isPlaying());
  EXPECT_EQ(s.out->calls,
            (std::vector<std::string>{"play 1 Engine", "pause 1", "resume 1", "play 1 Engine", "stop 1"}));
}

// Pitch is speed: the 1 s clip's time runs at it from the moment it changes, and the output
// hears each change (and the kept pitch at the next play).
TEST(AudioSource, PitchRunsTheClipFasterOrSlowerFromWhenItChanges) {
  // The position adds up piece by piece: 0.2 s at speed 1 and 0.2 s at speed 2 give 0.6, then 0.4
  // s at half speed give 0.8. The last 0.12 s at speed 2 add 0.24, which passes the 1 s end.
  Sound s;
  s.engine.play();
  runSeconds(s.w, 0.2);
  s.engine.setPitch(2.0f);
  runSeconds(s.w, 0.2);
  EXPECT_NEAR(s.engine.time(), 0.6f, 1e-4f);
  s.engine.setPitch(0.5f);
  runSeconds(s.w, 0.4);
  EXPECT_NEAR(s.engine.time(), 0.8f, 1e-4f);
  s.engine.setPitch(2.0f);
  runSeconds(s.w, 0.12);
  EXPECT_FALSE(s.engine.isPlaying()) << "ended early at double speed";
  EXPECT_FLOAT_EQ(s.out->pitches[1], 2.0f);

  struct Case {
    float asked, kept;
  };
  // Pitch is held between 0.1 and 5, so zero and negative values can't stop the clip or run it
  // backwards. The last row leaves 1.5 for the play below.
  for (Case c : {Case{0.0f, 0.1f}, Case{-1.0f, 0.1f}, Case{9.0f, 5.0f}, Case{1.5f, 1.5f}}) {
    s.engine.setPitch(c.asked);
    EXPECT_FLOAT_EQ(s.engine.pitch(), c.kept) << c.asked;
  }
  // Emptied so that the value found after play can only have been sent by that play.
  s.out->pitches.clear();
  s.engine.play();
  EXPECT_FLOAT_EQ(s.out->pitches[1], 1.5f) << "a new play starts at the kept pitch";
  s.engine.pause();
  runSeconds(s.w, 0.2);
  s.engine.setPitch(1.0f);
  EXPECT_NEAR(s.engine.time(), 0.0f, 1e-4f) << "paused, no time passes whatever the pitch";
}

TEST(AudioSource, SwitchingTheObjectOffStopsItAndPlayOnAwakeStartsItAgain) {
  Sound s;
  s.engine.playOnAwake = true;
  s.engine.loop = true;
  // Nothing plays yet, so this first switch-off sends no stop; the one in the call list comes from
  // the second.
  s.car.setActive(false);
  EXPECT_FALSE(s.engine.isPlaying());
  s.car.setActive(true);
  EXPECT_TRUE(s.engine.isPlaying());
  runSeconds(s.w, 0.3);
  s.car.setActive(false);
  EXPECT_FALSE(s.engine.isPlaying());
  EXPECT_EQ(s.out->calls, (std::vector<std::string>{"play 1 Engine loop", "stop 1"}));

  core::setConsoleLogging(false);
  s.engine.play();  // refused while the car is switched off
  core::setConsoleLogging(true);
  EXPECT_FALSE(s.engine.isPlaying());
  EXPECT_EQ(s.mixer.playCount(), 1);
}

TEST(AudioSource, RemovingTheSourceFreesItsVoice) {
  Sound s;
  s.engine.loop = true;
  s.engine.play();
  s.w.destroy(s.car);
  // The source is removed by the time this frame has run, and its voice is stopped on the way.
  s.w.runFrame();
  EXPECT_EQ(s.out->calls.back(), "stop 1");
  s.mixer.setMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(s.out->volumes[1], 1.0f);  // no longer followed
}

TEST(AudioSource, WithoutAClipOrAMixerNothingBreaks) {
  // This world has no mixer, so nothing can be heard, yet the source keeps its own time: the 0.5 s
  // horn counts as playing and is over after 0.6 s.
  core::World w;
  core::GameObject& o = w.createObject("Speaker");
  auto& source = o.addComponent<AudioSource>();
  core::setConsoleLogging(false);
  core::clearLogCapture();
  source.play();
  core::setConsoleLogging(true);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(core::capturedLogLines().back(), "audio source Speaker has no clip to play");
  AudioLibrary library;
  source.clip = library.define("Horn", 0.5f);
  source.play();
  EXPECT_TRUE(source.isPlaying());
  runSeconds(w, 0.6);
  EXPECT_FALSE(source.isPlaying());
}

struct VolumeCase {
  float master, expectedMaster;
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << "master " << c.master; }

class MasterVolume : public ::testing::TestWithParam<VolumeCase> {};

// The output hears source volume times master, for example 0.8 * 0.25 = 0.2. Both factors are
// clamped to 0..1, and a NaN master becomes 0. Muting sends 0 without stopping the clip. After a
// volume of 3 is clamped to 1, the output equals the master alone.
TEST_P(MasterVolume, IsClampedAndAppliedToPlayingVoices) {
  Sound s;
  s.engine.setVolume(0.8f);
  s.engine.play();
  s.mixer.setMasterVolume(GetParam().master);
  EXPECT_FLOAT_EQ(s.mixer.masterVolume(), GetParam().expectedMaster);
  EXPECT_FLOAT_EQ(s.out->volumes[1], 0.8f * GetParam().expectedMaster);
  s.engine.setMute(true);
  EXPECT_FLOAT_EQ(s.out->volumes[1], 0.0f);
  EXPECT_TRUE(s.engine.isPlaying());
  s.engine.setMute(false);
  s.engine.setVolume(3.0f);
  EXPECT_FLOAT_EQ(s.engine.volume(), 1.0f);
  EXPECT_FLOAT_EQ(s.out->volumes[1], GetParam().expectedMaster);
}

INSTANTIATE_TEST_SUITE_P(Cases, MasterVolume,
                         ::testing::Values(VolumeCase{-1.0f, 0.0f}, VolumeCase{0.25f, 0.25f}, VolumeCase{2.0f, 1.0f},
                                           VolumeCase{std::nanf(""), 0.0f}));

TEST(AudioMixer, CountsPlaysPerClip) {
  Sound s;
  AudioSource& horn = s.car.addComponent<AudioSource>(s.library.define("Horn", 0.2f));
  s.engine.play();
  horn.play();
  horn.play();
  EXPECT_EQ(s.mixer.playCount(), 3);
  EXPECT_EQ(s.mixer.playCount("Horn"), 2);
  EXPECT_EQ(s.mixer.playCount("Crash"), 0);
  s.mixer.resetCounts();
  EXPECT_EQ(s.mixer.playCount(), 0);
}

// A temporary assets folder holding sound files written byte by byte.
class Library : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("velmora_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Declared after dir because its initialiser reads it; the folder itself is created later, in
  // SetUp.
  core::Resources resources{dir};

  void SetUp() override { std::filesystem::create_directories(dir / "Sounds"); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Writes the lowest byte first whatever the host's byte order, as WAV needs: 8000 is 0x1F40 and
  // becomes 40 1F 00 00.
  static void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  }
  static void put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
  }
  // 16-bit mono PCM at sampleRate, with an odd-sized LIST chunk before the data as editors write.
  void writeWav(const std::string& path, std::uint32_t sampleRate, std::uint32_t dataBytes) {
    std::string body = "WAVE";
    body += "fmt ";
    put32(body, 16);
    put16(body, 1);
    put16(body, 1);
    put32(body, sampleRate);
    // Bytes per second: one channel of 2-byte samples, so twice the sample rate.
    put32(body, sampleRate * 2);
    put16(body, 2);
    put16(body, 16);
    body += "LIST";
    // The size counts the 5 bytes of content but not the pad byte that follows. A reader that
    // skips only 5 bytes lands one short and misses the data chunk.
    put32(body, 5);
    body += "INFOx";
    body.push_back('\0');  // pad byte
    body += "data";
    put32(body, dataBytes);
    body.append(dataBytes, '\0');
    std::string file = "RIFF";
    put32(file, static_cast<std::uint32_t>(body.size()));
    file += body;
    std::ofstream(dir / path, std::ios::binary) << file;
  }
};

TEST_F(Library, MeasuresWavFilesFromTheirHeader) {
  writeWav("Sounds/Coin.wav", 8000, 8000);
  AudioLibrary library(&resources);
  SharedClip coin = library.load("Sounds/Coin");
  // 8000 data bytes at 8000 samples a second and 2 bytes a sample last 0.5 s.
  EXPECT_FLOAT_EQ(coin->lengthSeconds, 0.5f);
  EXPECT_EQ(coin->file, dir / "Sounds/Coin.wav");
  EXPECT_EQ(library.load("Sounds/Coin"), coin);
}

TEST_F(Library, UnknownOrUnreadableSoundsGetTheDefaultLengthAndAWarning) {
  std::ofstream(dir / "Sounds/Broken.wav", std::ios::binary) << "RIFF";
  AudioLibrary library(&resources);
  core::setConsoleLogging(false);
  core::clearLogCapture();
  SharedClip missing = library.load("Sounds/Missing");
  // The second load returns the clip kept from the first and warns no more, which is why the log
  // below holds a single line for this sound.
  SharedClip again = library.load("Sounds/Missing");
  SharedClip broken = library.load("Sounds/Broken");
  core::setConsoleLogging(true);
  EXPECT_EQ(missing, again);
  EXPECT_FLOAT_EQ(missing->lengthSeconds, AudioLibrary::kDefaultLengthSeconds);
  EXPECT_FLOAT_EQ(broken->lengthSeconds, AudioLibrary::kDefaultLengthSeconds);
  EXPECT_EQ(core::capturedLogLines(), (std::vector<std::string>{
                                          "sound Sounds/Missing not found; playing silence for 1 s",
                                          "sound Sounds/Broken has no readable WAV header; taking it as 1 s long",
                                      }));
}

TEST_F(Library, DefinedClipsComeBeforeFiles) {
  writeWav("Sounds/Coin.wav", 8000, 8000);
  AudioLibrary library(&resources);
  // Must win over the file of the same name, whose header would give 0.5 s.
  library.define("Sounds/Coin", 2.0f);
  EXPECT_FLOAT_EQ(library.load("Sounds/Coin")->lengthSeconds, 2.0f);
  EXPECT_TRUE(library.contains("Sounds/Coin"));
}

}  // namespace
}  // namespace velmora::engine::audio

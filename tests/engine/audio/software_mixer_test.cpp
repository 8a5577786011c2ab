// The mix as it reaches the speakers: levels, ramps, loops, pan and the limiter, sample by sample.
#include "engine/audio/software_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/pcm.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace velmora::engine::audio {
namespace {

// The mixer, the default tone and the frame counts in these tests share this rate, so at pitch 1
// one sample of such a tone fills one output frame.
constexpr int kRate = 44100;

// The wave starts at zero, and a whole number of cycles also ends where it began, so such a clip
// can loop without a jump: 110 Hz for one second is exactly 110 cycles.
SharedPcm tonePcm(double hz, double seconds, float amplitude, int rate = kRate) {
  auto p = std::make_shared<Pcm>();
  p->rate = rate;
  p->channels = 1;
  const auto n = static_cast<std::size_t>(seconds * rate);
  for (std::size_t i = 0; i < n; ++i)
    p->samples.push_back(amplitude *
                         static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate)));
  return p;
}

// A flat level has no movement of its own, so any step heard in the output comes from the mixer's
// gain. Rate and channels stay at what Pcm starts with.
SharedPcm constantPcm(float value, double seconds) {
  auto p = std::make_shared<Pcm>();
  p->samples.assign(static_cast<std::size_t>(seconds * kRate), value);
  return p;
}

// Keeps everything mixed so far in one growing buffer, so a jump between two run calls shows up
// just like one inside a call.
struct Mixed {
  SoftwareMixer mixer{kRate};
  std::vector<float> out;  // stereo
  // The returned clip carries no samples. Its name is what ties it to the PCM handed to the mixer,
  // so both must use the same one.
  AudioClip clip(const std::string& name, SharedPcm pcm) {
    mixer.provide(name, std::move(pcm));
    return AudioClip{name, 1.0f, {}};
  }
  void run(double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    // Counted in floats, two per frame: 0.1 s is 4410 frames and 8820 floats. The pointer is taken
    // after the resize because growing the vector may move its storage.
    const std::size_t at = out.size();
    out.resize(at + 2 * frames);
    mixer.mix(out.data() + at, frames);
  }
  // Covers both channels and gives 0 when there is nothing after fromFrame.
  float peak(std::size_t fromFrame = 0) const {
    float p = 0;
    for (std::size_t i = 2 * fromFrame; i < out.size(); ++i) p = std::max(p, std::abs(out[i]));
    return p;
  }
  // The largest change between neighbouring samples of one channel: a click is a big one.
  float largestStep(int channel, std::size_t fromFrame = 1) const {
    float m = 0;
    // Starts at frame 1 at the earliest, since each frame is compared with the one before it.
    for (std::size_t f = std::max<std::size_t>(1, fromFrame); f < out.size() / 2; ++f)
      m = std::max(m, std::abs(out[2 * f + channel] - out[2 * (f - 1) + channel]));
    return m;
  }
};

// Voices of one case start together on the same clip, so their peaks add up: six at 0.7 would
// reach 4.2 without the limiter. The single full-scale tone must be limited as well, so the test
// counts on a ceiling below 1.0.
TEST(SoftwareMixer, TheLimiterKeepsEverySampleUnderTheCeiling) {
  struct Case {
    const char* what;
    int voices;
    float amplitude;
    double hz;
  };
  const Case cases[] = {
      {"six engines in phase", 6, 0.7f, 110.0},
      {"one full-scale tone", 1, 1.0f, 440.0},
      {"a wall of twenty", 20, 1.0f, 55.0},
      {"a sudden click-like burst", 3, 1.0f, 5000.0},
  };
  for (const Case& c : cases) {
    // A new mixer for each case, so neither the peak nor the count of limited frames carries over.
    Mixed m;
    const AudioClip clip = m.clip("Tone", tonePcm(c.hz, 1.0, c.amplitude));
    for (int v = 1; v <= c.voices; ++v) m.mixer.play(static_cast<VoiceId>(v), clip, 1.0f, true);
    m.run(1.0);
    EXPECT_LE(m.peak(), SoftwareMixer::kCeiling + 1e-6f) << c.what;
    EXPECT_GT(m.peak(), SoftwareMixer::kCeiling * 0.8f) << c.what << ": turned down, not silenced";
    EXPECT_GT(m.mixer.stats().limitedFrames, 0u) << c.what;
  }
}

TEST(SoftwareMixer, AQuietMixPassesTheLimiterUntouched) {
  Mixed m;
  const auto pcm = tonePcm(440.0, 0.5, 0.5f);
  m.mixer.play(1, m.clip("Tone", pcm), 1.0f, false);
  m.run(0.5);
  EXPECT_EQ(m.mixer.stats().limitedFrames, 0u);
  // Past the start's short rise the output is the clip, a few frames late (the limiter's look-ahead).
  std::size_t delay = 0;
  while (delay < 200 && std::abs(m.out[2 * (1000 + delay)] - pcm->samples[1000]) > 1e-4f) ++delay;
  // Without a match the search ends at 200, and the comparison below would then use a meaningless
  // offset.
  ASSERT_LT(delay, 200u);
  // A stride of 997 frames is about 9.95 cycles of the tone, so the checks land on different
  // points of the wave. With the delay added, the last one stays below frame 20143 of the 22050
  // mixed.
  for (std::size_t f = 1000; f < 20000; f += 997) EXPECT_NEAR(m.out[2 * (f + delay)], pcm->samples[f], 1e-4f);
}

TEST(SoftwareMixer, VolumeChangesPausesStopsAndReplaysNeverClick) {
  Mixed m;
  const AudioClip clip = m.clip("Hum", constantPcm(0.8f, 1.0));
  // The most one frame may move: the whole level over the ramp's length.
  const float ramp = 0.8f / static_cast<float>(SoftwareMixer::kRampSeconds * kRate) * 1.01f;
  m.mixer.play(1, clip, 1.0f, true);
  m.run(0.1);
  m.mixer.setVolume(1, 0.0f);  // the speaker switch turned off
  m.run(0.05);
  // The second last float is the left sample of the final frame. It is compared with exactly zero,
  // so a fade that merely comes close would fail.
  EXPECT_EQ(m.out[m.out.size() - 2], 0.0f) << "silent once the ramp is over";
  m.mixer.setVolume(1, 1.0f);  // and on
  m.run(0.05);
  m.mixer.pause(1);
  m.run(0.05);
  EXPECT_EQ(m.out[m.out.size() - 2], 0.0f) << "paused";
  m.mixer.resume(1);
  m.run(0.05);
  m.mixer.play(1, clip, 1.0f, true);  // from the start again, over itself
  m.run(0.05);
  m.mixer.stop(1);
  m.run(0.05);
  EXPECT_EQ(m.out[m.out.size() - 2], 0.0f) << "stopped";
  // A stopped voice must also be given up once its fade has ended, not just go quiet.
  EXPECT_EQ(m.mixer.voiceCount(), 0);
  EXPECT_LE(m.largestStep(0), ramp * 2.0f) << "every change ramps";
}

TEST(SoftwareMixer, ALoopWrapsWithoutATickAtAnyPitch) {
  for (float pitch : {1.0f, 0.37f, 1.9f}) {
    Mixed m;
    // 100 whole cycles a second at half the output rate, as the game's loops are recorded.
    m.mixer.play(1, m.clip("Loop", tonePcm(100.0, 1.0, 0.5f, 22050)), 1.0f, true);
    m.mixer.setPitch(1, pitch);
    // Long enough to pass the clip's end even at the slowest pitch: 3 s at 0.37 plays 1.11 s of
    // the one-second loop, and at 1.9 it plays 5.7 s, which is five wraps.
    m.run(3.0);
    // Neighbouring samples of a sine with amplitude A differ by at most 2A sin(pi f / rate). At
    // pitch 1 that is about 0.0071, and the 5% margin makes it 0.0075.
    const float smooth = 2 * 0.5f * static_cast<float>(std::sin(std::numbers::pi * 100.0 * pitch / kRate)) * 1.05f;
    // The first 2000 frames, about 45 ms, are left out because the rise at the start adds steps
    // that have nothing to do with the loop.
    EXPECT_LE(m.largestStep(0, 2000), smooth) << "pitch " << pitch << ": no step larger than the tone's own";
  }
}

TEST(SoftwareMixer, PanSeekAndAScenesFadeIn) {
  Mixed m;
  const AudioClip hum = m.clip("Hum", constantPcm(0.5f, 1.0));
  m.mixer.play(1, hum, 1.0f, true);
  m.mixer.setPan(1, -1.0f);
  m.run(0.1);
  EXPECT_NEAR(m.out[m.out.size() - 2], 0.5f, 1e-5f) << "left at full";
  EXPECT_NEAR(m.out[m.out.size() - 1], 0.0f, 1e-5f) << "right silent";
  // The old voice gets time to fade out, so that the next readings come from a single voice.
  m.mixer.stop(1);
  m.run(0.05);

  // Seeking a loop past its end wraps into it.
  auto ramp = std::make_shared<Pcm>();
  // The level grows by 0.5 over one second, so an output value tells the position in the clip:
  // 0.25 means half a second in.
  for (int i = 0; i < kRate; ++i) ramp->samples.push_back(static_cast<float>(i) / kRate * 0.5f);
  m.mixer.play(2, m.clip("Ramp", ramp), 1.0f, true);
  // 1.5 s in a one-second loop lands at 0.5 s. After the 0.02 s run the level is near 0.26, and
  // the tolerance takes in that progress and the output delay.
  m.mixer.seek(2, 1.5f);
  m.run(0.02);
  EXPECT_NEAR(m.out[m.out.size() - 2], 0.25f, 0.02f) << "half way through the clip";
  m.mixer.stop(2);
  m.run(0.05);

  // Set before play, since it is meant for sounds that start afterwards. At 0.15 s of the 0.3 s
  // fade the 0.5 level stands at 0.25, and the second run goes past the end.
  m.mixer.fadeInNewSounds(0.3f);
  m.mixer.play(3, hum, 1.0f, true);
  m.run(0.15);
  EXPECT_NEAR(m.out[m.out.size() - 2], 0.25f, 0.03f) << "half way up at half the fade";
  m.run(0.2);
  EXPECT_NEAR(m.out[m.out.size() - 2], 0.5f, 1e-4f) << "full after it";
}

TEST(Pcm, DecodesTheCommonWavFormatsAndRefusesTheRest) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("velmora_pcm_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const std::string& name, int format, int channels, int bits,
                   const std::vector<unsigned char>& data) {
    // The stream closes when the lambda returns, so the file is complete on disk before decodeWav
    // opens it.
    std::ofstream out(dir / name, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // 36 is what surrounds the data after this field: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data chunk's header.
    u32(static_cast<std::uint32_t>(36 + data.size()));
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(static_cast<std::uint16_t>(format));
    u16(static_cast<std::uint16_t>(channels));
    u32(8000);
    u32(static_cast<std::uint32_t>(8000 * channels * bits / 8));
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(static_cast<std::uint16_t>(bits));
    out.write("data", 4);
    u32(static_cast<std::uint32_t>(data.size()) + 1000);  // claims more than there is
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return dir / name;
  };
  struct Case {
    const char* what;
    int format, channels, bits;
    std::vector<unsigned char> data;
    std::size_t frames;
    float first;
  };
  const float half = 0.5f;
  std::vector<unsigned char> f32(4);
  std::memcpy(f32.data(), &half, 4);
  // Each first sample is half scale in its own format: (192 - 128) / 128 for unsigned 8-bit,
  // 0x4000 / 0x8000 for 16-bit and 0x400000 / 0x800000 for 24-bit, low byte first. Four bytes of
  // 16-bit stereo make a single frame.
  const Case cases[] = {
      {"8-bit", 1, 1, 8, {192, 64}, 2, 0.5f},
      {"16-bit stereo", 1, 2, 16, {0x00, 0x40, 0x00, 0xC0}, 1, 0.5f},
      {"24-bit", 1, 1, 24, {0x00, 0x00, 0x40}, 1, 0.5f},
      {"float", 3, 1, 32, f32, 1, 0.5f},
  };
  for (const Case& c : cases) {
    const SharedPcm pcm = decodeWav(write(std::string(c.what) + ".wav", c.format, c.channels, c.bits, c.data));
    ASSERT_TRUE(pcm) << c.what;
    EXPECT_EQ(pcm->frames(), c.frames) << c.what << ": no frames beyond the file's end";
    EXPECT_NEAR(pcm->samples[0], c.first, 1e-3f) << c.what;
    EXPECT_EQ(pcm->rate, 8000);
  }
  EXPECT_FALSE(decodeWav(write("adpcm.wav", 2, 1, 4, {1, 2, 3})));
  EXPECT_FALSE(decodeWav(dir / "missing.wav"));
  std::ofstream(dir / "junk.wav") << "RIFF....WAVEjunk";
  EXPECT_FALSE(decodeWav(dir / "junk.wav"));
  std::filesystem::remove_all(dir);
}

TEST(AudioListener, PlacesSoundsByDistanceAndSideAndHearsOnlyTheNearestFew) {
  AudioMixer mixer;
  core::World w;
  w.provide<AudioMixer>(&mixer);
  core::GameObject& ears = w.createObject("Camera");
  auto& listener = ears.addComponent<AudioListener>();
  // All five cars share this one clip object, which is what makes them compete for the same few
  // places.
  const auto engine = std::make_shared<const AudioClip>(AudioClip{"Engine", 1.0f, {}});
  std::vector<AudioSource*> cars;
  for (int i = 0; i < 5; ++i) {
    core::GameObject& car = w.createObject("Car" + std::to_string(i));
    // The cars stand at 5, 10, 15, 20 and 25 m, all within the 40 m range, so the fourth is
    // silenced by the limit on sounds per clip and not by its distance.
    car.transform().setPosition({static_cast<float>(i + 1) * 5.0f, 0.0f, 0.0f});  // to the right
    auto& s = car.addComponent<AudioSource>(engine);
    s.maxDistanceMetres = 40.0f;
    cars.push_back(&s);
  }
  w.runFrame();
  EXPECT_GT(cars[0]->placementGain(), cars[1]->placementGain());
  EXPECT_GT(cars[2]->placementGain(), 0.0f);
  EXPECT_EQ(cars[3]->placementGain(), 0.0f) << "only the nearest three of one clip";
  EXPECT_GT(cars[0]->pan(), 0.5f) << "on the right";
  // Gain and pan are worked out during a frame, so the move shows only after the next runFrame.
  // Two metres lies inside the zone of full level, which the table below tests up to 4 m.
  cars[0]->transform().setPosition({-2.0f, 0.0f, 0.0f});
  w.runFrame();
  EXPECT_EQ(cars[0]->placementGain(), 1.0f) << "close by: full";
  EXPECT_LT(cars[0]->pan(), -0.5f) << "now on the left";
  struct Case {
    float metres, gain;
  };
  for (Case c : {Case{0.0f, 1.0f}, Case{4.0f, 1.0f}, Case{40.0f, 0.0f}, Case{100.0f, 0.0f}})
    EXPECT_NEAR(listener.gainAt(c.metres, 40.0f), c.gain, 1e-5f) << c.metres << " m";
  // Starting from full level means that 5 m must already be quieter than 1.0.
  float last = 1.0f;
  for (float d = 5.0f; d < 40.0f; d += 5.0f) {
    EXPECT_LT(listener.gainAt(d, 40.0f), last) << "falls steadily, " << d << " m";
    last = listener.gainAt(d, 40.0f);
  }
}

}  // namespace
}  // namespace velmora::engine::audio

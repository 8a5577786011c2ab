// The sound of the benchmark scenes and the cost of mixing it. Not a test: run it and read it.
//
// 1. The benchmark scenes: the largest race (level 10, five opponents), stunt level 8 and derby
//    arena 10, the autopilot driving, each 30 s headless with their sound recorded through the game's mixer: peak,
//    clipped frames (the goal: none) and the share of frames the limiter turned down.
// 2. Mixing a busy moment of a race, 18 voices (six engines of two layers each at gliding
//    pitches, music and four one-shots), in 1024-frame blocks as the device asks: seconds of
//    sound mixed per second of wall-clock time, median and spread of five alternating rounds.
//    Beside it a floor, not the same work: SDL_MixAudioFormat summing the same 18 clips,
//    already at the device's rate and format, into each block, with no pitch, pan, ramp or
//    limiter. (SDL_mixer itself, which would do the same work, mixes only on its own device
//    thread at the pace of real time, so it cannot be timed here.)
// Usage: velmora_sound_bench [--smoke] (--short says the same)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/scratch_session.h"
#include "app/script.h"
#include "common/rounds.h"
#include "engine/audio/software_mixer.h"
#include "engine/audio/sound_recorder.h"
#include "engine/core/world.h"
#include "engine/vehicle/autopilot.h"

namespace {

using namespace velmora;
using Clock = std::chrono::steady_clock;

struct Scene {
  const char* what;
  const char* scene;
  const char* setup;  // script lines before the scene loads
  const char* start;  // and after: what lets play begin
};

bool recordScenes(double seconds) {
  const Scene scenes[] = {
      {"race level 10, five opponents", "SecondMode", "mode racing\nprefs set CurrentLevel 10\n", ""},
      {"stunt level 8", "Game", "prefs set CurrentLevel 8\nprefs set tutoshow 1\n", "press SkipBtn\n"},
      {"derby arena 10", "DerbyMode", "prefs set CurrentLevel 10\n", "press startTheRace\n"},
  };
  bool allClean = true;
  for (const Scene& s : scenes) {
    engine::audio::SoundRecorder recorder;
    app::AppOptions options;
    options.assetsDir = VELMORA_BENCH_ASSETS_DIR;
    options.soundRecorder = &recorder;
    const bool ran = app::inScratchSession(options, std::cerr, [&](app::Session& session, const app::AppOptions&) {
      app::ScriptRunner runner;
      std::ostringstream out, err;
      const std::string script = std::string(
                                     "prefs set FirstTime 1\nprefs set firsttimepolicy 1\nprefs set SoundControl 1\n"
                                     "prefs set SelectedVehicle 10\n") +
                                 s.setup + "scene " + s.scene + "\nframes 2\n" + s.start;
      if (!runner.load(script, err) || !runner.run(session, out, err)) return false;
      engine::vehicle::setAutopilot(session.app().world(), true);
      session.frames(engine::core::Time::headlessFrames(seconds));
      return true;
    });
    if (!ran) return false;
    std::size_t clipped = 0;
    float peak = 0;
    for (std::size_t f = 0; f < recorder.frames(); ++f) {
      const float p = std::max(std::abs(recorder.samples()[2 * f]), std::abs(recorder.samples()[2 * f + 1]));
      peak = std::max(peak, p);
      if (p >= 32767.0f / 32768.0f) ++clipped;
    }
    const auto stats = recorder.mixer().stats();
    std::printf("%-32s %5.1f s  peak %5.1f dBFS  clipped frames %zu  limited %.1f%% of frames\n", s.what,
                static_cast<double>(recorder.frames()) / recorder.rate(), 20.0 * std::log10(std::max(peak, 1e-9f)),
                clipped,
                100.0 * static_cast<double>(stats.limitedFrames) /
                    static_cast<double>(std::max<std::size_t>(1, stats.framesMixed)));
    allClean = allClean && clipped == 0;
  }
  return allClean;
}

constexpr int kRate = 44100;
constexpr int kVoices = 18;
constexpr std::size_t kBlock = 1024;

engine::audio::SharedPcm loopPcm(double hz, int rate) {
  auto p = std::make_shared<engine::audio::Pcm>();
  p->rate = rate;
  for (int i = 0; i < rate; ++i)
    p->samples.push_back(0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate)));
  return p;
}

double oursSecondsPerSecond(double seconds) {
  engine::audio::SoftwareMixer mixer(kRate);
  for (int v = 1; v <= kVoices; ++v) {
    const std::string name = "Voice" + std::to_string(v);
    mixer.provide(name, loopPcm(50.0 + 10.0 * v, 22050));  // the game's clips are at 22.05 kHz
    mixer.play(static_cast<engine::audio::VoiceId>(v), engine::audio::AudioClip{name, 1.0f, {}}, 0.5f, true);
    mixer.setPan(static_cast<engine::audio::VoiceId>(v), -0.8f + 0.1f * static_cast<float>(v));
  }
  std::vector<float> out(2 * kBlock);
  const auto blocks = static_cast<std::size_t>(seconds * kRate / kBlock);
  const auto start = Clock::now();
  for (std::size_t b = 0; b < blocks; ++b) {
    // The engines change pitch every game frame, about every block.
    for (int v = 1; v <= 12; ++v)
      mixer.setPitch(static_cast<engine::audio::VoiceId>(v), 0.5f + 0.001f * static_cast<float>(b % 1000));
    mixer.mix(out.data(), kBlock);
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  return static_cast<double>(blocks * kBlock) / kRate / wall;
}

double sdlSecondsPerSecond(double seconds) {
  std::vector<std::vector<Sint16>> clips(kVoices);
  for (int v = 0; v < kVoices; ++v) {
    const auto pcm = loopPcm(50.0 + 10.0 * (v + 1), kRate);  // converted to the device's rate at load
    for (float s : pcm->samples)
      clips[static_cast<std::size_t>(v)].insert(clips[static_cast<std::size_t>(v)].end(), 2,
                                                static_cast<Sint16>(s * 32767));
  }
  std::vector<std::size_t> at(kVoices, 0);
  std::vector<Sint16> out(2 * kBlock);
  const auto blocks = static_cast<std::size_t>(seconds * kRate / kBlock);
  const auto start = Clock::now();
  for (std::size_t b = 0; b < blocks; ++b) {
    std::fill(out.begin(), out.end(), 0);
    for (int v = 0; v < kVoices; ++v) {
      auto& clip = clips[static_cast<std::size_t>(v)];
      auto& pos = at[static_cast<std::size_t>(v)];
      std::size_t done = 0;
      while (done < 2 * kBlock) {
        const std::size_t n = std::min(2 * kBlock - done, clip.size() - pos);
        SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data() + done),
                           reinterpret_cast<const Uint8*>(clip.data() + pos), AUDIO_S16SYS,
                           static_cast<Uint32>(n * sizeof(Sint16)), SDL_MIX_MAXVOLUME / 2);
        done += n;
        pos = (pos + n) % clip.size();
      }
    }
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  return static_cast<double>(blocks * kBlock) / kRate / wall;
}

}  // namespace

int main(int argc, char** argv) {
  // --smoke (once, short, with the suite): the scenes' sound must not clip; --short says the same.
  const bool shortRun = argc > 1 && std::string(argv[1]) == "--short";
  const auto options = bench::parseBenchOptions(argc, argv, 5);
  const bool smoke = options.smoke || shortRun;
  const bool clean = recordScenes(smoke ? 3.0 : 30.0);
  std::vector<double> ours, sdl;
  const double seconds = smoke ? 1.0 : 20.0;
  bench::alternateRounds(
      smoke ? 1 : options.rounds, [&](int) { ours.push_back(oursSecondsPerSecond(seconds)); },
      [&](int) { sdl.push_back(sdlSecondsPerSecond(seconds)); });
  if (ours.empty() || sdl.empty() || bench::median(ours) <= 0.0 || bench::median(sdl) <= 0.0) {
    std::fprintf(stderr, "the mixers mixed nothing: nothing measured\n");
    return bench::kCannotMeasure;
  }
  // Ours costs floor / ours times the plain sum, round by round.
  const std::vector<double> ratios = bench::perRoundRatios(sdl, ours);
  std::printf("mixing %d voices in %zu-frame blocks, seconds of sound per wall second (median, min-max):\n", kVoices,
              kBlock);
  std::printf("  ours (resampled, panned, ramped, limited):  %.0f (%s)\n", bench::median(ours),
              bench::spread(ours, "%.0f").c_str());
  std::printf("  floor: SDL_MixAudioFormat, a plain sum:    %.0f (%s)\n", bench::median(sdl),
              bench::spread(sdl, "%.0f").c_str());
  std::printf("  ours costs %.2fx the floor (%s over the rounds)\n", bench::median(ratios),
              bench::spread(ratios).c_str());
  return clean ? 0 : 1;
}

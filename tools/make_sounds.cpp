// Synthesises the game's sounds as 16-bit mono WAV files, so the game ships with sound and no
// copied audio: three music loops (menu, race, derby), button click and back, coin, the
// engine's idle and on-load loops, impacts, a landing, a fall, a rocket's launch and flight,
// explosion, wreck, the starting lights, the finish, the derby countdown and warning. The same
// output every run (fixed noise seeds). Loops are built on a circle: whatever rings past the
// end is added at the start, so they repeat without a seam.
// Usage: velmora_make_sounds OUTDIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/pcm.h"

namespace {

// 22.05 kHz keeps a music loop near 700 KB and is plenty for a phone speaker.
constexpr int kRate = 22050;
constexpr double kPi = std::numbers::pi;

using Samples = std::vector<double>;

struct Noise {
  std::uint32_t state = 0x12345678u;
  double next() {  // -1..1
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
  }
};

Samples silence(double seconds) { return Samples(static_cast<std::size_t>(seconds * kRate), 0.0); }

double envelope(double t, double attack, double decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// A tone with a few harmonics, added into out from start for length seconds.
// wrap: a loop, where what runs past the end sounds at the start.
void tone(Samples& out, double start, double length, double hz, double volume, double attack, double decay,
          double brightness = 0.3, bool wrap = false) {
  const auto s0 = static_cast<std::size_t>(start * kRate);
  const auto n = static_cast<std::size_t>(length * kRate);
  for (std::size_t i = 0; i < n && (wrap || s0 + i < out.size()); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double ph = 2 * kPi * hz * t;
    const double v = std::sin(ph) + brightness * std::sin(2 * ph) + brightness * 0.5 * std::sin(3 * ph);
    // The last 5 ms fade out so notes never click when cut.
    const double tail = std::min(1.0, (length - t) / 0.005);
    out[(s0 + i) % out.size()] += v * volume * envelope(t, attack, decay) * tail;
  }
}

void kick(Samples& out, double start, double volume) {
  const auto s0 = static_cast<std::size_t>(start * kRate);
  double phase = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(0.25 * kRate); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += 2 * kPi * (50.0 + 120.0 * std::exp(-t * 30.0)) / kRate;
    out[(s0 + i) % out.size()] += std::sin(phase) * volume * std::exp(-t * 12.0);
  }
}

void hat(Samples& out, double start, double volume, Noise& noise) {
  const auto s0 = static_cast<std::size_t>(start * kRate);
  double prev = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(0.05 * kRate); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double n = noise.next();
    out[(s0 + i) % out.size()] += (n - prev) * 0.5 * volume * std::exp(-t * 80.0);  // differenced: only the hiss
    prev = n;
  }
}

double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A loop of whole bars, so it repeats without a seam: bass on the root, an arpeggio over the
// chord, kick and hats. chords are root notes, one per bar; minor selects the minor third.
Samples musicLoop(double bpm, const std::vector<int>& chords, bool minor, double swing, std::uint32_t seed) {
  const double beat = 60.0 / bpm;
  const double bar = beat * 4;
  Samples out = silence(bar * static_cast<double>(chords.size()));
  Noise noise{seed};
  for (std::size_t b = 0; b < chords.size(); ++b) {
    const double t0 = bar * static_cast<double>(b);
    const int root = chords[b];
    const int third = root + (minor ? 3 : 4);
    // Notes ring a little into the next, and the last bar's into the first, so there is never
    // a gap of silence between beats or at the loop's seam.
    for (int q = 0; q < 4; ++q)
      tone(out, t0 + q * beat, beat * 1.1, midiHz(root - 12), 0.28, 0.01, beat * 0.6, 0.5, true);
    const int arp[] = {root + 12, third + 12, root + 19, third + 24};
    for (int e = 0; e < 8; ++e) {
      const double at = t0 + e * beat * 0.5 + ((e % 2) ? swing * beat * 0.5 : 0.0);
      tone(out, at, beat * 0.6, midiHz(arp[e % 4]), 0.12, 0.005, beat * 0.25, 0.2, true);
    }
    for (int q = 0; q < 4; ++q) {
      if (q % 2 == 0) kick(out, t0 + q * beat, 0.5);
      hat(out, t0 + q * beat + beat * 0.5, 0.25, noise);
    }
  }
  return out;
}

// One of the engine's two layers: idle recorded at 1500 rpm, on load at 3000 rpm (a
// four-cylinder fires twice a turn: 50 and 100 times a second). Each firing is a pop of decaying resonances (the
// exhaust's body and pipe), a little louder or softer than the last and slightly uneven between cylinders, which gives
// the lope; on load the higher resonances and the intake's hiss come up. Harmonics reach a few kHz, so a phone speaker
// plays the engine too. One second holds whole firings, and every pop's tail wraps to the start: the loop has no seam
// at any pitch.
Samples engineLayer(bool onLoad) {
  struct Resonance {
    double hz, decaySeconds, amplitude;
  };
  const std::vector<Resonance> idle = {{140, 0.012, 0.6}, {480, 0.006, 0.85}, {1150, 0.003, 0.6}, {2600, 0.0015, 0.32}};
  const std::vector<Resonance> load = {
      {120, 0.011, 0.9}, {400, 0.007, 0.85}, {1150, 0.0035, 0.65}, {2700, 0.0018, 0.38}, {4100, 0.0011, 0.18}};
  const auto& body = onLoad ? load : idle;
  const int firings = onLoad ? 100 : 50;
  const double cylinder[] = {1.0, 0.86, 1.08, 0.93};
  Samples out = silence(1.0);
  const std::size_t n = out.size();
  Noise noise{onLoad ? 21u : 17u};
  for (int f = 0; f < firings; ++f) {
    const double at = static_cast<double>(f) * static_cast<double>(n) / firings;
    const double strength = cylinder[f % 4] * (1.0 + (onLoad ? 0.12 : 0.22) * noise.next());
    const auto first = static_cast<std::size_t>(std::ceil(at));
    for (std::size_t k = 0; k < static_cast<std::size_t>(0.05 * kRate); ++k) {
      const double t = (static_cast<double>(first + k) - at) / kRate;
      double v = 0;
      for (const Resonance& r : body) v += r.amplitude * std::exp(-t / r.decaySeconds) * std::sin(2 * kPi * r.hz * t);
      // A 0.3 ms rise keeps the pop from clicking.
      v *= std::min(1.0, t / 0.0003);
      out[(first + k) % n] += v * strength;
    }
  }
  // Breath: band-limited noise that pulses with the firings, run twice round the circle so the
  // filters' state meets itself at the seam.
  const double hiss = onLoad ? 0.22 : 0.08;
  double lp = 0, hpIn = 0, hp = 0;
  Samples breath(n, 0.0);
  for (int pass = 0; pass < 2; ++pass) {
    Noise again{onLoad ? 31u : 29u};
    for (std::size_t i = 0; i < n; ++i) {
      lp += (again.next() - lp) * 0.35;
      hp = 0.97 * (hp + lp - hpIn);
      hpIn = lp;
      if (pass == 1) breath[i] = hp;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    const double phase = std::fmod(static_cast<double>(i) * firings / static_cast<double>(n), 1.0);
    out[i] += hiss * breath[i] * (0.55 + 0.45 * std::exp(-phase * 4.0));
  }
  return out;
}

// Band-limited noise on a circle (a loop without a seam): a rocket's roar in flight.
Samples noiseLoop(double seconds, double lowpass, std::uint32_t seed) {
  const std::size_t n = static_cast<std::size_t>(seconds * kRate);
  Samples out(n, 0.0);
  double lp = 0, lp2 = 0;
  for (int pass = 0; pass < 2; ++pass) {
    Noise noise{seed};
    for (std::size_t i = 0; i < n; ++i) {
      lp += (noise.next() - lp) * lowpass;
      lp2 += (lp - lp2) * lowpass;
      if (pass == 1) out[i] = lp2 + 0.3 * lp;
    }
  }
  return out;
}

// A tone whose pitch glides from hz0 to hz1 over its length (falls, whooshes).
void glide(Samples& out, double start, double length, double hz0, double hz1, double volume, double attack,
           double decay) {
  const auto s0 = static_cast<std::size_t>(start * kRate);
  double phase = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(length * kRate) && s0 + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += 2 * kPi * (hz0 + (hz1 - hz0) * t / length) / kRate;
    const double tail = std::min(1.0, (length - t) / 0.01);
    out[s0 + i] += (std::sin(phase) + 0.25 * std::sin(2 * phase)) * volume * envelope(t, attack, decay) * tail;
  }
}

// Adds noise shaped by an envelope of (time, level) points, low-passed by lowpass (0..1).
void noiseShape(Samples& out, const std::vector<std::pair<double, double>>& points, double lowpass,
                std::uint32_t seed) {
  Noise noise{seed};
  double lp = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double level = 0;
    for (std::size_t p = 0; p + 1 < points.size(); ++p) {
      if (t >= points[p].first && t < points[p + 1].first) {
        const double u = (t - points[p].first) / (points[p + 1].first - points[p].first);
        level = points[p].second + (points[p + 1].second - points[p].second) * u;
      }
    }
    lp += (noise.next() - lp) * lowpass;
    out[i] += lp * level;
  }
}

Samples noiseBurst(double seconds, double decay, double lowpass, std::uint32_t seed, double pitchHz) {
  Samples out = silence(seconds);
  Noise noise{seed};
  double lp = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    lp += (noise.next() - lp) * lowpass;
    const double body = pitchHz > 0 ? std::sin(2 * kPi * pitchHz * t * (1.0 - 0.5 * t / seconds)) * 0.4 : 0.0;
    out[i] = (lp * 1.6 + body) * std::exp(-t / decay);
  }
  return out;
}

void normalise(Samples& s, double peak) {
  double m = 0;
  for (double v : s) m = std::max(m, std::abs(v));
  if (m > 0)
    for (double& v : s) v *= peak / m;
}

void normaliseRms(Samples& s, double rms) {
  double sum = 0;
  for (double v : s) sum += v * v;
  const double now = s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
  if (now > 0)
    for (double& v : s) v *= rms / now;
}

bool writeWav(const std::filesystem::path& file, const Samples& s) {
  return velmora::engine::audio::writeWav16(file, kRate, 1, s);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);

  struct Clip {
    const char* name;
    std::function<Samples()> make;
    double peak;     // music sits under the effects
    double rms = 0;  // when set, the level instead: layers that crossfade must match in loudness
  };
  const std::vector<Clip> clips = {
      {"music_menu",
       [] {
         return musicLoop(96, {57, 53, 60, 55, 57, 53, 55, 52}, true, 0.15, 1);
       },
       0.6},
      {"music_race",
       [] {
         return musicLoop(132, {64, 60, 62, 59, 64, 60, 62, 67}, false, 0.0, 2);
       },
       0.6},
      {"music_derby",
       [] {
         return musicLoop(116, {52, 52, 55, 50, 52, 52, 48, 50}, true, 0.05, 3);
       },
       0.6},
      {"click",
       [] {
         Samples s = silence(0.06);
         tone(s, 0, 0.06, 1800, 0.8, 0.001, 0.012, 0.1);
         return s;
       },
       0.8},
      {"back",
       [] {
         Samples s = silence(0.14);
         tone(s, 0, 0.07, 900, 0.7, 0.002, 0.03, 0.2);
         tone(s, 0.06, 0.08, 600, 0.7, 0.002, 0.04, 0.2);
         return s;
       },
       0.8},
      {"coin",
       [] {
         Samples s = silence(0.35);
         tone(s, 0, 0.09, midiHz(83), 0.6, 0.002, 0.08, 0.15);
         tone(s, 0.08, 0.27, midiHz(88), 0.6, 0.002, 0.15, 0.15);
         return s;
       },
       0.85},
      {"engine_idle", [] { return engineLayer(false); }, 0, 0.2},
      {"engine_load", [] { return engineLayer(true); }, 0, 0.2},
      {"impact_soft",
       [] {
         Samples s = noiseBurst(0.3, 0.06, 0.25, 5, 70);
         tone(s, 0, 0.3, 140, 0.5, 0.001, 0.05, 0.4);
         return s;
       },
       0.8},
      {"crash",
       [] {
         Samples s = noiseBurst(0.7, 0.15, 0.35, 7, 90);
         // A ring of bent metal over the thump.
         tone(s, 0.01, 0.6, 1320, 0.12, 0.002, 0.18, 0.6);
         tone(s, 0.02, 0.5, 1870, 0.08, 0.002, 0.12, 0.5);
         return s;
       },
       0.9},
      {"landing",
       [] {
         Samples s = silence(0.4);
         kick(s, 0, 0.9);
         noiseShape(s, {{0, 0.0}, {0.004, 0.6}, {0.08, 0.1}, {0.4, 0.0}}, 0.2, 13);
         tone(s, 0.05, 0.25, 210, 0.25, 0.002, 0.06, 0.3);  // the suspension's clunk
         return s;
       },
       0.85},
      {"fall",
       [] {
         Samples s = silence(1.0);
         glide(s, 0, 0.75, 1100, 260, 0.5, 0.01, 0.6);
         tone(s, 0.78, 0.2, midiHz(72), 0.4, 0.003, 0.08, 0.3);  // put back on the course
         return s;
       },
       0.7},
      {"rocket_launch",
       [] {
         Samples s = silence(1.2);
         kick(s, 0, 0.7);
         noiseShape(s, {{0, 0.0}, {0.03, 1.0}, {0.4, 0.7}, {1.2, 0.0}}, 0.25, 17);
         glide(s, 0.02, 1.1, 180, 520, 0.25, 0.05, 0.6);
         return s;
       },
       0.85},
      {"rocket_flight", [] { return noiseLoop(1.0, 0.18, 19); }, 0.5},
      {"explosion", [] { return noiseBurst(1.6, 0.45, 0.08, 11, 45); }, 0.95},
      {"wreck",
       [] {
         Samples s = noiseBurst(1.5, 0.3, 0.3, 23, 60);
         glide(s, 0.1, 1.2, 620, 380, 0.18, 0.05, 0.5);  // a panel groaning
         Noise glass{29};
         for (int i = 0; i < 12; ++i)
           tone(s, 0.05 + 0.07 * i, 0.12, 2400 + 900 * (glass.next() + 1.0), 0.06, 0.001, 0.03, 0.2);
         return s;
       },
       0.9},
      {"light_red",
       [] {
         Samples s = silence(0.35);
         tone(s, 0, 0.3, 440, 0.7, 0.003, 0.6, 0.6);
         return s;
       },
       0.6},
      {"light_green",
       [] {
         Samples s = silence(0.8);
         tone(s, 0, 0.75, 880, 0.7, 0.003, 0.8, 0.6);
         return s;
       },
       0.65},
      {"finish",
       [] {
         Samples s = silence(1.8);
         const int notes[] = {72, 76, 79, 84};
         for (int i = 0; i < 4; ++i) tone(s, 0.12 * i, 0.5, midiHz(notes[i]), 0.4, 0.004, 0.25, 0.3);
         for (int n : {72, 76, 79, 84}) tone(s, 0.5, 1.3, midiHz(n), 0.22, 0.01, 0.6, 0.25);
         return s;
       },
       0.7},
      {"countdown_tick",
       [] {
         Samples s = silence(0.25);
         tone(s, 0, 0.22, 660, 0.7, 0.002, 0.12, 0.5);
         return s;
       },
       0.6},
      {"countdown_go",
       [] {
         Samples s = silence(0.7);
         for (int n : {79, 83, 86}) tone(s, 0, 0.65, midiHz(n), 0.35, 0.003, 0.35, 0.4);
         return s;
       },
       0.65},
      {"warning",
       [] {
         Samples s = silence(0.9);
         for (int i = 0; i < 3; ++i) tone(s, i * 0.3, 0.22, 880, 0.6, 0.005, 0.5, 0.6);
         return s;
       },
       0.6},
  };
  int failed = 0;
  for (const Clip& c : clips) {
    Samples s = c.make();
    if (c.rms > 0) {
      normaliseRms(s, c.rms);
    } else {
      normalise(s, c.peak);
    }
    const auto file = dir / (std::string(c.name) + ".wav");
    if (!writeWav(file, s)) {
      std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
      ++failed;
    } else {
      std::printf("%s: %.2f s\n", file.string().c_str(), static_cast<double>(s.size()) / kRate);
    }
  }
  return failed ? 1 : 0;
}

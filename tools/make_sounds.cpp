// Synthesises the game's sounds as 16-bit mono WAV files, so the game ships with sound and no
// copied audio: three music loops (menu, race, derby), button click and back, coin, a looping
// engine hum, crash, explosion and warning. The same output every run (fixed noise seed).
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
void tone(Samples& out, double start, double length, double hz, double volume, double attack, double decay,
          double brightness = 0.3) {
  const auto s0 = static_cast<std::size_t>(start * kRate);
  const auto n = static_cast<std::size_t>(length * kRate);
  for (std::size_t i = 0; i < n && s0 + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double ph = 2 * kPi * hz * t;
    const double v = std::sin(ph) + brightness * std::sin(2 * ph) + brightness * 0.5 * std::sin(3 * ph);
    // The last 5 ms fade out so notes never click when cut.
    const double tail = std::min(1.0, (length - t) / 0.005);
    out[s0 + i] += v * volume * envelope(t, attack, decay) * tail;
  }
}

void kick(Samples& out, double start, double volume) {
  const auto s0 = static_cast<std::size_t>(start * kRate);
  double phase = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(0.25 * kRate) && s0 + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += 2 * kPi * (50.0 + 120.0 * std::exp(-t * 30.0)) / kRate;
    out[s0 + i] += std::sin(phase) * volume * std::exp(-t * 12.0);
  }
}

void hat(Samples& out, double start, double volume, Noise& noise) {
  const auto s0 = static_cast<std::size_t>(start * kRate);
  double prev = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(0.05 * kRate) && s0 + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double n = noise.next();
    out[s0 + i] += (n - prev) * 0.5 * volume * std::exp(-t * 80.0);  // differenced: only the hiss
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
    for (int q = 0; q < 4; ++q) tone(out, t0 + q * beat, beat * 0.9, midiHz(root - 12), 0.28, 0.01, beat * 0.6, 0.5);
    const int arp[] = {root + 12, third + 12, root + 19, third + 24};
    for (int e = 0; e < 8; ++e) {
      const double at = t0 + e * beat * 0.5 + ((e % 2) ? swing * beat * 0.5 : 0.0);
      tone(out, at, beat * 0.45, midiHz(arp[e % 4]), 0.12, 0.005, beat * 0.25, 0.2);
    }
    for (int q = 0; q < 4; ++q) {
      if (q % 2 == 0) kick(out, t0 + q * beat, 0.5);
      hat(out, t0 + q * beat + beat * 0.5, 0.25, noise);
    }
  }
  return out;
}

// The engine at idle: a low fundamental with its firing harmonics and a little rumble. Whole
// cycles of every partial fit the loop, so it repeats seamlessly.
Samples engineHum() {
  const double seconds = 1.0;
  Samples out = silence(seconds);
  Noise noise{99};
  double rumble = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = 55.0;  // whole number of cycles per second keeps the loop seamless
    rumble += (noise.next() - rumble) * 0.05;
    out[i] = 0.45 * std::sin(2 * kPi * f * t) + 0.25 * std::sin(2 * kPi * 2 * f * t + 0.5) +
             0.12 * std::sin(2 * kPi * 4 * f * t) + 0.15 * rumble;
  }
  return out;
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

bool writeWav(const std::filesystem::path& file, const Samples& s) {
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto dataBytes = static_cast<std::uint32_t>(s.size() * 2);
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (double v : s) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0))));
  return static_cast<bool>(out);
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
    double peak;  // music sits under the effects
  };
  const std::vector<Clip> clips = {
      {"music_menu", [] { return musicLoop(96, {57, 53, 60, 55, 57, 53, 55, 52}, true, 0.15, 1); }, 0.6},
      {"music_race", [] { return musicLoop(132, {64, 60, 62, 59, 64, 60, 62, 67}, false, 0.0, 2); }, 0.6},
      {"music_derby", [] { return musicLoop(116, {52, 52, 55, 50, 52, 52, 48, 50}, true, 0.05, 3); }, 0.6},
      {"click", [] {
         Samples s = silence(0.06);
         tone(s, 0, 0.06, 1800, 0.8, 0.001, 0.012, 0.1);
         return s;
       }, 0.8},
      {"back", [] {
         Samples s = silence(0.14);
         tone(s, 0, 0.07, 900, 0.7, 0.002, 0.03, 0.2);
         tone(s, 0.06, 0.08, 600, 0.7, 0.002, 0.04, 0.2);
         return s;
       }, 0.8},
      {"coin", [] {
         Samples s = silence(0.35);
         tone(s, 0, 0.09, midiHz(83), 0.6, 0.002, 0.08, 0.15);
         tone(s, 0.08, 0.27, midiHz(88), 0.6, 0.002, 0.15, 0.15);
         return s;
       }, 0.85},
      {"engine_hum", engineHum, 0.7},
      {"crash", [] { return noiseBurst(0.7, 0.15, 0.35, 7, 90); }, 0.95},
      {"explosion", [] { return noiseBurst(1.6, 0.45, 0.08, 11, 45); }, 0.95},
      {"warning", [] {
         Samples s = silence(0.9);
         for (int i = 0; i < 3; ++i) tone(s, i * 0.3, 0.22, 880, 0.6, 0.005, 0.5, 0.6);
         return s;
       }, 0.8},
  };
  int failed = 0;
  for (const Clip& c : clips) {
    Samples s = c.make();
    normalise(s, c.peak);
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

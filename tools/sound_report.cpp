// Listening by numbers: levels, clipping and spectrum of a recorded mix (a WAV written by
// `velmora --headless --sound-out`, or raw 16-bit stereo from SDL's disk audio driver).
// Usage:
//   velmora_sound_report FILE [--raw RATE | --raw-f32 RATE] [--levels]
//        summary (and the level per 100 ms); raw files are SDL disk-driver output, 16-bit or
//        float stereo; a file named s16:PATH or f32:PATH is raw of that kind at 44.1 kHz
//   velmora_sound_report --plot OUT.png BEFORE AFTER [--raw RATE]
//        a PNG: the level per 100 ms of both (grey before, blue after, red: full scale) above
//        their long-term spectra (grey, blue) from 30 Hz to 11 kHz; grid every 10 dB, every
//        second and every octave.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>

#include "engine/audio/pcm.h"

namespace {

using velmora::engine::audio::Pcm;

// One recording reduced to what the measurements need, whatever the source format. Both vectors
// hold one entry per frame and grow together, so an index is valid in both. Levels and spectra are
// taken from mono, where opposite-phase channels cancel; peak and clipping come from peakAbs,
// where they cannot.
struct Mix {
  int rate = 44100;
  std::vector<float> mono;     // (left + right) / 2
  std::vector<float> peakAbs;  // max(|left|, |right|) per frame
};

// Appends the file's frames to out, which must therefore start empty. A positive rawRate selects
// headerless stereo at that rate, and zero sends the file to the WAV decoder. Returns false only
// when the file can't be opened or decoded; an empty raw file succeeds with no frames.
bool load(const std::string& file, int rawRate, bool rawFloat, Mix& out) {
  if (rawRate > 0 && rawFloat) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    out.rate = rawRate;
    // A frame is two 4-byte floats; the integer division drops an incomplete frame at the end.
    // Copying with memcpy avoids reading floats through a char pointer, and takes the bytes in the
    // host's order.
    for (std::size_t f = 0; f < bytes.size() / 8; ++f) {
      float l = 0, r = 0;
      std::memcpy(&l, bytes.data() + 8 * f, 4);
      std::memcpy(&r, bytes.data() + 8 * f + 4, 4);
      out.mono.push_back((l + r) * 0.5f);
      out.peakAbs.push_back(std::max(std::abs(l), std::abs(r)));
    }
    return true;
  }
  if (rawRate > 0) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t frames = bytes.size() / 4;
    out.rate = rawRate;
    for (std::size_t f = 0; f < frames; ++f) {
      std::int16_t l = 0, r = 0;
      std::memcpy(&l, bytes.data() + 4 * f, 2);
      std::memcpy(&r, bytes.data() + 4 * f + 2, 2);
      // The 16-bit values are promoted to int before the addition, so two full-scale samples can't
      // overflow. Dividing by 65536 both averages and scales: 16384 + 16384 gives 0.5.
      out.mono.push_back((l + r) / 65536.0f);
      out.peakAbs.push_back(std::max(std::abs(l / 32768.0f), std::abs(r / 32768.0f)));
    }
    return true;
  }
  auto pcm = velmora::engine::audio::decodeWav(file);
  if (!pcm) return false;
  out.rate = pcm->rate;
  for (std::size_t f = 0; f < pcm->frames(); ++f) {
    const float l = pcm->samples[f * pcm->channels];
    // A single channel stands in for both sides, so its mono value equals the sample itself. With
    // more than two channels only the first two count.
    const float r = pcm->channels > 1 ? pcm->samples[f * pcm->channels + 1] : l;
    out.mono.push_back((l + r) * 0.5f);
    out.peakAbs.push_back(std::max(std::abs(l), std::abs(r)));
  }
  return true;
}

// Amplitude to decibels. The floor of 1e-9 keeps digital silence finite, at -180 dB.
double db(double v) { return 20.0 * std::log10(std::max(v, 1e-9)); }

// RMS of the mono mix over consecutive blocks of a tenth of a second, in dBFS. A shorter remainder
// at the end is dropped, so 1.05 s at 44100 Hz gives 10 levels of 4410 frames each, and a
// recording under 100 ms gives none.
std::vector<double> levels100ms(const Mix& m) {
  const std::size_t block = static_cast<std::size_t>(m.rate / 10);
  std::vector<double> out;
  for (std::size_t at = 0; at + block <= m.mono.size(); at += block) {
    double sum = 0;
    for (std::size_t i = at; i < at + block; ++i) sum += static_cast<double>(m.mono[i]) * m.mono[i];
    out.push_back(db(std::sqrt(sum / static_cast<double>(block))));
  }
  return out;
}

// Forward radix-2 transform, in place and unscaled. The size must be a power of two, because both
// the reordering and the doubling of len rely on it.
void fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  // Puts the elements in bit-reversed order, which the passes below expect. j counts in step with
  // i but carries from the top bit down: for n = 8 it runs 4, 2, 6, 1 while i runs 1, 2, 3, 4.
  // Swapping only when i < j keeps a pair from being swapped back.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Each pass joins neighbouring transforms of len / 2 into ones of len. u and v are copies taken
  // before either slot is overwritten, and w steps through the roots of unity by repeated
  // multiplication.
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double ang = -2 * std::numbers::pi / static_cast<double>(len);
    const std::complex<double> wl(std::cos(ang), std::sin(ang));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w(1);
      for (std::size_t k = 0; k < len / 2; ++k) {
        const auto u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= wl;
      }
    }
  }
}

// Average power per FFT bin (16384-point Hann windows, half overlapping: 2.7 Hz bins).
std::vector<double> spectrum(const Mix& m, std::size_t n = 16384) {
  // Only the lower half is kept, since the transform of real input mirrors it. Callers recover the
  // bin width from this size: 44100 / (2 * 8192) is about 2.69 Hz.
  std::vector<double> power(n / 2, 0.0);
  int windows = 0;
  // Windows that would run past the end are skipped, so a recording shorter than n yields all
  // zeros, which callers must handle before dividing by the total.
  for (std::size_t at = 0; at + n <= m.mono.size(); at += n / 2, ++windows) {
    std::vector<std::complex<double>> a(n);
    for (std::size_t i = 0; i < n; ++i)
      a[i] = m.mono[at + i] *
             (0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n - 1)));
    fft(a);
    for (std::size_t k = 0; k < n / 2; ++k) power[k] += std::norm(a[k]);
  }
  // Averaging makes recordings of different lengths comparable. The window's own gain stays in, so
  // the values serve for ratios and not as absolute levels.
  if (windows > 0)
    for (double& p : power) p /= windows;
  return power;
}

// Prints the figures for one recording. An empty one is allowed: the divisions by frame count,
// total power and level count each have a fallback.
int summary(const std::string& file, const Mix& m, bool showLevels) {
  std::size_t clipped = 0, clippedFrames = 0;
  float peak = 0;
  double sum = 0;
  for (std::size_t i = 0; i < m.mono.size(); ++i) {
    peak = std::max(peak, m.peakAbs[i]);
    // The threshold is the largest positive 16-bit sample after scaling, so 32767, -32767 and
    // -32768 all count as clipped.
    if (m.peakAbs[i] >= 32767.0f / 32768.0f) ++clippedFrames;
    sum += static_cast<double>(m.mono[i]) * m.mono[i];
  }
  clipped = clippedFrames;
  const auto power = spectrum(m);
  const double binHz = static_cast<double>(m.rate) / (2.0 * static_cast<double>(power.size()));
  double total = 0, low = 0, weighted = 0;
  // Starting at bin 1 keeps a constant offset out of the energy share and the centroid. At 44.1
  // kHz the part below 300 Hz is bins 1 to 111, the last at about 298.8 Hz.
  for (std::size_t k = 1; k < power.size(); ++k) {
    total += power[k];
    weighted += power[k] * static_cast<double>(k) * binHz;
    if (static_cast<double>(k) * binHz < 300.0) low += power[k];
  }
  const auto lv = levels100ms(m);
  // The median needs sorted values, while the listing below needs them in time order, hence the
  // copy. With an even count the upper of the two middle levels is taken.
  std::vector<double> sorted = lv;
  std::sort(sorted.begin(), sorted.end());
  std::printf("%s: %.2f s at %d Hz\n", file.c_str(), static_cast<double>(m.mono.size()) / m.rate, m.rate);
  std::printf("  peak %.1f dBFS, clipped frames %zu, RMS %.1f dBFS, median 100 ms level %.1f dBFS\n", db(peak), clipped,
              db(std::sqrt(sum / std::max<std::size_t>(1, m.mono.size()))),
              sorted.empty() ? -180.0 : sorted[sorted.size() / 2]);
  std::printf("  energy below 300 Hz %.1f%%, spectral centroid %.0f Hz\n", total > 0 ? 100.0 * low / total : 0.0,
              total > 0 ? weighted / total : 0.0);
  if (showLevels)
    for (std::size_t i = 0; i < lv.size(); ++i)
      std::printf("  %6.1f s %6.1f dBFS\n", static_cast<double>(i) / 10.0, lv[i]);
  return 0;
}

// A white RGB image, three bytes per pixel, row by row from the top, so y grows downwards.
struct Canvas {
  int w, h;
  std::vector<unsigned char> rgb;
  Canvas(int width, int height) : w(width), h(height), rgb(static_cast<std::size_t>(width * height * 3), 255) {}
  // The bounds check here lets text and line run over the edges without checks of their own.
  void dot(int x, int y, const unsigned char c[3]) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    std::memcpy(&rgb[static_cast<std::size_t>((y * w + x) * 3)], c, 3);
  }
  // Text in stb's small vector font, scaled up; (x, y) is its top left corner.
  void text(int x, int y, const std::string& s, const unsigned char c[3], int scale = 2) {
    static char buffer[64000];
    const int quads = stb_easy_font_print(0, 0, const_cast<char*>(s.c_str()), nullptr, buffer, sizeof(buffer));
    const auto* v = reinterpret_cast<const float*>(buffer);
    for (int q = 0; q < quads; ++q) {
      // Each vertex fills 16 bytes, or four floats, so a quad spans 16 floats. p[0] and p[1] are
      // its top left corner, p[4] the right edge and p[9] the bottom edge; the rectangle between
      // them is filled.
      const float* p = v + q * 16;  // four vertices of x, y, z, colour
      for (int yy = static_cast<int>(p[1] * scale); yy < static_cast<int>(p[9] * scale); ++yy)
        for (int xx = static_cast<int>(p[0] * scale); xx < static_cast<int>(p[4] * scale); ++xx) dot(x + xx, y + yy, c);
    }
  }
  void line(int x0, int y0, int x1, int y1, const unsigned char c[3], int thick = 1) {
    // One step per pixel along the longer axis leaves no gaps. The minimum of 1 keeps a
    // zero-length line from dividing by zero; thickness is added downwards.
    const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    for (int s = 0; s <= steps; ++s) {
      const int x = x0 + (x1 - x0) * s / steps, y = y0 + (y1 - y0) * s / steps;
      for (int d = 0; d < thick; ++d) dot(x, y + d, c);
    }
  }
};

// Draws both charts and writes the PNG, returning a process exit code. Later strokes cover earlier
// ones, so the grid goes first and the blue curve lies over the grey.
int plot(const std::string& png, const Mix& before, const Mix& after) {
  const unsigned char grid[3] = {225, 225, 225}, grey[3] = {150, 150, 150}, blue[3] = {30, 90, 200},
                      red[3] = {210, 40, 40};
  const unsigned char ink[3] = {60, 60, 60};
  Canvas c(1000, 700);
  // Top: level per 100 ms, -60..0 dBFS over the longer of the two.
  const auto lb = levels100ms(before), la = levels100ms(after);
  // Both curves share this time scale, so the shorter recording ends early instead of being
  // stretched. At least 1, as it is a divisor.
  const std::size_t blocks = std::max({lb.size(), la.size(), std::size_t{1}});
  const int top = 40, topH = 260, left = 60, plotW = 910;
  // Level to pixel row: 0 dB is at 40, -30 at 170 and -60 at 300. Values outside the range are
  // held at the edge.
  auto ly = [&](double dbv) { return top + static_cast<int>((std::clamp(-dbv, 0.0, 60.0) / 60.0) * topH); };
  for (int d = 0; d <= 60; d += 10) {
    c.line(left, ly(-d), left + plotW, ly(-d), grid);
    if (d % 20 == 0) c.text(6, ly(-d) - 6, std::to_string(-d), ink);
  }
  c.text(left, 8, "level per 100 ms, dBFS (red: full scale) over seconds", ink);
  c.text(left + 640, 8, "grey: before   blue: after", ink);
  for (std::size_t s = 0; s <= blocks / 10; ++s) {
    const int x = left + static_cast<int>(static_cast<double>(s * 10) / static_cast<double>(blocks) * plotW);
    c.line(x, top, x, top + topH, grid);
    if (s % 2 == 0) c.text(x - 4, top + topH + 4, std::to_string(s), ink);
  }
  c.line(left, ly(0), left + plotW, ly(0), red, 2);
  auto levels = [&](const std::vector<double>& lv, const unsigned char col[3]) {
    for (std::size_t i = 1; i < lv.size(); ++i)
      c.line(left + static_cast<int>(static_cast<double>(i - 1) / static_cast<double>(blocks) * plotW), ly(lv[i - 1]),
             left + static_cast<int>(static_cast<double>(i) / static_cast<double>(blocks) * plotW), ly(lv[i]), col, 2);
  };
  levels(lb, grey);
  levels(la, blue);
  // Bottom: spectrum, 1/6-octave bands 30 Hz..11 kHz, each band's share of the whole, 0..-80 dB.
  const int btop = 360, bh = 290;
  c.text(left, btop - 24, "spectrum: share of the energy per 1/6 octave, dB, over Hz", ink);
  const double f0 = 30.0, f1 = 11000.0;
  // Logarithmic frequency axis from x = 60 to 970, on which every octave is about 107 pixels wide.
  auto fx = [&](double f) { return left + static_cast<int>(std::log(f / f0) / std::log(f1 / f0) * plotW); };
  auto sy = [&](double dbv) { return btop + static_cast<int>((std::clamp(-dbv, 0.0, 80.0) / 80.0) * bh); };
  for (int d = 0; d >= -80; d -= 10) {
    c.line(left, sy(d), left + plotW, sy(d), grid);
    if (d % 20 == 0) c.text(6, sy(d) - 6, std::to_string(d), ink);
  }
  // Lines fall on 31.25 Hz and its doublings up to 8 kHz. Each round labels the next line up, so
  // the first has no label and the test on hz drops the one for 16 kHz.
  for (double f = 31.25; f < f1; f *= 2) {
    c.line(fx(f), btop, fx(f), btop + bh, grid);
    const int hz = static_cast<int>(std::lround(f * 2));
    if (hz * 1.0 < f1)
      c.text(fx(f * 2) - 10, btop + bh + 6, hz >= 1000 ? std::to_string(hz / 1000) + "k" : std::to_string(hz), ink);
  }
  auto spectrumLine = [&](const Mix& m, const unsigned char col[3]) {
    const auto power = spectrum(m);
    const double binHz = static_cast<double>(m.rate) / (2.0 * static_cast<double>(power.size()));
    double norm = 0;
    for (double p : power) norm += p;
    // A silent or too short recording has no shares to compute, so it gets no curve.
    if (norm <= 0) return;
    int px = -1, py = 0;
    for (double f = f0; f < f1; f *= std::pow(2.0, 1.0 / 6.0)) {
      const double hi = f * std::pow(2.0, 1.0 / 6.0);
      double band = 0;
      for (std::size_t k = 1; k < power.size(); ++k) {
        const double fk = static_cast<double>(k) * binHz;
        if (fk >= f && fk < hi) band += power[k];
      }
      // A band narrower than a bin takes its share of the nearest bin.
      if (band == 0.0) {
        // The nearest bin is found from the band's geometric centre and capped at the last index.
        // At 96 kHz bins are about 5.86 Hz apart, so 30 to 33.67 Hz contains none and takes about
        // 0.63 of bin 5.
        const auto k = std::min(power.size() - 1, static_cast<std::size_t>(std::lround(std::sqrt(f * hi) / binHz)));
        band = power[k] * (hi - f) / binHz;
      }
      // Each band's share of the total, in dB: the shape, whatever the loudness.
      const int x = fx(std::sqrt(f * hi)), y = sy(10.0 * std::log10(std::max(band / norm, 1e-12)));
      // The negative px marks the first band, which only sets the starting point.
      if (px >= 0) c.line(px, py, x, y, col, 2);
      px = x;
      py = y;
    }
  };
  spectrumLine(before, grey);
  spectrumLine(after, blue);
  return stbi_write_png(png.c_str(), c.w, c.h, 3, c.rgb.data(), c.w * 3) ? 0 : 1;
}

}  // namespace

// Exit codes: 0 for success, 1 when an input can't be read or the PNG can't be written, 2 for
// wrong usage.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int raw = 0;
  bool rawFloat = false;
  bool showLevels = false;
  std::string png;
  std::vector<std::string> files;
  // Options may stand anywhere and apply to all files. One that needs a value but comes last falls
  // through to the file names.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--raw" && i + 1 < args.size())
      raw = std::atoi(args[++i].c_str());
    else if (args[i] == "--raw-f32" && i + 1 < args.size())
      raw = std::atoi(args[++i].c_str()), rawFloat = true;
    else if (args[i] == "--levels")
      showLevels = true;
    else if (args[i] == "--plot" && i + 1 < args.size())
      png = args[++i];
    else
      files.push_back(args[i]);
  }
  if (files.empty() || (!png.empty() && files.size() != 2)) {
    std::fprintf(stderr, "usage: %s FILE [--raw RATE] [--levels] | --plot OUT.png BEFORE AFTER [--raw RATE]\n",
                 argv[0]);
    return 2;
  }
  std::vector<Mix> mixes(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    // A "before:" or "after:" prefix is not part of the name (the plot's two may differ in kind).
    std::string name = files[i];
    int fileRaw = raw;
    bool fileFloat = rawFloat;
    // The prefix decides the sample kind for this file alone, overriding the option. A rate given
    // by option still holds: --raw 48000 with s16:a reads a at 48000 Hz, and without it at 44100.
    if (name.rfind("s16:", 0) == 0) name = name.substr(4), fileFloat = false, fileRaw = fileRaw ? fileRaw : 44100;
    if (name.rfind("f32:", 0) == 0) name = name.substr(4), fileFloat = true, fileRaw = fileRaw ? fileRaw : 44100;
    if (!load(name, fileRaw, fileFloat, mixes[i])) {
      std::fprintf(stderr, "cannot read %s\n", files[i].c_str());
      return 1;
    }
    // Summaries are printed in plot mode too, but without the level listing, which the chart shows
    // instead.
    summary(files[i], mixes[i], showLevels && png.empty());
  }
  return png.empty() ? 0 : plot(png, mixes[0], mixes[1]);
}

// Coarse checks of the windowed smoke test's screenshots: average colours in regions and the
// spread of brightness, never exact pixels, so driver and rasteriser differences pass.
//
//   velmora_check_picture demo FILE SKY        the demo frame: sky (day|sunset), track, text, button
//   velmora_check_picture same FILE_A FILE_B   two renderings of one frame agree (core against ES)
//   velmora_check_picture differ FILE_A FILE_B REGION   the region changed (a click's effect)
//   velmora_check_picture ad FILE interstitial|rewarded  a shown ad's card covers the game
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace {

struct Picture {
  int width = 0, height = 0;
  unsigned char* pixels = nullptr;
  explicit Picture(const char* file) {
    int n = 0;
    pixels = stbi_load(file, &width, &height, &n, 3);
    if (!pixels) std::fprintf(stderr, "cannot read %s\n", file);
  }
  ~Picture() { stbi_image_free(pixels); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
};

struct Colour {
  double r = 0, g = 0, b = 0;
  double luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

// A region in fractions of the picture, so any window size works.
struct Region {
  const char* name;
  double x0, y0, x1, y1;
};

// Where the demo's parts are at the chase camera's view: sky above the horizon, road below the
// car, the info panel top left, the button bottom right.
const Region kSky{"sky", 0.30, 0.03, 0.70, 0.18};
const Region kTrack{"track", 0.30, 0.88, 0.42, 0.99};
const Region kPanel{"panel", 0.03, 0.05, 0.34, 0.22};
const Region kButton{"button", 0.76, 0.84, 0.96, 0.94};

// Where a shown ad's card has its parts: the dark backdrop over the sky, the light card, the
// rewarded video's progress bar (its left end filled after the first second) and the red close
// button in the screen's top-right corner.
const Region kAdBackdrop{"backdrop", 0.30, 0.03, 0.70, 0.10};
const Region kAdCard{"card", 0.25, 0.72, 0.75, 0.82};
const Region kAdProgress{"progress", 0.23, 0.63, 0.26, 0.67};
const Region kAdClose{"close", 0.94, 0.05, 0.97, 0.11};

template <typename F>
void forEach(const Picture& p, const Region& r, F f) {
  const int x0 = static_cast<int>(r.x0 * p.width), x1 = static_cast<int>(r.x1 * p.width);
  const int y0 = static_cast<int>(r.y0 * p.height), y1 = static_cast<int>(r.y1 * p.height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* px = p.pixels + (static_cast<std::size_t>(y) * p.width + x) * 3;
      f(Colour{px[0] / 255.0, px[1] / 255.0, px[2] / 255.0});
    }
}

Colour average(const Picture& p, const Region& r) {
  Colour sum;
  long n = 0;
  forEach(p, r, [&](Colour c) {
    sum.r += c.r;
    sum.g += c.g;
    sum.b += c.b;
    ++n;
  });
  if (n) sum = {sum.r / n, sum.g / n, sum.b / n};
  return sum;
}

// Share of the region's pixels brighter than the threshold (text strokes on a dark panel).
double brightShare(const Picture& p, const Region& r, double threshold) {
  long bright = 0, n = 0;
  forEach(p, r, [&](Colour c) {
    bright += c.luma() > threshold;
    ++n;
  });
  return n ? static_cast<double>(bright) / n : 0.0;
}

int failures = 0;

void expect(bool ok, const char* what, const Region& r, Colour c) {
  std::printf("%s %-7s avg rgb %.2f %.2f %.2f: %s\n", ok ? "ok  " : "FAIL", r.name, c.r, c.g, c.b, what);
  if (!ok) ++failures;
}

int checkDemo(const char* file, const std::string& sky) {
  Picture p(file);
  if (!p.pixels) return 2;
  // Not blank: a frame of one colour (a failed draw, a black window) has no spread.
  double sum = 0, sum2 = 0;
  long n = 0;
  forEach(p, {"all", 0, 0, 1, 1}, [&](Colour c) {
    sum += c.luma();
    sum2 += c.luma() * c.luma();
    ++n;
  });
  const double spread = std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n)));
  std::printf("%s picture brightness spread %.3f\n", spread > 0.08 ? "ok  " : "FAIL", spread);
  if (spread <= 0.08) ++failures;

  const Colour s = average(p, kSky);
  if (sky == "day")
    expect(s.b > 0.6 && s.b > s.r + 0.15, "a blue day sky", kSky, s);
  else
    expect(s.r > s.b - 0.05 && s.r > 0.3, "a warm sunset sky", kSky, s);
  const Colour t = average(p, kTrack);
  const double sat = std::max({t.r, t.g, t.b}) - std::min({t.r, t.g, t.b});
  expect(t.luma() > 0.12 && t.luma() < 0.5 && sat < 0.12, "grey road under the car", kTrack, t);
  const Colour pa = average(p, kPanel);
  const double text = brightShare(p, kPanel, 0.75);
  std::printf("     panel bright share %.3f\n", text);
  expect(pa.luma() < 0.35 && text > 0.02 && text < 0.35, "light text on the dark panel", kPanel, pa);
  const Colour b = average(p, kButton);
  expect(b.b > 0.5 && b.b > b.r + 0.2, "the blue button", kButton, b);
  return failures ? 1 : 0;
}

int checkSame(const char* a, const char* b) {
  Picture pa(a), pb(b);
  if (!pa.pixels || !pb.pixels) return 2;
  if (pa.width != pb.width || pa.height != pb.height) {
    std::printf("FAIL sizes differ\n");
    return 1;
  }
  double diff = 0;
  const std::size_t n = static_cast<std::size_t>(pa.width) * pa.height * 3;
  for (std::size_t i = 0; i < n; ++i) diff += std::abs(pa.pixels[i] - pb.pixels[i]) / 255.0;
  diff /= static_cast<double>(n);
  // Rasterisers differ at edges and in precision; a different frame differs by far more.
  const bool ok = diff < 0.03;
  std::printf("%s mean difference %.4f\n", ok ? "ok  " : "FAIL", diff);
  return ok ? 0 : 1;
}

int checkDiffer(const char* a, const char* b, const std::string& region) {
  Picture pa(a), pb(b);
  if (!pa.pixels || !pb.pixels) return 2;
  const Region r = region == "sky" ? kSky : region == "panel" ? kPanel : region == "button" ? kButton : kTrack;
  const Colour ca = average(pa, r), cb = average(pb, r);
  const double d = std::abs(ca.r - cb.r) + std::abs(ca.g - cb.g) + std::abs(ca.b - cb.b);
  const bool ok = d > 0.15;
  std::printf("%s %s changed by %.3f (%.2f %.2f %.2f -> %.2f %.2f %.2f)\n", ok ? "ok  " : "FAIL", r.name, d, ca.r, ca.g,
              ca.b, cb.r, cb.g, cb.b);
  return ok ? 0 : 1;
}

int checkAd(const char* file, const std::string& kind) {
  Picture p(file);
  if (!p.pixels) return 2;
  const Colour back = average(p, kAdBackdrop);
  expect(back.luma() < 0.12, "the dark backdrop hides the game", kAdBackdrop, back);
  const Colour card = average(p, kAdCard);
  expect(card.luma() > 0.75, "the light card", kAdCard, card);
  const Colour close = average(p, kAdClose);
  expect(close.r > 0.6 && close.r > close.g + 0.3, "the red close button", kAdClose, close);
  if (kind == "rewarded") {
    const Colour bar = average(p, kAdProgress);
    expect(bar.g > 0.55 && bar.g > bar.r + 0.25, "the green progress of the video", kAdProgress, bar);
  }
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && !std::strcmp(argv[1], "demo")) return checkDemo(argv[2], argv[3]);
  if (argc == 4 && !std::strcmp(argv[1], "same")) return checkSame(argv[2], argv[3]);
  if (argc == 4 && !std::strcmp(argv[1], "ad")) return checkAd(argv[2], argv[3]);
  if (argc == 5 && !std::strcmp(argv[1], "differ")) return checkDiffer(argv[2], argv[3], argv[4]);
  std::fprintf(stderr,
               "usage: %s demo FILE day|sunset | same A B | differ A B REGION | ad FILE interstitial|rewarded\n",
               argv[0]);
  return 2;
}

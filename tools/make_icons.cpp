// Draws the game's small icons as 128x128 RGBA PNGs: coin, heart, lit and unlit star, steering
// wheel, the screen-crack overlay, the menu's lock, video, pointing arrow, check mark and shine
// rays, the complete panel's pointing hand, and the sound switch's speaker on and off; and the
// wide pictures of the menu's popups: mission rows and collect buttons (plain and done) and the
// loading panel's fire strip. Each is a signed-distance shape, supersampled so edges stay smooth
// when the UI scales them. Usage: velmora_make_icons OUTDIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

namespace {

constexpr int kSize = 128;
constexpr int kSamples = 4;  // per axis
constexpr double kPi = std::numbers::pi;

struct Rgba {
  double r, g, b, a;
};

// Colour of the icon at (x, y), y up: y in -1..1 and x in -aspect..aspect (the picture's width
// over its height), so shapes keep their proportions in wide pictures; alpha 0 where it is empty.
using Shader = std::function<Rgba(double x, double y)>;

double disc(double x, double y, double r) { return std::hypot(x, y) - r; }

// Signed distance to a five-pointed star with straight edges: r the tips' radius, rf the
// inner corners' radius as a fraction of it.
double star(double x, double y, double r, double rf) {
  const double k1x = 0.809016994375, k1y = -0.587785252292;
  const double k2x = -k1x, k2y = k1y;
  x = std::abs(x);
  double d = std::max(k1x * x + k1y * y, 0.0);
  x -= 2.0 * d * k1x;
  y -= 2.0 * d * k1y;
  d = std::max(k2x * x + k2y * y, 0.0);
  x -= 2.0 * d * k2x;
  y -= 2.0 * d * k2y;
  x = std::abs(x);
  y -= r;
  const double bax = rf * -k1y, bay = rf * k1x - 1.0;
  const double h = std::clamp((x * bax + y * bay) / (bax * bax + bay * bay), 0.0, r);
  const double dist = std::hypot(x - bax * h, y - bay * h);
  return (y * bax - x * bay) > 0 ? dist : -dist;
}

// Signed distance to a rectangle of half sizes (hx, hy) with corners rounded by rr.
double roundedBox(double x, double y, double hx, double hy, double rr) {
  const double qx = std::abs(x) - hx + rr, qy = std::abs(y) - hy + rr;
  return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - rr;
}

double heart(double x, double y) {
  // The classic heart curve (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, scaled to the icon.
  x *= 1.25;
  y = y * 1.25 + 0.25;
  const double q = x * x + y * y - 1.0;
  return q * q * q - x * x * y * y * y;
}

bool write(const std::filesystem::path& file, const Shader& shade, int width = kSize, int height = kSize) {
  const double aspect = static_cast<double>(width) / height;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width * height * 4));
  for (int py = 0; py < height; ++py) {
    for (int pxi = 0; pxi < width; ++pxi) {
      Rgba sum{0, 0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double x = (((pxi + (sx + 0.5) / kSamples) / width) * 2.0 - 1.0) * aspect;
          const double y = 1.0 - ((py + (sy + 0.5) / kSamples) / height) * 2.0;
          const Rgba c = shade(x, y);
          sum.r += c.r * c.a;
          sum.g += c.g * c.a;
          sum.b += c.b * c.a;
          sum.a += c.a;
        }
      }
      const double n = kSamples * kSamples;
      const double a = sum.a / n;
      auto channel = [&](double v) {
        return static_cast<std::uint8_t>(std::clamp(a > 0 ? v / sum.a : 0.0, 0.0, 1.0) * 255.0 + 0.5);
      };
      std::uint8_t* p = &px[static_cast<std::size_t>((py * width + pxi) * 4)];
      p[0] = channel(sum.r);
      p[1] = channel(sum.g);
      p[2] = channel(sum.b);
      p[3] = static_cast<std::uint8_t>(std::clamp(a, 0.0, 1.0) * 255.0 + 0.5);
    }
  }
  return stbi_write_png(file.string().c_str(), width, height, 4, px.data(), width * 4) != 0;
}

Shader coin() {
  return [](double x, double y) -> Rgba {
    const double d = disc(x, y, 0.92);
    if (d > 0) return {0, 0, 0, 0};
    if (d > -0.12) return {0.80, 0.55, 0.05, 1};                                 // rim
    if (std::abs(x) < 0.12 && std::abs(y) < 0.45) return {0.85, 0.60, 0.08, 1};  // the mark
    return {1.0, 0.80, 0.15, 1};
  };
}

Shader starIcon(Rgba fill, Rgba edge) {
  return [fill, edge](double x, double y) -> Rgba {
    const double d = star(x, y + 0.08, 0.95, 0.45);
    if (d > 0) return {0, 0, 0, 0};
    return d > -0.08 ? edge : fill;
  };
}

Shader heartIcon() {
  return [](double x, double y) -> Rgba {
    const double v = heart(x, y);
    if (v > 0) return {0, 0, 0, 0};
    return v > -0.02 ? Rgba{0.55, 0.05, 0.08, 1} : Rgba{0.90, 0.12, 0.18, 1};
  };
}

Shader steeringWheel() {
  return [](double x, double y) -> Rgba {
    const double r = std::hypot(x, y);
    const Rgba grip{0.12, 0.12, 0.14, 1}, metal{0.62, 0.64, 0.68, 1};
    if (r > 0.97) return {0, 0, 0, 0};
    // A red mark at the top of the rim shows where straight ahead is.
    if (r > 0.78 && std::abs(x) < 0.09 && y > 0) return {0.85, 0.15, 0.12, 1};
    if (r > 0.78) return grip;   // the rim
    if (r < 0.20) return metal;  // the hub
    // Three spokes: left, right and down, so a turn shows at a glance.
    const double a = std::atan2(y, x);
    for (double spoke : {0.0, kPi, -kPi / 2.0}) {
      double diff = std::remainder(a - spoke, 2.0 * kPi);
      if (std::abs(diff) * r < 0.09) return metal;
    }
    return {0, 0, 0, 0};
  };
}

Shader crack() {
  return [](double x, double y) -> Rgba {
    // Lines radiating from an off-centre impact, with a ring of short cross cracks.
    const double cx = x - 0.15, cy = y - 0.1;
    const double r = std::hypot(cx, cy);
    const double a = std::atan2(cy, cx);
    const double rays = 9.0;
    const double wobble = 0.05 * std::sin(a * 23.0 + r * 9.0);
    const double ray = std::abs(std::remainder(a + wobble, 2.0 * kPi / rays)) * r;
    const bool onRay = ray < 0.012 + 0.01 * (1.0 - std::min(r, 1.0));
    const bool onRing = std::abs(r - 0.35) < 0.012 || std::abs(r - 0.7) < 0.01;
    if (onRay || (onRing && ray < 0.12)) return {0.95, 0.97, 1.0, 0.85};
    return {0, 0, 0, 0};
  };
}

Shader lock() {
  return [](double x, double y) -> Rgba {
    const Rgba body{0.95, 0.78, 0.22, 1}, dark{0.45, 0.32, 0.05, 1}, shackle{0.78, 0.80, 0.84, 1};
    if (roundedBox(x, y + 0.3, 0.62, 0.5, 0.12) < 0) {
      // The keyhole: a round head and a narrow slot below it.
      if (disc(x, y + 0.2, 0.14) < 0 || (std::abs(x) < 0.06 && y < -0.2 && y > -0.55)) return dark;
      return body;
    }
    const double ring = std::abs(std::hypot(x, std::max(y - 0.32, 0.0)) - 0.38);
    if (ring < 0.1 && y > 0.18) return shackle;
    return {0, 0, 0, 0};
  };
}

Shader video() {
  return [](double x, double y) -> Rgba {
    if (roundedBox(x, y, 0.92, 0.66, 0.2) > 0) return {0, 0, 0, 0};
    // A play triangle pointing right, centred in the card.
    const double tx = x + 0.12;
    if (tx > -0.25 && tx < 0.42 && std::abs(y) < (0.42 - tx) * 0.62) return {1, 1, 1, 1};
    return {0.90, 0.22, 0.20, 1};
  };
}

Shader arrowDown() {
  return [](double x, double y) -> Rgba {
    const Rgba fill{1.0, 0.92, 0.35, 1}, edge{0.55, 0.40, 0.05, 1};
    const bool shaft = std::abs(x) < 0.22 && y > -0.05 && y < 0.92;
    const bool head = y <= -0.05 && y > -0.92 && std::abs(x) < (y + 0.92) * 0.8;
    if (!shaft && !head) return {0, 0, 0, 0};
    const bool nearEdge =
        (shaft && (std::abs(x) > 0.15 || y > 0.85)) || (head && (std::abs(x) > (y + 0.92) * 0.8 - 0.1 || y > -0.12));
    return nearEdge ? edge : fill;
  };
}

// A hand pointing up with its index finger: the complete panel's hint at the tripled reward.
Shader pointingHand() {
  return [](double x, double y) -> Rgba {
    const double palm = roundedBox(x - 0.08, y + 0.42, 0.40, 0.36, 0.18);
    const double finger = roundedBox(x + 0.18, y - 0.32, 0.13, 0.50, 0.13);
    const double thumb = roundedBox(x + 0.40, y + 0.36, 0.13, 0.24, 0.12);
    double knuckles = 1.0;
    for (double kx : {0.06, 0.24, 0.40}) knuckles = std::min(knuckles, disc(x - kx, y + 0.02, 0.13));
    const double shape = std::min({palm, finger, thumb, knuckles});
    if (shape > 0) return {0, 0, 0, 0};
    if (shape > -0.07) return {0.42, 0.27, 0.16, 1};
    return {1.0, 0.84, 0.64, 1};
  };
}

Shader checkMark() {
  return [](double x, double y) -> Rgba {
    // Two strokes of a tick, drawn as thick segments.
    auto segment = [](double px, double py, double ax, double ay, double bx, double by) {
      const double dx = bx - ax, dy = by - ay;
      const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      return std::hypot(px - ax - t * dx, py - ay - t * dy);
    };
    const double d = std::min(segment(x, y, -0.62, 0.02, -0.18, -0.45), segment(x, y, -0.18, -0.45, 0.66, 0.52));
    if (d < 0.13) return {1, 1, 1, 1};
    if (disc(x, y, 0.95) < 0) return {0.18, 0.68, 0.30, 1};
    return {0, 0, 0, 0};
  };
}

// A white disc with a grey rim, tinted by the image that shows it (the medals).
Shader plainDisc() {
  return [](double x, double y) -> Rgba {
    const double d = disc(x, y, 0.94);
    if (d < -0.12) return {1, 1, 1, 1};
    if (d < 0) return {0.55, 0.55, 0.58, 1};
    return {0, 0, 0, 0};
  };
}

// A speaker: a box and a cone facing right, with sound waves (on) or a red cross (off).
Shader speaker(bool on) {
  return [on](double x, double y) -> Rgba {
    const Rgba body{0.95, 0.97, 1.0, 1};
    const double sx = x + 0.35;
    const bool box = std::abs(sx + 0.22) < 0.16 && std::abs(y) < 0.22;
    const bool cone = sx > -0.08 && sx < 0.3 && std::abs(y) < 0.22 + (sx + 0.08) * 1.2;
    if (box || cone) return body;
    if (on) {
      const double r = std::hypot(x - 0.0, y);
      const bool inArc = x > 0.02 && std::abs(std::atan2(y, x)) < 0.8;
      if (inArc && (std::abs(r - 0.42) < 0.06 || std::abs(r - 0.66) < 0.06)) return body;
    } else {
      const double cx = x - 0.45;
      if (std::abs(cx) < 0.3 && std::abs(y) < 0.3 && (std::abs(cx - y) < 0.09 || std::abs(cx + y) < 0.09))
        return {0.92, 0.25, 0.22, 1};
    }
    return {0, 0, 0, 0};
  };
}

// Soft rays from the centre, for a slowly turning shine behind a reward.
Shader rays() {
  return [](double x, double y) -> Rgba {
    const double r = std::hypot(x, y);
    if (r > 1.0) return {0, 0, 0, 0};
    const double a = std::atan2(y, x);
    const double ray = 0.5 + 0.5 * std::cos(a * 12.0);  // twelve rays round the circle
    const double fade = (1.0 - r) * (1.0 - r);
    return {1.0, 0.95, 0.6, std::clamp(ray * ray * fade * 1.4, 0.0, 1.0)};
  };
}

// A starting-light lamp in its black housing: lit, it glows in its colour; off, a dark lens.
Shader lamp(Rgba lens) {
  return [lens](double x, double y) -> Rgba {
    const double d = disc(x, y, 0.95);
    if (d > 0) return {0, 0, 0, 0};
    if (d > -0.14) return {0.08, 0.08, 0.09, 1};  // housing
    const double shine = std::max(0.0, 1.0 - std::hypot(x + 0.25, y - 0.3) * 1.6);
    return {std::min(lens.r + 0.5 * shine, 1.0), std::min(lens.g + 0.5 * shine, 1.0),
            std::min(lens.b + 0.5 * shine, 1.0), 1};
  };
}

// A rounded panel filling a wide picture, lighter along its top edge; `edge` outlines it.
Shader roundedPanel(double aspect, Rgba fill, Rgba edge) {
  return [aspect, fill, edge](double x, double y) -> Rgba {
    const double d = roundedBox(x, y, aspect - 0.04, 0.94, 0.34);
    if (d > 0) return {0, 0, 0, 0};
    if (d > -0.07) return edge;
    const double light = 1.0 + 0.12 * std::max(y, 0.0);
    return {std::min(fill.r * light, 1.0), std::min(fill.g * light, 1.0), std::min(fill.b * light, 1.0), fill.a};
  };
}

// Flames along the bottom of a strip that repeats across its width: every shape is a whole
// number of waves across the picture, so two copies side by side meet without a seam.
Shader fireStrip(double aspect) {
  return [aspect](double x, double y) -> Rgba {
    const double u = (x / aspect + 1.0) * 0.5;  // 0..1 across the picture
    const double h = 0.25 + 0.35 * (0.5 + 0.5 * std::sin(u * 2.0 * kPi * 6.0)) +
                     0.25 * (0.5 + 0.5 * std::sin(u * 2.0 * kPi * 11.0 + 1.3));
    const double top = -1.0 + 2.0 * h;
    if (y > top) return {0, 0, 0, 0};
    const double heat = std::clamp((top - y) / 1.2, 0.0, 1.0);  // hotter deeper in the flame
    return {1.0, 0.35 + 0.55 * heat, 0.05 + 0.35 * heat * heat, std::clamp((top - y) * 4.0, 0.0, 1.0)};
  };
}

}  // namespace

// The game's own icon, for the desktop's menus and the window: the steering wheel on a rounded
// square of evening sky, orange at the horizon, with a road running into it.
Shader appIcon() {
  const Shader wheel = steeringWheel();
  return [wheel](double x, double y) -> Rgba {
    if (roundedBox(x, y, 0.96, 0.96, 0.28) > 0) return {0, 0, 0, 0};
    const double t = (y + 1.0) * 0.5;
    Rgba c{0.98 - 0.80 * t, 0.55 - 0.35 * t, 0.20 + 0.35 * t, 1};
    // The road: a wedge from the bottom edge to the horizon.
    if (y < -0.2 && std::abs(x) < 0.08 + (-0.2 - y) * 0.55) c = {0.20, 0.21, 0.24, 1};
    const Rgba w = wheel(x / 0.70, (y - 0.10) / 0.70);
    if (w.a > 0) c = w;
    return c;
  };
}

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: velmora_make_icons OUTDIR [APP_ICON_DIR]\n");
    return 2;
  }
  if (argc == 3) {
    // The sizes desktops ask for, from a panel's 16 pixels to a software centre's 512.
    const std::filesystem::path appDir = argv[2];
    std::filesystem::create_directories(appDir);
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
      const auto file = appDir / ("velmora_" + std::to_string(size) + ".png");
      if (!write(file, appIcon(), size, size)) {
        std::fprintf(stderr, "velmora_make_icons: could not write %s\n", file.string().c_str());
        return 1;
      }
    }
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  const struct {
    const char* name;
    Shader shade;
    int width = kSize, height = kSize;
  } icons[] = {
      {"coin", coin()},
      {"heart", heartIcon()},
      {"star_on", starIcon({1.0, 0.80, 0.10, 1}, {0.75, 0.50, 0.05, 1})},
      {"star_off", starIcon({0.45, 0.47, 0.52, 1}, {0.30, 0.31, 0.35, 1})},
      {"steering_wheel", steeringWheel()},
      {"crack", crack()},
      {"lock", lock()},
      {"video", video()},
      {"arrow_down", arrowDown()},
      {"check", checkMark()},
      {"hand", pointingHand()},
      {"rays", rays()},
      {"row", roundedPanel(512.0 / 96.0, {0.16, 0.20, 0.30, 1}, {0.30, 0.36, 0.50, 1}), 512, 96},
      {"row_done", roundedPanel(512.0 / 96.0, {0.14, 0.42, 0.24, 1}, {0.45, 0.85, 0.50, 1}), 512, 96},
      {"button_off", roundedPanel(256.0 / 96.0, {0.36, 0.38, 0.44, 1}, {0.26, 0.27, 0.32, 1}), 256, 96},
      {"button_ready", roundedPanel(256.0 / 96.0, {0.20, 0.70, 0.32, 1}, {0.10, 0.45, 0.18, 1}), 256, 96},
      {"fire", fireStrip(512.0 / 128.0), 512, 128},
      {"sound_on", speaker(true)},
      {"sound_off", speaker(false)},
      {"light_off", lamp({0.16, 0.16, 0.18, 1})},
      {"disc", plainDisc()},
      {"light_red", lamp({0.92, 0.08, 0.06, 1})},
      {"light_green", lamp({0.10, 0.85, 0.25, 1})},
  };
  for (const auto& icon : icons) {
    const auto file = out / (std::string(icon.name) + ".png");
    if (!write(file, icon.shade, icon.width, icon.height)) {
      std::fprintf(stderr, "velmora_make_icons: could not write %s\n", file.string().c_str());
      return 1;
    }
  }
  return 0;
}

// Draws the small flag pictures the language menu shows ("Flags/<code>_64"), as 64x40 RGBA PNGs.
// Every flag is a few procedural shapes (stripes, crosses, discs, stars) from the table below,
// stylised so it reads at icon size. Usage: velmora_make_flags OUTDIR
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/core/log.h"

namespace {

namespace core = velmora::engine::core;

constexpr int kWidth = 64;
constexpr int kHeight = 40;
constexpr double kAspect = static_cast<double>(kWidth) / kHeight;
constexpr int kSamplesPerAxis = 4;  // 4x4 supersampling keeps small discs and stars smooth

struct Rgb {
  std::uint8_t r, g, b;
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{206, 17, 38};
constexpr Rgb kDarkRed{170, 21, 27};
constexpr Rgb kCarmine{158, 48, 57};
constexpr Rgb kBlue{0, 56, 168};
constexpr Rgb kNavy{0, 40, 104};
constexpr Rgb kSkyBlue{0, 114, 206};
constexpr Rgb kGreen{0, 122, 61};
constexpr Rgb kDarkGreen{0, 84, 48};
constexpr Rgb kYellow{255, 206, 0};
constexpr Rgb kGold{255, 184, 28};

// v grows downwards, since row 0 is the top of the picture; a smaller v is higher up.
struct Point {
  double u, v;  // fractions of the width and of the height
};

// A flag picture being drawn; shapes are given in fractions of width (u) and height (v), and
// round things measure radii in heights so they stay round on the wide picture.
class Canvas {
 public:
  // All four bytes start at 255, so the canvas is opaque white. paint() changes just the colour
  // bytes, which keeps the alpha at 255 in the finished picture.
  Canvas() : pixels_(static_cast<std::size_t>(kWidth * kHeight * 4), 255) {}

  const std::uint8_t* data() const { return pixels_.data(); }

  void fill(Rgb color) {
    paint(color, [](double, double) { return true; });
  }

  void rect(double u0, double v0, double u1, double v1, Rgb color) {
    // The far edges are excluded, so two rectangles that meet at an edge do not both claim a
    // sample lying on it. Parts outside 0..1 are simply cut off, because the samples tested all
    // lie inside the picture.
    paint(color, [=](double u, double v) { return u >= u0 && u < u1 && v >= v0 && v < v1; });
  }

  // Horizontal bands from the top, heights in proportion to the weights (all 1 when empty).
  void hStripes(std::initializer_list<Rgb> colors, std::initializer_list<double> weights = {}) {
    bands(colors, weights, [this](double from, Rgb c) { rect(0, from, 1, 1, c); });
  }

  // Vertical bands from the hoist.
  void vStripes(std::initializer_list<Rgb> colors, std::initializer_list<double> weights = {}) {
    bands(colors, weights, [this](double from, Rgb c) { rect(from, 0, 1, 1, c); });
  }

  // A Nordic cross: vertical bar centred at centreU, both bars `thickness` heights wide.
  void nordicCross(double centreU, double thickness, Rgb color) {
    // The thickness is in heights and must be divided by the aspect for the vertical bar, or that
    // bar would come out 1.6 times as wide as the horizontal one.
    const double halfU = thickness / 2 / kAspect;
    rect(centreU - halfU, 0, centreU + halfU, 1, color);
    rect(0, 0.5 - thickness / 2, 1, 0.5 + thickness / 2, color);
  }

  void disc(double centreU, double centreV, double radius, Rgb color) {
    paint(color, [=](double u, double v) {
      // The offset is brought to heights before it is compared with the radius; in raw fractions
      // the disc would be an ellipse.
      const double dx = (u - centreU) * kAspect;
      const double dy = v - centreV;
      return dx * dx + dy * dy < radius * radius;
    });
  }

  // The upper half of a disc.
  void topHalfDisc(double centreU, double centreV, double radius, Rgb color) {
    paint(color, [=](double u, double v) {
      const double dx = (u - centreU) * kAspect;
      const double dy = v - centreV;
      return dy < 0 && dx * dx + dy * dy < radius * radius;
    });
  }

  // A straight bar between two points, `width` heights wide.
  void line(Point a, Point b, double width, Rgb color) {
    // Works in heights throughout: finds the point of the segment nearest to the sample and paints
    // the sample if it is within half the width. The two end points must differ, because the
    // projection divides by the squared length.
    paint(color, [=](double u, double v) {
      const double ax = a.u * kAspect, ay = a.v, bx = b.u * kAspect, by = b.v;
      const double px = u * kAspect - ax, py = v - ay;
      const double dx = bx - ax, dy = by - ay;
      // Clamping t to the segment gives the bar round ends that reach half a width past both
      // points; without it the bar would run on across the whole picture.
      const double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      const double ex = px - t * dx, ey = py - t * dy;
      return ex * ex + ey * ey < width * width / 4;
    });
  }

  // Filled polygon (even-odd rule).
  void polygon(std::vector<Point> points, Rgb color) {
    // The points are moved into the test itself, which then owns them while paint() calls it for
    // the samples.
    paint(color, [points = std::move(points)](double u, double v) {
      bool inside = false;
      // j trails i by one and starts at the last point, so the edge from the last point back to
      // the first is tested too and callers need not repeat the first point.
      for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Point& a = points[i];
        const Point& b = points[j];
        // Counts the edges crossed by a ray going right from the sample. The first test takes just
        // edges with ends on different sides of v, so a shared corner counts once and a horizontal
        // edge, which would make the divisor zero, is skipped.
        if ((a.v > v) != (b.v > v) && u < (b.u - a.u) * (v - a.v) / (b.v - a.v) + a.u) {
          inside = !inside;
        }
      }
      return inside;
    });
  }

  // Five-pointed star, one point up (or turned by `turnRadians`).
  void star(double centreU, double centreV, double radius, Rgb color, double turnRadians = 0) {
    std::vector<Point> points;
    for (int k = 0; k < 10; ++k) {
      // Even corners are the tips and odd ones the notches. In a regular five-pointed star the
      // notches lie at about 0.382 of the tip radius, which puts the edges of neighbouring arms in
      // line.
      const double r = k % 2 == 0 ? radius : radius * 0.382;
      // Starts at minus 90 degrees, which is up because v grows downwards, and goes clockwise in
      // steps of 36 degrees.
      const double angle = -std::numbers::pi / 2 + turnRadians + k * std::numbers::pi / 5;
      points.push_back({centreU + r * std::cos(angle) / kAspect, centreV + r * std::sin(angle)});
    }
    polygon(std::move(points), color);
  }

  // Equilateral triangle around a centre, pointing up or down.
  void triangle(double centreU, double centreV, double radius, bool pointUp, Rgb color) {
    std::vector<Point> points;
    for (int k = 0; k < 3; ++k) {
      // The first corner is straight up or straight down and the others follow at 120 degrees; the
      // radius reaches from the centre to a corner.
      const double angle = (pointUp ? -1 : 1) * std::numbers::pi / 2 + k * 2 * std::numbers::pi / 3;
      points.push_back({centreU + radius * std::cos(angle) / kAspect, centreV + radius * std::sin(angle)});
    }
    polygon(std::move(points), color);
  }

 private:
  // RGBA bytes, rows from the top without padding: 64 * 40 * 4 = 10240 bytes.
  std::vector<std::uint8_t> pixels_;

  // All shapes end up here. inside(u, v) is asked at 16 points of a pixel, and the share that hits
  // is how strongly the colour covers what is already there. Shapes therefore stack in call order,
  // and a later one hides an earlier one.
  template <typename Inside>
  void paint(Rgb color, Inside inside) {
    constexpr int kSamples = kSamplesPerAxis * kSamplesPerAxis;
    for (int py = 0; py < kHeight; ++py) {
      for (int px = 0; px < kWidth; ++px) {
        int covered = 0;
        for (int sy = 0; sy < kSamplesPerAxis; ++sy) {
          for (int sx = 0; sx < kSamplesPerAxis; ++sx) {
            // Samples sit at the centres of a 4x4 grid in the pixel, at 0.125, 0.375, 0.625 and
            // 0.875 of its side.
            const double u = (px + (sx + 0.5) / kSamplesPerAxis) / kWidth;
            const double v = (py + (sy + 0.5) / kSamplesPerAxis) / kHeight;
            if (inside(u, v)) ++covered;
          }
        }
        if (covered == 0) continue;
        const double alpha = static_cast<double>(covered) / kSamples;
        std::uint8_t* p = &pixels_[static_cast<std::size_t>((py * kWidth + px) * 4)];
        const std::array<std::uint8_t, 3> rgb = {color.r, color.g, color.b};
        for (int c = 0; c < 3; ++c) {
          // A weighted mean of two bytes stays within 0..255, so the cast loses nothing. Black
          // covering 8 of 16 samples on white gives 255 * 0.5 = 127.5, rounded to 128.
          p[c] = static_cast<std::uint8_t>(std::lround(p[c] * (1 - alpha) + rgb[c] * alpha));
        }
      }
    }
  }

  // Turns the weights into start positions and calls band(start, colour) in order. Weights 1, 2, 1
  // start the bands at 0, 0.25 and 0.75.
  template <typename Band>
  static void bands(std::initializer_list<Rgb> colors, std::initializer_list<double> weights, Band band) {
    std::vector<double> w(weights);
    // A weight list whose length differs from the colours', the empty default included, is
    // replaced by equal weights, so w[i] below stays in range.
    if (w.size() != colors.size()) w.assign(colors.size(), 1.0);
    double total = 0;
    for (double x : w) total += x;
    // Each band runs to the far edge and the next paints over it, so a pixel shared by two
    // bands mixes just those two colours, not the white underneath.
    double at = 0;
    std::size_t i = 0;
    for (Rgb color : colors) {
      band(at, color);
      at += w[i++] / total;
    }
  }
};

// A small shield on a tricolour: bordered block with a cross.
void crossShield(Canvas& c, double u0, double v0, double u1, double v1, Rgb border, Rgb field, Rgb cross) {
  c.rect(u0, v0, u1, v1, border);
  const double inset = 0.025;
  // The inset is one pixel on all sides: 0.025 * 40 down and 0.025 / 1.6 * 64 across. What stays
  // uncovered of the first rectangle is the border.
  c.rect(u0 + inset / kAspect, v0 + inset, u1 - inset / kAspect, v1 - inset, field);
  const double midU = (u0 + u1) / 2, midV = (v0 + v1) / 2;
  c.rect(midU - 0.02 / kAspect, v0 + 0.06, midU + 0.02 / kAspect, v1 - 0.06, cross);
  c.rect(u0 + 0.05 / kAspect, midV - 0.02, u1 - 0.05 / kAspect, midV + 0.02, cross);
}

void southAfrica(Canvas& c) {
  c.fill(kWhite);
  c.rect(0, 0, 1, 1.0 / 3, kRed);
  c.rect(0, 2.0 / 3, 1, 1, kNavy);
  const Point junction{0.42, 0.5};
  // All three white arms are drawn before the green ones. Finishing one arm at a time would lay
  // white across green at the junction. The narrower green leaves a white rim of (0.34 - 0.2) / 2
  // = 0.07 heights.
  for (auto [width, color] : {std::pair{0.34, kWhite}, std::pair{0.2, kGreen}}) {
    c.line({0, 0}, junction, width, color);
    c.line({0, 1}, junction, width, color);
    c.line(junction, {1, 0.5}, width, color);
  }
  c.polygon({{0, 0.2}, {0.24, 0.5}, {0, 0.8}}, kGold);
  // Shares the left edge with the gold triangle but is smaller, so gold shows as a band along the
  // two slanted sides.
  c.polygon({{0, 0.29}, {0.17, 0.5}, {0, 0.71}}, kBlack);
}

void saudiArabia(Canvas& c) {
  c.fill(kGreen);
  // Script as a row of strokes, the sword as a bar with a hilt.
  static constexpr double kStrokeTops[7] = {0.3, 0.22, 0.36, 0.26, 0.4, 0.22, 0.32};
  // Strokes 0.03 wide every 0.07, with uneven tops and a common foot at 0.5; the last one ends at
  // 0.72.
  for (int i = 0; i < 7; ++i) c.rect(0.27 + i * 0.07, kStrokeTops[i], 0.3 + i * 0.07, 0.5, kWhite);
  c.rect(0.25, 0.52, 0.77, 0.56, kWhite);
  c.rect(0.25, 0.62, 0.72, 0.68, kWhite);
  c.rect(0.69, 0.58, 0.72, 0.72, kWhite);
}

void unitedStates(Canvas& c) {
  for (int i = 0; i < 13; ++i) c.rect(0, i / 13.0, 1, (i + 1) / 13.0, i % 2 == 0 ? kRed : kWhite);
  // Ends at 7/13 so that its lower edge meets the edge of the seventh stripe.
  c.rect(0, 0, 0.4, 7 / 13.0, kNavy);
  for (int row = 0; row < 5; ++row) {
    // Rows alternate between six and five dots, and the odd rows shift by half the 0.066 spacing,
    // so their dots fall between those above. That makes 28 dots.
    for (int col = 0; col < 6 - row % 2; ++col) {
      const double u = 0.035 + col * 0.066 + (row % 2) * 0.033;
      c.disc(u, 0.06 + row * 0.105, 0.022, kWhite);
    }
  }
}

void belarus(Canvas& c) {
  c.hStripes({kRed, kGreen}, {2, 1});
  c.rect(0, 0, 0.11, 1, kWhite);
  for (int i = 0; i < 5; ++i) {
    const double v = 0.1 + i * 0.2;
    // A diamond 0.14 high every 0.2, centred on the white strip painted over both bands.
    c.polygon({{0.055, v - 0.07}, {0.09, v}, {0.055, v + 0.07}, {0.02, v}}, kRed);
  }
}

void spain(Canvas& c) {
  c.hStripes({kRed, kYellow, kRed}, {1, 2, 1});
  c.rect(0.22, 0.36, 0.33, 0.66, kDarkRed);
  c.rect(0.235, 0.3, 0.315, 0.35, kGold);
}

void china(Canvas& c) {
  c.fill({222, 41, 16});
  // Positions are written on a grid of 30 by 20 units: the large star is at (5, 5) with a radius
  // of 3 units of height.
  c.star(5 / 30.0, 5 / 20.0, 3 / 20.0, kYellow);
  const std::array<Point, 4> small = {
      {{10 / 30.0, 2 / 20.0}, {12 / 30.0, 4 / 20.0}, {12 / 30.0, 7 / 20.0}, {10 / 30.0, 9 / 20.0}}};
  for (const Point& p : small) c.star(p.u, p.v, 1 / 20.0, kYellow, 0.4);
}

void czechia(Canvas& c) {
  c.hStripes({kWhite, {215, 20, 26}});
  c.polygon({{0, 0}, {0.5, 0.5}, {0, 1}}, {17, 69, 126});
}

void israel(Canvas& c) {
  c.fill(kWhite);
  const Rgb blue{0, 56, 184};
  c.rect(0, 0.1, 1, 0.24, blue);
  c.rect(0, 0.76, 1, 0.9, blue);
  // Star of David: two outer triangles in blue with smaller white ones leaving the outline.
  for (auto [radius, color] : {std::pair{0.22, blue}, std::pair{0.15, kWhite}}) {
    // Both triangles of one size come before the smaller pair; otherwise the second blue one would
    // cover part of the white. The outline left is (0.22 - 0.15) / 2 = 0.035 heights wide.
    c.triangle(0.5, 0.5, radius, true, color);
    c.triangle(0.5, 0.5, radius, false, color);
  }
}

void korea(Canvas& c) {
  c.fill(kWhite);
  const Rgb red{205, 46, 58};
  const Rgb blue{0, 71, 160};
  const double r = 0.25;
  // Yin-yang swirl: halves plus two half-size discs.
  c.disc(0.5, 0.5, r, blue);
  c.topHalfDisc(0.5, 0.5, r, red);
  // The left disc carries red below the middle line and the right one carries blue above it, which
  // bends the straight border into the swirl. Both must follow the half disc.
  c.disc(0.5 - r / 2 / kAspect, 0.5, r / 2, red);
  c.disc(0.5 + r / 2 / kAspect, 0.5, r / 2, blue);
  // Trigrams: three bars across each diagonal, near the corners.
  for (auto [cu, cv] : {std::pair{0.2, 0.2}, std::pair{0.8, 0.2}, std::pair{0.2, 0.8}, std::pair{0.8, 0.8}}) {
    // The unit vector from the flag's centre to this corner's group, in heights so that the right
    // angle taken below is a true one on the picture.
    double dx = (cu - 0.5) * kAspect, dy = cv - 0.5;
    const double len = std::hypot(dx, dy);
    dx /= len;
    dy /= len;
    for (int k = -1; k <= 1; ++k) {
      // Steps the bar's centre along the diagonal by 0.055; with bars 0.035 wide, a gap of 0.02
      // heights remains.
      const double mx = cu * kAspect + k * 0.055 * dx, my = cv + k * 0.055 * dy;
      // The direction turned by 90 degrees, scaled to half the bar's length.
      const double hx = -dy * 0.075, hy = dx * 0.075;
      // The horizontal values go back to fractions of the width, because line() multiplies by the
      // aspect itself.
      c.line({(mx - hx) / kAspect, my - hy}, {(mx + hx) / kAspect, my + hy}, 0.035, kBlack);
    }
  }
}

void portugal(Canvas& c) {
  c.vStripes({{0, 102, 0}, {255, 0, 0}}, {2, 3});
  // Weights 2 and 3 put the colour border at 0.4, and the discs are centred on it.
  c.disc(0.4, 0.5, 0.21, kYellow);
  c.disc(0.4, 0.5, 0.15, {255, 0, 0});
  c.rect(0.4 - 0.07 / kAspect, 0.4, 0.4 + 0.07 / kAspect, 0.6, kWhite);
  c.rect(0.4 - 0.025 / kAspect, 0.44, 0.4 + 0.025 / kAspect, 0.56, kNavy);
}

void slovakia(Canvas& c) {
  c.hStripes({kWhite, kSkyBlue, {238, 28, 37}});
  c.rect(0.2, 0.22, 0.4, 0.78, kWhite);
  c.rect(0.2 + 0.02 / kAspect, 0.24, 0.4 - 0.02 / kAspect, 0.76, {238, 28, 37});
  // Covers the foot of the red field; the upright drawn next ends at 0.63, exactly where this
  // begins.
  c.rect(0.2 + 0.02 / kAspect, 0.63, 0.4 - 0.02 / kAspect, 0.76, kSkyBlue);
  c.rect(0.3 - 0.025 / kAspect, 0.3, 0.3 + 0.025 / kAspect, 0.63, kWhite);
  c.rect(0.25, 0.36, 0.35, 0.41, kWhite);
  c.rect(0.235, 0.47, 0.365, 0.52, kWhite);
}

void slovenia(Canvas& c) {
  c.hStripes({kWhite, {0, 93, 164}, {237, 28, 36}});
  c.rect(0.2, 0.16, 0.34, 0.48, {237, 28, 36});
  c.rect(0.2 + 0.02 / kAspect, 0.18, 0.34 - 0.02 / kAspect, 0.46, {0, 93, 164});
  c.polygon({{0.215, 0.43}, {0.27, 0.25}, {0.325, 0.43}}, kWhite);
  c.star(0.27, 0.22, 0.03, kYellow);
}

void turkey(Canvas& c) {
  c.fill({227, 10, 23});
  c.disc(0.5 / kAspect, 0.5, 0.25, kWhite);
  // A smaller disc in the background colour, shifted right, cuts the crescent. Its right edge at
  // 0.7625 heights passes the white one's at 0.75, so the crescent opens to the right.
  c.disc(0.5625 / kAspect, 0.5, 0.2, {227, 10, 23});
  // The quarter turn back makes one point face left, towards the crescent.
  c.star(0.86 / kAspect, 0.5, 0.125, kWhite, -std::numbers::pi / 2);
}

// One table entry: the code becomes part of the file name, and draw paints on a canvas that is
// still plain white.
struct Flag {
  const char* code;
  std::function<void(Canvas&)> draw;
};

// Picture names as the game asks for them; several are not ISO codes (bj Bulgarian,
// hk Czech, fu Faroese, sp Serbo-Croatian).
const std::vector<Flag>& flags() {
  // clang-format off
  static const std::vector<Flag> kFlags = {
      {"za", southAfrica},
      {"sa", saudiArabia},
      {"us", unitedStates},
      {"by", belarus},
      {"bj", [](Canvas& c) { c.hStripes({kWhite, {0, 150, 110}, {214, 38, 18}}); }},
      {"es", spain},
      {"cn", china},
      {"hk", czechia},
      {"dk", [](Canvas& c) { c.fill({200, 16, 46}); c.nordicCross(14 / 37.0, 4 / 28.0, kWhite); }},
      {"be", [](Canvas& c) { c.vStripes({kBlack, {253, 218, 36}, {239, 51, 64}}); }},
      {"ee", [](Canvas& c) { c.hStripes({{0, 114, 206}, kBlack, kWhite}); }},
      {"fu", [](Canvas& c) {
         c.fill(kWhite);
         c.nordicCross(8 / 22.0, 0.25, kSkyBlue);
         // The narrower cross on the same centre leaves a rim of the wider one, (0.25 - 0.125) / 2
         // = 0.0625 heights on either side; the order matters.
         c.nordicCross(8 / 22.0, 0.125, kRed);
       }},
      {"fi", [](Canvas& c) { c.fill(kWhite); c.nordicCross(6.5 / 18.0, 3 / 11.0, kNavy); }},
      {"fr", [](Canvas& c) { c.vStripes({kBlue, kWhite, kRed}); }},
      {"de", [](Canvas& c) { c.hStripes({kBlack, {221, 0, 0}, kGold}); }},
      {"il", israel},
      {"hu", [](Canvas& c) { c.hStripes({{205, 42, 62}, kWhite, {67, 111, 77}}); }},
      {"is", [](Canvas& c) {
         c.fill({2, 82, 156});
         c.nordicCross(9 / 25.0, 4 / 18.0, kWhite);
         c.nordicCross(9 / 25.0, 2 / 18.0, {220, 30, 53});
       }},
      {"id", [](Canvas& c) { c.hStripes({kRed, kWhite}); }},
      {"it", [](Canvas& c) { c.vStripes({{0, 146, 70}, kWhite, kRed}); }},
      {"jp", [](Canvas& c) { c.fill(kWhite); c.disc(0.5, 0.5, 0.3, {188, 0, 45}); }},
      {"kr", korea},
      {"lv", [](Canvas& c) { c.hStripes({kCarmine, kWhite, kCarmine}, {2, 1, 2}); }},
      {"lt", [](Canvas& c) { c.hStripes({{253, 185, 19}, {0, 106, 68}, {193, 39, 45}}); }},
      {"no", [](Canvas& c) {
         c.fill({186, 12, 47});
         c.nordicCross(8 / 22.0, 0.25, kWhite);
         c.nordicCross(8 / 22.0, 0.125, kNavy);
       }},
      {"pl", [](Canvas& c) { c.hStripes({kWhite, {220, 20, 60}}); }},
      {"pt", portugal},
      {"ro", [](Canvas& c) { c.vStripes({{0, 43, 127}, {252, 209, 22}, kRed}); }},
      {"ru", [](Canvas& c) { c.hStripes({kWhite, {0, 57, 166}, {213, 43, 30}}); }},
      {"sp", [](Canvas& c) {
         c.hStripes({{198, 54, 60}, {12, 64, 118}, kWhite});
         crossShield(c, 0.22, 0.22, 0.36, 0.7, kGold, {198, 54, 60}, kWhite);
       }},
      {"sk", slovakia},
      {"si", slovenia},
      {"se", [](Canvas& c) { c.fill({0, 106, 167}); c.nordicCross(6 / 16.0, 0.2, {254, 204, 0}); }},
      {"th", [](Canvas& c) {
         // The weights add up to 6, so the bands start at 0, 1/6, 1/3, 2/3 and 5/6.
         c.hStripes({{165, 25, 49}, kWhite, {45, 42, 74}, kWhite, {165, 25, 49}}, {1, 1, 2, 1, 1});
       }},
      {"tr", turkey},
      {"ua", [](Canvas& c) { c.hStripes({{0, 87, 183}, {255, 215, 0}}); }},
      {"vn", [](Canvas& c) { c.fill({218, 37, 29}); c.star(0.5, 0.5, 0.3, {255, 255, 0}); }},
  };
  // clang-format on
  return kFlags;
}

}  // namespace

// Exit codes: 2 for wrong usage, 1 when the folder or a picture cannot be written, 0 when all
// flags are out.
int main(int argc, char** argv) {
  if (argc != 2) {
    core::logError("usage: velmora_make_flags OUTDIR");
    return 2;
  }
  const std::filesystem::path outDir = argv[1];
  std::error_code error;
  // With the error code passed in, a failure is reported below instead of thrown; a folder that
  // already exists is no error.
  std::filesystem::create_directories(outDir, error);
  if (error) {
    core::logError("cannot create {}: {}", outDir.string(), error.message());
    return 1;
  }
  for (const Flag& flag : flags()) {
    // A new canvas for each flag, so nothing of the previous one shows through.
    Canvas canvas;
    flag.draw(canvas);
    const std::filesystem::path file = outDir / (std::string(flag.code) + "_64.png");
    // The last argument is the row length in bytes, and a result of 0 means failure. The run stops
    // at the first failure, and pictures written before it stay in the folder.
    if (stbi_write_png(file.c_str(), kWidth, kHeight, 4, canvas.data(), kWidth * 4) == 0) {
      core::logError("cannot write {}", file.string());
      return 1;
    }
  }
  core::logInfo("wrote {} flags to {}", flags().size(), outDir.string());
  return 0;
}

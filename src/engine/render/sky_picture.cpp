/*
 * Paints one square picture of a procedural sky on the CPU, as RGBA bytes. Colours and numbers are
 * first read from a material into a plain SkyLook; the colour function then depends only on that
 * look and a direction. The face painter turns each texel into a direction through an inverse
 * matrix and shares the rows among threads, which need no lock because their row ranges never
 * overlap.
 */
#include "engine/render/sky_picture.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>

namespace velmora::engine::render {

namespace {

glm::vec3 rgb(const Material& m, const char* property) { return glm::vec3(m.getColor(property)); }

// An arithmetic hash: the same numbers on every machine, no sine.
float hash(glm::vec2 p) {
  glm::vec3 q = glm::fract(glm::vec3(p.x, p.y, p.x) * 0.1031f);
  q += glm::dot(q, glm::vec3(q.y, q.z, q.x) + 33.33f);
  return glm::fract((q.x + q.y) * q.z);
}

float noise(glm::vec2 p) {
  const glm::vec2 i = glm::floor(p);
  glm::vec2 f = p - i;
  f = f * f * (3.0f - 2.0f * f);
  const float a = hash(i), b = hash(i + glm::vec2(1, 0)), c = hash(i + glm::vec2(0, 1)), d = hash(i + glm::vec2(1, 1));
  return glm::mix(glm::mix(a, b, f.x), glm::mix(c, d, f.x), f.y);
}

float smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

SkyLook SkyLook::of(const Material& m, bool hazed) {
  SkyLook s;
  s.zenith = rgb(m, "_SkyTint");
  s.horizon = rgb(m, "_HorizonColor");
  s.ground = rgb(m, "_GroundColor");
  // With 0 the mix below the horizon never leaves the horizon colour.
  s.groundShare = hazed ? 0.0f : 1.0f;
  s.sunColor = rgb(m, "_SunColor");
  const float el = glm::radians(m.getFloat("_SunElevation")), az = glm::radians(m.getFloat("_SunAzimuth"));
  // Elevation 0 with azimuth 0 points along +Z, azimuth 90 along +X.
  s.sunDir = glm::vec3(std::cos(el) * std::sin(az), std::sin(el), std::cos(el) * std::cos(az));
  s.sunSize = m.getFloat("_SunSize");
  s.clouds = m.getFloat("_Clouds");
  s.stars = m.getFloat("_Stars");
  return s;
}

glm::vec3 skyColour(const SkyLook& s, glm::vec3 d) {
  if (d.y < 0.0f) return glm::mix(s.horizon, s.ground, std::pow(-d.y, 0.35f) * s.groundShare);
  glm::vec3 c = glm::mix(s.horizon, s.zenith, std::sqrt(d.y));
  // The 0.12 keeps the division finite at the horizon, where d.y is 0.
  const glm::vec2 uv = glm::vec2(d.x, d.z) / (d.y + 0.12f) * 1.5f;
  // Two octaves: a third would show nothing more at the horizon.
  const float n = noise(uv) * 0.65f + noise(uv * 2.7f) * 0.35f;
  // With clouds at 0 the lower edge is 1, which the noise does not pass, so cover stays 0; at 0.5
  // it ramps from 0.5 to 0.9.
  const float cover = smooth(1.0f - s.clouds, 1.15f - s.clouds * 0.5f, n) * smooth(0.0f, 0.15f, d.y);
  c = glm::mix(c, glm::mix(glm::vec3(1.0f), s.horizon, 0.35f), cover * 0.85f);
  if (s.stars > 0.0f) {
    const glm::vec2 cell = glm::floor(glm::vec2(d.x, d.z) / (d.y + 0.3f) * 180.0f);
    const float star = hash(cell) >= 0.996f ? 1.0f : 0.0f;
    c += glm::vec3(star * s.stars * (1.0f - cover));
  }
  // A size of 0 would make both edges of the disc's ramp equal and divide by zero in smooth.
  if (s.sunSize > 0.0f) {
    const float sd = glm::dot(d, s.sunDir);
    c += s.sunColor * std::pow(std::max(sd, 0.0f), 96.0f) * 0.5f;
    c = glm::mix(c, s.sunColor * 1.2f, smooth(1.0f - s.sunSize, 1.0f - s.sunSize * 0.6f, sd));
  }
  return c;
}

std::vector<std::uint8_t> skyFace(const SkyLook& look, const glm::mat4& inverseViewProj, int texels) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(texels) * texels * 4);
  const auto rows = [&](int from, int to) {
    for (int y = from; y < to; ++y)
      for (int x = 0; x < texels; ++x) {
        const glm::vec2 ndc = (glm::vec2(x, y) + 0.5f) / static_cast<float>(texels) * 2.0f - 1.0f;
        // The unprojected far point is used as a direction, so the matrix must place the eye at
        // the origin.
        const glm::vec4 w = inverseViewProj * glm::vec4(ndc, 1.0f, 1.0f);
        // Sun and stars can push a channel above 1, which would not fit in a byte.
        const glm::vec3 c = glm::clamp(skyColour(look, glm::normalize(glm::vec3(w) / w.w)), 0.0f, 1.0f);
        std::uint8_t* p = &out[(static_cast<std::size_t>(y) * texels + x) * 4];
        for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
        p[3] = 255;
      }
  };
  const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
  std::vector<std::thread> pool;
  // With 256 texels and 3 workers the shares are 0-85, 85-170 and 170-256, ends excluded.
  int handedOut = texels / workers;  // this thread's share comes first
  try {
    for (int i = 1; i < workers; ++i) {
      const int to = texels * (i + 1) / workers;
      pool.emplace_back(rows, handedOut, to);
      // Moved on only once the thread exists, so a failed start leaves its rows to this thread.
      handedOut = to;
    }
  } catch (const std::system_error&) {
    // No more threads to be had: this one draws what is left.
  }
  rows(0, texels / workers);
  rows(handedOut, texels);
  for (std::thread& t : pool) t.join();
  return out;
}

}  // namespace velmora::engine::render

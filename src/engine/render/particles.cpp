/*
 * Spawns, moves and expires particles from a table of looks. The constructor copies rate, cap,
 * blending and colours into public fields that may then be changed, while life, speed, sizes and
 * rise are read from the table again at each spawn or update. Steady emission and bursts both go
 * through spawnOne, which enforces the cap.
 */
#include "engine/render/particles.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/quality.h"

namespace velmora::engine::render {

namespace {

// Looks by preset: rates, lives and sizes picked by eye at chase-camera distance.
struct PresetLook {
  float rate;
  int maxCount;
  bool additive;
  glm::vec4 startColor, endColor;
  // A positive rise is upward speed given at birth; a negative one is a downward pull applied in
  // update.
  float life, speed, startSize, endSize, rise;
};

PresetLook lookOf(ParticlePreset p) {
  switch (p) {
    case ParticlePreset::Smoke:
      return {20, 80, false, {0.3f, 0.3f, 0.3f, 0.6f}, {0.5f, 0.5f, 0.5f, 0}, 2.5f, 0.6f, 0.6f, 2.5f, 1.2f};
    case ParticlePreset::Fire:
      return {40, 80, true, {1.0f, 0.7f, 0.2f, 0.9f}, {0.8f, 0.1f, 0.0f, 0}, 0.7f, 0.5f, 0.8f, 0.2f, 2.0f};
    case ParticlePreset::Explosion:
      return {0, 120, true, {1.0f, 0.85f, 0.4f, 1.0f}, {0.4f, 0.1f, 0.05f, 0}, 0.9f, 9.0f, 1.2f, 3.0f, 0.5f};
    case ParticlePreset::Sparks:
      return {0, 60, true, {1.0f, 0.9f, 0.5f, 1.0f}, {1.0f, 0.4f, 0.1f, 0}, 0.45f, 7.0f, 0.12f, 0.05f, -4.0f};
    case ParticlePreset::Dust:
      return {15, 60, false, {0.6f, 0.52f, 0.4f, 0.45f}, {0.6f, 0.55f, 0.45f, 0}, 1.6f, 0.8f, 0.5f, 2.0f, 0.3f};
  }
  return lookOf(ParticlePreset::Smoke);
}

}  // namespace

// The seed must not be zero, or xorshift would yield zero forever; being fixed, it starts each
// system on the same sequence.
ParticleSystem::ParticleSystem(ParticlePreset p) : preset(p), rng_(0x9E3779B9u) {
  const PresetLook l = lookOf(p);
  emissionPerSecond = l.rate;
  maxParticles = l.maxCount;
  additive = l.additive;
  startColor = l.startColor;
  endColor = l.endColor;
}

void ParticleSystem::awake() {
  if (playOnAwake) play();
}

float ParticleSystem::random01() {
  // xorshift32: tiny, fast and independent of the game's seeded generator.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void ParticleSystem::spawnOne() {
  // Smoke's 80 at scale 0.25 allows 20; the floor of 1 holds even when the product truncates to 0.
  const int cap = std::max(1, static_cast<int>(static_cast<float>(maxParticles) * QualitySettings::particleScale()));
  if (static_cast<int>(particles_.size()) >= cap) return;
  const PresetLook l = lookOf(preset);
  glm::vec3 dir(random01() * 2 - 1, random01() * 2 - 1, random01() * 2 - 1);
  if (glm::length(dir) < 1e-3f) dir = {0, 1, 0};
  dir = glm::normalize(dir);
  Particle p;
  p.position = transform().position();
  p.velocity = dir * l.speed * (0.5f + random01()) + glm::vec3(0, std::max(l.rise, 0.0f), 0);
  p.lifeSeconds = l.life * (0.7f + 0.6f * random01());
  p.startSize = l.startSize * (0.8f + 0.4f * random01());
  p.endSize = l.endSize;
  particles_.push_back(p);
}

void ParticleSystem::emit(int count) {
  if (!world().isDrawn()) return;
  for (int i = 0; i < count; ++i) spawnOne();
}

void ParticleSystem::update() {
  if (!world().isDrawn()) return;
  const float dt = world().time().deltaTime;
  const PresetLook l = lookOf(preset);
  // Sparks fall and smoke rises: one vertical pull per preset, no full physics.
  const glm::vec3 pull(0, l.rise < 0 ? l.rise * 2.0f : 0.0f, 0);
  for (Particle& p : particles_) {
    p.ageSeconds += dt;
    p.velocity += pull * dt;
    // Dividing keeps the factor between 0 and 1 however long the frame, so drag cannot reverse the
    // motion.
    p.velocity *= 1.0f / (1.0f + 1.5f * dt);  // air slows every particle
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.ageSeconds >= p.lifeSeconds; });
  if (playing_ && emissionPerSecond > 0.0f) {
    // Fractions carry over: 20 per second at 60 frames adds a third each frame, so about one
    // particle every three. A spawn refused by the cap is still spent, so no backlog builds up.
    emitCarry_ += emissionPerSecond * dt;
    while (emitCarry_ >= 1.0f) {
      emitCarry_ -= 1.0f;
      spawnOne();
    }
  }
}

}  // namespace velmora::engine::render

#pragma once
// Smoke, fire, explosions, sparks and dust: particles simulated on the game clock in the
// component's update (so a pause freezes them) and drawn as camera-facing soft discs. They
// take numbers from their own generator, never the game's, so effects cannot change a
// seeded run. Headless (nothing draws the world) they neither spawn nor move: they are only a
// picture.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace velmora::engine::render {

enum class ParticlePreset { Smoke, Fire, Explosion, Sparks, Dust };

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float ageSeconds = 0.0f;
  float lifeSeconds = 1.0f;
  float startSize = 0.5f;
  float endSize = 1.0f;
};

class ParticleSystem : public core::Component {
  VELMORA_COMPONENT(ParticleSystem)
 public:
  explicit ParticleSystem(ParticlePreset preset = ParticlePreset::Smoke);

  ParticlePreset preset;
  float emissionPerSecond;  // while playing; 0 for bursts only
  int maxParticles;         // before the quality level's share
  bool playOnAwake = true;
  bool additive;  // fire and sparks glow; smoke and dust cover
  glm::vec4 startColor, endColor;

  void play() { playing_ = true; }
  void stop() { playing_ = false; }  // alive particles finish their lives
  bool isPlaying() const { return playing_; }
  void emit(int count);  // a burst now (explosions, crash sparks)
  const std::vector<Particle>& particles() const { return particles_; }

 protected:
  void awake() override;
  void update() override;

 private:
  float random01();
  void spawnOne();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float emitCarry_ = 0.0f;
  std::uint32_t rng_;
};

}  // namespace velmora::engine::render

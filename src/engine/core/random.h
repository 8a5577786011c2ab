#pragma once
// The one seeded random generator of the game, so that a headless run with the same seed and
// script gives the same result every time. Its own distributions (not <random>'s) keep the
// numbers identical across standard libraries.
#include <cstdint>
#include <random>

namespace velmora::engine::core {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
  void setSeed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }

  // Whole number in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // Number in [minInclusive, maxInclusive] (both ends can come up).
  float range(float minInclusive, float maxInclusive);
  // Number in [0, 1], both ends included.
  float value();
  // Raw 32 random bits.
  std::uint32_t bits() { return static_cast<std::uint32_t>(engine_()); }
  // The bits the next draw would give, without drawing: where the generator stands.
  std::uint32_t peekBits() const {
    std::mt19937 copy = engine_;
    return static_cast<std::uint32_t>(copy());
  }

 private:
  std::uint64_t seed_ = 1;
  std::mt19937 engine_;
};

}  // namespace velmora::engine::core

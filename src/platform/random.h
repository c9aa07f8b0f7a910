#pragma once
// A reproducible uniform random source.
#include <cstdint>
#include <random>

#include "platform/services.h"

namespace platform {

// Mersenne Twister draws from a fixed seed. The mapping onto a range is the game's own, so a
// seed gives the same sequence with every standard library.
class SeededRandom : public IRandom {
 public:
  explicit SeededRandom(uint32_t seed = 5489u) : engine_(seed) {}

  // Uniform in minInclusive..maxExclusive-1; minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive) override;

 private:
  std::mt19937 engine_;
};

}  // namespace platform

// The game's random source: seedable, and the same sequence on every machine for a seed.
#pragma once

#include <cstdint>

namespace platform {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { setSeed(seed); }
  void setSeed(uint64_t seed);

  // Uniform integer in [low, high): the upper bound is excluded. Returns low when high <= low.
  int range(int low, int high);
  // Uniform float in [low, high]: both bounds included.
  float range(float low, float high);
  // Uniform in [0, 1].
  float value();

 private:
  uint64_t next();
  uint64_t state_[4]{};
};

Random& random();

}  // namespace platform

// Seedable random numbers, the same sequence on every platform for a given seed.
#pragma once

#include <cstdint>

namespace platform {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  // Uniform integer in [a, b); a when the range is empty.
  int Range(int a, int b);
  // Uniform float in [a, b).
  float Range(float a, float b);

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

}  // namespace platform

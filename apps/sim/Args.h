// Command-line helpers shared by the executables.
#pragma once

#include <cstdlib>

namespace sim {

// A whole decimal number in [lo, hi], nothing else in the text; false otherwise.
inline bool ParseInt(const char* s, long long lo, long long hi, long long& out) {
  char* end = nullptr;
  long long v = std::strtoll(s, &end, 10);
  if (!s[0] || *end || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace sim

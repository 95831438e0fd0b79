// Command-line helpers shared by the executables.
#pragma once

#include <cerrno>
#include <cstdlib>

namespace sim {

// A whole decimal number in [lo, hi], nothing else in the text; false otherwise.
inline bool ParseInt(const char* s, long long lo, long long hi, long long& out) {
  // strtoll alone would also take " 5" and "+5".
  const char* digits = s[0] == '-' ? s + 1 : s;
  if (*digits < '0' || *digits > '9') return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s, &end, 10);
  if (errno == ERANGE || *end || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace sim

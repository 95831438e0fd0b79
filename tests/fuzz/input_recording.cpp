// Any text as a recorded input: an error naming the file, or events in time order at finite
// places.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sim/Session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<sim::TimedPointer> events;
  std::string error;
  if (!sim::ParseRecording(text, "fuzz.json", events, error)) {
    if (error.rfind("fuzz.json: ", 0) != 0) std::abort();
    return 0;
  }
  double last = 0;
  for (const sim::TimedPointer& e : events) {
    if (!std::isfinite(e.t) || e.t < last || !std::isfinite(e.position.x) || !std::isfinite(e.position.y))
      std::abort();
    last = e.t;
  }
  return 0;
}

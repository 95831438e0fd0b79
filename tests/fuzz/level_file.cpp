// Any text as a level file: an error or a level whose numbers are all inside their ranges.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  content::LevelLoad load = content::ParseLevel(text, "fuzz.json");
  if (!load.level) {
    if (load.error.rfind("fuzz.json: ", 0) != 0) std::abort();  // every error names the file
    return 0;
  }
  const content::LevelSpec& l = *load.level;
  if (l.items.size() > content::kMaxLevelItems) std::abort();
  for (float v :
       {l.length, l.width, l.speed, l.steerSpeed, l.cameraOffset.x, l.cameraOffset.y, l.cameraOffset.z})
    if (!std::isfinite(v)) std::abort();
  for (const content::PlacedItem& item : l.items)
    if (!std::isfinite(item.x) || !std::isfinite(item.z) || item.z < 0 || item.z > l.length ||
        !item.set.is_object())
      std::abort();
  return 0;
}

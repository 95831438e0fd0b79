// Any text as a level, and what loads built with its overrides the way the game builds it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/LevelFile.h"
#include "content/Scenes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  content::LevelLoad load = content::ParseLevel(text, "fuzz.json");
  if (!load.level) return 0;
  std::string error = content::CheckLevelBuilds(*load.level);
  if (!error.empty() && error.rfind("fuzz.json: entry ", 0) != 0) std::abort();
  return 0;
}

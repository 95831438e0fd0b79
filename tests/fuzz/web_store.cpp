// Any text as the browser's list of stored entries, and any text as one stored value.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/store/StorageEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  platform::StorageEntries entries = platform::ParseStorageEntries(text);
  if (!entries.error.empty() && !entries.values.empty()) std::abort();
  if (entries.rejected.size() < entries.setAside.size()) std::abort();  // every set-aside entry is said
  int32_t v = 0;
  // What is accepted reads back as the same number.
  if (platform::ParseStoredInt(text, v) && std::strtoll(text.c_str(), nullptr, 10) != v) std::abort();
  return 0;
}

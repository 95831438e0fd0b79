// The browser keeps progress as text entries ("squadrun:level" -> "3"). Reading that list is
// plain C++ so it can be tested and fuzzed off the browser.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/store/ProgressStore.h"

namespace platform {

// Reads stored text as a store value: an optional minus and decimal digits, nothing else,
// inside the signed 32-bit range. False for anything else.
bool ParseStoredInt(const std::string& text, int32_t& out);

struct StorageEntries {
  StoreValues values;
  // Entries whose text is no value: kept aside by the caller, removed from the game's keys.
  nlohmann::json setAside = nlohmann::json::object();
  std::vector<std::string> rejected;  // "\"key\" = \"text\"", escaped for a log line
  std::string error;                  // the list itself could not be read
};

// `listJson` is the JSON array of [key, text] pairs the page hands over.
StorageEntries ParseStorageEntries(const std::string& listJson);

}  // namespace platform

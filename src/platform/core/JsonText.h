// Reading JSON from outside (files, the browser's storage) without ever throwing: every failure
// of the file system or of the JSON library comes back as a sentence naming what and where.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform {

struct JsonRead {
  nlohmann::json value;
  // Empty when the text parsed; else "not valid JSON (...)", "the number 1e400 at line 1,
  // column 11 is too large", "nested deeper than 64 levels".
  std::string error;
  // Keys given twice in one object (the last one wins), as "\"level\"".
  std::vector<std::string> duplicateKeys;
};

// Deep enough for every file the game reads; deeper text is refused before it costs stack.
inline constexpr int kMaxJsonDepth = 64;

JsonRead ParseJsonText(const std::string& text);

// Reads a whole regular file of at most `maxBytes`. Anything else (missing, a folder, a FIFO, a
// device, unreadable, too large) is refused with why; a FIFO is never waited on.
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error);

// Line and column (from 1) of a byte offset, as "line L, column C".
std::string TextPlace(const std::string& text, size_t offset);

}  // namespace platform

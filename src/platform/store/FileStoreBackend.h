// Keeps the store in a JSON object file. A save writes a temporary file in the same folder,
// flushes it to disk and renames it over the old one, so a crash at any moment leaves either
// the old or the new content. A damaged file is set aside for inspection, never trusted; a
// file that cannot be read or is not a plain file is left exactly as it is, and the game then
// plays on without saving rather than replace it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/store/ProgressStore.h"

namespace platform {

// Progress is a handful of counters; a larger file is not the game's.
inline constexpr size_t kMaxStoreFileBytes = 1 << 20;

// The store file's text as values. `damaged` says why nothing could be used; otherwise
// `rejected` lists keys that were dropped and `duplicates` keys given twice (the last kept).
struct StoreText {
  StoreValues values;
  std::string damaged;
  std::vector<std::string> rejected;
  std::vector<std::string> duplicates;
};
StoreText ParseStoreText(const std::string& text);

class FileStoreBackend : public StoreBackend {
 public:
  explicit FileStoreBackend(std::string path);
  StoreLoad Load() override;
  std::string Save(const StoreValues& values) override;
  const std::string& Path() const { return path_; }

 private:
  // The file a save replaces: the path, or what a symbolic link there points to.
  std::string Target();

  std::string path_;
  std::string target_;
  // Set when the file must not be replaced (unreadable, not a plain file); every save then
  // returns it instead of writing.
  std::string refusal_;
};

// $XDG_DATA_HOME/squadrun/progress.json, else ~/.local/share/squadrun/progress.json.
std::string DefaultStorePath();

}  // namespace platform

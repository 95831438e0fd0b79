// Keeps the store in a JSON object file. A save writes a temporary file in the same folder,
// flushes it to disk and renames it over the old one, so a crash at any moment leaves either
// the old or the new content. A damaged file is set aside for inspection, never trusted.
#pragma once

#include <string>

#include "platform/store/ProgressStore.h"

namespace platform {

class FileStoreBackend : public StoreBackend {
 public:
  explicit FileStoreBackend(std::string path);
  StoreLoad Load() override;
  std::string Save(const StoreValues& values) override;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// $XDG_DATA_HOME/squadrun/progress.json, else ~/.local/share/squadrun/progress.json.
std::string DefaultStorePath();

}  // namespace platform

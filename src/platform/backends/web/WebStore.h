// Progress in the browser's local storage, one entry a key ("squadrun:level" -> "3"), so a
// reload or a later visit carries on. The web has no writer thread, and a local-storage write
// is cheap, so the store is mirrored to it on the frame instead of off it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/ProgressStore.h"
#include "platform/store/StorageEntries.h"

namespace platform {

class Log;

class LocalStorageBackend : public StoreBackend {
 public:
  // Entries are kept under `prefix` + key; damaged ones are moved under `prefix` with
  // "damaged" inserted ("squadrun-damaged:level"), so they are kept but not read again.
  explicit LocalStorageBackend(std::string prefix = "squadrun:");
  StoreLoad Load() override;
  // Writes the keys whose value changed since the last load or save, and removes stored keys
  // the snapshot no longer has. An error names the reason (storage full or switched off).
  std::string Save(const StoreValues& values) override;
  const std::string& Prefix() const { return prefix_; }

 private:
  std::string prefix_;
  StoreValues stored_;  // what local storage holds now, as far as this backend knows
  bool available_ = true;
};

// Keeps a backend in step with a store from the frame thread: loads it once into the store,
// then saves after each frame in which a value changed.
class FrameStoreWriter {
 public:
  FrameStoreWriter(ProgressStore& store, std::unique_ptr<StoreBackend> backend, Log& log);
  // Saves when the store differs from what was saved last; cheap when nothing changed.
  void AfterFrame();
  int Saves() const { return saves_; }

 private:
  ProgressStore& store_;
  std::unique_ptr<StoreBackend> backend_;
  Log& log_;
  StoreValues saved_;
  std::string lastError_;
  int saves_ = 0;
};

}  // namespace platform

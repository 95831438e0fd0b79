// The persistent store of signed 32-bit integers under exact-case keys; 0 for absent keys.
// Reads and writes are in memory and immediate. A backend, when attached, persists the values
// off the frame: a write only hands a snapshot to a writer thread, which coalesces them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class Log;

using StoreValues = std::map<std::string, int32_t>;

struct StoreLoad {
  StoreValues values;
  // One line per problem found (a damaged file, a rejected key); empty when all was well.
  std::vector<std::string> problems;
};

// Where the values live between launches.
class StoreBackend {
 public:
  virtual ~StoreBackend() = default;
  virtual StoreLoad Load() = 0;
  // Saves a whole snapshot; returns an empty string or why it failed.
  virtual std::string Save(const StoreValues& values) = 0;
};

class ProgressStore {
 public:
  ProgressStore() = default;
  ~ProgressStore();
  ProgressStore(const ProgressStore&) = delete;
  ProgressStore& operator=(const ProgressStore&) = delete;

  int32_t Read(const std::string& key, int32_t fallback = 0) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
  }
  void Write(const std::string& key, int32_t value);
  bool Has(const std::string& key) const { return values_.count(key) != 0; }
  const StoreValues& Values() const { return values_; }

  // Loads the backend's values (replacing what is in memory) and persists every later change.
  // Problems are logged, one line each; the store then starts from what could be kept.
  void AttachBackend(std::unique_ptr<StoreBackend> backend, Log& log);
  // Waits until every change so far is saved (at exit, and in tests).
  void Flush();
  int SavesCompleted() const;
  // How long the writer gathers changes before it saves (a counter may change every frame);
  // Flush and the destructor cut it short.
  void SetSaveDelay(double seconds) { saveDelay_ = seconds; }

 private:
  void WriterLoop();

  StoreValues values_;
  std::unique_ptr<StoreBackend> backend_;
  Log* log_ = nullptr;

  mutable std::mutex mu_;
  std::condition_variable wake_, idle_;
  std::unique_ptr<StoreValues> pending_;  // the latest snapshot not yet saved
  bool saving_ = false;
  bool stop_ = false;
  bool flushing_ = false;
  double saveDelay_ = 0.5;
  int saves_ = 0;
  std::vector<std::string> failures_;  // save errors, logged on the frame thread
  std::string lastError_;
  std::thread writer_;
};

}  // namespace platform

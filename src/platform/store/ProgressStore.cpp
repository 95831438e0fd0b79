/*
 * Keeps the values in memory and saves them on a writer thread. The values themselves belong to
 * the calling thread; each real change copies the whole map into a pending snapshot, which the
 * writer takes under the mutex and saves with it released. Save errors travel back through a
 * shared list that the next changed write or flush logs, so the log is used only on the calling
 * side and must outlive the store.
 */
#include "platform/store/ProgressStore.h"

#include <chrono>

#include "platform/core/Log.h"

namespace platform {

ProgressStore::~ProgressStore() {
  if (!writer_.joinable()) return;
  // Flushing before the stop also logs a failure of the last save, which no later call would pick
  // up.
  Flush();
  {
    std::lock_guard<std::mutex> lock(mu_);
    stop_ = true;
  }
  wake_.notify_all();
  writer_.join();
}

void ProgressStore::Write(const std::string& key, int32_t value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;  // unchanged: nothing to save
  values_[key] = value;
  if (!backend_) return;
  auto snapshot = std::make_unique<StoreValues>(values_);
  std::vector<std::string> failures;
  {
    std::lock_guard<std::mutex> lock(mu_);
    // Replaces a snapshot the writer has not taken yet; nothing is lost, since each one holds the
    // whole map.
    pending_ = std::move(snapshot);
    failures.swap(failures_);
  }
  wake_.notify_one();
  if (log_)
    for (const std::string& f : failures) log_->Error(f);
}

void ProgressStore::AttachBackend(std::unique_ptr<StoreBackend> backend, Log& log) {
  if (writer_.joinable()) {
    Flush();
    {
      std::lock_guard<std::mutex> lock(mu_);
      stop_ = true;
    }
    wake_.notify_all();
    // The writer calls Save on the backend, so it must have ended before the backend is replaced
    // below.
    writer_.join();
    stop_ = false;
  }
  log_ = &log;
  backend_ = std::move(backend);
  if (!backend_) return;
  StoreLoad load = backend_->Load();
  for (const std::string& p : load.problems) log.Error(p);
  values_ = std::move(load.values);
  writer_ = std::thread([this] { WriterLoop(); });
}

void ProgressStore::Flush() {
  std::vector<std::string> failures;
  {
    std::unique_lock<std::mutex> lock(mu_);
    flushing_ = true;
    wake_.notify_all();
    // Both are tested because the writer empties pending_ before its save is done. With no writer
    // both are already false, so this returns at once.
    idle_.wait(lock, [this] { return !pending_ && !saving_; });
    flushing_ = false;
    failures.swap(failures_);
  }
  if (log_)
    for (const std::string& f : failures) log_->Error(f);
}

int ProgressStore::SavesCompleted() const {
  std::lock_guard<std::mutex> lock(mu_);
  return saves_;
}

void ProgressStore::WriterLoop() {
  std::unique_lock<std::mutex> lock(mu_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || pending_; });
    // Stop is obeyed only with nothing pending, so a last snapshot is still saved.
    if (!pending_) {
      if (stop_) return;
      continue;
    }
    // Let a burst of changes settle into one save.
    auto delay = std::chrono::duration<double>(saveDelay_);
    // Later writes wake this wait but do not extend it: with a delay of 0.5 s, writes at 0, 0.2
    // and 0.4 s give one save at about 0.5 s.
    wake_.wait_for(lock, delay, [this] { return stop_ || flushing_; });
    // Only the newest snapshot matters; older ones were replaced while we waited.
    std::unique_ptr<StoreValues> snapshot = std::move(pending_);
    saving_ = true;
    lock.unlock();
    std::string error = backend_->Save(*snapshot);
    lock.lock();
    saving_ = false;
    ++saves_;
    // A failure that repeats (a full disk, a file left alone) is said once, not every save.
    if (!error.empty() && error != lastError_) failures_.push_back(error);
    // A success stores an empty string here, so the same error is reported again if it returns
    // later.
    lastError_ = error;
    // A write during the save leaves a new snapshot, and a waiting Flush must sit through that one
    // too.
    if (!pending_) idle_.notify_all();
  }
}

}  // namespace platform

/*
 * Runs delayed calls from a heap and coroutines from a list, both against one scaled clock.
 * Awaiting Seconds or NextFrame only writes a wake condition into the routine's promise. Advance
 * moves the clock, runs the due calls, then resumes the routines whose condition holds, checking
 * each owner just before its turn.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

namespace platform {

namespace {
// Frame times are sums of floats; a call due "at 1 s" must not miss by a rounding step.
constexpr double kTimeSlack = 1e-6;

// The standard heap keeps its greatest element in front, so ordering by "later" puts the earliest
// call there. With equal due times, seq 4 runs before seq 5.
bool Later(const auto& a, const auto& b) {
  if (a.due != b.due) return a.due > b.due;
  return a.seq > b.seq;
}
}  // namespace

StepRoutine& StepRoutine::operator=(StepRoutine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

void Seconds::await_suspend(StepRoutine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wakeAt = p.scheduler->Now() + seconds;
  // Zero makes Advance test wakeAt instead of the frame.
  p.wakeFrame = 0;
}

void NextFrame::await_suspend(StepRoutine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wakeAt = 0;
  p.wakeFrame = p.scheduler->Frame() + 1;
}

Scheduler::~Scheduler() {
  Clear();
}

void Scheduler::Clear() {
  calls_.clear();
  for (auto& r : routines_) r.h.destroy();
  routines_.clear();
}

void Scheduler::Delay(Handle owner, double seconds, std::function<void()> fn) {
  // A zero delay asked for by a running call is due at once and runs in the same pass.
  calls_.push_back({now_ + std::max(0.0, seconds), seq_++, owner, std::move(fn)});
  std::push_heap(calls_.begin(), calls_.end(), [](const Call& a, const Call& b) { return Later(a, b); });
}

void Scheduler::Start(Handle owner, StepRoutine routine) {
  StepRoutine::Handle h = routine.Release();
  if (!h) return;
  // Must precede the first resume: the awaiters read the clock through it.
  h.promise().scheduler = this;
  routines_.push_back({owner, h});
  ResumeOrDrop(routines_.size() - 1);
}

// Resumes routine `index`; a finished one is destroyed and removed (order kept).
void Scheduler::ResumeOrDrop(size_t index) {
  StepRoutine::Handle h = routines_[index].h;
  h.resume();
  if (h.done()) {
    // The vector may have grown while it ran; find it again.
    auto it = std::find_if(routines_.begin(), routines_.end(), [h](const Routine& r) { return r.h == h; });
    it->h.destroy();
    routines_.erase(it);
  }
}

void Scheduler::Advance(double scaledSeconds, int64_t frame) {
  now_ += scaledSeconds;
  frame_ = frame;
  auto cmp = [](const Call& a, const Call& b) { return Later(a, b); };
  while (!calls_.empty() && calls_.front().due <= now_ + kTimeSlack) {
    std::pop_heap(calls_.begin(), calls_.end(), cmp);
    // Taken off the heap before it runs, since fn may call Delay and reallocate calls_.
    Call c = std::move(calls_.back());
    calls_.pop_back();
    if (Alive(c.owner)) c.fn();
  }
  // Routines started during this pass wait for the next one.
  size_t count = routines_.size();
  // Handles, not indices: a resumed routine can start others or finish, which shifts places.
  std::vector<StepRoutine::Handle> snapshot;
  snapshot.reserve(count);
  for (size_t i = 0; i < count; ++i) snapshot.push_back(routines_[i].h);
  for (StepRoutine::Handle h : snapshot) {
    auto it = std::find_if(routines_.begin(), routines_.end(), [h](const Routine& r) { return r.h == h; });
    if (it == routines_.end()) continue;
    size_t i = static_cast<size_t>(it - routines_.begin());
    if (!Alive(it->owner)) {
      it->h.destroy();
      routines_.erase(it);
      continue;
    }
    auto& p = h.promise();
    bool due = p.wakeFrame > 0 ? frame_ >= p.wakeFrame : p.wakeAt <= now_ + kTimeSlack;
    if (due) ResumeOrDrop(i);
  }
}

}  // namespace platform

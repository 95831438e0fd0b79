// Delayed calls and step routines. Both count scaled time, so they stand still at time
// scale 0, and both die with the object of the behaviour that asked for them.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"

namespace platform {

class Scheduler;

// A coroutine run by the scheduler: `co_await Seconds(1)` or `co_await NextFrame()`.
class StepRoutine {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    double wakeAt = 0;
    int64_t wakeFrame = 0;
    StepRoutine get_return_object() {
      return StepRoutine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  StepRoutine(StepRoutine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  StepRoutine& operator=(StepRoutine&& o) noexcept;
  StepRoutine(const StepRoutine&) = delete;
  ~StepRoutine() {
    if (h_) h_.destroy();
  }
  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  explicit StepRoutine(Handle h) : h_(h) {}
  Handle h_;
};

// Waits this many seconds of scaled time.
struct Seconds {
  double seconds;
  explicit Seconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(StepRoutine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits until the next frame's scheduling pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(StepRoutine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

class Scheduler {
 public:
  explicit Scheduler(const Registry& registry) : registry_(registry) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;

  // Runs `fn` after `seconds` of scaled time, unless `owner` is gone by then.
  void Delay(Handle owner, double seconds, std::function<void()> fn);
  // Runs the routine to its first wait now, then on from the scheduling passes.
  void Start(Handle owner, StepRoutine routine);
  // Advances scaled time and runs what is due, in due order, then in request order.
  void Advance(double scaledSeconds, int64_t frame);
  void Clear();

  double Now() const { return now_; }
  int64_t Frame() const { return frame_; }
  size_t PendingCalls() const { return calls_.size(); }
  size_t PendingRoutines() const { return routines_.size(); }

 private:
  struct Call {
    double due;
    uint64_t seq;
    Handle owner;
    std::function<void()> fn;
  };
  struct Routine {
    Handle owner;
    StepRoutine::Handle h;
  };
  bool Alive(Handle owner) const { return registry_.Resolve(owner) != nullptr; }
  void ResumeOrDrop(size_t index);

  const Registry& registry_;
  std::vector<Call> calls_;  // kept as a heap on (due, seq)
  std::vector<Routine> routines_;
  double now_ = 0;
  int64_t frame_ = 0;
  uint64_t seq_ = 0;
};

}  // namespace platform

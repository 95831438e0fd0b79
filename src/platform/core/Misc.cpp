// Small core pieces: the log, random numbers, input state, method calls by name.
#include <algorithm>
#include <atomic>
#include <cstdio>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"

namespace platform {

// ---- Log ----

void Log::Write(LogLevel level, std::string line) {
  ++total_;
  for (auto& s : sinks_) s(level, line);
  recent_.push_back(std::move(line));
  if (recent_.size() > kRecentLimit) recent_.pop_front();
}

void Log::AddStderrSink(LogLevel minLevel) {
  AddSink([minLevel](LogLevel level, const std::string& line) {
    if (level < minLevel) return;
    // Indexed by LogLevel, whose order also serves as severity in the test above, so a new level
    // needs its name at the same position.
    static const char* names[] = {"debug", "info", "warning", "error"};
    std::fprintf(stderr, "[%s] %s\n", names[static_cast<int>(level)], line.c_str());
  });
}

size_t Log::CountContaining(std::string_view text) const {
  return static_cast<size_t>(std::count_if(recent_.begin(), recent_.end(), [&](const std::string& l) {
    return l.find(text) != std::string::npos;
  }));
}

// ---- Random: PCG32 ----

void Random::Seed(uint64_t seed) {
  state_ = 0;
  // An odd increment is needed for the state to pass through all 2^64 values. The shift drops the
  // seed's top bit, which still counts in the xor below.
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += seed ^ 0x853c49e6748fea9bULL;
  NextU32();
}

uint32_t Random::NextU32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  // rot is 0 to 31; the mask turns a left shift of 32, undefined for rot 0, into 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  auto span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Rejection keeps the distribution uniform for any span.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t r;
  // For a span of 10 the limit is 4294967290, so the six highest draws are repeated; one call may
  // use several numbers of the sequence.
  do {
    r = NextU32();
  } while (r >= limit);
  return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::Range(float a, float b) {
  // Also taken when either bound is NaN, and no number is drawn.
  if (!(b > a)) return a;
  float unit = static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
  return a + (b - a) * unit;
}

// ---- Input ----

void Input::BeginFrame() {
  wentDown_ = released_ = false;
  keysDown_.fill(false);
  keysUp_.fill(false);
  frameEvents_.swap(queued_);
  queued_.clear();
  for (const PointerEvent& e : frameEvents_) {
    position_ = e.position;
    // Only a change of held_ sets a flag: a second Down is ignored, while a press and release
    // within one frame set both flags and leave held_ false.
    if (e.phase == PointerPhase::Down && !held_) {
      held_ = true;
      wentDown_ = true;
    } else if (e.phase == PointerPhase::Up && held_) {
      held_ = false;
      released_ = true;
    }
  }
  for (const KeyEvent& k : queuedKeys_) {
    auto i = static_cast<size_t>(k.key);
    if (k.down && !keys_[i]) keysDown_[i] = true;
    if (!k.down && keys_[i]) keysUp_[i] = true;
    keys_[i] = k.down;
  }
  queuedKeys_.clear();
}

// ---- Methods by name ----

namespace {
class MethodFinder : public FieldsIgnoring {
 public:
  explicit MethodFinder(const std::string& name) : name_(name) {}
  void MethodEntry(const char* name, const std::function<void()>& call) override {
    // The first entry of that name wins; the callable is copied because Method passes a temporary.
    if (!found_ && name_ == name) found_ = call;
  }
  std::function<void()> found_;

 private:
  const std::string& name_;
};
}  // namespace

bool InvokeMethod(Component& c, const std::string& name) {
  MethodFinder f(name);
  // Set before Reflect, because Method captures the pointer while listing; the call itself runs
  // only after the listing ends.
  f.SetSelf(&c);
  c.Reflect(f);
  if (!f.found_) return false;
  f.found_();
  return true;
}

namespace detail {
size_t NextTypeSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}
}  // namespace detail

}  // namespace platform

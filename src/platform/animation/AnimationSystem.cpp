#include "platform/animation/AnimationSystem.h"

#include <algorithm>
#include <cstring>

#include "platform/animation/AnimationController.h"
#include "platform/core/Assert.h"
#include "platform/core/Squeeze.h"

namespace platform {

void AnimationSystem::Add(AnimationController& c) {
  c.systemIndex_ = controllers_.size();
  controllers_.push_back(&c);
  flags_.push_back(0);
  c.RefreshBusy();
}

void AnimationSystem::Remove(AnimationController& c) {
  if (!Holds(c)) return;
  c.StopClocks();
  // Holes are swept at a late frame once there are many, so unloading a big scene stays linear.
  controllers_[c.systemIndex_] = nullptr;
  flags_[c.systemIndex_] = 0;
  ++holes_;
}

bool AnimationSystem::Holds(const AnimationController& c) const {
  return c.systemIndex_ < controllers_.size() && controllers_[c.systemIndex_] == &c;
}

void AnimationSystem::SetFlag(size_t slot, uint8_t flag, bool on) {
  flags_[slot] = static_cast<uint8_t>(on ? flags_[slot] | flag : flags_[slot] & ~flag);
}

void AnimationSystem::Compact() {
  // A pass skips holes for free; sweeping touches every controller, so wait for many.
  if (holes_ <= kHolesBeforeSweep || holes_ * 4 <= controllers_.size()) return;
  SqueezeHoles(
      controllers_, [](AnimationController& c, size_t at) { c.systemIndex_ = at; }, flags_);
  holes_ = 0;
}

void AnimationSystem::SettleAll() {
  // Every running clock catches up on the whole log. Clock by clock, each would be a chain of
  // additions waiting on one another; taken pass by pass, the clocks add side by side, each
  // still in pass order, so each ends on the same float.
  SQ_ASSERT(!inPass_);  // between passes every slot has seen them all
  settling_.clear();
  for (size_t i = 0; i < controllers_.size(); ++i) {
    if (!(flags_[i] & kLive)) continue;
    AnimationController& c = *controllers_[i];
    if (!c.clocksRunning_ || c.settledPass_ >= passes_) continue;
    for (AnimationController::Parameter& p : c.params_)
      if (p.value) settling_.push_back({c.settledPass_, &p.time});
    c.settledPass_ = passes_;
  }
  // A clock joins once the passes reach the first one it has not added.
  std::sort(settling_.begin(), settling_.end(),
            [](const Settling& a, const Settling& b) { return a.from < b.from; });
  clockTimes_.clear();
  for (const Settling& st : settling_) clockTimes_.push_back(*st.time);
  float* const times = clockTimes_.data();
  size_t joined = 0;
  for (uint64_t k = settling_.empty() ? passes_ : settling_.front().from; k < passes_; ++k) {
    while (joined < settling_.size() && settling_[joined].from <= k) ++joined;
    const float s = PassSeconds(k);
    for (size_t j = 0; j < joined; ++j) times[j] += s;
  }
  for (size_t j = 0; j < settling_.size(); ++j) *settling_[j].time = times[j];
  firstLoggedPass_ = passes_;
  passSeconds_.clear();
}

void AnimationSystem::LateFrame(float scaledSeconds, float realSeconds) {
  (void)realSeconds;
  Compact();
  if (!(scaledSeconds > 0)) return;
  if (passSeconds_.size() >= kMaxLoggedPasses) SettleAll();
  passSeconds_.push_back(scaledSeconds);
  ++passes_;
  // Controllers attached by an event join the next frame.
  inPass_ = true;
  passEnd_ = controllers_.size();
  for (size_t from = 0; from < passEnd_; from = cursor_ + 1) {
    // The flags are read afresh after each controller: its events may switch others.
    const uint8_t* f = flags_.data();
    const void* hit = std::memchr(f + from, kLive | kBusy, passEnd_ - from);
    cursor_ = hit ? static_cast<size_t>(static_cast<const uint8_t*>(hit) - f) : passEnd_;
#ifndef NDEBUG
    for (size_t i = from; i <= cursor_ && i < passEnd_; ++i)
      SQ_ASSERT(!controllers_[i] || ((f[i] & kLive) != 0) == controllers_[i]->IsActiveAndEnabled());
#endif
    if (!hit) break;
    controllers_[cursor_]->RunPass(scaledSeconds);
  }
  inPass_ = false;
  Compact();
}

}  // namespace platform

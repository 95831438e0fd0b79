#include "platform/animation/AnimationSystem.h"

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
  for (size_t i = 0; i < controllers_.size(); ++i)
    if (flags_[i] & kLive) controllers_[i]->SettleClocks();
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

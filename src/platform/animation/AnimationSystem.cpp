#include "platform/animation/AnimationSystem.h"

#include "platform/animation/AnimationController.h"

namespace platform {

void AnimationSystem::Add(AnimationController& c) {
  c.systemIndex_ = controllers_.size();
  controllers_.push_back(&c);
}

void AnimationSystem::Remove(AnimationController& c) {
  if (c.systemIndex_ >= controllers_.size() || controllers_[c.systemIndex_] != &c) return;
  // Holes are swept at the next late frame, so unloading a big scene stays linear.
  controllers_[c.systemIndex_] = nullptr;
  ++holes_;
}

void AnimationSystem::Compact() {
  if (holes_ == 0) return;
  size_t w = 0;
  for (AnimationController* c : controllers_)
    if (c) {
      c->systemIndex_ = w;
      controllers_[w++] = c;
    }
  controllers_.resize(w);
  holes_ = 0;
}

void AnimationSystem::LateFrame(float scaledSeconds, float realSeconds) {
  (void)realSeconds;
  Compact();
  if (!(scaledSeconds > 0)) return;
  // Controllers attached by an event join the next frame.
  size_t n = controllers_.size();
  for (size_t i = 0; i < n; ++i) {
    AnimationController* c = controllers_[i];
    if (c && c->IsActiveAndEnabled()) c->Advance(scaledSeconds);
  }
  Compact();
}

}  // namespace platform

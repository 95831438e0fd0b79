// The subsystem for animation controllers: advances them with scaled time in the late frame.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Subsystem.h"

namespace platform {

class AnimationController;

class AnimationSystem : public Subsystem {
 public:
  explicit AnimationSystem(Runtime& rt) : Subsystem(rt) {}

  // Controllers advance in attach order, which keeps event order deterministic.
  void LateFrame(float scaledSeconds, float realSeconds) override;
  size_t ControllerCount() const { return controllers_.size() - holes_; }

  // Called by controllers as they attach and detach.
  void Add(AnimationController& c);
  void Remove(AnimationController& c);

 private:
  void Compact();
  std::vector<AnimationController*> controllers_;  // null where one left during a pass
  size_t holes_ = 0;
};

}  // namespace platform

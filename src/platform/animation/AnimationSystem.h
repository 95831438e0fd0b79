// The subsystem for animation controllers: advances them with scaled time in the late frame.
// Most controllers only count how long their parameters have been true; those clocks are
// settled when someone reads them, so a pass only visits the controllers with clips or events.
#pragma once

#include <cstddef>
#include <cstdint>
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
  friend class AnimationController;
  static constexpr uint8_t kLive = 1;  // active and enabled: its clocks run
  static constexpr uint8_t kBusy = 2;  // has clips to play or events to watch
  // Past this many passes the clocks of every live controller are settled and the log dropped.
  static constexpr size_t kMaxLoggedPasses = 1024;
  static constexpr size_t kHolesBeforeSweep = 64;

  bool Holds(const AnimationController& c) const;
  void SetFlag(size_t slot, uint8_t flag, bool on);
  // How many passes the controller in the slot has been advanced through by now. During a
  // pass, a slot the pass has yet to reach (or one that joined during it) has not had it yet.
  uint64_t PassesSeen(size_t slot) const {
    return inPass_ && (slot > cursor_ || slot >= passEnd_) ? passes_ - 1 : passes_;
  }
  float PassSeconds(uint64_t pass) const { return passSeconds_[pass - firstLoggedPass_]; }
  void SettleAll();
  void Compact();

  std::vector<AnimationController*> controllers_;  // null where one left, until swept
  std::vector<uint8_t> flags_;                     // per slot of controllers_
  size_t holes_ = 0;
  std::vector<float> passSeconds_;  // scaled seconds of each pass since firstLoggedPass_
  uint64_t firstLoggedPass_ = 0;
  uint64_t passes_ = 0;  // passes begun
  bool inPass_ = false;
  size_t cursor_ = 0;   // slot being advanced
  size_t passEnd_ = 0;  // slots attached before the pass began
  // SettleAll's scratch: each running clock, the first pass it has yet to add, and its time.
  struct Settling {
    uint64_t from;
    float* time;
  };
  std::vector<Settling> settling_;
  std::vector<float> clockTimes_;
};

}  // namespace platform

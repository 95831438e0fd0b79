/*
 * Steps x by frame time and reverses at either limit.
 */
#include "game/encounters/PingPong.h"

#include <cmath>

namespace game {

void PingPong::OnFrame() {
  platform::Vec3 p = Owner().LocalPosition();
  p.x += dir_ * speed * RT().FrameDeltaTime();
  if (std::fabs(p.x) >= reach) {
    // Pulls an overshoot back: with reach 4, -4.1 becomes -4.
    p.x = std::copysign(reach, p.x);
    dir_ = -dir_;
  }
  Owner().SetLocalPosition(p);
}

}  // namespace game

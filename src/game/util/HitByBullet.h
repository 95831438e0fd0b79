// Marks what a bullet may hit; the hit itself is the bullet's Destroy.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class HitByBullet : public platform::Behaviour {
  SQ_COMPONENT(HitByBullet)
};

}  // namespace game

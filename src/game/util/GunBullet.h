// Marks a gun's bullet; the bullet's lifetime and hits belong to the Destroy beside it.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class GunBullet : public platform::Behaviour {
  SQ_COMPONENT(GunBullet)
};

}  // namespace game

// A timed gun on a firing post: one bullet every `bulletDelay` seconds.
#pragma once

#include "game/ranged/TimedGun.h"

namespace game {

class FiringGunManager : public TimedGun {
  SQ_COMPONENT(FiringGunManager)
};

}  // namespace game

// A timed gun on an enemy post: one bullet every `bulletDelay` seconds.
#pragma once

#include "game/ranged/TimedGun.h"

namespace game {

class EnemyGunManager : public TimedGun {
  SQ_COMPONENT(EnemyGunManager)
};

}  // namespace game

/*
 * The first enabling schedules Call and raises i; a nonzero i makes later enablings return at
 * once.
 */
#include "game/util/DisableAfterTime.h"

namespace game {

void DisableAfterTime::OnEnable() {
  if (i != 0) return;
  DelayedCall(&DisableAfterTime::Call, delayTime);
  ++i;
}

void DisableAfterTime::Call() {
  Owner().SetActive(false);
}

void DisableAfterTime::Reflect(platform::Fields& f) {
  f("delayTime", delayTime);
  f("i", i);
  f.Method("Call", &DisableAfterTime::Call);
}

}  // namespace game

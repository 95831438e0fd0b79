/*
 * Raises the leader's isShooting on the first tagged contact, then latches, whether or not a
 * leader was found.
 */
#include "game/encounters/OnTriggerEnableTower.h"

#include "game/control/RunningPlayer.h"

namespace game {

void OnTriggerEnableTower::OnContactEnter(platform::SceneObject& other) {
  if (!other.CompareTag("MyPlayer") || isTriggered) return;
  if (RunningPlayer* leader = RunningPlayer::Instance(RT())) leader->isShooting = true;
  isTriggered = true;
}

}  // namespace game

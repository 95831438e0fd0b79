#include "content/archers/SecondFightTrigger.h"

#include "game/ringcrowd/CrowdEnemy.h"

namespace content {

void SecondFightTrigger::OnContactEnter(platform::SceneObject& other) {
  if (done || !other.CompareTag("MyPlayer") || !crowdEnemy) return;
  // Only once the first fight is over: the crowd comes back, it does not double up.
  if (!crowdEnemy->agents.empty()) return;
  done = true;
  crowdEnemy->SecondFight();
}

}  // namespace content

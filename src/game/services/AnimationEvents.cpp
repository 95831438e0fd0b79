/*
 * Passes an animation's hammer cue on to the shared sound manager, if there is one.
 */
#include "game/services/AnimationEvents.h"

#include "game/services/SoundsManager.h"

namespace game {

void AnimationEvents::EnableHammerSound() {
  if (SoundsManager* s = SoundsManager::Instance(RT())) s->PlayhammerSound();
}

}  // namespace game

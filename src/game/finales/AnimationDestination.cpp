/*
 * Turns the squad's child count into a landing offset and a coin award, both stepping up with
 * every six runners.
 */
#include "game/finales/AnimationDestination.h"

#include "game/StoreKeys.h"
#include "platform/store/ProgressStore.h"

namespace game {

void AnimationDestination::OnStart() {
  Slot<AnimationDestination>() = this;
}

void AnimationDestination::SetDestination() {
  int n = crowd ? crowd->ChildCount() : 0;
  int q = n / 6;
  pos = {0, 0, 8.0f * static_cast<float>(q) - 0.3f};
  // 20 runners give q = 3: an offset of 23.7 and 150 coins.
  RT().Store().Write(keys::kLevelCoins, 50 * q);
  // A small squad still throws the body clear of the arena.
  if (n <= 7) pos = {0, 0, 15.7f};
  // The offset is added to the current position, so a second call moves the target on again.
  Owner().TranslateWorld(pos);
}

void AnimationDestination::Reflect(platform::Fields& f) {
  f("pos", pos);
  f("crowd", crowd);
  f.Method("SetDestination", &AnimationDestination::SetDestination);
}

}  // namespace game

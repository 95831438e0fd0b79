/*
 * Sets the leader's speed on the first few tagged stay reports, then leaves it alone.
 */
#include "game/encounters/OnTriggerStartFight.h"

#include "game/control/RunningPlayer.h"

namespace game {

void OnTriggerStartFight::OnContactStay(platform::SceneObject& other) {
  // Counts 0 to 3 pass, which makes four; all squad members share the one count.
  if (!other.CompareTag("MyPlayer") || oneTimeInt > 3) return;
  if (_runningPlayer) _runningPlayer->speed = 7;
  ++oneTimeInt;
}

void OnTriggerStartFight::Reflect(platform::Fields& f) {
  f("_runningPlayer", _runningPlayer);
  f("oneTimeInt", oneTimeInt);
  f.Method("CallInvoke", &OnTriggerStartFight::CallInvoke);
  f.Method("CallInvoke2", &OnTriggerStartFight::CallInvoke2);
  f.Method("CallDisable", &OnTriggerStartFight::CallDisable);
}

}  // namespace game

#include "game/finales/OnTriggerKilledAgentByGiant.h"

#include "game/ringcrowd/Crowd.h"

namespace game {

void OnTriggerKilledAgentByGiant::OnStart() {
  _crowd = FindObjectOfType<Crowd>();
}

void OnTriggerKilledAgentByGiant::OnContactEnter(platform::SceneObject& other) {
  // A squad level has no ring crowd: its runners die by their own reaction to the weapon.
  if (!other.CompareTag("MyPlayer") || !_crowd) return;
  _crowd->DestroySpecificPlayerByGiant(other);
}

void OnTriggerKilledAgentByGiant::Reflect(platform::Fields& f) {
  f("_crowd", _crowd);
}

}  // namespace game

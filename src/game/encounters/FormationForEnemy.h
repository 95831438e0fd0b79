// An enemy squad waiting on the track: its children are its runners, except the first child,
// which the scene places and which is not a runner. It lays them out on a Fermat spiral for its
// first moments, then stands still.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class FormationForEnemy : public platform::Behaviour {
  SQ_COMPONENT(FormationForEnemy)
 public:
  static FormationForEnemy* Instance(platform::Runtime& rt) { return rt.Slot<FormationForEnemy>().Get(); }

  platform::Ref<FormationForEnemy> _formationForEnemy;
  int agentsToSPawnOnStart = 0;
  float radiusFactor = 0.33f;
  float angleFactor = 1;
  // The enemy runner copied for every runner; its root carries EnemyController.
  platform::Ref<platform::SceneObject> runnerTemplate;

  void OnStart() override;
  void OnFrame() override;
  // Spawns `amount` runners as the last children, facing back along the track.
  void AddRunners(int amount);
  float GetSquadRadius() const;
  void CallFunction() { DisableFormation(); }
  void DisableFormation();
  void Reflect(platform::Fields& f) override;
};

}  // namespace game

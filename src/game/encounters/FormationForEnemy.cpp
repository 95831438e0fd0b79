/*
 * Fills an enemy squad and spreads it on a spiral. OnStart publishes the squad in the runtime's
 * slot, stores the runner count and spawns the runners as children; OnFrame then eases the
 * children toward their places until the delayed call disables the component. While enabled, it
 * also closes the encounter once no more than one child is left.
 */
#include "game/encounters/FormationForEnemy.h"

#include <cmath>
#include <string>

#include "game/StoreKeys.h"
#include "game/control/RunningPlayer.h"
#include "platform/store/ProgressStore.h"

namespace game {

void FormationForEnemy::OnStart() {
  Slot<FormationForEnemy>() = this;
  // The counter starts from the configured number, not from the children actually spawned.
  RT().Store().Write(keys::kEnemyAgents, agentsToSPawnOnStart);
  _formationForEnemy = this;
  AddRunners(agentsToSPawnOnStart);
  // The layout only needs its first moments; after that the squad costs nothing per frame.
  DelayedCall(&FormationForEnemy::CallFunction, 1.5f);
}

void FormationForEnemy::AddRunners(int amount) {
  // An amount of 0 or less needs no template: it passes this check and the loop below makes no
  // turn.
  if (amount > 0 && !runnerTemplate) {
    RT().GetLog().Warning("FormationForEnemy on \"" + Owner().Name() +
                          "\" has no runnerTemplate; no runner added");
    return;
  }
  for (int i = 0; i < amount; ++i) {
    platform::SceneObject& copy = RT().Spawn(*runnerTemplate, &Owner());
    // Facing back along the track, toward the oncoming squad.
    copy.SetEulerAngles({0, 180, 0});
    copy.SetName("Runner_" + std::to_string(copy.SiblingIndex()));
  }
}

// Follows the same square root as the spiral in OnFrame, so it gives the distance of the last
// child's place: 9 children at 0.33 make 0.99.
float FormationForEnemy::GetSquadRadius() const {
  return radiusFactor * std::sqrt(static_cast<float>(Owner().ChildCount()));
}

void FormationForEnemy::DisableFormation() {
  if (_formationForEnemy) _formationForEnemy->SetEnabled(false);
}

void FormationForEnemy::OnFrame() {
  platform::SceneObject& squad = Owner();
  // The golden angle of 137.5 degrees in radians; angleFactor scales the turn from one child to
  // the next.
  const float step = angleFactor * 137.5f * 0.017453292f;
  for (int i = 0; i < squad.ChildCount(); ++i) {
    // Counted from 1, so the first child's place is one radiusFactor away from the centre, not on
    // it.
    float n = static_cast<float>(i + 1);
    float r = radiusFactor * std::sqrt(n);
    platform::Vec3 target{r * std::cos(step * n), 0, r * std::sin(step * n)};
    platform::SceneObject* child = squad.Child(i);
    platform::Vec3 old = child->LocalPosition();
    // Covers a tenth of the remaining way per frame: from 0 toward 1 a child gets to 0.1, then
    // 0.19. The pace therefore follows the frame rate.
    child->SetLocalPosition(old + (target - old) * 0.1f);
  }
  if (squad.ChildCount() <= 1) {
    // Nobody to fight: the leader runs on.
    if (RunningPlayer* leader = RunningPlayer::Instance(RT())) leader->ResetSpeed();
    squad.SetActive(false);
  }
}

void FormationForEnemy::Reflect(platform::Fields& f) {
  f("_formationForEnemy", _formationForEnemy);
  f("agentsToSPawnOnStart", agentsToSPawnOnStart);
  f("radiusFactor", radiusFactor);
  f("angleFactor", angleFactor);
  f("runnerTemplate", runnerTemplate);
  f.Method("CallFunction", &FormationForEnemy::CallFunction);
  f.Method("DisableFormation", &FormationForEnemy::DisableFormation);
}

}  // namespace game

/*
 * Carries a squad fight from entry to settlement. AssignValues stores the enemy count shortly
 * after the start; an entry halts the leader and the steering, and with few enemies left it calls
 * DestroyFunction, which clears the enemies, takes the stored price from the player's squad and
 * sets the run going again. The price must be stored before the fight is settled.
 */
#include "game/encounters/OnTriggerCrowdEnemyFight.h"

#include <algorithm>

#include "game/StoreKeys.h"
#include "game/control/DragController.h"
#include "game/control/RunningPlayer.h"
#include "game/services/SoundsManager.h"
#include "game/squad/Formation.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/store/ProgressStore.h"

namespace game {

void OnTriggerCrowdEnemyFight::OnStart() {
  col = GetComponent<platform::TriggerVolume>();
  // Give the enemy squad a moment to spawn its runners before counting them.
  DelayedCall(&OnTriggerCrowdEnemyFight::AssignValues, 0.5f);
}

void OnTriggerCrowdEnemyFight::AssignValues() {
  // One child is the squad's own and not a runner: 21 children store 20.
  if (crowdEnemy) RT().Store().Write(keys::kCrowdEnemy, crowdEnemy->ChildCount() - 1);
}

void OnTriggerCrowdEnemyFight::OnContactEnter(platform::SceneObject& other) {
  if (!other.CompareTag("MyPlayer")) return;
  if (RunningPlayer* leader = RunningPlayer::Instance(RT())) {
    // EnemyController polls this flag; raising it sends the enabled enemy runners off.
    leader->isFinding = true;
    leader->speed = 0;
  }
  if (DragController* drag = DragController::Instance(RT())) drag->speed = 0;
  // Three children are the squad's own one and two runners.
  if (crowdEnemy && crowdEnemy->ChildCount() <= 3) {
    RT().Store().Write(keys::kEnemyAgents, 0);
    DestroyFunction();
  }
}

void OnTriggerCrowdEnemyFight::DestroyFunction() {
  platform::Runtime& rt = RT();
  // The count from the start, not the present one, since the enemy squad may have shrunk during
  // the fight.
  int price = rt.Store().Read(keys::kCrowdEnemy);
  if (col) col->SetEnabled(false);
  if (crowdEnemy)
    for (int i = 1; i < crowdEnemy->ChildCount(); ++i) rt.Destroy(crowdEnemy->Child(i));
  if (crowd) {
    // Destruction waits for the end of the frame, so the indices hold while we go.
    int n = std::min(price, crowd->ChildCount());
    for (int i = 0; i < n; ++i) rt.Destroy(crowd->Child(i));
  }
  if (SoundsManager* s = SoundsManager::Instance(rt)) s->YaySound();
  RunningPlayer* leader = RunningPlayer::Instance(rt);
  if (leader) {
    leader->activeSecondCrowd = true;
    leader->isFinding = false;
    // Lifts the halt set in OnContactEnter; the steering speed is restored just below.
    leader->ResetSpeed();
  }
  if (DragController* drag = DragController::Instance(rt)) drag->ResetControllerSpeed();
  if (Formation* f = Formation::Instance(rt)) f->SetEnabled(true);
}

void OnTriggerCrowdEnemyFight::Reflect(platform::Fields& f) {
  f("crowdEnemy", crowdEnemy);
  f("crowd", crowd);
  f("col", col);
  f.Method("AssignValues", &OnTriggerCrowdEnemyFight::AssignValues);
  f.Method("DestroyFunction", &OnTriggerCrowdEnemyFight::DestroyFunction);
}

}  // namespace game

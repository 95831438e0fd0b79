/*
 * Runs the attack on a tower. The first tagged entry reads num from the store and arms the hurdle
 * if that price would take the whole squad; every tagged entry puts the leader into attack and
 * stops the steering. Once the stored health is 3 or less, an entry schedules DestroyFunction,
 * which brings the tower down, takes the price from the squad and sets the run going again. It can
 * be scheduled more than once, so yaySound and firsttime1 guard its one-time parts.
 */
#include "game/encounters/TowerFightTrigger.h"

#include <algorithm>

#include "game/StoreKeys.h"
#include "game/control/DragController.h"
#include "game/control/RunningPlayer.h"
#include "game/encounters/OnTriggerHurdle.h"
#include "game/encounters/TowerController.h"
#include "game/services/SoundsManager.h"
#include "game/squad/Formation.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/store/ProgressStore.h"

namespace game {

void TowerFightTrigger::OnStart() {
  col = GetComponent<platform::TriggerVolume>();
  // The hurdle's volume sits on the hurdle's own object, so it is looked up there.
  if (towerHurdle) towerHurdleCollider = towerHurdle->Owner().GetComponent<platform::TriggerVolume>();
}

void TowerFightTrigger::OnContactEnter(platform::SceneObject& other) {
  if (!other.CompareTag("MyPlayer")) return;
  platform::Runtime& rt = RT();
  platform::ProgressStore& store = rt.Store();
  // False here means that no squad member has entered yet.
  if (!firstTime) {
    if (audio) audio->SetEnabled(true);
    // Holds the health at the first hit of this run, or an earlier run's value before that.
    num = store.Read(keys::kTowerHealthTemp);
    // Against 25 children, a value of 30 arms the hurdle, while 24 leaves it as it is.
    if (crowd && num >= crowd->ChildCount()) {
      if (towerHurdle) towerHurdle->SetEnabled(true);
      if (towerHurdleCollider) towerHurdleCollider->SetEnabled(true);
    }
    firstTime = true;
  }
  if (RunningPlayer* leader = RunningPlayer::Instance(rt)) {
    leader->isShooting = true;
    leader->isAttackingTower = true;
    // The leader creeps on at 1 while the steering stops fully.
    leader->speed = 1;
  }
  if (TowerController* t = TowerController::Instance(rt)) t->fightStarted = true;
  if (DragController* drag = DragController::Instance(rt)) drag->speed = 0;
  if (store.Read(keys::kTowerHealth) <= 3) DelayedCall(&TowerFightTrigger::DestroyFunction, 1.5f);
}

void TowerFightTrigger::DestroyFunction() {
  platform::Runtime& rt = RT();
  platform::ProgressStore& store = rt.Store();
  if (!yaySound) {
    if (SoundsManager* s = SoundsManager::Instance(rt)) s->YaySound();
    yaySound = true;
  }
  RunningPlayer* leader = RunningPlayer::Instance(rt);
  if (leader) leader->towerFightFinished = true;
  // The tower can fall with up to 3 left; writing 0 makes TowerController show it as beaten.
  store.Write(keys::kTowerHealth, 0);
  if (Formation* f = Formation::Instance(rt)) f->SetEnabled(true);
  if (leader) {
    leader->isShooting = false;
    leader->isAttackingTower = false;
  }
  if (particle && tower) rt.Spawn(*particle, tower->Position() + platform::Vec3{0, 5, 0}, tower->Rotation());
  if (tower) tower->SetActive(false);
  if (audio) audio->SetEnabled(false);
  // Later calls end here; going on would take the price from the squad a second time.
  if (firsttime1) return;

  if (col) col->SetEnabled(false);
  // Read before the loop below and steady through it, as destroyed children stay until the end of
  // the frame.
  int size = crowd ? crowd->ChildCount() : 0;
  // Once a runner has hit the tower in this run, the stored value is this run's price.
  if (num < size) num = store.Read(keys::kTowerHealthTemp);
  if (crowd) {
    int n = std::min(num, size);
    for (int i = 0; i < n; ++i) rt.Destroy(crowd->Child(i));
  }
  if (leader) leader->ResetSpeed();
  if (DragController* drag = DragController::Instance(rt)) drag->ResetControllerSpeed();
  firsttime1 = true;
}

void TowerFightTrigger::Reflect(platform::Fields& f) {
  f("crowd", crowd);
  f("col", col);
  f("tower", tower);
  f("particle", particle);
  f("towerHurdle", towerHurdle);
  f("towerHurdleCollider", towerHurdleCollider);
  f("audio", audio);
  f("num", num);
  f("firstTime", firstTime);
  f("firsttime1", firsttime1);
  f("yaySound", yaySound);
  f.Method("DestroyFunction", &TowerFightTrigger::DestroyFunction);
}

}  // namespace game

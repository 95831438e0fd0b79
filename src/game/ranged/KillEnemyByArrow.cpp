/*
 * Turns an arrow along its flight and settles a whole exchange of arrows on one hit. The armed
 * flag is shared by the arrows of a runtime: the first to touch an enemy clears it and compares
 * the sizes of the two crowds, and the others then do nothing until it is set again, as each
 * starting arrow does.
 */
#include "game/ranged/KillEnemyByArrow.h"

#include "game/StoreKeys.h"
#include "game/ranged/FIghtManager.h"
#include "game/ringcrowd/Crowd.h"
#include "game/ringcrowd/CrowdEnemy.h"
#include "platform/physics/Body.h"
#include "platform/store/ProgressStore.h"

namespace game {

namespace {
// A type of its own gives the flag its own place in the runtime's shared state.
struct PlayerArrowsArmed {
  bool value = false;
};
}  // namespace

bool& KillEnemyByArrow::isTriggered(platform::Runtime& rt) {
  return rt.Shared<PlayerArrowsArmed>().value;
}

void KillEnemyByArrow::OnCreate() {
  RT().Store().Write(keys::kArrowHitHandled, 0);
  _fightManager = FindObjectOfType<FIghtManager>();
}

void KillEnemyByArrow::OnStart() {
  isTriggered(RT()) = true;
  _rb = GetComponent<platform::Body>();
  crowdEnemy = FindObjectOfType<CrowdEnemy>();
  crowd = FindObjectOfType<Crowd>();
}

void KillEnemyByArrow::OnFrame() {
  if (!_rb) return;
  platform::Vec3 v = _rb->velocity;
  // Below a speed of 0.0001 there is no usable direction, so the arrow keeps its last rotation.
  if (v.LengthSquared() > 1e-8f) Owner().SetRotation(platform::Quat::LookRotation(v));
}

void KillEnemyByArrow::OnContactEnter(platform::SceneObject& other) {
  if (other.CompareTag("Enemy") && isTriggered(RT())) KillEnemy();
}

void KillEnemyByArrow::KillEnemy() {
  // Cleared before the crowds are checked, so the hit uses up the volley even when a crowd is
  // missing.
  isTriggered(RT()) = false;
  if (!crowd || !crowdEnemy) return;
  size_t players = crowd->agents.size();
  size_t enemies = crowdEnemy->agents.size();
  // With 12 players against 8 enemies all the enemies go; with 8 against 12, or 8 against 8, the
  // removal of 8 random enemies is requested.
  if (players > enemies) {
    crowdEnemy->RemoveAllEnemies();
    // An enemy crowd that was already empty never empties again: close the fight from here.
    if (crowdEnemy->agents.empty() && _fightManager) _fightManager->ResumePlay();
  } else {
    crowdEnemy->RemoveRandomEnemies(static_cast<int>(players));
  }
}

void KillEnemyByArrow::Reflect(platform::Fields& f) {
  f("crowdEnemy", crowdEnemy);
  f("crowd", crowd);
  f("_fightManager", _fightManager);
  f("_rb", _rb);
  f.Method("KillEnemy", &KillEnemyByArrow::KillEnemy);
  f.Method("ChangeTriggerToTrue", &KillEnemyByArrow::ChangeTriggerToTrue);
}

}  // namespace game

/*
 * Points an arrow along its flight and, when it touches an object tagged MyPlayer, weighs the two
 * crowds' agent counts to decide the player's losses. A flag in the progress store is shared by
 * these arrows: creating one clears it and the first hit sets it, so later contacts do nothing
 * until another arrow is created.
 */
#include "game/ranged/KillPlayerByArrow.h"

#include "game/StoreKeys.h"
#include "game/ringcrowd/Crowd.h"
#include "game/ringcrowd/CrowdEnemy.h"
#include "platform/physics/Body.h"
#include "platform/store/ProgressStore.h"

namespace game {

void KillPlayerByArrow::OnCreate() {
  ChangeK();
}

void KillPlayerByArrow::OnStart() {
  _rb = GetComponent<platform::Body>();
  crowd = FindObjectOfType<Crowd>();
  crowdEnemy = FindObjectOfType<CrowdEnemy>();
}

void KillPlayerByArrow::OnFrame() {
  if (!_rb) return;
  platform::Vec3 v = _rb->velocity;
  // A velocity near zero has no direction to look along, so the arrow keeps its last rotation.
  if (v.LengthSquared() > 1e-8f) Owner().SetRotation(platform::Quat::LookRotation(v));
}

void KillPlayerByArrow::OnContactEnter(platform::SceneObject& other) {
  platform::ProgressStore& store = RT().Store();
  // One hit a volley, however many archers the arrow touches.
  if (!other.CompareTag("MyPlayer") || store.Read(keys::kArrowHitHandled) != 0) return;
  store.Write(keys::kArrowHitHandled, 1);
  if (!crowd || !crowdEnemy) return;
  size_t players = crowd->agents.size();
  size_t enemies = crowdEnemy->agents.size();
  // A tie goes to the enemy: 5 against 5 loses the whole crowd, while 8 against 5 asks for 5
  // removals.
  if (enemies >= players) {
    crowd->RemoveAllAgentss();
    DelayedCall(&KillPlayerByArrow::PlayerDyingAnimation, 1.0f);
  } else {
    crowd->RemoveRandomPlayers(static_cast<int>(enemies));
  }
}

void KillPlayerByArrow::PlayerDyingAnimation() {
  RT().Store().Write(keys::kLevelStatus, 0);
  RT().LoadScene("GameComplete");
}

void KillPlayerByArrow::ChangeK() {
  RT().Store().Write(keys::kArrowHitHandled, 0);
}

void KillPlayerByArrow::Reflect(platform::Fields& f) {
  f("crowd", crowd);
  f("crowdEnemy", crowdEnemy);
  f("_rb", _rb);
  f.Method("PlayerDyingAnimation", &KillPlayerByArrow::PlayerDyingAnimation);
  f.Method("ChangeK", &KillPlayerByArrow::ChangeK);
}

}  // namespace game

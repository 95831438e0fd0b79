/*
 * Finds the two ring crowds at start and exposes the fire methods by name through Reflect; both
 * methods are empty, so calling them changes nothing.
 */
#include "game/ranged/FireArrowManager.h"

#include "game/ringcrowd/Crowd.h"
#include "game/ringcrowd/CrowdEnemy.h"

namespace game {

void FireArrowManager::OnStart() {
  crowd = FindObjectOfType<Crowd>();
  crowdEnemy = FindObjectOfType<CrowdEnemy>();
}

void FireArrowManager::Reflect(platform::Fields& f) {
  f("crowd", crowd);
  f("crowdEnemy", crowdEnemy);
  f.Method("PlayerFireArrow", &FireArrowManager::PlayerFireArrow);
  f.Method("EnemyFireArrow", &FireArrowManager::EnemyFireArrow);
}

}  // namespace game

/*
 * Works out how many runners a touched gate adds and hands the number to Formation, which spawns
 * them. While armed, a contact of any tag plays the sound and the pulse, but only "MyPlayer" adds
 * runners and disarms the gates.
 */
#include "game/squad/AddPlayers.h"

#include "game/StoreKeys.h"
#include "game/services/SoundsManager.h"
#include "game/squad/Formation.h"
#include "game/util/Haptic.h"
#include "platform/store/ProgressStore.h"

namespace game {

void AddPlayers::OnStart() {
  isAdding(RT()) = true;
  _formation = FindObjectOfType<Formation>();
}

void AddPlayers::OnContactEnter(platform::SceneObject& other) {
  platform::Runtime& rt = RT();
  if (!isAdding(rt)) return;
  if (SoundsManager* sounds = SoundsManager::Instance(rt)) sounds->AddSound();
  LightPulse(rt);
  rt.Store().Write(keys::kPlayersToSpawn, spawnPlayers);
  if (other.CompareTag("MyPlayer")) {
    if (spawnPlayers == 1) {
      int n = _formation ? _formation->Owner().ChildCount() : 0;
      // The present squad stays, so only the difference is added: 10 runners at multiply 3 give 10
      // * 3 - 10 = 20 new ones.
      numToAdd = n * multiply - n;
    } else if (multiply == 1) {
      numToAdd = spawnPlayers;
    }
    if (_formation) _formation->AddRunners(numToAdd);
    isAdding(rt) = false;
  }
  StartRoutine(ChangeToTrue());
}

platform::StepRoutine AddPlayers::ChangeToTrue() {
  co_await platform::Seconds(1);
  isAdding(RT()) = true;
}

void AddPlayers::Reflect(platform::Fields& f) {
  f("spawnPlayers", spawnPlayers);
  f("multiply", multiply);
  f("numToAdd", numToAdd);
  f("_formation", _formation);
}

}  // namespace game

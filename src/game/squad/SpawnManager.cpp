/*
 * Spawns objects marker by marker: the start works through the first currentPlayers markers from
 * index 0, and each later request carries on from total, which rises by one per marker used.
 * Either loop ends at the first marker that is missing.
 */
#include "game/squad/SpawnManager.h"

#include <string>

#include "game/StoreKeys.h"
#include "platform/store/ProgressStore.h"

namespace game {

void SpawnManager::OnStart() {
  for (int k = 0; k < currentPlayers; ++k)
    if (!SpawnAt(k)) break;
}

void SpawnManager::UpdatePosition(int) {
  int a = RT().Store().Read(keys::kPlayersToSpawn);
  // SpawnAt raises total as it goes, so the start is copied first to keep the loop's bound fixed.
  // With total 3 and a stored amount of 2, markers 3 and 4 are used.
  int from = total;
  for (int i = from; i < from + a; ++i)
    if (!SpawnAt(i)) break;
}

// One spawn at marker `index`; a request past the last marker stops with a log line.
bool SpawnManager::SpawnAt(int index) {
  if (index < 0 || index >= static_cast<int>(locations.size()) || !locations[static_cast<size_t>(index)]) {
    RT().GetLog().Warning("SpawnManager on \"" + Owner().Name() + "\": no marker " + std::to_string(index) +
                          " in locations; spawning stops");
    return false;
  }
  // The template is appended, not the spawned copy. The source is then picked by index, so entries
  // already in players are used ahead of it.
  players.push_back(spawnTemplate);
  if (static_cast<size_t>(index) < players.size()) {
    const platform::Ref<platform::SceneObject>& source = players[static_cast<size_t>(index)];
    if (source) RT().Spawn(*source, locations[static_cast<size_t>(index)]->Position(), Owner().Rotation());
  }
  ++total;
  return true;
}

void SpawnManager::OnFrame() {
  RT().GetLog().Info("Total is : " + std::to_string(total));
}

void SpawnManager::Reflect(platform::Fields& f) {
  f("players", players);
  f("locations", locations);
  f("spawnTemplate", spawnTemplate);
  f("currentPlayers", currentPlayers);
  f("total", total);
}

}  // namespace game

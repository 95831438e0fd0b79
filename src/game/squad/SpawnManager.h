// Places copies of a template on a row of marker positions, and as many more as the last gate's amount.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace game {

class SpawnManager : public platform::Behaviour {
  SQ_COMPONENT(SpawnManager)
 public:
  std::vector<platform::Ref<platform::SceneObject>> players;
  std::vector<platform::Ref<platform::SceneObject>> locations;
  platform::Ref<platform::SceneObject> spawnTemplate;
  int currentPlayers = 1;
  int total = 0;

  void OnStart() override;
  void OnFrame() override;
  // Spawns as many as the stored "PlayersToSpawn"; the argument is not used.
  void UpdatePosition(int playersToAdd);
  void Reflect(platform::Fields& f) override;

 private:
  bool SpawnAt(int index);
};

}  // namespace game

// A standing enemy ring: agents set down on rings around the ring's own object when the scene
// starts. What happens to them afterwards is up to the behaviours their template carries.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace game {

class EnemyCrowd : public platform::Behaviour {
  SQ_COMPONENT(EnemyCrowd)
 public:
  int no = 0;
  int numberLefts = 0;
  int numberLefts2 = 0;
  platform::Ref<platform::SceneObject> instantiatePoint;
  platform::Ref<platform::SceneObject> enemyPefab;
  platform::Ref<platform::SceneObject> endPoint;
  std::vector<platform::Ref<platform::SceneObject>> agents;
  int radius = 0;
  int check = 0;
  float radians2 = 0;

  void OnStart() override { CreateAgents(no); }

  // Layouts around the ring's own position; the argument is ignored.
  void CreateAgents(int n);
  void CreateAgents2(int n);
  void CreateEnemiesAroundPoint(int num, platform::Vec3 point, float radius);
  void CreateEnemiesAroundPoint2(int num, platform::Vec3 point, float radius);
  void Rerange(platform::Vec3 point);
  // Takes the first member out of the list, leaving it standing.
  void ListRemove();
  // Destroys every agent and sets the ring down anew.
  void DestoryObject();
  void UpdateAgents() {}

  void Reflect(platform::Fields& f) override;

 private:
  void Layout(bool topUp);
  void PlaceOne(int i, int num, platform::Vec3 point, float radius);
};

}  // namespace game

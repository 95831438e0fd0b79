// Dresses the giant for the stored level: one weapon and one helmet out of its lists, a body
// material and a shield material on some levels, and the shield itself from level 11 on.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class MeshShape;
class SkinnedMesh;
}  // namespace platform

namespace game {

class GiantWeaponHandler : public platform::Behaviour {
  SQ_COMPONENT(GiantWeaponHandler)
 public:
  // What a level puts on the giant: list indices (-1 for an unchanged body), and whether the
  // shield takes its alternative material.
  struct Dress {
    int weapon;
    int helmet;
    int bodyMaterial;  // index into giantMat
    bool shieldMaterial;
  };
  static Dress DressFor(int level);

  std::vector<platform::Ref<platform::SceneObject>> weapons;
  std::vector<platform::Ref<platform::SceneObject>> helmets;
  // Materials by index in the renderer's material list.
  std::vector<int> giantMat;
  platform::Ref<platform::SkinnedMesh> giantBody;
  platform::Ref<platform::MeshShape> shield;
  int shieldMaterial = 0;

  void OnStart() override;
  int LevelNo() const { return levelNo; }
  void Reflect(platform::Fields& f) override;

 private:
  void Activate(const std::vector<platform::Ref<platform::SceneObject>>& list, int index, const char* what);
  int levelNo = 0;
};

}  // namespace game

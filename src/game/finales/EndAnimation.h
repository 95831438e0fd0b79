// Shuffles a few hand-picked figures at the end of a level: two glide sideways by one unit, and
// on request the first six jump ahead in steps of two units.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace game {

class EndAnimation : public platform::Behaviour {
  SQ_COMPONENT(EndAnimation)
 public:
  std::vector<platform::Ref<platform::SceneObject>> agents;

  void OnStart() override;
  void OnFrame() override;
  void StartAnimation();
  int X() const { return x; }
  void Reflect(platform::Fields& f) override;

 private:
  platform::Vec3 des1, des2;
  int x = 0, y = 0, z = 6;
  bool ready_ = false;
};

}  // namespace game

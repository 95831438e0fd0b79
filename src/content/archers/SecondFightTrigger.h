// Further down the track from an enemy ring crowd: the first archer through it brings the enemy
// crowd back, larger, for a second fight ahead.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {
class CrowdEnemy;
}

namespace content {

class SecondFightTrigger : public platform::Behaviour {
  SQ_COMPONENT(SecondFightTrigger)
 public:
  platform::Ref<game::CrowdEnemy> crowdEnemy;
  bool done = false;
  void OnContactEnter(platform::SceneObject& other) override;
  void Reflect(platform::Fields& f) override {
    f("crowdEnemy", crowdEnemy);
    f("done", done);
  }
};

}  // namespace content

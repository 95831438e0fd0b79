// The landing target of the thrown giant: moved further the more runners survived, and the
// level's coins awarded by the same count.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class AnimationDestination : public platform::Behaviour {
  SQ_COMPONENT(AnimationDestination)
 public:
  static AnimationDestination* Instance(platform::Runtime& rt) {
    return rt.Slot<AnimationDestination>().Get();
  }

  platform::Ref<platform::SceneObject> crowd;

  void OnStart() override;
  void SetDestination();
  platform::Vec3 Pos() const { return pos; }
  void Reflect(platform::Fields& f) override;

 private:
  platform::Vec3 pos;
};

}  // namespace game

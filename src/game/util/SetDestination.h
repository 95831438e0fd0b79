// Keeps its own agent heading for a goal that may move: the destination is renewed every frame.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class NavAgent;
}

namespace game {

class SetDestination : public platform::Behaviour {
  SQ_COMPONENT(SetDestination)
 public:
  platform::Ref<platform::NavAgent> agent;
  platform::Ref<platform::SceneObject> des;

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Fields& f) override;
};

}  // namespace game

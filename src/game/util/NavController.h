// Sends its own agent once to a fixed goal, when it starts on the walkable area.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class NavAgent;
}

namespace game {

class NavController : public platform::Behaviour {
  SQ_COMPONENT(NavController)
 public:
  platform::Ref<platform::NavAgent> agent;
  platform::Ref<platform::SceneObject> destination;

  void OnStart() override;
  void Reflect(platform::Fields& f) override;
};

}  // namespace game

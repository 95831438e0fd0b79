// A walker with a goal that finds its own agent when it starts; the game never sends it.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class NavAgent;
}

namespace game {

class PlayerControllerrr : public platform::Behaviour {
  SQ_COMPONENT(PlayerControllerrr)
 public:
  platform::Ref<platform::SceneObject> destination;
  platform::Ref<platform::NavAgent> agent;

  void OnStart() override;
  void StartGame() {}
  void Reflect(platform::Fields& f) override;
};

}  // namespace game

// Flings the throwable copy of a runner that the giant's weapon has hit.
#pragma once

#include "game/ranged/BallisticArc.h"
#include "platform/core/Behaviour.h"

namespace platform {
class Body;
}

namespace game {

class AgentLauncher : public platform::Behaviour {
  SQ_COMPONENT(AgentLauncher)
 public:
  platform::Ref<platform::Body> arrow;
  platform::Ref<platform::SceneObject> target;
  float h = 22;
  float gravity = -18;

  void OnStart() override;
  // Throws `arrow` at `target`; logs and leaves it where it is when no arc reaches the target.
  void Launch();
  void Reflect(platform::Fields& f) override;

 private:
  ArcReport report_;
};

}  // namespace game

// Throws the defeated giant's body on an arc onto its landing point; B on a keyboard throws it
// too, for trying the finale by hand.
#pragma once

#include "game/ranged/BallisticArc.h"
#include "platform/core/Behaviour.h"

namespace platform {
class Body;
}

namespace game {

class ArrowLauncher : public platform::Behaviour {
  SQ_COMPONENT(ArrowLauncher)
 public:
  static ArrowLauncher* Instance(platform::Runtime& rt) { return rt.Slot<ArrowLauncher>().Get(); }

  platform::Ref<platform::Body> arrow;
  platform::Ref<platform::SceneObject> target;
  float h = 22;
  float gravity = -18;

  void OnStart() override;
  void OnFrame() override;
  // Throws `arrow` at `target`; logs and leaves it hanging when no arc reaches the target.
  void Launch();
  void Reflect(platform::Fields& f) override;

 private:
  ArcReport report_;
};

}  // namespace game

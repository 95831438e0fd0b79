// Starts the throwing animation on its object once the end formation's march is over.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class AnimationController;
}

namespace game {

class DragController;

class AnimAgentsController : public platform::Behaviour {
  SQ_COMPONENT(AnimAgentsController)
 public:
  platform::Ref<DragController> _dragController;

  void OnStart() override;
  void OnFrame() override;
  void CallFunction();
  int OneTimeUsage() const { return oneTimeUsage; }
  void Reflect(platform::Fields& f) override;

 private:
  platform::Ref<platform::AnimationController> anim;
  int oneTimeUsage = 0;
};

}  // namespace game

// Holder of an archer's drawn parts: the object with its body mesh and its bow. Hiding an archer
// switches both off; its object, volume and animations stay.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class MeshRendererComponents : public platform::Behaviour {
  SQ_COMPONENT(MeshRendererComponents)
 public:
  platform::Ref<platform::SceneObject> renderer;
  platform::Ref<platform::SceneObject> bow;

  void Reflect(platform::Fields& f) override {
    f("renderer", renderer);
    f("bow", bow);
  }
};

}  // namespace game

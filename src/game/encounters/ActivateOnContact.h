// Switches objects off and on when the first squad member enters its volume; once.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace game {

class ActivateOnContact : public platform::Behaviour {
  SQ_COMPONENT(ActivateOnContact)
 public:
  std::vector<platform::Ref<platform::SceneObject>> activate;
  std::vector<platform::Ref<platform::SceneObject>> deactivate;
  bool done = false;

  void OnContactEnter(platform::SceneObject& other) override;
  void Reflect(platform::Fields& f) override {
    f("activate", activate);
    f("deactivate", deactivate);
    f("done", done);
  }
};

}  // namespace game

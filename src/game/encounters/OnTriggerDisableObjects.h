#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace game {

// Hides a list of objects when the squad passes.
class OnTriggerDisableObjects : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerDisableObjects)
 public:
  std::vector<platform::Ref<platform::SceneObject>> objs;

  void OnContactEnter(platform::SceneObject& other) override;
  void Reflect(platform::Fields& f) override { f("objs", objs); }
};

}  // namespace game

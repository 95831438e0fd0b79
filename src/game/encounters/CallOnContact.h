// Calls a named method of a behaviour when the first squad member enters its volume; once.
// The level scenes use it for the cues no behaviour calls itself (the squad fight's dying loop).
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace game {

class CallOnContact : public platform::Behaviour {
  SQ_COMPONENT(CallOnContact)
 public:
  platform::Ref<platform::Behaviour> target;
  std::string method;
  bool done = false;

  void OnContactEnter(platform::SceneObject& other) override;
  void Reflect(platform::Fields& f) override {
    f("target", target);
    f("method", method);
    f("done", done);
  }
};

}  // namespace game

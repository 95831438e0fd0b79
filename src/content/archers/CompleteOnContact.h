// The finish of an archer level: the first archer across it completes the level through the
// gameplay manager, which counts the survivors for the stars.
#pragma once

#include "platform/core/Behaviour.h"

namespace content {

class CompleteOnContact : public platform::Behaviour {
  SQ_COMPONENT(CompleteOnContact)
 public:
  bool done = false;
  void OnContactEnter(platform::SceneObject& other) override;
  void Reflect(platform::Fields& f) override { f("done", done); }
};

}  // namespace content

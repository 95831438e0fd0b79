// A gate for the player's ring crowd: the first archer through it adds to the crowd or
// multiplies it, and the crowd is laid out anew, larger. Its partner in the row closes.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {
class Crowd;
}
namespace platform {
class TextLabel;
}

namespace content {

class RingGate : public platform::Behaviour {
  SQ_COMPONENT(RingGate)
 public:
  int add = 10;
  int multiply = 1;
  platform::Ref<platform::SceneObject> partner;
  bool used = false;
  // The value shown over the gate ("+N" or "xN").
  platform::Ref<platform::TextLabel> label;

  // The level file's values are in by then.
  void OnStart() override;
  void OnContactEnter(platform::SceneObject& other) override;
  // The crowd size after this gate, from `current`.
  int Result(int current) const { return multiply > 1 ? current * multiply : current + add; }
  void Reflect(platform::Fields& f) override;
};

}  // namespace content

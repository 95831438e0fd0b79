// Carried by the agents of a standing enemy ring: an archer of the player's crowd that runs into
// one of them is lost.
#pragma once

#include "platform/core/Behaviour.h"

namespace content {

class RingHazard : public platform::Behaviour {
  SQ_COMPONENT(RingHazard)
 public:
  void OnContactEnter(platform::SceneObject& other) override;
};

}  // namespace content

// Marks a level's second crowd; the gameplay manager brings that crowd in itself.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class SecondCrowdHandler : public platform::Behaviour {
  SQ_COMPONENT(SecondCrowdHandler)
};

}  // namespace game

// A character's input; the squad is steered by the drag controller, so it holds nothing.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class InputManager : public platform::Behaviour {
  SQ_COMPONENT(InputManager)
};

}  // namespace game

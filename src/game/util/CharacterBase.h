// The base of a controllable character; it holds nothing of its own.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class CharacterBase : public platform::Behaviour {
  SQ_COMPONENT(CharacterBase)
};

}  // namespace game

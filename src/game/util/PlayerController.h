// A character with an end point that finds its own input when it starts.
#pragma once

#include "game/util/CharacterBase.h"

namespace game {

class InputManager;

class PlayerController : public CharacterBase {
  SQ_COMPONENT(PlayerController)
 public:
  platform::Ref<platform::SceneObject> end;
  platform::Ref<InputManager> _inputManager;

  void OnStart() override;
  void Reflect(platform::Fields& f) override;
};

}  // namespace game

/*
 * Start overwrites _inputManager with the result of the component lookup, whatever it held before.
 */
#include "game/util/PlayerController.h"

#include "game/util/InputManager.h"

namespace game {

void PlayerController::OnStart() {
  _inputManager = GetComponent<InputManager>();
}

void PlayerController::Reflect(platform::Fields& f) {
  f("end", end);
  f("_inputManager", _inputManager);
}

}  // namespace game

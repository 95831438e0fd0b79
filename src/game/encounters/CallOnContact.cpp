/*
 * Turns the first tagged contact into a call by name on the target, with a warning when the name
 * isn't found.
 */
#include "game/encounters/CallOnContact.h"

namespace game {

void CallOnContact::OnContactEnter(platform::SceneObject& other) {
  if (done || !other.CompareTag("MyPlayer")) return;
  // Latched before the target check, so a contact without a target still uses up the one call.
  done = true;
  if (!target) return;
  if (!platform::InvokeMethod(*target, method))
    RT().GetLog().Warning("CallOnContact on \"" + Owner().Name() + "\": " + target->GetTypeName() +
                          " has no method \"" + method + "\"");
}

}  // namespace game

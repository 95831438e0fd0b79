// A button on the level's start screen that goes back to the mode menu (the scene that follows
// consent) to change the mode.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class ModeMenuLink : public platform::Behaviour {
  SQ_COMPONENT(ModeMenuLink)
 public:
  void OpenModes() { RT().LoadScene(1); }
  void Reflect(platform::Fields& f) override { f.Method("OpenModes", &ModeMenuLink::OpenModes); }
};

}  // namespace game

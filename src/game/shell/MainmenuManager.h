#pragma once

#include "platform/core/Behaviour.h"

namespace game {

// The mode buttons: store the chosen theme and start.
class MainmenuManager : public platform::Behaviour {
  SQ_COMPONENT(MainmenuManager)
 public:
  void SelectSnowMode() { Select(0); }
  void SelectJungleMode() { Select(1); }
  void SelectPurpleMode() { Select(2); }
  void SelectSkyBlueMode() { Select(3); }
  void Reflect(platform::Fields& f) override;

 private:
  void Select(int mode);
};

}  // namespace game

// The player's sound switch, beside the vibration switch on the start screen: "SOUND ON" turns
// everything silent and shows "SOUND OFF", which turns it back. The choice is kept in the store
// ("soundMuted", 1 when off), so it holds across launches. The switch shows only with the
// start screen's tap button.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class SoundSwitch : public platform::Behaviour {
  SQ_COMPONENT(SoundSwitch)
 public:
  platform::Ref<platform::SceneObject> onButton;
  platform::Ref<platform::SceneObject> offButton;
  platform::Ref<platform::SceneObject> shownWith;

  void OnStart() override;
  void OnFrame() override;
  void SoundOn();
  void SoundOff();
  void Reflect(platform::Fields& f) override;

 private:
  void Apply();
};

}  // namespace game

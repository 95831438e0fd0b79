// The consent scene: the privacy gate in front of the game.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class PrivacyPolicy : public platform::Behaviour {
  SQ_COMPONENT(PrivacyPolicy)
 public:
  platform::Ref<platform::SceneObject> logo;
  platform::Ref<platform::SceneObject> parentObj;

  void OnStart() override;
  void PrivacyAccepted();
  void PrivacyRejected();
  void GoTOPrivacyLink();
  void Reflect(platform::Fields& f) override;

 private:
  platform::StepRoutine PlayGameNow();
};

}  // namespace game

// The consent scene: the privacy gate in front of the game.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class PrivacyPolicy : public platform::Behaviour {
  SQ_COMPONENT(PrivacyPolicy)
 public:
  platform::Ref<platform::SceneObject> logo;
  platform::Ref<platform::SceneObject> parentObj;
  // Shown instead of quitting where the application cannot quit: the game needs consent to run.
  platform::Ref<platform::SceneObject> consentNeeded;

  void OnStart() override;
  void PrivacyAccepted();
  // Quits; where quitting is not possible, shows `consentNeeded` in place of the panel.
  void PrivacyRejected();
  void GoTOPrivacyLink();
  // From `consentNeeded` back to the panel.
  void BackToConsent();
  void Reflect(platform::Fields& f) override;

 private:
  platform::StepRoutine PlayGameNow();
};

}  // namespace game

#pragma once

#include "platform/core/Behaviour.h"

namespace game {

// A button that loads the level scene.
class PrivacyPolicyManager : public platform::Behaviour {
  SQ_COMPONENT(PrivacyPolicyManager)
 public:
  void CallGameplay() { RT().LoadScene("Gameplay"); }
  void Reflect(platform::Fields& f) override {
    f.Method("CallGameplay", &PrivacyPolicyManager::CallGameplay);
  }
};

}  // namespace game

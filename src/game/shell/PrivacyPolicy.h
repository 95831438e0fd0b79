// The consent scene and the small menu behaviours: the privacy gate, a button that loads the
// level scene, the mode buttons, a generic panel controller and the coin total label.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class TextLabel;
}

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

class PrivacyPolicyManager : public platform::Behaviour {
  SQ_COMPONENT(PrivacyPolicyManager)
 public:
  void CallGameplay() { RT().LoadScene("Gameplay"); }
  void Reflect(platform::Fields& f) override {
    f.Method("CallGameplay", &PrivacyPolicyManager::CallGameplay);
  }
};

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

class GameManager : public platform::Behaviour {
  SQ_COMPONENT(GameManager)
 public:
  platform::Ref<platform::SceneObject> pauseMenu;
  std::vector<platform::Ref<platform::SceneObject>> canvasObjectsOff;
  std::vector<platform::Ref<platform::SceneObject>> canvasObjectsOn;

  void StartGame();
  void GamePaused();
  void GameResume();
  void RestartScene();
  void Reflect(platform::Fields& f) override;
};

class CoinsInfoGetter : public platform::Behaviour {
  SQ_COMPONENT(CoinsInfoGetter)
 public:
  platform::Ref<platform::TextLabel> txt;
  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Fields& f) override { f("txt", txt); }
};

}  // namespace game

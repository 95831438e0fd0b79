// Runs the play of a level: waits for the tap to play, watches the squad, completes or loses
// the level, brings in the second crowd, and serves pause, resume, restart, rating and vibration.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class SoundSource;
}

namespace game {

class DragController;

class MGameManager : public platform::Behaviour {
  SQ_COMPONENT(MGameManager)
 public:
  static MGameManager* Instance(platform::Runtime& rt) { return rt.Slot<MGameManager>().Get(); }

  platform::Ref<DragController> _dragController;
  platform::Ref<platform::SceneObject> tapButton;
  platform::Ref<platform::SceneObject> rateUsBtn;
  platform::Ref<platform::SceneObject> rateUsPanel;
  platform::Ref<platform::SceneObject> crowd;
  std::vector<platform::Ref<platform::SceneObject>> secondCrowds;
  bool oneTimeUsage = false;
  platform::Ref<platform::SceneObject> pauseCanvas;
  platform::Ref<platform::SceneObject> loading;
  platform::Ref<platform::SceneObject> pauseBtn;
  platform::Ref<platform::SceneObject> vibrationBtnOn;
  platform::Ref<platform::SceneObject> vibrationBtnOff;
  platform::Ref<platform::SceneObject> crowdText;
  platform::Ref<platform::SceneObject> coinsBar;
  platform::Ref<platform::SoundSource> mainmenuMusic;
  platform::Ref<platform::SoundSource> gameplayMusic;
  platform::Ref<platform::SoundSource> gameplayMusic2;
  bool isVibrating = true;

  void OnStart() override;
  void OnFrame() override;
  void PlayButtonPressed();
  void GamePaused();
  void ResumeGame();
  void Restart();
  void CallCompletion();
  void ENABLE_RATE_US();
  void DISABLE_RATE_US();
  void Rate_US();
  void VibrationOn();
  void VibrationOff();
  void CALL();
  void Reflect(platform::Fields& f) override;

 private:
  void ShowInterstitial();
};

}  // namespace game

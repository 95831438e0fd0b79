/*
 * Declares the result screen's scene references and its button handlers. Reflect exposes both by
 * name, and OnStart picks which objects to show from the stored result.
 */
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class TextLabel;
}  // namespace platform

namespace game {

// The result screen: stars, coins and the next-level or retry buttons.
class GameCompleteManager : public platform::Behaviour {
  SQ_COMPONENT(GameCompleteManager)
 public:
  platform::Ref<platform::SceneObject> levelFailed;
  platform::Ref<platform::SceneObject> levelComplete;
  platform::Ref<platform::SceneObject> levelFailedSound;
  platform::Ref<platform::SceneObject> levelCompleteSound;
  // Both labels get the same text from SetCoins, and each is checked on its own, so either may be
  // left unset.
  platform::Ref<platform::TextLabel> coinsEarned;
  platform::Ref<platform::TextLabel> coinsEarned2;
  platform::Ref<platform::SceneObject> star2;
  platform::Ref<platform::SceneObject> star3;
  platform::Ref<platform::SceneObject> loading;

  void OnStart() override;
  void NextLevel();
  void RestartLevel();
  void Reflect(platform::Fields& f) override;

 private:
  void SetCoins(int value);
};

}  // namespace game

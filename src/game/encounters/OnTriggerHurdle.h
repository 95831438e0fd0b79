// A hurdle placed along the track that kills the runners touching it.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

// Kills every squad runner that touches it; a hammer hurdle also clanks on the ground.
class OnTriggerHurdle : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerHurdle)
 public:
  platform::Ref<platform::SceneObject> splash;
  platform::Ref<platform::SceneObject> groundSplash;
  bool isPlaying = false;

  void OnContactEnter(platform::SceneObject& other) override;
  void CanPlay() { isPlaying = false; }
  void Reflect(platform::Fields& f) override;
};

}  // namespace game

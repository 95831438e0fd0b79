// A new player's hint on the first levels: a hand swaying sideways over "DRAG TO STEER", from
// the start screen until the player first steers. Once they have, the store keeps it
// ("dragHintSeen") and the hint never shows again.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class DragHint : public platform::Behaviour {
  SQ_COMPONENT(DragHint)
 public:
  // The hint shows on levels 1 to this one.
  int lastLevel = 3;
  platform::Ref<platform::SceneObject> hand;
  // How far the hand sways either way, in pixels, and how fast (swings a second).
  float sway = 60;
  float rate = 0.8f;

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Fields& f) override;

 private:
  float time_ = 0;
};

}  // namespace game

// The speed trigger before an enemy squad: the first four reports of a squad member inside it
// slow the leader to 7.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class RunningPlayer;

class OnTriggerStartFight : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerStartFight)
 public:
  platform::Ref<RunningPlayer> _runningPlayer;
  int oneTimeInt = 0;

  void OnContactStay(platform::SceneObject& other) override;
  void CallInvoke() { DelayedCall(&OnTriggerStartFight::CallInvoke2, 1.0f); }
  void CallInvoke2() {}
  void CallDisable() { Owner().SetActive(false); }
  void Reflect(platform::Fields& f) override;
};

}  // namespace game

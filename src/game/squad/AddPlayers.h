// A gate: adds a fixed number of runners or multiplies the squad, once per pass. All gates share
// one armed flag: the first squad member through an armed gate fires it and disarms them all;
// a routine re-arms them a second later.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class Formation;

class AddPlayers : public platform::Behaviour {
  SQ_COMPONENT(AddPlayers)
 public:
  int spawnPlayers = 0;  // runners added by an add gate; 1 marks a multiply gate
  int multiply = 1;
  int numToAdd = 0;
  platform::Ref<Formation> _formation;

  // The class-wide armed flag, held by the runtime.
  static bool& isAdding(platform::Runtime& rt) { return rt.Shared<Armed>().isAdding; }

  void OnStart() override;
  void OnContactEnter(platform::SceneObject& other) override;
  void Reflect(platform::Fields& f) override;

 private:
  struct Armed {
    bool isAdding = false;
  };
  platform::StepRoutine ChangeToTrue();
};

}  // namespace game

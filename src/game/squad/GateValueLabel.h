// The value a gate shows over itself: "+N" for an add gate, "xN" for a multiply gate. It follows
// the gate's fields, which a level file sets after the gate is built.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/FirstComponent.h"

namespace platform {
class TextLabel;
}  // namespace platform

namespace game {

class AddPlayers;

class GateValueLabel : public platform::Behaviour {
  SQ_COMPONENT(GateValueLabel)
 public:
  platform::Ref<AddPlayers> gate;

  // The text for a gate with these fields (a `spawnPlayers` of 1 marks a multiply gate).
  static std::string ValueText(int spawnPlayers, int multiply);

  void OnFrame() override;
  void Reflect(platform::Fields& f) override;

 private:
  platform::FirstComponent<platform::TextLabel> label_;
};

}  // namespace game

/*
 * Each frame the text is rebuilt from the gate's current fields and written to the label only when
 * it differs.
 */
#include "game/squad/GateValueLabel.h"

#include "game/squad/AddPlayers.h"
#include "platform/ui/TextLabel.h"

namespace game {

std::string GateValueLabel::ValueText(int spawnPlayers, int multiply) {
  // With spawnPlayers 1 and multiply 3 this gives "x3"; with spawnPlayers 5 it gives "+5" and
  // multiply is ignored.
  return spawnPlayers == 1 ? "x" + std::to_string(multiply) : "+" + std::to_string(spawnPlayers);
}

void GateValueLabel::OnFrame() {
  platform::TextLabel* label = label_.Of(Owner());
  if (!gate || !label) return;
  std::string text = ValueText(gate->spawnPlayers, gate->multiply);
  if (label->Text() != text) label->SetText(std::move(text));
}

void GateValueLabel::Reflect(platform::Fields& f) {
  f("gate", gate);
}

}  // namespace game

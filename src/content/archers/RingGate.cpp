/*
 * On the first tagged contact that finds a crowd, closes the gate pair and replaces the agents
 * with a freshly created set of the new size.
 */
#include "content/archers/RingGate.h"

#include "game/ringcrowd/Crowd.h"
#include "platform/core/Runtime.h"
#include "platform/ui/TextLabel.h"

namespace content {

void RingGate::OnStart() {
  if (label) label->SetText(multiply > 1 ? "x" + std::to_string(multiply) : "+" + std::to_string(add));
}

void RingGate::OnContactEnter(platform::SceneObject& other) {
  if (used || !other.CompareTag("MyPlayer")) return;
  game::Crowd* crowd = FindObjectOfType<game::Crowd>();
  if (!crowd) return;
  used = true;
  if (partner) partner->SetActive(false);
  // Counted before the list is cleared. With 12 agents, multiply 3 gives 36; multiply 1 and add 10
  // give 22.
  int total = Result(static_cast<int>(crowd->agents.size()));
  // Rebuilt larger: the old archers go, the new total stands on the rings.
  for (auto& a : crowd->agents)
    if (a) RT().Destroy(a.Get());
  crowd->agents.clear();
  crowd->no = total;
  crowd->CreateAgents(total);
}

void RingGate::Reflect(platform::Fields& f) {
  f("add", add);
  f("multiply", multiply);
  f("partner", partner);
  f("used", used);
  f("label", label);
}

}  // namespace content

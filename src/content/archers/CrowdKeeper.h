// Closes the ranks of the player's ring crowd after losses: the survivors move onto the
// re-layout rings and the counter shows how many are left.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {
class Crowd;
}

namespace content {

class CrowdKeeper : public platform::Behaviour {
  SQ_COMPONENT(CrowdKeeper)
 public:
  platform::Ref<game::Crowd> crowd;
  // The re-layout puts agents at the centre's height; their layout stood them this much higher.
  float standHeight = 0.5f;
  // Off while the crowd charges: the survivors keep running instead of regrouping.
  bool closeRanks = true;
  void OnFrame() override;
  void Reflect(platform::Fields& f) override {
    f("crowd", crowd);
    f("standHeight", standHeight);
    f("closeRanks", closeRanks);
  }

 private:
  size_t last_ = 0;
};

}  // namespace content

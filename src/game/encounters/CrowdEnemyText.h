// The enemy squad's counter: shows the stored number of enemy runners, never below 0.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class TextLabel;
}

namespace game {

class CrowdEnemyText : public platform::Behaviour {
  SQ_COMPONENT(CrowdEnemyText)
 public:
  platform::Ref<platform::TextLabel> text;

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Fields& f) override { f("text", text); }
};

}  // namespace game

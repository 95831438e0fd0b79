// A counter that shows a store key, never below 0 (the enemy ring crowd's count).
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace platform {
class TextLabel;
}

namespace content {

class StoreCounter : public platform::Behaviour {
  SQ_COMPONENT(StoreCounter)
 public:
  std::string key;
  platform::Ref<platform::TextLabel> text;
  void OnFrame() override;
  void Reflect(platform::Fields& f) override {
    f("key", key);
    f("text", text);
  }
};

}  // namespace content

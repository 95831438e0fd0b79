#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class TextLabel;
}  // namespace platform

namespace game {

// The coin total label.
class CoinsInfoGetter : public platform::Behaviour {
  SQ_COMPONENT(CoinsInfoGetter)
 public:
  platform::Ref<platform::TextLabel> txt;
  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Fields& f) override { f("txt", txt); }
};

}  // namespace game

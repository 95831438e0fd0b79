// Keeps the meter's screen-space volumes where its rectangles are drawn: each zone's volume on
// its rectangle, the needle's pivot at the foot of the scale, and the needle's drawn mark on
// the needle as its swing moves it.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class UiRect;
}

namespace game {

class BonusMeterLayout : public platform::Behaviour {
  SQ_COMPONENT(BonusMeterLayout)
 public:
  std::vector<platform::Ref<platform::UiRect>> zones;
  // The scale the needle runs along; the pivot sits at its centre.
  platform::Ref<platform::UiRect> scale;
  platform::Ref<platform::SceneObject> pivot;
  platform::Ref<platform::UiRect> needle;

  void OnFrame() override;
  void Reflect(platform::Fields& f) override {
    f("zones", zones);
    f("scale", scale);
    f("pivot", pivot);
    f("needle", needle);
  }
};

}  // namespace game

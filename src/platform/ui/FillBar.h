// A UI image drawn filled to a fraction, for health bars and gauges.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

class FillBar final : public Component {
  SQ_COMPONENT(FillBar)

 public:
  FillBar() = default;

  Vec3 colour{1, 1, 1};

  // Clamped to [0, 1]; a value that is not a number empties the bar.
  void SetFill(float amount) { fill_ = Clamp01(amount); }
  float Fill() const { return fill_; }

  void Reflect(Fields& f) override {
    f("fillAmount", fill_);
    fill_ = Clamp01(fill_);
    f("colour", colour);
  }

 private:
  static float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
  float fill_ = 1;
};

}  // namespace platform

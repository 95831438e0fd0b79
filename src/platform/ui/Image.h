// A plain coloured UI rectangle (panels, backgrounds, icons drawn as flat colour).
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

class Image final : public Component {
  SQ_COMPONENT(Image)

 public:
  Image() = default;
  explicit Image(Vec3 c, float a = 1) : colour(c), alpha(a) {}

  Vec3 colour{1, 1, 1};
  float alpha = 1;

  void Reflect(Fields& f) override {
    f("colour", colour);
    f("alpha", alpha);
  }
};

}  // namespace platform

// The drawn, animated body of a character. Disabling it hides the body; the object and its
// other components carry on. The renderer reads the shape, colour and material index.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

class SkinnedMesh final : public Component {
  SQ_COMPONENT(SkinnedMesh)

 public:
  SkinnedMesh() = default;

  // Index into the renderer's material list; content swaps it to re-dress a character.
  int material = 0;
  // A procedural body the renderer knows how to build ("capsule", "box", "humanoid"...).
  std::string shape = "humanoid";
  Vec3 colour{1, 1, 1};
  Vec3 size{1, 1, 1};

  bool IsVisible() const { return IsActiveAndEnabled(); }

  void Reflect(Fields& f) override {
    f("material", material);
    f("shape", shape);
    f("colour", colour);
    f("size", size);
  }
};

}  // namespace platform

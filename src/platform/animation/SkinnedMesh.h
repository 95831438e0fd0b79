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

  // Index into the runtime's MaterialTable (platform/render/Material.h); 0 draws `colour`.
  // Content swaps it at run time to re-dress a character.
  int material = 0;
  // "humanoid": the jointed figure posed by the controller above; a primitive's name ("box",
  // "capsule", "sphere", "cylinder", "cone") draws that shape at `size` instead. The renderer
  // logs an unknown name once and draws the figure.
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

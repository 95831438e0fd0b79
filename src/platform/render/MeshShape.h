// A simple drawn shape on an object (track pieces, gates, hurdles, props). The renderer draws it
// scaled by `size` and the object's transform, in `colour` (or the theme's colour for `role`).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

enum class ShapeKind { Box = 0, Capsule = 1, Cylinder = 2, Sphere = 3, Cone = 4, Plane = 5 };

class MeshShape final : public Component {
  SQ_COMPONENT(MeshShape)

 public:
  MeshShape() = default;
  MeshShape(ShapeKind k, Vec3 s, Vec3 c) : kind(k), size(s), colour(c) {}

  ShapeKind kind = ShapeKind::Box;
  Vec3 size{1, 1, 1};
  Vec3 offset;
  Vec3 colour{1, 1, 1};
  // A name the theme may recolour ("track", "wall", "gateAdd"...); empty keeps `colour`.
  std::string role;

  void Reflect(Fields& f) override {
    f("kind", kind);
    f("size", size);
    f("offset", offset);
    f("colour", colour);
    f("role", role);
  }
};

}  // namespace platform

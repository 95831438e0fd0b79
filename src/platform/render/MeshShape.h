// A simple drawn shape on an object (track pieces, gates, hurdles, props). The renderer draws it
// scaled by `size` and the object's transform, in `colour` (or the theme's colour for `role`), or
// in its material when `material` names one.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

// The first six are unit meshes; the rest are props built from them (weapons, helmets, a
// shield). Every kind fits the unit cube, so `size` is its bounding box; weapons stand on y with
// the grip at the bottom, helmets sit on y with the brim at the bottom.
enum class ShapeKind {
  Box = 0,
  Capsule = 1,
  Cylinder = 2,
  Sphere = 3,
  Cone = 4,
  Plane = 5,
  Sword = 6,
  Axe = 7,
  Hammer = 8,
  Spear = 9,
  Mace = 10,
  Club = 11,
  Trident = 12,
  Halberd = 13,
  HelmetRound = 14,
  HelmetHorned = 15,
  HelmetCrested = 16,
  HelmetSpiked = 17,
  HelmetWinged = 18,
  HelmetCrown = 19,
  Shield = 20,
};
inline constexpr int kPrimitiveShapeKinds = 6;
inline constexpr int kAllShapeKinds = 21;
inline bool IsPrimitive(ShapeKind k) {
  return static_cast<int>(k) >= 0 && static_cast<int>(k) < kPrimitiveShapeKinds;
}
// Lower-case names ("box", "sword", "helmetHorned"...); false for an unknown name.
bool ParseShapeKind(std::string_view name, ShapeKind* out);
const char* ShapeKindName(ShapeKind k);

// Where on a figure (the SkinnedMesh of the nearest object above) a shape is carried.
enum class FigureSocket { None = 0, HandRight = 1, HandLeft = 2, Head = 3, Back = 4 };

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
  // Index into the runtime's MaterialTable; 0 draws `colour` (or the role's colour).
  int material = 0;
  // Not None: drawn at that socket of the figure above (the object's local placement is taken
  // relative to the socket), so a weapon follows the hand as the figure swings.
  FigureSocket socket = FigureSocket::None;

  void Reflect(Fields& f) override {
    f("kind", kind);
    f("size", size);
    f("offset", offset);
    f("colour", colour);
    f("role", role);
    f("material", material);
    f("socket", socket);
  }
};

}  // namespace platform

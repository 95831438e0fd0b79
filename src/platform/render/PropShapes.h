// The props that are not unit meshes (weapons, helmets, the shield), as pieces of the unit
// meshes, each fitting the unit cube like every shape kind, so a MeshShape's size scales them.
#pragma once

#include <vector>

#include "platform/math/Vec.h"
#include "platform/render/MeshShape.h"

namespace platform {

// Which surface a piece shows: the prop's own look (blade, shell), a darker trim (guard, rim,
// boss) or a wooden grip; the renderer tints trim and grip from the look.
enum class PropSurface { Main, Trim, Grip };

struct PropPiece {
  ShapeKind kind;  // a primitive kind
  // Its placement within the prop's unit cube: scaled, turned, then moved.
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};
  PropSurface surface;
};

// Appends the pieces of a prop kind to `out`; a primitive kind is a single Main piece.
void PropPieces(ShapeKind kind, std::vector<PropPiece>& out);

}  // namespace platform

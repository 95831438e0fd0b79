// The unit meshes every drawn shape is an instance of. Each fits the unit cube centred on
// the origin (the plane lies in it at y = 0, facing up), so a shape's size is its scale.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/MeshShape.h"

namespace platform {

struct ShapeMesh {
  std::vector<float> vertices;  // position xyz, normal xyz
  std::vector<uint16_t> indices;
  size_t VertexCount() const { return vertices.size() / 6; }
};

ShapeMesh MakeShapeMesh(ShapeKind kind);
inline constexpr int kShapeKinds = kPrimitiveShapeKinds;  // the unit meshes

}  // namespace platform

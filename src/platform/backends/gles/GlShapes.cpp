#include "platform/backends/gles/GlShapes.h"

#include <cmath>

#include "platform/math/Vec.h"

namespace platform {

namespace {
// Coarse on purpose: a squad is hundreds of small figures, and vertices are what software GL pays for.
constexpr int kSegments = 10;
constexpr int kSphereRings = 8;

void Vertex(ShapeMesh& m, Vec3 p, Vec3 n) {
  n = n.Normalized();
  m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}
uint16_t Next(const ShapeMesh& m) {
  return static_cast<uint16_t>(m.VertexCount());
}
void Quad(ShapeMesh& m, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

void Box(ShapeMesh& m) {
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (Vec3 n : normals) {
    // Two axes across the face, ordered so the face winds counter-clockwise seen from outside.
    Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    Vec3 v = Cross(n, u);
    uint16_t base = Next(m);
    for (auto [su, sv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
      Vertex(m, (n + u * static_cast<float>(su) + v * static_cast<float>(sv)) * 0.5f, n);
    Quad(m, base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
         static_cast<uint16_t>(base + 3));
  }
}

// A surface of revolution about y: rings of (radius, y, normal radial part, normal y).
struct Ring {
  float radius, y, nr, ny;
};
void Lathe(ShapeMesh& m, const std::vector<Ring>& rings) {
  uint16_t base = Next(m);
  for (const Ring& r : rings)
    for (int s = 0; s <= kSegments; ++s) {
      float a = 2 * kPi * static_cast<float>(s) / kSegments;
      float cx = std::cos(a), cz = std::sin(a);
      Vertex(m, {r.radius * cx, r.y, r.radius * cz}, {r.nr * cx, r.ny, r.nr * cz});
    }
  const int row = kSegments + 1;
  for (size_t i = 0; i + 1 < rings.size(); ++i)
    for (int s = 0; s < kSegments; ++s) {
      auto at = [&](size_t ring, int seg) {
        return static_cast<uint16_t>(base + ring * row + static_cast<size_t>(seg));
      };
      Quad(m, at(i, s), at(i + 1, s), at(i + 1, s + 1), at(i, s + 1));
    }
}

std::vector<Ring> Hemisphere(float centreY, float radius, bool top, int steps) {
  std::vector<Ring> rings;
  for (int i = 0; i <= steps; ++i) {
    float a = (kPi / 2) * static_cast<float>(i) / static_cast<float>(steps);
    float c = top ? std::sin(a) : -std::cos(a);
    float r = top ? std::cos(a) : std::sin(a);
    rings.push_back({radius * r, centreY + radius * c, r, c});
  }
  return rings;
}
}  // namespace

ShapeMesh MakeShapeMesh(ShapeKind kind) {
  ShapeMesh m;
  // Props are drawn as pieces of the unit meshes (PropShapes): they have no mesh of their own.
  if (!IsPrimitive(kind)) kind = ShapeKind::Box;
  switch (kind) {
    case ShapeKind::Box:
      Box(m);
      break;
    case ShapeKind::Sphere: {
      std::vector<Ring> rings;
      for (int i = 0; i <= kSphereRings; ++i) {
        float a = -kPi / 2 + kPi * static_cast<float>(i) / kSphereRings;
        rings.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), std::cos(a), std::sin(a)});
      }
      Lathe(m, rings);
      break;
    }
    case ShapeKind::Capsule: {
      // Diameter 1 and height 1 at unit size; a taller scale stretches the middle.
      std::vector<Ring> rings = Hemisphere(0, 0.5f, false, 3);
      std::vector<Ring> top = Hemisphere(0, 0.5f, true, 3);
      rings.insert(rings.end(), top.begin(), top.end());
      Lathe(m, rings);
      break;
    }
    case ShapeKind::Cylinder:
      Lathe(m, {{0, -0.5f, 0, -1}, {0.5f, -0.5f, 0, -1}});
      Lathe(m, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}});
      Lathe(m, {{0.5f, 0.5f, 0, 1}, {0, 0.5f, 0, 1}});
      break;
    case ShapeKind::Cone:
      Lathe(m, {{0, -0.5f, 0, -1}, {0.5f, -0.5f, 0, -1}});
      Lathe(m, {{0.5f, -0.5f, 0.894f, 0.447f}, {0.0f, 0.5f, 0.894f, 0.447f}});
      break;
    case ShapeKind::Plane: {
      uint16_t base = Next(m);
      for (auto [x, z] : {std::pair{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}})
        Vertex(m, {x, 0, z}, {0, 1, 0});
      Quad(m, base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
           static_cast<uint16_t>(base + 3));
      break;
    }
    default:
      break;
  }
  return m;
}

}  // namespace platform

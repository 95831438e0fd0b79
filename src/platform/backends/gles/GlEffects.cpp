#include "platform/backends/gles/GlEffects.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// A small hash so each piece gets its own fixed direction and speed.
float Hash01(uint32_t seed, uint32_t i) {
  uint32_t h = seed * 0x9E3779B1u ^ (i + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}
constexpr float kGravity = 9.8f;
const Vec3 kConfettiColours[] = {
    {1, 0.25f, 0.3f}, {1, 0.85f, 0.2f}, {0.3f, 0.9f, 0.5f}, {0.3f, 0.6f, 1}, {0.9f, 0.4f, 1}};
}  // namespace

float EffectLifetime(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Plane:
      return 3.0f;
    case ShapeKind::Box:
      return 2.0f;
    default:
      return 0.8f;
  }
}

void EffectPieces(ShapeKind kind, Vec3 size, Vec3 colour, Vec3 origin, float age, uint32_t seed,
                  std::vector<EffectPiece>& out) {
  const float life = EffectLifetime(kind);
  if (age < 0 || age >= life) return;
  const float left = 1 - age / life;
  if (kind == ShapeKind::Plane) {
    // A flat stain that spreads quickly, with a few drops around it; it fades by shrinking.
    float spread = 0.35f + 0.65f * std::min(1.0f, age / 0.25f);
    float shrink = std::min(1.0f, left * 3);
    float r = std::max(size.x, size.z) * spread * shrink;
    out.push_back({ShapeKind::Cylinder, origin + Vec3{0, 0.015f, 0}, {}, {r, 0.01f, r}, colour});
    for (uint32_t i = 0; i < 5; ++i) {
      float a = 2 * kPi * Hash01(seed, i), d = r * (0.55f + 0.5f * Hash01(seed, i + 50));
      float dr = r * (0.15f + 0.15f * Hash01(seed, i + 90));
      out.push_back({ShapeKind::Cylinder,
                     origin + Vec3{std::cos(a) * d, 0.016f, std::sin(a) * d},
                     {},
                     {dr, 0.01f, dr},
                     colour * 0.9f});
    }
    return;
  }
  if (kind == ShapeKind::Box) {
    // Confetti: flat coloured bits thrown up over the effect's area, tumbling as they fall.
    for (uint32_t i = 0; i < 24; ++i) {
      float x = (Hash01(seed, i) - 0.5f) * size.x, z = (Hash01(seed, i + 100) - 0.5f) * size.z;
      float up = 4 + 3 * Hash01(seed, i + 200);
      float y = 0.3f + up * age - 0.5f * 0.35f * kGravity * age * age;  // paper falls slowly
      Quat spin =
          Quat::Euler({age * 400 * Hash01(seed, i + 300), age * 250, age * 330 * Hash01(seed, i + 400)});
      Vec3 c = kConfettiColours[i % 5];
      out.push_back(
          {ShapeKind::Box, origin + Vec3{x, std::max(0.02f, y), z}, spin, {0.14f, 0.02f, 0.09f}, c});
    }
    return;
  }
  // A burst: small copies of the shape thrown outward and up, shrinking away.
  float piece = std::max({size.x, size.y, size.z}) * 0.3f * left;
  for (uint32_t i = 0; i < 10; ++i) {
    float a = 2 * kPi * Hash01(seed, i);
    float out_ = 2 + 2.5f * Hash01(seed, i + 10), up = 2 + 3 * Hash01(seed, i + 20);
    Vec3 p = origin +
             Vec3{std::cos(a) * out_ * age, up * age - 0.5f * kGravity * age * age, std::sin(a) * out_ * age};
    p.y = std::max(p.y, origin.y - 0.5f);
    out.push_back({kind, p, {}, {piece, piece, piece}, colour * (0.8f + 0.2f * Hash01(seed, i + 30))});
  }
}

}  // namespace platform

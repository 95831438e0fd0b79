// Particle effects: an effect object (a shape with role "effect") is drawn as a handful of
// short-lived pieces that fly out from it, from its age and a seed, so nothing is stored
// per particle and the same effect draws the same way every time.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/render/MeshShape.h"

namespace platform {

struct EffectPiece {
  ShapeKind kind;
  Vec3 position;
  Quat rotation;
  Vec3 scale;
  Vec3 colour;
};

// How long the pieces of an effect of this kind stay visible.
float EffectLifetime(ShapeKind kind);
// Pieces of an effect `age` seconds old: a plane is a splash spreading on the ground, a box a
// shower of confetti, any other shape a burst of small copies of itself.
void EffectPieces(ShapeKind kind, Vec3 size, Vec3 colour, Vec3 origin, float age, uint32_t seed,
                  std::vector<EffectPiece>& out);

}  // namespace platform

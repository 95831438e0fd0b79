// A turn toward a direction with the world up kept as up, worked out relative to a parent: what
// SceneObject::LookAt asks for, so that a squad's turns can be worked out together.
#pragma once

#include <cstddef>

#include "platform/math/Vec.h"

namespace platform {

struct TurnInputs {
  Vec3 dir;        // toward the point looked at, in world space
  Quat parentRot;  // the parent's world rotation at the moment of the call
  bool hasParent = false;

  // The same sums as SetRotation(Quat::LookRotation(dir)) under that parent.
  Quat LocalRotation() const {
    Quat q = Quat::LookRotation(dir);
    return hasParent ? (parentRot.Inverse() * q).Normalized() : q.Normalized();
  }
  // The world rotation that local rotation gives under the parent.
  Quat WorldRotation(Quat local) const { return hasParent ? parentRot * local : local; }
};

// A parent's world placement at the moment of a call, padded so that each part loads as four floats.
struct TurnFrom {
  Vec3 pos;
  float unused0 = 0;
  Quat rot;
  Vec3 scale{1, 1, 1};
  float unused1 = 0;
};

// A LookAt by an object whose own placement is still to be worked out from its parent's: the turn
// and the placement come from the same sums, so both are worked out together, late.
struct PlacedTurnInputs {
  Vec3 localPos;  // the object's, at the call
  Vec3 point;     // looked at, in world space
  TurnFrom from;

  // UpdateWorld's sum.
  Vec3 Position() const { return from.pos + from.rot * Scale(from.scale, localPos); }
  // LookAt's check: closer than this, the object does not turn.
  static bool TooClose(Vec3 d) { return d.LengthSquared() < 1e-12f; }
  TurnInputs Turn(Vec3 pos) const { return {point - pos, from.rot, true}; }
};

// What a placed turn gives: the world position, the local rotation and the world rotation.
struct PlacedTurn {
  Vec3 pos;
  Quat local;
  Quat world;
};

// Room for what the batched sums write in full: not zeroed first, as the value types would be.
template <class T, size_t N>
struct Unset {
  Unset() {}
  union {
    T at[N];
  };
};

// Four turns at once, lane by lane the very sums of LocalRotation and WorldRotation: the square
// roots and divisions of four turns then cost about what one turn's do. Only level looks
// (dir.y == 0) take this path; false, with nothing written, when one of the four is not level.
bool LevelTurnsOfFour(const TurnInputs* const in[4], Quat local[4], Quat world[4]);
// Eight, two fours side by side; false, with nothing written, unless all eight are level.
bool LevelTurnsOfEight(const TurnInputs* const in[8], Quat local[8], Quat world[8]);
// The eight-lane kernels below use the processor's eight-lane sums where it has them (the same
// bits). Tests turn them off to check the four-lane ones too; true when they are in use.
bool UseWideTurns(bool on);

// Sixteen level turns (dy[k] == 0 in every lane, which the caller sees to) under one parent
// rotation, the directions given axis by axis: lane by lane the sums of LocalRotation and
// WorldRotation.
void LevelTurnsUnderOneOfSixteen(const Quat& parentRot, const float dx[16], const float dy[16],
                                 const float dz[16], Quat local[16], Quat world[16]);
// Eight placed turns under one parent placement toward one point, the local positions given axis
// by axis: the positions, then the level turns, lane by lane the sums of Position, Turn and
// LocalRotation. False, with nothing written, unless all eight end level and not too close.
bool PlacedLevelTurnsOfEight(const TurnFrom& from, Vec3 point, const float lx[8], const float ly[8],
                             const float lz[8], PlacedTurn out[8]);
// Sixteen, the same way: two groups side by side, whose square roots overlap.
bool PlacedLevelTurnsOfSixteen(const TurnFrom& from, Vec3 point, const float lx[16], const float ly[16],
                               const float lz[16], PlacedTurn out[16]);

}  // namespace platform

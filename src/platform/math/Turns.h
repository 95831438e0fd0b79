// A turn toward a direction with the world up kept as up, worked out relative to a parent: what
// SceneObject::LookAt asks for, so that a squad's turns can be worked out together.
#pragma once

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

// Four turns at once, lane by lane the very sums of LocalRotation and WorldRotation: the square
// roots and divisions of four turns then cost about what one turn's do. Only level looks
// (dir.y == 0) take this path; false, with nothing written, when one of the four is not level.
bool LevelTurnsOfFour(const TurnInputs* const in[4], Quat local[4], Quat world[4]);
// Eight, two fours side by side; false, with nothing written, unless all eight are level.
bool LevelTurnsOfEight(const TurnInputs* const in[8], Quat local[8], Quat world[8]);

}  // namespace platform

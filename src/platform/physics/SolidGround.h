// Solid ground: a box volume that stops bodies (a thrown body lands on it and rests there)
// while reporting nothing to what merely stands at floor level, because its top sits a hair
// below the floor a level is drawn on.
#pragma once

#include "platform/math/Vec.h"

namespace platform {

class Runtime;
class SceneObject;
class TriggerVolume;

// How far below the given top the solid face really is: runners standing on the floor never
// touch it, a landing body rests this much lower than the drawn floor.
inline constexpr float kGroundClearance = 0.02f;

// Makes an object "SolidGround" under `parent` (a root when null) whose solid box spans
// `width` across x and `length` along z, centred on `centre`'s x and z, with its top face at
// `centre.y` - kGroundClearance and `depth` below that, deep enough that a fast fall cannot
// pass through in one physics step. The object has layer `layer` and no tag.
SceneObject& MakeSolidGround(Runtime& rt, SceneObject* parent, Vec3 centre, float width, float length,
                             float depth = 4, int layer = 0);
// The solid volume on an object made by MakeSolidGround (or any solid box), null otherwise.
TriggerVolume* SolidVolumeOf(SceneObject& o);

}  // namespace platform

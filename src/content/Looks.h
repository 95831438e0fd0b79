// Which look (colour theme) the world is drawn in, and each mode's colours in the mode menu.
#pragma once

#include "platform/core/Runtime.h"
#include "platform/math/Vec.h"

namespace content {

// The mode the player chose ("ModeStatus", 0 snow, 1 jungle, 2 purple, 3 sky blue) once one has
// been chosen; before that, the look the level being played names in its file (snow outside a
// level). A stored value outside 0 to 3 reads as snow.
int DrawnLook(platform::Runtime& rt);

// The colours a mode button is drawn in: its face and the strip across it.
struct ModeColours {
  platform::Vec3 face;
  platform::Vec3 strip;
};
ModeColours ModeButtonColours(int mode);

}  // namespace content

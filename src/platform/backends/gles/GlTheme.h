// Colour themes of the drawn world, picked by the game (0 snow, 1 jungle, 2 purple,
// 3 sky blue). Only looks change with the theme; no rule of the game reads it.
#pragma once

#include <string>
#include <string_view>

#include "platform/math/Vec.h"

namespace platform {

struct Theme {
  const char* name = "snow";
  Vec3 sky;       // clear colour and the colour fog fades to
  Vec3 light;     // directional light colour
  Vec3 ambient;   // light that reaches every face
  Vec3 lightDir;  // toward the light, unit length
  float fogStart = 45, fogEnd = 150;
  Vec3 track, wall, gateAdd, gateMultiply, hurdle;
};

// The theme of a mode; a value outside 0..3 falls back to snow.
const Theme& ThemeForMode(int modeStatus);
// The colour the theme gives a shape role, or `own` for a role the theme leaves alone.
Vec3 RoleColour(const Theme& theme, std::string_view role, Vec3 own);

}  // namespace platform

/*
 * Keeps the four colour themes in one constant table and answers two lookups on it: a whole theme
 * by its number, and the colour a theme gives a named shape role.
 */
#include "platform/backends/gles/GlTheme.h"

namespace platform {

namespace {
// Scales a rough direction to the unit length Theme promises for lightDir, so table entries need
// not be exact.
Vec3 Norm(Vec3 v) {
  return v.Normalized();
}

// An entry's position is its theme number, and its values fill Theme's fields in declaration
// order. Reordering either one changes looks without a compile error.
const Theme kThemes[] = {
    {"snow",
     {0.80f, 0.89f, 0.97f},
     {1.0f, 0.98f, 0.95f},
     {0.48f, 0.52f, 0.58f},
     Norm({-0.35f, 0.85f, -0.4f}),
     45,
     150,
     {0.93f, 0.95f, 0.98f},
     {0.62f, 0.70f, 0.82f},
     {0.25f, 0.62f, 1.0f},
     {0.25f, 0.85f, 0.45f},
     {0.95f, 0.35f, 0.12f}},
    {"jungle",
     {0.70f, 0.86f, 0.66f},
     {1.0f, 0.96f, 0.85f},
     {0.42f, 0.50f, 0.40f},
     Norm({-0.3f, 0.9f, -0.3f}),
     40,
     140,
     {0.55f, 0.74f, 0.36f},
     {0.36f, 0.26f, 0.16f},
     {0.20f, 0.55f, 1.0f},
     {1.0f, 0.80f, 0.15f},
     {0.85f, 0.25f, 0.10f}},
    {"purple",
     {0.74f, 0.64f, 0.90f},
     {1.0f, 0.94f, 1.0f},
     {0.48f, 0.42f, 0.58f},
     Norm({0.3f, 0.85f, -0.42f}),
     40,
     140,
     {0.62f, 0.50f, 0.86f},
     {0.40f, 0.26f, 0.62f},
     {0.30f, 0.85f, 1.0f},
     {1.0f, 0.55f, 0.85f},
     {1.0f, 0.45f, 0.15f}},
    {"sky blue",
     {0.55f, 0.80f, 0.98f},
     {1.0f, 1.0f, 0.96f},
     {0.45f, 0.52f, 0.60f},
     Norm({-0.4f, 0.8f, -0.45f}),
     45,
     150,
     {0.60f, 0.82f, 0.95f},
     {0.28f, 0.52f, 0.78f},
     {0.15f, 0.45f, 0.95f},
     {0.20f, 0.90f, 0.55f},
     {1.0f, 0.40f, 0.20f}},
};
}  // namespace

const Theme& ThemeForMode(int modeStatus) {
  if (modeStatus < 0 || modeStatus > 3) return kThemes[0];
  return kThemes[modeStatus];
}

// Matches the exact, case-sensitive role; an empty or unknown one keeps the shape's own colour.
Vec3 RoleColour(const Theme& theme, std::string_view role, Vec3 own) {
  if (role == "track") return theme.track;
  if (role == "wall") return theme.wall;
  if (role == "gateAdd") return theme.gateAdd;
  if (role == "gateMultiply") return theme.gateMultiply;
  if (role == "hurdle") return theme.hurdle;
  return own;
}

}  // namespace platform

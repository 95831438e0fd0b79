/*
 * Translates shape kinds to their text names and back through one table.
 */
#include "platform/render/MeshShape.h"

#include <array>

namespace platform {

namespace {
// Indexed by the enum's value, so the order must follow ShapeKind: "sword" at index 6 is
// ShapeKind::Sword.
constexpr std::array<const char*, kAllShapeKinds> kNames = {
    "box",         "capsule",      "cylinder",      "sphere",       "cone",         "plane",       "sword",
    "axe",         "hammer",       "spear",         "mace",         "club",         "trident",     "halberd",
    "helmetRound", "helmetHorned", "helmetCrested", "helmetSpiked", "helmetWinged", "helmetCrown", "shield"};
}  // namespace

bool ParseShapeKind(std::string_view name, ShapeKind* out) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) {
      // A null `out` only asks whether the name exists; for an unknown name `out` stays untouched.
      if (out) *out = static_cast<ShapeKind>(i);
      return true;
    }
  return false;
}

const char* ShapeKindName(ShapeKind k) {
  int i = static_cast<int>(k);
  return i >= 0 && i < kAllShapeKinds ? kNames[static_cast<size_t>(i)] : "?";
}

}  // namespace platform

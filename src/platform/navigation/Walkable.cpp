/*
 * Gives the navigation world a piece's outline in world space and tells it when the piece comes,
 * goes or switches. Attaching and detaching register and unregister the piece, while enabling and
 * disabling only mark the area dirty and leave the re-reading to the navigation world.
 */
#include "platform/navigation/Walkable.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavWorld.h"

namespace platform {

// The copy takes the shape only; navIndex_ and reported_ start at their defaults, since
// registration and logged problems belong to one instance.
Walkable::Walkable(const Walkable& o)
    : Component(o), width(o.width), length(o.length), center(o.center), polygon(o.polygon) {}

void Walkable::Reflect(Fields& f) {
  f("width", width);
  f("length", length);
  f("center", center);
  f("polygon", polygon);
}

bool Walkable::WorldOutline(std::vector<Vec2>& out, float& height, std::string* why) const {
  out.clear();
  std::vector<Vec3> local;
  if (polygon.empty()) {
    // Negated tests, so that NaN is refused too.
    if (!(width > 0) || !(length > 0)) {
      if (why) *why = "width and length must be above 0";
      return false;
    }
    float hx = width * 0.5f, hz = length * 0.5f;
    local = {center + Vec3{-hx, 0, -hz}, center + Vec3{hx, 0, -hz}, center + Vec3{hx, 0, hz},
             center + Vec3{-hx, 0, hz}};
  } else {
    if (polygon.size() % 2 != 0) {
      if (why) *why = "polygon needs x, z pairs but has an odd count of numbers";
      return false;
    }
    for (size_t i = 0; i + 1 < polygon.size(); i += 2)
      local.push_back(center + Vec3{polygon[i], 0, polygon[i + 1]});
  }
  float sum = 0;
  for (Vec3 p : local) {
    Vec3 w = Owner().TransformPoint(p);
    out.push_back({w.x, w.z});
    sum += w.y;
  }
  // A tilted piece counts as flat at its corners' mean height: 0, 0, 2, 2 gives 1.
  height = sum / static_cast<float>(local.size());
  return true;
}

void Walkable::OnAttach() {
  GetRuntime()->Navigation().AddPiece(*this);
}
void Walkable::OnDetach() {
  if (GetRuntime()) GetRuntime()->Navigation().RemovePiece(*this);
}
void Walkable::OnEnable() {
  GetRuntime()->Navigation().MarkDirty();
}
void Walkable::OnDisable() {
  GetRuntime()->Navigation().MarkDirty();
}

}  // namespace platform

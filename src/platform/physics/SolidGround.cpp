#include "platform/physics/SolidGround.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/TriggerVolume.h"

namespace platform {

SceneObject& MakeSolidGround(Runtime& rt, SceneObject* parent, Vec3 centre, float width, float length,
                             float depth, int layer) {
  SceneObject& g = rt.CreateObject("SolidGround", parent);
  g.SetLayer(layer);
  g.SetLocalPosition({centre.x, centre.y - kGroundClearance, centre.z});
  // A ground thinner than a step's fall would let a fast body through: keep at least a unit.
  float d = std::isfinite(depth) ? std::max(depth, 1.0f) : 4.0f;
  auto& v = g.AddComponent<TriggerVolume>();
  v.SetBox({0, -d / 2, 0}, {std::max(width, 0.0f), d, std::max(length, 0.0f)});
  v.SetTrigger(false);
  return g;
}

TriggerVolume* SolidVolumeOf(SceneObject& o) {
  for (const auto& c : o.Components())
    if (auto* v = dynamic_cast<TriggerVolume*>(c.get());
        v && !v->isTrigger && v->shape == TriggerVolume::Shape::Box)
      return v;
  return nullptr;
}

}  // namespace platform

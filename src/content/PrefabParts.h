// The two parts nearly every prefab is made of: a drawn shape and a trigger box.
#pragma once

#include "platform/core/SceneObject.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/MeshShape.h"

namespace content {

// A drawn shape on `o`; `role` lets the theme recolour it, `offset` moves it off the origin.
inline platform::MeshShape& Shape(platform::SceneObject& o, platform::ShapeKind kind, platform::Vec3 size,
                                  platform::Vec3 colour, const char* role, platform::Vec3 offset = {}) {
  auto& s = o.AddComponent<platform::MeshShape>(kind, size, colour);
  s.role = role;
  s.offset = offset;
  return s;
}

// A trigger box on `o`, centred at `center` in its own space.
inline platform::TriggerVolume& Box(platform::SceneObject& o, platform::Vec3 center, platform::Vec3 size) {
  auto& v = o.AddComponent<platform::TriggerVolume>();
  v.SetBox(center, size);
  return v;
}

}  // namespace content

// Small helpers for scene references that may be missing: a missing one is simply skipped.
#pragma once

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace game {

inline void SetActiveIf(const platform::Ref<platform::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

// Copies an effect template at a world position with the template's own rotation, no parent.
inline void SpawnEffect(platform::Runtime& rt, const platform::Ref<platform::SceneObject>& tmpl,
                        platform::Vec3 at) {
  if (tmpl) rt.Spawn(*tmpl, at, tmpl->Rotation());
}

}  // namespace game

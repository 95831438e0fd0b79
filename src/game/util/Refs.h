// Small helpers for scene references that may be missing: a missing one is simply skipped.
#pragma once

#include "platform/core/SceneObject.h"

namespace game {

inline void SetActiveIf(const platform::Ref<platform::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace game

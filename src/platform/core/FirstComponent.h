// Remembers an object's first component of one type, for lookups made every frame. A living
// object only ever gains components, appended after the ones it has, so the first one found
// stays the first: the search runs again only when the object has gained components since.
// A copy kept by a behaviour spawned with its object asks again: its object is another one.
#pragma once

#include <cstddef>

#include "platform/core/SceneObject.h"

namespace platform {

template <class T>
class FirstComponent {
 public:
  T* Of(const SceneObject& o) {
    const size_t count = o.Components().size();
    if (&o != object_ || count != seen_) {
      found_ = o.GetComponent<T>();
      object_ = &o;
      seen_ = count;
    }
    return found_;
  }

 private:
  const SceneObject* object_ = nullptr;
  size_t seen_ = 0;
  T* found_ = nullptr;
};

}  // namespace platform

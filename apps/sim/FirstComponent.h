// Remembers an object's first component of one type, for lookups made every frame. A living
// object only ever gains components, appended after the ones it has, so the first one found
// stays the first: the search runs again only when the object has gained components since.
#pragma once

#include <cstddef>

#include "platform/core/SceneObject.h"

namespace sim {

template <class T>
class FirstComponent {
 public:
  T* Of(const platform::SceneObject& o) {
    const size_t count = o.Components().size();
    if (&o != object_ || count != seen_) {
      found_ = o.GetComponent<T>();
      object_ = &o;
      seen_ = count;
    }
    return found_;
  }

 private:
  const platform::SceneObject* object_ = nullptr;
  size_t seen_ = 0;
  T* found_ = nullptr;
};

}  // namespace sim

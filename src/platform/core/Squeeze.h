// Closes the holes (nulls) that removals leave in a subsystem's list of registered items.
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

// Keeps the order of the rest: each item is told its new place, and the lists kept in step with
// it by place move along.
template <class T, class Place, class... InStep>
void SqueezeHoles(std::vector<T*>& list, Place place, std::vector<InStep>&... inStep) {
  size_t kept = 0;
  for (size_t k = 0; k < list.size(); ++k) {
    T* t = list[k];
    if (!t) continue;
    place(*t, kept);
    ((inStep[kept] = inStep[k]), ...);
    list[kept++] = t;
  }
  list.resize(kept);
  (inStep.resize(kept), ...);
}

}  // namespace platform

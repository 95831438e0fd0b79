#include "platform/core/Object.h"

#include "platform/core/Assert.h"
#include "platform/core/Runtime.h"

namespace platform {

// Index 0 is reserved so that a zero handle is null.
Registry::Registry() {
  slots_.resize(1);
}

Handle Registry::Add(Object* obj) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
    // Freed slots are reused last freed first, far apart and cold: the next one is asked for now.
    if (!free_.empty()) __builtin_prefetch(&slots_[free_.back()], 1);
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = obj;
  ++live_;
  return {index, slots_[index].generation};
}

void Registry::Remove(Handle h) {
  if (h.index == 0 || h.index >= slots_.size()) return;
  Slot& s = slots_[h.index];
  if (s.generation != h.generation) return;
  s.object = nullptr;
  ++s.generation;
  free_.push_back(h.index);
  --live_;
}

void AssignRef(RefBase& ref, Object* obj) {
  if (!obj || !obj->runtime_) {
    ref.Reset();
    return;
  }
  ref.SetRaw(&obj->runtime_->GetRegistry(), obj->handle_);
}

Object::~Object() {
  Unregister();
}

Registry* Object::GetRegistry() const {
  return runtime_ ? &runtime_->GetRegistry() : nullptr;
}

void Object::Register(Runtime* rt) {
  SQ_ASSERT(!runtime_ && "an object registers once");
  runtime_ = rt;
  handle_ = rt->GetRegistry().Add(this);
}

void Object::Unregister() {
  if (runtime_) runtime_->GetRegistry().Remove(handle_);
  handle_ = {};
}

}  // namespace platform

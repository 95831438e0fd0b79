// Handles to engine objects. A Ref is an index and a generation into its runtime's registry:
// it reads as null once its target is destroyed (or its scene unloaded), never dangles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform {

class Object;
class Registry;

// Index 0 is never handed out, so a zero handle is null.
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool operator==(const Handle&) const = default;
  explicit constexpr operator bool() const { return index != 0; }
};

// Every object and component registers here; slots are reused with a new generation.
class Registry {
 public:
  Registry();
  Handle Add(Object* obj);
  void Remove(Handle h);
  Object* Resolve(Handle h) const {
    if (h.index == 0 || h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    return s.generation == h.generation ? s.object : nullptr;
  }
  size_t LiveCount() const { return live_; }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t live_ = 0;
};

// Untyped part of a Ref; reflection and clone remapping work on this.
class RefBase {
 public:
  RefBase() = default;
  RefBase(const Registry* reg, Handle h) : registry_(reg), handle_(h) {}
  Object* GetObject() const { return registry_ ? registry_->Resolve(handle_) : nullptr; }
  Handle GetHandle() const { return handle_; }
  const Registry* GetRegistry() const { return registry_; }
  void SetRaw(const Registry* reg, Handle h) {
    registry_ = reg;
    handle_ = h;
  }
  void Reset() {
    registry_ = nullptr;
    handle_ = {};
  }
  explicit operator bool() const { return GetObject() != nullptr; }
  bool operator==(const RefBase& o) const { return GetObject() == o.GetObject(); }

 protected:
  const Registry* registry_ = nullptr;
  Handle handle_;
};

void AssignRef(RefBase& ref, Object* obj);

// A typed handle. Assigning a pointer records its handle; Get() resolves it.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* obj) { AssignRef(*this, obj); }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& o) : RefBase(o) {}
  Ref& operator=(T* obj) {
    AssignRef(*this, obj);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }
  T* Get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
};

}  // namespace platform

// Base of everything a Ref can point to: scene objects and components.
#pragma once

#include <cstddef>

#include "platform/core/ObjectArena.h"
#include "platform/core/Ref.h"

namespace platform {

class Runtime;

class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Scene objects and components are cut from the arena, where a squad's runners lie together.
  static void* operator new(std::size_t size) { return arena::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { arena::Release(block, size); }

  Handle GetHandle() const { return handle_; }
  Runtime* GetRuntime() const { return runtime_; }
  Registry* GetRegistry() const;

 protected:
  Object() = default;
  // Registers with the runtime's registry; called once the runtime is known.
  void Register(Runtime* rt);
  void Unregister();

 private:
  friend void AssignRef(RefBase&, Object*);
  Runtime* runtime_ = nullptr;
  Handle handle_;
};

}  // namespace platform

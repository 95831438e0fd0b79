// Components live on scene objects: engine components (volumes, agents, labels...) and
// Behaviour, the base of every game class.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace platform {

class SceneObject;
class Runtime;

class Behaviour;

// The behaviour hooks, as bits: which ones a class leaves as the base's empty one.
namespace hook {
enum : uint8_t {
  kFrame = 1,
  kStep = 2,
  kContactEnter = 4,
  kContactStay = 8,
  kContactExit = 16,
  kBodyTouch = 32,
  kContact2D = 64,
};

// From the types of a class's hook members: a hook the class does not override is still the
// base's, a member of Behaviour.
template <class Frame, class Step, class Enter, class Stay, class Exit, class Touch, class Touch2D>
constexpr uint8_t Inherited() {
  using Plain = void (Behaviour::*)();
  using WithOther = void (Behaviour::*)(SceneObject&);
  return (std::is_same_v<Frame, Plain> ? kFrame : 0) | (std::is_same_v<Step, Plain> ? kStep : 0) |
         (std::is_same_v<Enter, WithOther> ? kContactEnter : 0) |
         (std::is_same_v<Stay, WithOther> ? kContactStay : 0) |
         (std::is_same_v<Exit, WithOther> ? kContactExit : 0) |
         (std::is_same_v<Touch, WithOther> ? kBodyTouch : 0) |
         (std::is_same_v<Touch2D, WithOther> ? kContact2D : 0);
}
}  // namespace hook

// Declares the type name, the copy used when a template is spawned, and which behaviour hooks
// the class leaves empty (worked out in the class's own scope, where its hooks are visible
// whatever their access). Put it first in the class body of every concrete component. A class
// derived from one without declaring itself keeps every hook: its own overrides are unknown.
#define SQ_COMPONENT(Class)                                                                           \
 public:                                                                                              \
  static const char* TypeName() {                                                                     \
    return #Class;                                                                                    \
  }                                                                                                   \
  const char* GetTypeName() const override {                                                          \
    return #Class;                                                                                    \
  }                                                                                                   \
  std::unique_ptr<::platform::Component> Clone() const override {                                     \
    return std::make_unique<Class>(*this);                                                            \
  }                                                                                                   \
  uint8_t InheritedHooks() const override {                                                           \
    if (typeid(*this) != typeid(Class)) return 0;                                                     \
    return [](const auto* self) -> uint8_t {                                                          \
      using T = std::remove_cv_t<std::remove_pointer_t<decltype(self)>>;                              \
      if constexpr (requires { &T::OnFrame; })                                                        \
        return ::platform::hook::Inherited<decltype(&T::OnFrame), decltype(&T::OnPhysicsStep),        \
                                           decltype(&T::OnContactEnter), decltype(&T::OnContactStay), \
                                           decltype(&T::OnContactExit), decltype(&T::OnBodyTouch),    \
                                           decltype(&T::OnContact2D)>();                              \
      else                                                                                            \
        return 0;                                                                                     \
    }(this);                                                                                          \
  }                                                                                                   \
                                                                                                      \
 private:

class Component : public Object {
 public:
  static const char* TypeName() { return "Component"; }
  virtual const char* GetTypeName() const = 0;
  virtual std::unique_ptr<Component> Clone() const = 0;
  // hook:: bits of the behaviour hooks this class is known not to override.
  virtual uint8_t InheritedHooks() const { return 0; }

  SceneObject& Owner() const { return *owner_; }
  SceneObject* GetOwner() const { return owner_; }

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, and its object active in the live hierarchy.
  inline bool IsActiveAndEnabled() const;  // defined in SceneObject.h
  bool IsBehaviour() const { return isBehaviour_; }
  bool IsCreated() const { return created_; }

  // Lists fields and named methods; see Fields.
  virtual void Reflect(Fields& f) { (void)f; }

 protected:
  Component() = default;
  // A copy starts detached: no owner, no handle, not yet created.
  Component(const Component& o) : Object(), isBehaviour_(o.isBehaviour_), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;

  // Engine hooks: attached to an object (also a template's), and detached before deletion.
  virtual void OnAttach() {}
  virtual void OnDetach() {}

  // Lifecycle moments, shared with behaviours.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  bool isBehaviour_ = false;

 private:
  friend class SceneObject;
  friend class Runtime;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
};

}  // namespace platform

// Components live on scene objects: engine components (volumes, agents, labels...) and
// Behaviour, the base of every game class.
#pragma once

#include <memory>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace platform {

class SceneObject;
class Runtime;

// Declares the type name and the copy used when a template is spawned. Put it first in the
// class body of every concrete component.
#define SQ_COMPONENT(Class)                                       \
 public:                                                          \
  static const char* TypeName() {                                 \
    return #Class;                                                \
  }                                                               \
  const char* GetTypeName() const override {                      \
    return #Class;                                                \
  }                                                               \
  std::unique_ptr<::platform::Component> Clone() const override { \
    return std::make_unique<Class>(*this);                        \
  }                                                               \
                                                                  \
 private:

class Component : public Object {
 public:
  static const char* TypeName() { return "Component"; }
  virtual const char* GetTypeName() const = 0;
  virtual std::unique_ptr<Component> Clone() const = 0;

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

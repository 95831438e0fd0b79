// Base of every game class: the lifecycle hooks, and helpers that reach the runtime that runs it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scheduler.h"

namespace platform {

class Behaviour : public Component {
 public:
  static const char* TypeName() { return "Behaviour"; }
  bool IsStarted() const { return started_; }

  // Hooks, in the order of the frame. Contacts reach disabled behaviours too.
  virtual void OnStart() {}
  virtual void OnFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnContactEnter(SceneObject& other) { (void)other; }
  virtual void OnContactStay(SceneObject& other) { (void)other; }
  virtual void OnContactExit(SceneObject& other) { (void)other; }
  virtual void OnBodyTouch(SceneObject& other) { (void)other; }
  virtual void OnContact2D(SceneObject& other) { (void)other; }
  // Pointer events routed by the UI to the behaviours of the topmost pointer area hit.
  virtual void OnPointerDown(Vec2 screen) { (void)screen; }
  virtual void OnPointerDrag(Vec2 screen) { (void)screen; }
  virtual void OnPointerUp(Vec2 screen) { (void)screen; }

 protected:
  Behaviour() { isBehaviour_ = true; }
  Behaviour(const Behaviour& o) : Component(o) {}

  Runtime& RT() const { return *GetRuntime(); }

  // Calls a method of this behaviour after `seconds` of scaled time; dropped if the object goes.
  template <class C>
  void DelayedCall(void (C::*method)(), float seconds) {
    C* self = static_cast<C*>(this);
    RT().GetScheduler().Delay(GetHandle(), seconds, [self, method] { (self->*method)(); });
  }
  void StartRoutine(StepRoutine routine) { RT().GetScheduler().Start(GetHandle(), std::move(routine)); }

  // The runtime's class-wide slot for T (an Instance slot).
  template <class T>
  Ref<T>& Slot() const {
    return RT().template Slot<T>();
  }
  // The runtime's class-wide shared state of type T.
  template <class T>
  T& Shared() const {
    return RT().template Shared<T>();
  }
  template <class T>
  T* FindObjectOfType() const {
    return RT().template FindObjectOfType<T>();
  }
  template <class T>
  T* GetComponent() const {
    return Owner().template GetComponent<T>();
  }

  float DeltaTime() const { return RT().DeltaTime(); }

 private:
  friend class Runtime;
  bool started_ = false;
  bool pendingStart_ = false;
  size_t listIndex_ = 0;
};

}  // namespace platform

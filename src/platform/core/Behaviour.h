// Base of every game class: the lifecycle hooks, and helpers that reach the runtime that runs it.
#pragma once

#include <cstdint>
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
  // A class's declaration tells which of these it leaves as they are (InheritedHooks): those
  // are never called. The empty ones below also note that they ran, for a class that does not
  // declare itself: a class that overrides a hook never reaches them.
  virtual void OnStart() {}
  virtual void OnFrame() { RanEmpty(kEmptyFrame); }
  virtual void OnPhysicsStep() { RanEmpty(kEmptyStep); }
  virtual void OnContactEnter(SceneObject& other) {
    (void)other;
    emptyHooks_ |= kEmptyContactEnter;
  }
  // The tags of the other object on which this class's OnContactEnter acts, for a class whose
  // enter does nothing on any other: an object whose takers of enters all act on one such set is
  // not visited for an enter from an object with another tag. Asked when the object's send
  // looks for who takes enters; a class returns it for its own exact type only, or a derived
  // class's own OnContactEnter could be passed over.
  virtual const ContactTags* ContactEnterTags() const { return nullptr; }
  virtual void OnContactStay(SceneObject& other) {
    (void)other;
    emptyHooks_ |= kEmptyContactStay;
  }
  virtual void OnContactExit(SceneObject& other) {
    (void)other;
    emptyHooks_ |= kEmptyContactExit;
  }
  virtual void OnBodyTouch(SceneObject& other) {
    (void)other;
    emptyHooks_ |= kEmptyBodyTouch;
  }
  virtual void OnContact2D(SceneObject& other) {
    (void)other;
    emptyHooks_ |= kEmptyContact2D;
  }
  // Pointer events routed by the UI to the behaviours of the topmost pointer area hit.
  virtual void OnPointerDown(Vec2 screen) { (void)screen; }
  virtual void OnPointerDrag(Vec2 screen) { (void)screen; }
  virtual void OnPointerUp(Vec2 screen) { (void)screen; }

  // A class that runs in large numbers (a squad's runners) may give the frame loop a function
  // that calls the frame hooks of consecutive listed behaviours of the class itself, so that what
  // they all read is read once (see FrameRun). Asked once, when the behaviour is attached; a
  // class returns it for its own exact type only, or a derived class's own OnFrame is bypassed.
  // A run reads nothing of the base's fields and asks ahead for the kRunHotBytes after them: such a
  // class keeps there the fields its runner reads of every behaviour.
  virtual FrameRunner GetFrameRunner() const { return nullptr; }
  static constexpr size_t kRunHotBytes = 48;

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
  friend class SceneObject;
  enum : uint8_t {
    kEmptyFrame = hook::kFrame,
    kEmptyStep = hook::kStep,
    kEmptyContactEnter = hook::kContactEnter,
    kEmptyContactStay = hook::kContactStay,
    kEmptyContactExit = hook::kContactExit,
    kEmptyBodyTouch = hook::kBodyTouch,
    kEmptyContact2D = hook::kContact2D,
  };
  // The runtime's lists keep a copy of the flag, so that a run of behaviours drops an empty hook
  // without reading the behaviour again.
  void RanEmpty(uint8_t emptyFlag) {
    emptyHooks_ |= emptyFlag;
    if (Runtime* rt = GetRuntime()) rt->HookRanEmpty(*this, emptyFlag);
  }
  bool started_ = false;
  bool pendingStart_ = false;
  uint8_t emptyHooks_ = 0;  // kEmpty* of the base hooks seen running
  // Places in the runtime's hook lists; past their end while not listed.
  size_t frameIndex_ = SIZE_MAX;
  size_t stepIndex_ = SIZE_MAX;
};

}  // namespace platform

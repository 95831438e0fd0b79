#include "platform/animation/AnimationController.h"

#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace platform {

void AnimationController::OnAttach() {
  if (Runtime* rt = GetRuntime()) rt->Animation().Add(*this);
}

void AnimationController::OnDetach() {
  if (Runtime* rt = GetRuntime()) rt->Animation().Remove(*this);
}

const AnimationController::Parameter* AnimationController::Find(std::string_view name) const {
  for (const Parameter& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

AnimationController::Parameter* AnimationController::Find(std::string_view name) {
  for (Parameter& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

void AnimationController::SetBool(std::string_view name, bool value) {
  Parameter* p = Find(name);
  if (!p) {
    params_.push_back({std::string(name), false, 0});
    p = &params_.back();
  }
  if (p->value == value) return;
  p->value = value;
  p->time = 0;
  if (!value) return;
  for (size_t i = 0; i < events_.size(); ++i)
    if (events_[i].parameter == name) Rearm(i, *p);
}

bool AnimationController::GetBool(std::string_view name) const {
  const Parameter* p = Find(name);
  return p && p->value;
}

float AnimationController::TimeInState(std::string_view name) const {
  const Parameter* p = Find(name);
  return p && p->value ? p->time : 0.0f;
}

std::vector<std::string> AnimationController::ParameterNames() const {
  std::vector<std::string> out;
  out.reserve(params_.size());
  for (const Parameter& p : params_) out.push_back(p.name);
  return out;
}

std::string AnimationController::Describe() const {
  return "AnimationController on \"" + (GetOwner() ? Owner().Name() : std::string("?")) + "\"";
}

bool AnimationController::AddEvent(AnimationEvent e) {
  std::string why;
  if (e.parameter.empty())
    why = "has no parameter";
  else if (e.method.empty())
    why = "has no method";
  else if (!std::isfinite(e.time) || e.time < 0)
    why = "has a time that is not a finite number of seconds >= 0";
  else if (!std::isfinite(e.repeat) || e.repeat < 0)
    why = "has a repeat period that is not a finite number of seconds >= 0";
  if (!why.empty()) {
    if (Runtime* rt = GetRuntime())
      rt->GetLog().Error(Describe() + ": event \"" + e.method + "\" on \"" + e.parameter + "\" " + why +
                         "; event ignored");
    return false;
  }
  events_.push_back(std::move(e));
  eventStates_.push_back({});
  size_t i = events_.size() - 1;
  if (const Parameter* p = Find(events_[i].parameter); p && p->value)
    Rearm(i, *p);
  else
    eventStates_[i].nextDue = events_[i].time;
  return true;
}

void AnimationController::ClearEvents() {
  events_.clear();
  eventStates_.clear();
}

// The first call still ahead of the parameter's clock, so a late-added event never fires a backlog.
void AnimationController::Rearm(size_t i, const Parameter& p) {
  const AnimationEvent& e = events_[i];
  float due = e.time;
  if (p.time > due) {
    if (e.repeat > 0)
      due += std::ceil((p.time - due) / e.repeat) * e.repeat;
    else
      due = kNever;
  }
  eventStates_[i].nextDue = due;
}

void AnimationController::Advance(float seconds) {
  if (!(seconds > 0)) return;
  for (Parameter& p : params_)
    if (p.value) p.time += seconds;

  // Collect first and call afterwards: a called method may set parameters or add events.
  std::vector<size_t> due;
  for (size_t i = 0; i < events_.size(); ++i) {
    const Parameter* p = Find(events_[i].parameter);
    if (!p || !p->value) continue;
    EventState& s = eventStates_[i];
    while (s.nextDue <= p->time) {
      due.push_back(i);
      s.nextDue = events_[i].repeat > 0 ? s.nextDue + events_[i].repeat : kNever;
    }
  }
  if (due.empty()) return;
  Runtime* rt = GetRuntime();
  Handle self = GetHandle();
  for (size_t i : due) {
    Fire(i);
    // The method may have switched us off, or destroyed us outright.
    if (!rt || rt->GetRegistry().Resolve(self) != this || !IsActiveAndEnabled()) return;
  }
}

// Every behaviour of the object that lists the method gets the call, enabled or not.
void AnimationController::Fire(size_t i) {
  Runtime* rt = GetRuntime();
  if (!rt || i >= events_.size()) return;
  std::string method = events_[i].method;
  std::vector<Handle> targets;
  for (Behaviour* b : Owner().Behaviours()) targets.push_back(b->GetHandle());
  bool found = false;
  for (Handle h : targets)
    if (auto* b = dynamic_cast<Behaviour*>(rt->GetRegistry().Resolve(h))) found |= InvokeMethod(*b, method);
  if (found || i >= eventStates_.size() || eventStates_[i].missingReported) return;
  eventStates_[i].missingReported = true;
  rt->GetLog().Error(Describe() + ": no behaviour on the object lists the event method \"" + method + "\"");
}

}  // namespace platform

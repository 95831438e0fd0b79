/*
 * Plays keyframed clips and calls methods on the owner's behaviours, both steered by boolean
 * parameters that each carry a clock. The clocks lag on purpose: the animation system logs the
 * length of its passes, and code that reads or restarts a clock first settles it from that log. In
 * a pass, RunPass settles and Step then moves the clips before it fires due events. Clips and
 * events each have a parallel list of states with the same index, so both lists of a pair must
 * grow and shrink together. After a change in clips or events, RefreshBusy tells the system
 * whether passes must still visit this controller.
 */
#include "platform/animation/AnimationController.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/SkinnedMesh.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshShape.h"
#include "platform/ui/Image.h"

namespace platform {

void AnimationController::OnAttach() {
  if (Runtime* rt = GetRuntime()) rt->Animation().Add(*this);
}

void AnimationController::OnDetach() {
  if (Runtime* rt = GetRuntime()) rt->Animation().Remove(*this);
}

AnimationController::AnimationController(const AnimationController& o)
    : Component(o),
      clips_(o.clips_),
      clipStates_(o.clipStates_),
      events_(o.events_),
      eventStates_(o.eventStates_) {
  // The parameters are copied only after the source has settled; in the initializer list they
  // would be copied with lagging clocks. The slot, running flag and pass count keep their
  // defaults, since they describe the source's place in the system.
  o.SettleClocks();
  params_ = o.params_;
}

// The clocks count from the pass after the ones this controller has missed.
void AnimationController::OnEnable() {
  Runtime* rt = GetRuntime();
  // The clocksRunning_ test matters: enabling twice would move settledPass_ forward and lose
  // passes not yet added.
  if (!rt || !rt->Animation().Holds(*this) || clocksRunning_) return;
  AnimationSystem& sys = rt->Animation();
  clocksRunning_ = true;
  settledPass_ = sys.PassesSeen(systemIndex_);
  sys.SetFlag(systemIndex_, AnimationSystem::kLive, true);
}

void AnimationController::OnDisable() {
  StopClocks();
}

// Runs on disable and again when the system removes the controller, where the second call returns
// at once. Settling has to come before the flag is cleared, because SettleClocks does nothing once
// the clocks are stopped.
void AnimationController::StopClocks() {
  if (!clocksRunning_) return;
  SettleClocks();
  clocksRunning_ = false;
  GetRuntime()->Animation().SetFlag(systemIndex_, AnimationSystem::kLive, false);
}

void AnimationController::SettleClocks() const {
  if (!clocksRunning_) return;
  const AnimationSystem& sys = GetRuntime()->Animation();
  uint64_t to = sys.PassesSeen(systemIndex_);
  if (settledPass_ >= to) return;
  // With settledPass_ at 5 and to at 8, passes 5, 6 and 7 are added. They go in one by one, in
  // order, so the rounding matches AnimationSystem::SettleAll.
  for (Parameter& p : params_)
    if (p.value)
      for (uint64_t k = settledPass_; k < to; ++k) p.time += sys.PassSeconds(k);
  settledPass_ = to;
}

bool AnimationController::NeedsPasses() const {
  if (!events_.empty()) return true;
  // A default clip that has not started counts as work, because only a pass starts it; without
  // this it would never begin.
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clipStates_[i].playing || (clips_[i].parameter.empty() && !clipStates_[i].started)) return true;
  return false;
}

void AnimationController::RefreshBusy() {
  Runtime* rt = GetRuntime();
  // Clips and events may be added before there is a slot to flag. The system calls this again from
  // Add, once the slot exists.
  if (!rt || !rt->Animation().Holds(*this)) return;
  rt->Animation().SetFlag(systemIndex_, AnimationSystem::kBusy, NeedsPasses());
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
  // An unknown name is created as false, so setting it to false registers it and then returns at
  // the comparison below.
  if (!p) {
    params_.push_back({std::string(name), false, 0});
    p = &params_.back();
  }
  if (p->value == value) return;
  // The other clocks catch up first: from here on they and this one count the same passes.
  if (value) SettleClocks();
  p->value = value;
  // Turning false needs no settling: this clock is thrown away, and the others still count from
  // settledPass_.
  p->time = 0;
  bool stopped = false;
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].parameter == name) {
      if (value) {
        StartClip(i);
      } else {
        clipStates_[i].playing = false;
        stopped = true;
      }
    }
  // StartClip refreshes the flag itself, so only stopped clips need it here.
  if (stopped) RefreshBusy();
  if (!value) return;
  // A one-shot event was left at kNever by its last call. With the clock back at zero, Rearm
  // returns it to its own time, so it fires once in each true state.
  for (size_t i = 0; i < events_.size(); ++i)
    if (events_[i].parameter == name) Rearm(i, *p);
}

bool AnimationController::GetBool(std::string_view name) const {
  const Parameter* p = Find(name);
  return p && p->value;
}

float AnimationController::TimeInState(std::string_view name) const {
  SettleClocks();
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

// The first failed check gives the reason. The isfinite tests also catch NaN, which a comparison
// with zero alone would let through.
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
  // Rearm compares the event's time with the clock, so a lagging clock could place the first call
  // in the past.
  SettleClocks();
  events_.push_back(std::move(e));
  eventStates_.push_back({});
  RefreshBusy();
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
  RefreshBusy();
}

// The first call still ahead of the parameter's clock, so a late-added event never fires a backlog.
void AnimationController::Rearm(size_t i, const Parameter& p) {
  const AnimationEvent& e = events_[i];
  float due = e.time;
  if (p.time > due) {
    // With time 1, repeat 2 and the clock at 4.5, ceil(3.5 / 2) is 2 periods, so the next call is
    // due at 5. A one-shot event whose time has passed waits for the next true state.
    if (e.repeat > 0)
      due += std::ceil((p.time - due) / e.repeat) * e.repeat;
    else
      due = kNever;
  }
  eventStates_[i].nextDue = due;
}

void AnimationController::Advance(float seconds) {
  if (!(seconds > 0)) return;
  // Settling first lets Step compare events with complete clocks. The seconds are then added by
  // hand, as they are in no logged pass.
  SettleClocks();
  for (Parameter& p : params_)
    if (p.value) p.time += seconds;
  Step(seconds);
}

void AnimationController::RunPass(float seconds) {
  // The system has already logged this pass, so settling adds its seconds to the clocks. Adding
  // them here as well would count them twice; Step needs them only for the clips.
  SettleClocks();
  Step(seconds);
}

void AnimationController::Step(float seconds) {
  // Clips move first, so event methods find the objects in this pass's pose. The busy flag is
  // refreshed afterwards because a Once clip may just have ended.
  AdvanceClips(seconds);
  RefreshBusy();

  // Collect first and call afterwards: a called method may set parameters or add events.
  std::vector<size_t> due;
  for (size_t i = 0; i < events_.size(); ++i) {
    const Parameter* p = Find(events_[i].parameter);
    if (!p || !p->value) continue;
    EventState& s = eventStates_[i];
    // A long pass yields one call per period: with nextDue 1, repeat 0.5 and the clock at 2.1,
    // calls for 1, 1.5 and 2 are queued and nextDue becomes 2.5. Calls run in the order of the
    // event list, not by due time.
    while (s.nextDue <= p->time) {
      due.push_back(i);
      s.nextDue = events_[i].repeat > 0 ? s.nextDue + events_[i].repeat : kNever;
    }
  }
  if (due.empty()) return;
  // Both are taken as locals before the first call, since members cannot be read once a method has
  // destroyed the controller.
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
  // An earlier call in the same step may have cleared the events, leaving a collected index past
  // the end.
  if (!rt || i >= events_.size()) return;
  // The name is copied because the called method may add or clear events and so invalidate
  // references into the list.
  std::string method = events_[i].method;
  // Handles are gathered before the calls, which may add or destroy behaviours; one that no longer
  // resolves is skipped.
  std::vector<Handle> targets;
  for (Behaviour* b : Owner().Behaviours()) targets.push_back(b->GetHandle());
  bool found = false;
  for (Handle h : targets)
    if (auto* b = dynamic_cast<Behaviour*>(rt->GetRegistry().Resolve(h))) found |= InvokeMethod(*b, method);
  // Testing found first keeps the members unread after a method has run, when the controller may
  // be gone. The flag limits the message to once per event.
  if (found || i >= eventStates_.size() || eventStates_[i].missingReported) return;
  eventStates_[i].missingReported = true;
  rt->GetLog().Error(Describe() + ": no behaviour on the object lists the event method \"" + method + "\"");
}

}  // namespace platform

namespace platform {

namespace {

// A clip's time folded into its keys' span by its wrap.
float WrapTime(float t, float duration, ClipWrap wrap) {
  // A span of zero must not reach fmod, which would return NaN.
  if (!(duration > 0) || t <= 0) return std::max(t, 0.0f);
  switch (wrap) {
    case ClipWrap::Loop:
      // The end folds onto the start: with duration 2, time 2 gives 0 and time 5 gives 1.
      return std::fmod(t, duration);
    case ClipWrap::PingPong: {
      // One round trip lasts twice the duration. With duration 2, time 5 folds to 1 on the way
      // forward, and time 7 folds to 3, which becomes 1 on the way back.
      float u = std::fmod(t, 2 * duration);
      return u <= duration ? u : 2 * duration - u;
    }
    case ClipWrap::Once:
      break;
  }
  return std::min(t, duration);
}

// Walks one child name per step and returns null as soon as one is missing. Empty parts are
// skipped, so "a//b" finds the same object as "a/b".
SceneObject* TrackTarget(SceneObject& self, const std::string& path) {
  SceneObject* o = &self;
  size_t start = 0;
  while (o && start < path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part =
        std::string_view(path).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    o = part.empty() ? o : o->FindChild(part);
    start = slash == std::string::npos ? path.size() : slash + 1;
  }
  return o;
}

Vec3 ReadChannel(const SceneObject& o, ClipChannel ch) {
  switch (ch) {
    case ClipChannel::Position:
      return o.LocalPosition();
    case ClipChannel::Rotation:
      return o.LocalEulerAngles();
    case ClipChannel::Scale:
      return o.LocalScale();
    case ClipChannel::Colour:
      // Only the first of these found gives the colour, while WriteChannel sets all of them; a
      // relative track thus takes one base for the whole object.
      if (auto* s = o.GetComponent<MeshShape>()) return s->colour;
      if (auto* m = o.GetComponent<SkinnedMesh>()) return m->colour;
      if (auto* i = o.GetComponent<Image>()) return i->colour;
      break;
  }
  return {};
}

void WriteChannel(SceneObject& o, ClipChannel ch, Vec3 v) {
  switch (ch) {
    case ClipChannel::Position:
      if (o.LocalPosition() != v) o.SetLocalPosition(v);
      return;
    case ClipChannel::Rotation:
      o.SetLocalEulerAngles(v);
      return;
    case ClipChannel::Scale:
      if (o.LocalScale() != v) o.SetLocalScale(v);
      return;
    case ClipChannel::Colour:
      for (const auto& c : o.Components()) {
        if (auto* s = dynamic_cast<MeshShape*>(c.get())) s->colour = v;
        if (auto* m = dynamic_cast<SkinnedMesh*>(c.get())) m->colour = v;
        if (auto* i = dynamic_cast<Image*>(c.get())) i->colour = v;
      }
      return;
  }
}

}  // namespace

Vec3 SampleTrack(const ClipTrack& track, float time, ClipWrap wrap) {
  const std::vector<Keyframe>& k = track.keys;
  if (k.empty()) return {};
  // Each track folds time by its own last key, not the clip's. In a looping clip, a track ending
  // at 1 repeats three times while one ending at 3 plays once.
  float t = WrapTime(time, k.back().time, wrap);
  if (t <= k.front().time) return k.front().value;
  for (size_t i = 1; i < k.size(); ++i)
    if (t <= k[i].time) {
      float span = k[i].time - k[i - 1].time;
      // Between keys at 1 and 3, time 1.5 gives a weight of 0.25. AddClip refuses equal key times,
      // but a track passed in directly may have them, and then the later key is taken.
      float w = span > 0 ? (t - k[i - 1].time) / span : 1.0f;
      return Lerp(k[i - 1].value, k[i].value, w);
    }
  return k.back().value;
}

float ClipDuration(const AnimationClip& clip) {
  float d = 0;
  for (const ClipTrack& t : clip.tracks)
    if (!t.keys.empty()) d = std::max(d, t.keys.back().time);
  return d;
}

bool AnimationController::AddClip(AnimationClip clip) {
  std::string why;
  if (clip.name.empty())
    why = "has no name";
  else if (std::any_of(clips_.begin(), clips_.end(),
                       [&](const AnimationClip& c) { return c.name == clip.name; }))
    why = "has the name of another clip";
  else if (clip.tracks.empty())
    why = "has no tracks";
  for (size_t i = 0; why.empty() && i < clip.tracks.size(); ++i) {
    const std::vector<Keyframe>& keys = clip.tracks[i].keys;
    if (keys.empty()) why = "track " + std::to_string(i) + " has no keys";
    // Times must rise strictly, because SampleTrack stops at the first key not before the time.
    // Keys at 0, 1, 1 are refused at key 2.
    for (size_t j = 0; why.empty() && j < keys.size(); ++j)
      if (!std::isfinite(keys[j].time) || keys[j].time < 0 || (j > 0 && keys[j].time <= keys[j - 1].time))
        why = "track " + std::to_string(i) + " key " + std::to_string(j) +
              " has a time that is not a finite number of seconds >= 0 after the key before it";
  }
  if (!why.empty()) {
    if (Runtime* rt = GetRuntime())
      rt->GetLog().Error(Describe() + ": clip \"" + clip.name + "\" " + why + "; clip ignored");
    return false;
  }
  clips_.push_back(std::move(clip));
  clipStates_.push_back({});
  // A parameter already true starts its clip now, as a later turn to true would.
  const AnimationClip& c = clips_.back();
  if (!c.parameter.empty() && GetBool(c.parameter)) StartClip(clips_.size() - 1);
  // A default clip does not pass through StartClip here, so this call is what gets it a pass to
  // start in.
  RefreshBusy();
  return true;
}

size_t AnimationController::ClipIndex(std::string_view name) const {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) return i;
  return clips_.size();
}

void AnimationController::StartClip(size_t i) {
  ClipState& s = clipStates_[i];
  s.playing = true;
  s.time = 0;
  s.base.assign(clips_[i].tracks.size(), Vec3{});
  RefreshBusy();
  if (!GetOwner()) return;
  // Bases are read from the target as it stands now. Replaying a relative clip that has moved its
  // target from 5 to 6 makes 6 the new base.
  for (size_t t = 0; t < clips_[i].tracks.size(); ++t) {
    const ClipTrack& track = clips_[i].tracks[t];
    if (!track.relative) continue;
    if (SceneObject* o = TrackTarget(Owner(), track.target)) s.base[t] = ReadChannel(*o, track.channel);
  }
}

bool AnimationController::Play(std::string_view name) {
  size_t i = ClipIndex(name);
  if (i == clips_.size()) return false;
  // Nothing is written to the targets yet; the first sample comes with the next step.
  StartClip(i);
  return true;
}

void AnimationController::Stop(std::string_view name) {
  // The started mark stays set, so a default clip that has begun is not started again by the next
  // pass.
  if (size_t i = ClipIndex(name); i < clips_.size()) clipStates_[i].playing = false;
  RefreshBusy();
}

bool AnimationController::IsPlaying(std::string_view name) const {
  size_t i = ClipIndex(name);
  return i < clips_.size() && clipStates_[i].playing;
}

float AnimationController::ClipTime(std::string_view name) const {
  size_t i = ClipIndex(name);
  return i < clips_.size() ? clipStates_[i].time : 0.0f;
}

void AnimationController::ApplyClip(size_t i) {
  const AnimationClip& clip = clips_[i];
  const ClipState& s = clipStates_[i];
  for (size_t t = 0; t < clip.tracks.size(); ++t) {
    const ClipTrack& track = clip.tracks[t];
    SceneObject* o = TrackTarget(Owner(), track.target);
    if (!o) continue;
    Vec3 v = SampleTrack(track, s.time, clip.wrap);
    // Offsets build on the stored base, not the current value, so they do not pile up from pass to
    // pass: base 5 with key 2 gives 7 each time. For scale, base 2 with factor 1.5 gives 3.
    if (track.relative && t < s.base.size())
      v = track.channel == ClipChannel::Scale ? Scale(s.base[t], v) : s.base[t] + v;
    WriteChannel(*o, track.channel, v);
  }
}

void AnimationController::AdvanceClips(float seconds) {
  for (size_t i = 0; i < clips_.size(); ++i) {
    const AnimationClip& clip = clips_[i];
    ClipState& s = clipStates_[i];
    if (clip.parameter.empty()) {
      // The default clip starts the first time the controller runs.
      if (!s.started) {
        s.started = true;
        StartClip(i);
      }
    }
    if (!s.playing) continue;
    // Time moves before sampling, so a clip's first written pose is already one step in, not at
    // time 0.
    s.time += seconds;
    ApplyClip(i);
    // The end is tested after the write, so the last keys are applied. With duration 1, a step
    // from 0.9 to 1.1 samples at 1 and then stops.
    if (clip.wrap == ClipWrap::Once && s.time >= ClipDuration(clip)) s.playing = false;
  }
}

}  // namespace platform

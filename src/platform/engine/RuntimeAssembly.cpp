// The Runtime's members that know the subsystems: which ones an engine is made of, in what
#include "platform/backends/headless/RecordingHaptics.h"
#include "platform/backends/headless/RecordingUrlOpener.h"
#include "platform/backends/headless/ScriptedAdService.h"
// order a frame runs them, and the doubles a headless engine starts with. Kept apart from the
// object model in core/, which knows no subsystem.
#include <algorithm>

#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Assert.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"
#include "platform/core/Subsystem.h"
#include "platform/navigation/NavWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Services.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/UiSystem.h"

namespace platform {

Runtime::Runtime() : scheduler_(registry_) {
  store_ = std::make_unique<ProgressStore>();
  physics_ = std::make_unique<PhysicsWorld>(*this);
  navigation_ = std::make_unique<NavWorld>(*this);
  animation_ = std::make_unique<AnimationSystem>(*this);
  audio_ = std::make_unique<AudioSystem>(*this);
  ui_ = std::make_unique<UiSystem>(*this);
  haptics_ = std::make_unique<RecordingHaptics>();
  ads_ = std::make_unique<ScriptedAdService>();
  urls_ = std::make_unique<RecordingUrlOpener>(log_);
  settings_ = std::make_unique<AppSettings>();
}

Runtime::~Runtime() {
  // Objects go first, while the subsystems they detach from still exist.
  scheduler_.Clear();
  building_ = true;  // no lifecycle calls while tearing down
  roots_.clear();
  templates_.clear();
  frameHooks_ = {};
  stepHooks_ = {};
  extraSystems_.clear();
}

void Runtime::SetHaptics(std::unique_ptr<Haptics> h) {
  haptics_ = std::move(h);
}
void Runtime::SetAdService(std::unique_ptr<AdService> a) {
  ads_ = std::move(a);
}
void Runtime::SetUrlOpener(std::unique_ptr<UrlOpener> u) {
  urls_ = std::move(u);
}
// ---- the frame ----

// Each behaviour and its object live apart on the heap, and a large squad's no longer fit in the
// cache: ask for them some calls ahead, the behaviour first and its object once that is in.
// Always inlined: out of line, the compiler takes a function that only prefetches for one with
// no effect and drops the call.
[[gnu::always_inline]] inline void Runtime::PrefetchAhead(const HookList& list, size_t i, size_t n) {
  constexpr size_t kBehaviourAhead = 8, kObjectAhead = 4;
  if (i + kBehaviourAhead < n && list.on[i + kBehaviourAhead])
    if (const Behaviour* b = list.items[i + kBehaviourAhead]) {
      const char* p = reinterpret_cast<const char*>(b);
      __builtin_prefetch(p);
      __builtin_prefetch(p + 64);
      __builtin_prefetch(p + 128);
    }
  if (i + kObjectAhead < n && list.on[i + kObjectAhead])
    if (const Behaviour* b = list.items[i + kObjectAhead])
      if (const SceneObject* o = b->GetOwner()) o->PrefetchPlacement();
}

// A skipped place holds no behaviour that may run; debug builds check it against the
// behaviour itself, so every debug and sanitizer run checks the state kept.
inline void Runtime::SkippedHook(const HookList& list, size_t i) {
  SQ_ASSERT(!list.items[i] || !list.items[i]->IsActiveAndEnabled());
  (void)list;
  (void)i;
}

void Runtime::Frame(double realSeconds) {
  if (pendingScene_ >= 0) DoSceneLoad();

  float real = static_cast<float>(std::clamp(realSeconds, 0.0, static_cast<double>(maxFrameDuration_)));
  unscaledDeltaTime_ = real;
  deltaTime_ = real * timeScale_;
  ++frameCount_;

  physicsAccumulator_ += deltaTime_;
  // A small slack so that 0.02 s frames give one step each despite float sums.
  while (physicsAccumulator_ + 1e-7 >= stepDuration_ && stepDuration_ > 0) {
    physicsAccumulator_ -= stepDuration_;
    RunPhysicsStep();
  }
  if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;

  input_.BeginFrame();
  // Service events (ads) arrive on the frame thread, in real time: they go on while frozen.
  ads_->Pump(realSeconds);
  physics_->InputStep();
  ui_->InputStep();
  for (auto& s : extraSystems_) s->InputStep();

  RunPendingStarts();
  // Behaviours added during the loop wait for the next frame. After a call the entry is null
  // when the behaviour destroyed itself; the flag can only be the empty hook's.
  size_t n = frameHooks_.items.size();
  for (size_t i = 0; i < n; ++i) {
    if (!frameHooks_.on[i]) {
      SkippedHook(frameHooks_, i);
      continue;
    }
    PrefetchAhead(frameHooks_, i, n);
    Behaviour* b = frameHooks_.items[i];
    if (!b || !b->started_ || !b->IsActiveAndEnabled()) continue;
    b->OnFrame();
    if (frameHooks_.items[i] == b && (b->emptyHooks_ & Behaviour::kEmptyFrame)) DropHook(frameHooks_, i);
  }
  ResolveTurns();

  scheduler_.Advance(deltaTime_, frameCount_);

  animation_->LateFrame(deltaTime_, real);
  navigation_->LateFrame(deltaTime_, real);
  audio_->LateFrame(deltaTime_, real);
  ui_->LateFrame(deltaTime_, real);
  for (auto& s : extraSystems_) s->LateFrame(deltaTime_, real);

  FlushDestroyed();
}

// The turns the behaviours asked for, in one pass: each depends only on its own inputs.
void Runtime::ResolveTurns() {
  constexpr size_t kAhead = 8;
  size_t n = pendingTurns_.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n && pendingTurns_[i + kAhead].obj) __builtin_prefetch(pendingTurns_[i + kAhead].obj, 1);
    const PendingTurn& t = pendingTurns_[i];
    if (!t.obj) continue;
    SceneObject& o = *t.obj;
    o.localRotation_ = t.LocalRotation();
    o.turnPending_ = false;
    // RotationChanged's sum with the parent's rotation of the call, which still holds.
    if (o.turnKeepsWorld_) {
      o.world_.rot = o.parent_ ? t.parentRot * o.localRotation_ : o.localRotation_;
      o.worldValid_ = true;
    }
  }
  pendingTurns_.clear();
  liveTurns_ = 0;
}

void Runtime::RunPhysicsStep() {
  RunPendingStarts();
  inPhysicsStep_ = true;
  size_t n = stepHooks_.items.size();
  for (size_t i = 0; i < n; ++i) {
    if (!stepHooks_.on[i]) {
      SkippedHook(stepHooks_, i);
      continue;
    }
    PrefetchAhead(stepHooks_, i, n);
    Behaviour* b = stepHooks_.items[i];
    if (!b || !b->started_ || !b->IsActiveAndEnabled()) continue;
    b->OnPhysicsStep();
    if (stepHooks_.items[i] == b && (b->emptyHooks_ & Behaviour::kEmptyStep)) DropHook(stepHooks_, i);
  }
  physics_->PhysicsStep(stepDuration_);
  navigation_->PhysicsStep(stepDuration_);
  for (auto& s : extraSystems_) s->PhysicsStep(stepDuration_);
  inPhysicsStep_ = false;
  ++physicsSteps_;
}

}  // namespace platform

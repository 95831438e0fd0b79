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
// cache: ask for them some calls ahead, the behaviour first and its object once that is in. Of a
// behaviour the loop calls, the base's line and the next one; of one a run hands out, only what
// follows the base (the run reads nothing of the base, and its class keeps what its frame reads
// first, see Behaviour): a line more per behaviour only crowds the loads. Always inlined: out of
// line, the compiler takes a function that only prefetches for one with no effect and drops it.
template <bool kInRun>
[[gnu::always_inline]] inline void Runtime::PrefetchAhead(const HookList& list, size_t i, size_t n) {
  constexpr size_t kBehaviourAhead = 8, kObjectAhead = 4;
  if (i + kBehaviourAhead < n && (list.on[i + kBehaviourAhead] & kMayRun)) {
    const char* p = reinterpret_cast<const char*>(list.items[i + kBehaviourAhead]);
    if constexpr (kInRun) {
      __builtin_prefetch(p + sizeof(Behaviour));
      __builtin_prefetch(p + sizeof(Behaviour) + Behaviour::kRunHotBytes - 1);
    } else {
      __builtin_prefetch(p);
      __builtin_prefetch(p + 64);
    }
  }
  if (i + kObjectAhead < n && (list.on[i + kObjectAhead] & kMayRun))
    list.owners[i + kObjectAhead]->PrefetchPlacement();
}

// What the list keeps of a place, against the behaviour itself: debug builds check each place
// the loops skip or hand out, so every debug and sanitizer run checks the state kept.
inline void Runtime::SkippedHook(const HookList& list, size_t i) {
  SQ_ASSERT(!list.items[i] || !(list.items[i]->started_ && list.items[i]->IsActiveAndEnabled()));
  (void)list;
  (void)i;
}

// One hook of every behaviour listed for it, in list order. Behaviours added during the loop
// wait for the next one. After a call the place is cleared when the behaviour destroyed itself,
// and marked when the base's empty hook ran, which drops it. With kRuns, a class's runner takes
// over each run of its behaviours and hands the loop back the place after it.
template <bool kRuns, class Call>
[[gnu::always_inline]] inline void Runtime::CallHooks(HookList& list, Call call) {
  const size_t n = list.items.size();
  for (size_t i = 0; i < n; ++i) {
    if (!(list.on[i] & kMayRun)) {
      SkippedHook(list, i);
      continue;
    }
    if constexpr (kRuns) {
      if (FrameRunner runner = list.runners[i]) {
        FrameRun run(*this, i, n, runner);
        runner(run);
        SQ_ASSERT(run.ended_ && "a frame runner calls Next() until it returns null");
        // Where the run stopped: the next entry of another class, or the end.
        i = run.at_ - 1;
        continue;
      }
    }
    PrefetchAhead<false>(list, i, n);
    Behaviour* b = list.items[i];
    SQ_ASSERT(b && b->started_ && b->IsActiveAndEnabled());
    call(*b);
    // Set only by the base hook, which also clears the place when it destroyed the behaviour.
    if (list.on[i] & kRanEmpty) DropHook(list, i);
  }
}

// The loop's steps for one entry, as above, until an entry of another class, from the list
// alone: a run reads none of its behaviours (a squad's are out of the cache), it only hands them
// out. The check after a call is made when the runner asks for the next one; the flag of an
// empty hook and the state kept are the behaviour's own, as Validate checks.
Behaviour* Runtime::NextInRun(FrameRun& run) {
  HookList& list = frameHooks_;
  if (run.last_) {
    // Set only by the base hook, which also clears the place when it destroyed the behaviour.
    if (list.on[run.lastAt_] & kRanEmpty) DropHook(list, run.lastAt_);
    run.last_ = nullptr;
  }
  for (size_t i = run.at_; i < run.n_; ++i) {
    if (!(list.on[i] & kMayRun)) {
      SkippedHook(list, i);
      continue;
    }
    if (list.runners[i] != run.runner_) {
      run.at_ = i;
      run.ended_ = true;
      return nullptr;
    }
    PrefetchAhead<true>(list, i, run.n_);
    Behaviour* b = list.items[i];
    SQ_ASSERT(b && b->started_ && b->IsActiveAndEnabled() && b->GetOwner() == list.owners[i]);
    run.last_ = b;
    run.lastAt_ = i;
    run.lastOwner_ = list.owners[i];
    run.at_ = i + 1;
    return b;
  }
  run.at_ = run.n_;
  run.ended_ = true;
  return nullptr;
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
  CallHooks<true>(frameHooks_, [](Behaviour& b) { b.OnFrame(); });
  ResolveTurns();

  scheduler_.Advance(deltaTime_, frameCount_);

  animation_->LateFrame(deltaTime_, real);
  navigation_->LateFrame(deltaTime_, real);
  audio_->LateFrame(deltaTime_, real);
  ui_->LateFrame(deltaTime_, real);
  for (auto& s : extraSystems_) s->LateFrame(deltaTime_, real);

  FlushDestroyed();
}

// The turns asked for and not yet worked out: each depends only on its own inputs, so level ones
// go eight or four at a time.
void Runtime::ResolveTurns() {
  constexpr size_t kAhead = 8;
  // A turn settled on the way (an object marked dirty by another's catching up) moves to the list
  // of regular ones or drops out of the count, which must not reach 0 and empty the lists under
  // the loops.
  ++liveTurns_;
  // The placed turns first: settling one on the way adds to the regular list.
  PlacedTurns& placed = placedTurns_;
  for (size_t i = 0; i < placed.n; i += 8) {
    const size_t m = std::min<size_t>(8, placed.n - i);
    // A short group repeats its last turn, worked out and not used (kMax is a multiple of eight).
    for (size_t k = m; k < 8; ++k) {
      placed.lx[i + k] = placed.lx[i + m - 1];
      placed.ly[i + k] = placed.ly[i + m - 1];
      placed.lz[i + k] = placed.lz[i + m - 1];
    }
    Unset<PlacedTurn, 8> out;
    if (PlacedLevelTurnsOfEight(placed.from, placed.point, &placed.lx[i], &placed.ly[i], &placed.lz[i],
                                out.at)) {
      for (size_t k = 0; k < m; ++k) {
        SceneObject* o = placed.obj[i + k];
        if (!o) continue;
        // What SettleTurn and then the regular turns do, with the sums worked out together.
        const PlacedTurn& r = out.at[k];
        o->turnPlaced_ = false;
        o->world_.pos = r.pos;
        o->world_.scale = Scale(placed.from.scale, o->localScale_);
        ++o->localVersion_;
        ++o->worldVersion_;
        o->localRotation_ = r.local;
        o->turnPending_ = false;
        o->CatchUp();  // a move above since the call leaves the placement to be recomputed
        if (o->turnKeepsWorld_) {
          o->world_.rot = r.world;
          o->worldValid_ = true;
        }
      }
    } else {
      for (size_t k = 0; k < m; ++k)
        if (SceneObject* o = placed.obj[i + k]) o->SettleTurn();
    }
  }
  placed.n = 0;
  const size_t n = pendingTurns_.size();
  auto finish = [](const PendingTurn& t, Quat local, Quat world) {
    SceneObject& o = *t.obj;
    o.localRotation_ = local;
    o.turnPending_ = false;
    o.CatchUp();  // a move above since the call leaves the placement to be recomputed
    // RotationChanged's sum with the parent's rotation of the call, which still holds: nothing
    // moved or re-parented the object since, or its placement would not be kept.
    if (o.turnKeepsWorld_) {
      SQ_ASSERT(t.in.hasParent == (o.parent_ != nullptr));
      o.world_.rot = world;
      o.worldValid_ = true;
    }
  };
  auto one = [&](const PendingTurn& t) {
    if (!t.obj) return;
    Quat local = t.in.LocalRotation();
    finish(t, local, t.in.WorldRotation(local));
  };
  auto four = [&](const PendingTurn* t) {
    const TurnInputs* in[4] = {&t[0].in, &t[1].in, &t[2].in, &t[3].in};
    Unset<Quat, 4> local, world;
    if (LevelTurnsOfFour(in, local.at, world.at)) {
      for (int k = 0; k < 4; ++k)
        if (t[k].obj) finish(t[k], local.at[k], world.at[k]);
    } else {
      for (int k = 0; k < 4; ++k) one(t[k]);
    }
  };
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (size_t k = i + kAhead; k < i + kAhead + 8 && k < n; ++k)
      if (const SceneObject* o = pendingTurns_[k].obj) {
        __builtin_prefetch(o, 1);
        __builtin_prefetch(reinterpret_cast<const char*>(o) + 64, 1);
      }
    const PendingTurn* t = &pendingTurns_[i];
    const TurnInputs* in[8];
    for (int k = 0; k < 8; ++k) in[k] = &t[k].in;
    Unset<Quat, 8> local, world;
    if (LevelTurnsOfEight(in, local.at, world.at)) {
      for (int k = 0; k < 8; ++k)
        if (t[k].obj) finish(t[k], local.at[k], world.at[k]);
    } else {
      four(t);
      four(t + 4);
    }
  }
  if (i + 4 <= n) {
    four(&pendingTurns_[i]);
    i += 4;
  }
  for (; i < n; ++i) one(pendingTurns_[i]);
  pendingTurns_.clear();
  liveTurns_ = 0;
}

void Runtime::RunPhysicsStep() {
  RunPendingStarts();
  inPhysicsStep_ = true;
  CallHooks<false>(stepHooks_, [](Behaviour& b) { b.OnPhysicsStep(); });
  physics_->PhysicsStep(stepDuration_);
  navigation_->PhysicsStep(stepDuration_);
  for (auto& s : extraSystems_) s->PhysicsStep(stepDuration_);
  inPhysicsStep_ = false;
  ++physicsSteps_;
}

}  // namespace platform

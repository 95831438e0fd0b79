// The runtime: owns the objects, the scenes, the subsystems and the services, and runs frames.
//
// Frame(realSeconds), in order:
//   1. a scene load requested earlier happens;
//   2. scaled time = frame time (capped) x time scale; physics steps accumulate it;
//   3. each physics step: pending starts, OnPhysicsStep, then the subsystems' physics step
//      (bodies advance, contacts are reported);
//   4. input: the frame's pointer and key state; pointer events go to the UI;
//   5. OnStart for behaviours not yet started, then OnFrame;
//   6. due delayed calls and routine steps;
//   7. the subsystems' late frame: animation, agents, camera, UI layout, drawing;
//   8. what was marked for destruction goes.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scheduler.h"
#include "platform/math/Turns.h"
#include "platform/math/Vec.h"

namespace platform {

class Behaviour;
class Subsystem;
class PhysicsWorld;
class NavWorld;
class AnimationSystem;
class AudioSystem;
class UiSystem;
class ProgressStore;
class Haptics;
class AdService;
class UrlOpener;
struct AppSettings;

using SceneBuilder = std::function<void(Runtime&)>;

class FrameRun;
// Runs the frame hooks of a run of behaviours of one class; see Behaviour::GetFrameRunner.
using FrameRunner = void (*)(FrameRun& run);

struct ScreenSize {
  int width = 450;
  int height = 800;
};

namespace detail {
size_t NextTypeSlot();
template <class T>
size_t TypeSlot() {
  static const size_t slot = NextTypeSlot();
  return slot;
}
}  // namespace detail

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // --- frame and time ---
  void Frame(double realSeconds);
  float DeltaTime() const { return inPhysicsStep_ ? stepDuration_ : deltaTime_; }
  float FrameDeltaTime() const { return deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float StepDuration() const { return stepDuration_; }
  void SetStepDuration(float s) { stepDuration_ = s; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  float MaxFrameDuration() const { return maxFrameDuration_; }
  void SetMaxFrameDuration(float s) { maxFrameDuration_ = s; }
  double ScaledTime() const { return scheduler_.Now(); }
  int64_t FrameCount() const { return frameCount_; }
  int64_t PhysicsStepCount() const { return physicsSteps_; }
  bool InPhysicsStep() const { return inPhysicsStep_; }

  // --- scenes ---
  void RegisterScene(std::string name, SceneBuilder build);
  // Requests a load; it happens at the start of the next frame. False for an unknown scene.
  bool LoadScene(const std::string& name);
  bool LoadScene(int buildIndex);
  const std::string& CurrentSceneName() const { return currentScene_; }
  int CurrentSceneIndex() const { return currentSceneIndex_; }
  int SceneCount() const { return static_cast<int>(scenes_.size()); }
  bool LoadPending() const { return pendingScene_ >= 0; }
  int SceneLoadCount() const { return sceneLoads_; }

  // --- objects ---
  // A new object, active, as the last child of `parent` (a root when null).
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // A template root: owned by the scene, never run, drawn or found.
  SceneObject& CreateTemplate(std::string name);
  // Deep copy of `source` under `parent`, keeping its local placement.
  SceneObject& Spawn(const SceneObject& source, SceneObject* parent = nullptr);
  // Deep copy placed at a world position and rotation.
  SceneObject& Spawn(const SceneObject& source, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
  // Spawns the object of a component and returns the copy's matching component.
  template <class T>
  T& SpawnComponent(const T& source, SceneObject* parent = nullptr) {
    SceneObject& copy = Spawn(source.Owner(), parent);
    return *static_cast<T*>(MatchingComponent(source, copy));
  }
  // Marks an object for destruction at the end of the frame, or after `delay` seconds.
  void Destroy(SceneObject* obj, float delay = 0);
  // Destroys at once; the only way to free an object inside a frame.
  void DestroyImmediate(SceneObject* obj);

  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
  // The one active object with a component of class T, in hierarchy order; null when none.
  // Both searches remember their answer until the hierarchy next changes (an object made,
  // destroyed, moved in it, renamed, switched on or off, or given a component), so asking every
  // frame costs a lookup, not a walk of the scene.
  template <class T>
  T* FindObjectOfType() const {
    FoundMemo& memo = TypeMemo(detail::TypeSlot<T>());
    if (memo.version != hierarchyVersion_) {
      T* found = nullptr;
      VisitActive([&](SceneObject& o) {
        if (!found) found = o.GetComponent<T>();
        return found == nullptr;
      });
      memo.version = hierarchyVersion_;
      memo.found = found;
    }
    return static_cast<T*>(memo.found.Get());
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    VisitActive([&](SceneObject& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  SceneObject* FindObject(const std::string& name) const;
  // Counts the changes the searches above depend on.
  uint64_t HierarchyVersion() const { return hierarchyVersion_; }
  size_t LiveObjectCount() const { return registry_.LiveCount(); }

  // --- class-wide state ---
  // The Instance slot of class T: a Ref that reads null once its holder is gone.
  template <class T>
  Ref<T>& Slot() {
    return Shared<InstanceSlot<T>>().ref;
  }
  // One value of type T per runtime, made on first use (class-wide flags).
  template <class T>
  T& Shared() {
    size_t i = detail::TypeSlot<T>();
    if (shared_.size() <= i) shared_.resize(i + 1);
    if (!shared_[i]) shared_[i] = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(shared_[i].get());
  }

  // --- parts ---
  Registry& GetRegistry() { return registry_; }
  const Registry& GetRegistry() const { return registry_; }
  Scheduler& GetScheduler() { return scheduler_; }
  Input& GetInput() { return input_; }
  Log& GetLog() { return log_; }
  Random& GetRandom() { return random_; }
  ScreenSize& Screen() { return screen_; }

  PhysicsWorld& Physics() { return *physics_; }
  NavWorld& Navigation() { return *navigation_; }
  AnimationSystem& Animation() { return *animation_; }
  AudioSystem& Audio() { return *audio_; }
  UiSystem& Ui() { return *ui_; }
  ProgressStore& Store() { return *store_; }

  Haptics& GetHaptics() { return *haptics_; }
  AdService& Ads() { return *ads_; }
  UrlOpener& Urls() { return *urls_; }
  AppSettings& Settings() { return *settings_; }
  void SetHaptics(std::unique_ptr<Haptics> h);
  void SetAdService(std::unique_ptr<AdService> a);
  void SetUrlOpener(std::unique_ptr<UrlOpener> u);
  // Extra subsystems (a renderer) run after the built-in ones in their late frame.
  void AddSubsystem(std::unique_ptr<Subsystem> s);
  // Asked by the game to quit; the executable's loop reads it.
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Checks parent links, child order and registry entries; for tests after structural changes.
  bool Validate(std::string* why = nullptr) const;
  // Behaviours the frame and physics-step loops still visit; for tests.
  size_t FrameHookCount() const { return frameHooks_.items.size() - frameHooks_.holes; }
  size_t StepHookCount() const { return stepHooks_.items.size() - stepHooks_.holes; }

  // The scene objects report their changes; nothing else calls these.
 private:
  friend class SceneObject;
  friend class Component;
  friend class Behaviour;
  void OnActiveChanged(SceneObject& obj);
  void OnComponentAttached(Component& c);
  void HierarchyChanged() { ++hierarchyVersion_; }
  // The objects by name, so that a search by name looks only at the objects of that name.
  void IndexName(SceneObject& o);
  void UnindexName(SceneObject& o);
  void Renamed(SceneObject& o, std::string name);
  // Whether a comes before b in the order a depth-first walk of the scene visits them.
  bool BeforeInHierarchy(const SceneObject& a, const SceneObject& b) const;
  void OnEnabledChanged(Component& c);
  std::unique_ptr<SceneObject> TakeRoot(SceneObject& obj);
  void AdoptRoot(std::unique_ptr<SceneObject> obj);

 private:
  struct SceneEntry {
    std::string name;
    SceneBuilder build;
  };
  void DoSceneLoad();
  void RunPendingStarts();
  void RunPhysicsStep();
  // `on` holds, by place, whether the behaviour there may run (kMayRun: started, enabled, on an
  // active object) and whether its hook turned out to be the base's empty one (kRanEmpty, until
  // the entry is dropped): the loops read that dense array and go to the behaviour only when it
  // may run. Most of a long level's behaviours wait on inactive objects, and reading each of them
  // every frame to skip it cost two cache misses apiece.
  // `owners` holds each behaviour's object: a run hands it out and asks for it ahead without
  // reading the behaviour (a squad's runners are out of the cache when their turn comes).
  // `runners` holds, by place, the class's runner of frame hooks (null for most): the frame loop
  // hands the runs of one class that come one after another to it (see FrameRun).
  enum : uint8_t { kMayRun = 1, kRanEmpty = 2 };
  struct HookList {
    std::vector<Behaviour*> items;
    std::vector<uint8_t> on;
    std::vector<SceneObject*> owners;
    std::vector<FrameRunner> runners;
    size_t holes = 0;
  };
  friend class FrameRun;
  // The next behaviour of the run that may be called now, with the frame loop's checks.
  Behaviour* NextInRun(FrameRun& run);
  static void DropHook(HookList& list, size_t i) {
    list.items[i] = nullptr;
    list.on[i] = 0;
    list.owners[i] = nullptr;
    ++list.holes;
  }
  // From the base's empty hooks: marks the behaviour's entry for the loop to drop after the call.
  void HookRanEmpty(Behaviour& b, uint8_t emptyFlag);
  static void ListHook(HookList& list, Behaviour& b, size_t Behaviour::*index);
  // After the behaviour's enabled flag or its object's activity may have changed.
  void HookStateChanged(Behaviour& b);
  static void CompactHooks(HookList& list, size_t Behaviour::*index);
  template <bool kInRun>
  static inline void PrefetchAhead(const HookList& list, size_t i, size_t n);
  static inline void SkippedHook(const HookList& list, size_t i);
  template <bool kRuns, class Call>
  inline void CallHooks(HookList& list, Call call);
  // A LookAt's inputs, kept apart from the objects so that a squad's turns are worked out
  // together; `obj` is null once the turn was worked out early, replaced or its object went.
  struct PendingTurn {
    SceneObject* obj;
    TurnInputs in;
  };
  // Placed turns (LookAts by objects whose placement was to be worked out anyway, see
  // SceneObject::PendPlacedTurn) under one parent placement toward one point, the local positions
  // axis by axis: what the direction and the placement come from, until they are worked out
  // together or the object settles its own. `obj` is null once settled or gone.
  struct PlacedTurns {
    static constexpr size_t kMax = 16;
    size_t n = 0;
    TurnFrom from;
    Vec3 point;
    SceneObject* obj[kMax];
    float lx[kMax], ly[kMax], lz[kMax];
    PlacedTurnInputs Inputs(size_t i) const { return {{lx[i], ly[i], lz[i]}, point, from}; }
    // The same bits as the batch's parent placement and point (read where they lie).
    bool Holds(const Vec3& p, const Vec3& pos, const Quat& rot, const Vec3& scale) const {
      return std::memcmp(&point, &p, sizeof p) == 0 && std::memcmp(&from.pos, &pos, sizeof pos) == 0 &&
             std::memcmp(&from.rot, &rot, sizeof rot) == 0 &&
             std::memcmp(&from.scale, &scale, sizeof scale) == 0;
    }
  };
  // Works out every pending turn; LookAt calls it too, once a few are pending.
  void ResolveTurns();
  void ClearTurns() {
    pendingTurns_.clear();
    placedTurns_.n = 0;
  }
  void FlushDestroyed();
  void DispatchActivation(SceneObject* const* roots, size_t n);
  void Deliver(Component& c);
  void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) const;
  void DestroyNow(SceneObject& obj);
  void MarkSubtree(SceneObject& obj);
  // What a spawn copied: each source object's and component's handle (as a key) with its copy,
  // and the copied components in the order they were made.
  struct CopyMap {
    std::vector<std::pair<uint64_t, Object*>> pairs;
    std::vector<Component*> components;
    void swap(CopyMap& o) {
      pairs.swap(o.pairs);
      components.swap(o.components);
    }
    void clear() {
      pairs.clear();
      components.clear();
    }
    size_t capacity() const { return pairs.capacity(); }
  };
  SceneObject& CopyTree(const SceneObject& src, SceneObject* parent, CopyMap& map);
  Component* MatchingComponent(const Component& source, SceneObject& copy);
  void VisitActive(const std::function<bool(SceneObject&)>& fn) const;
  struct FoundMemo {
    uint64_t version = 0;  // never asked
    Ref<Object> found;
  };
  FoundMemo& TypeMemo(size_t slot) const {
    if (typeMemos_.size() <= slot) typeMemos_.resize(slot + 1);
    return typeMemos_[slot];
  }
  bool VisitActiveRec(SceneObject& o, const std::function<bool(SceneObject&)>& fn) const;

  Registry registry_;
  // Declared before the objects, so it outlives them.
  std::unordered_map<std::string, std::vector<SceneObject*>> named_;
  Scheduler scheduler_;
  Input input_;
  Log log_;
  Random random_;
  ScreenSize screen_;

  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<std::unique_ptr<SceneObject>> templates_;
  // The behaviours whose OnFrame / OnPhysicsStep is called, in creation order. One leaves a list
  // when it is destroyed or once its hook turns out to be the empty one (null until compacted).
  HookList frameHooks_;
  HookList stepHooks_;
  std::vector<PendingTurn> pendingTurns_;
  PlacedTurns placedTurns_;
  size_t liveTurns_ = 0;  // in both lists
  std::vector<Behaviour*> pendingStarts_;
  std::vector<Handle> destroyQueue_;
  // Kept between spawns so that a squad's hundred copies do not each allocate the map anew; a
  // spawn made while one is copying (from an attach hook) uses its own (see Borrowed in Runtime.cpp).
  CopyMap copyMap_;
  // Lent to one destroy or activation at a time (see Borrowed in Runtime.cpp).
  std::vector<SceneObject*> subtreeBuffer_;
  std::vector<Handle> handleBuffer_;
  bool building_ = false;  // a scene builder is running: creation waits until it is done

  std::vector<SceneEntry> scenes_;
  int pendingScene_ = -1;
  std::string currentScene_;
  int currentSceneIndex_ = -1;
  int sceneLoads_ = 0;

  template <class T>
  struct InstanceSlot {
    Ref<T> ref;
  };
  std::vector<std::shared_ptr<void>> shared_;
  uint64_t hierarchyVersion_ = 1;
  mutable std::vector<FoundMemo> typeMemos_;
  mutable std::unordered_map<std::string, FoundMemo> nameMemos_;

  float timeScale_ = 1;
  float stepDuration_ = 0.02f;
  float maxFrameDuration_ = 0.1f;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double physicsAccumulator_ = 0;
  int64_t frameCount_ = 0;
  int64_t physicsSteps_ = 0;
  bool inPhysicsStep_ = false;
  bool quitRequested_ = false;

  std::unique_ptr<ProgressStore> store_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<NavWorld> navigation_;
  std::unique_ptr<AnimationSystem> animation_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<UiSystem> ui_;
  std::vector<std::unique_ptr<Subsystem>> extraSystems_;
  std::unique_ptr<Haptics> haptics_;
  std::unique_ptr<AdService> ads_;
  std::unique_ptr<UrlOpener> urls_;
  std::unique_ptr<AppSettings> settings_;
};

// A run of consecutive entries of the frame loop whose class has a runner. The runner calls Next()
// until it returns null and calls each behaviour's frame hook in between: the same behaviours, in
// the same order and with the same checks at the moment of each call, as the loop would call.
class FrameRun {
 public:
  template <class T>
  T* Next() {
    return static_cast<T*>(rt_.NextInRun(*this));
  }
  // The object of the behaviour Next() handed out last.
  SceneObject& Owner() const { return *lastOwner_; }

 private:
  friend class Runtime;
  FrameRun(Runtime& rt, size_t at, size_t n, FrameRunner runner) : rt_(rt), at_(at), n_(n), runner_(runner) {}
  Runtime& rt_;
  size_t at_;  // the next place to look at
  size_t n_;   // where the loop ends
  FrameRunner runner_;
  Behaviour* last_ = nullptr;  // the one handed out last, its place and its object
  size_t lastAt_ = 0;
  SceneObject* lastOwner_ = nullptr;
  bool ended_ = false;
};

}  // namespace platform

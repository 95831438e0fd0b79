// One physics step of a running squad: 1,000 capsules (runners, children of the squad object,
// laid out on a spiral) that move every step, against 100 trigger boxes along a 1 km track.
// Runners sit on a layer that ignores itself, as in the game. The same scene in Bullet's
// collision world is the yardstick, when Bullet is installed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriggerVolume.h"

#ifdef SQUADRUN_HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace {
using namespace platform;

constexpr int kRunners = 1000;
constexpr int kBoxes = 100;
constexpr float kTrack = 1000;
constexpr float kStep = 0.02f;
constexpr float kSpeed = 5;  // metres per second along the track
constexpr float kRunnerRadius = 0.3f, kRunnerHeight = 1.8f;
constexpr int kRunnerLayer = 8, kObstacleLayer = 9;

struct Placement {
  Vec3 position;
  Vec3 size;
  float yaw;
};

// Slot i of the squad's sunflower spiral.
Vec3 SpiralSlot(int i) {
  float r = 0.35f * std::sqrt(static_cast<float>(i));
  float a = static_cast<float>(i) * 137.508f * kDegToRad;
  return {r * std::cos(a), 0, r * std::sin(a)};
}

// Gates, hurdles and walls every 10 m; a few are turned.
Placement Obstacle(int i) {
  float z = 10.0f * static_cast<float>(i + 1);
  switch (i % 4) {
    case 0:
      return {{-2.5f, 1, z}, {5, 2, 0.5f}, 0};  // gate, left half
    case 1:
      return {{0, 0.5f, z}, {10, 1, 0.6f}, 0};  // hurdle across
    case 2:
      return {{3, 1, z}, {4, 2, 1.5f}, 20};  // turned block
    default:
      return {{-4.5f, 1.5f, z}, {1, 3, 8}, 0};  // side wall
  }
}

struct Scene {
  Runtime rt;
  SceneObject* squad = nullptr;
  std::vector<SceneObject*> runners;
  bool turning = false;
  int tick = 0;
  float z = 0;

  explicit Scene(bool layered) {
    if (layered) rt.Physics().SetLayerCollision(kRunnerLayer, kRunnerLayer, false);
    for (int i = 0; i < kBoxes; ++i) {
      Placement p = Obstacle(i);
      SceneObject& o = rt.CreateObject("Obstacle");
      o.SetPosition(p.position);
      o.SetEulerAngles({0, p.yaw, 0});
      o.SetLayer(layered ? kObstacleLayer : 0);
      o.AddComponent<TriggerVolume>().SetBox({}, p.size);
    }
    squad = &rt.CreateObject("Squad");
    for (int i = 0; i < kRunners; ++i) {
      SceneObject& r = rt.CreateObject("Runner", squad);
      r.SetLocalPosition(SpiralSlot(i) + Vec3{0, kRunnerHeight / 2, 0});
      r.SetLayer(layered ? kRunnerLayer : 0);
      r.AddComponent<TriggerVolume>().SetCapsule({}, kRunnerRadius, kRunnerHeight);
      runners.push_back(&r);
    }
  }
  void Advance() {
    z += kSpeed * kStep;
    if (z > kTrack) z = 0;
    squad->SetPosition({0, 0, z});
    if (turning) {
      // Every runner turns a little each step, as when the squad steers.
      static const Quat left = Quat::Euler(0, -5, 0), right = Quat::Euler(0, 5, 0);
      ++tick;
      for (SceneObject* r : runners) r->SetLocalRotation(tick % 2 ? left : right);
    }
  }
};

void Report(benchmark::State& state, const PhysicsWorld& w) {
  const auto& s = w.LastStepStats();
  state.counters["contacts"] = s.contacts;
  state.counters["sweepPairs"] = s.candidatePairs;
  state.counters["narrow"] = s.narrowTests;
}

// `warm` untimed steps, then one timed step per iteration; the last step's counters and the
// mean number of contacts.
template <class Squad>
void TimeSteps(benchmark::State& state, Squad& scene, int warm) {
  for (int i = 0; i < warm; ++i) {
    scene.Advance();
    scene.rt.Physics().PhysicsStep(kStep);
  }
  double contacts = 0;
  for (auto _ : state) {
    scene.Advance();
    scene.rt.Physics().PhysicsStep(kStep);
    contacts += scene.rt.Physics().LastStepStats().contacts;
  }
  Report(state, scene.rt.Physics());
  state.counters["meanContacts"] = contacts / static_cast<double>(state.iterations());
}

void BM_OurStep(benchmark::State& state) {
  Scene scene(state.range(0) != 0);
  scene.turning = state.range(0) == 2;
  // Start where the squad crosses obstacles, and warm the sweep order.
  TimeSteps(state, scene, 200);
}
// Arg 1: runners ignore one another (the game's matrix). Arg 2: the same, and every runner
// turns every step. Arg 0: every pair is tested, runner against runner too.
BENCHMARK(BM_OurStep)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMicrosecond);

// A behaviour that takes no contact: what most of a runner's behaviours are to the physics.
class Bystander : public Behaviour {
  SQ_COMPONENT(Bystander)
};

// The game's squad on an open track: 2,000 runners placed on their spiral slots every step,
// each with a behaviour and a switched-off thrown body on a child, between two side-wall
// triggers that the squad's edge stands in (every such contact a stay, every step).
struct SquadScene {
  static constexpr int kSquad = 2000;
  static constexpr float kWidth = 12;
  Runtime rt;
  SceneObject* squad = nullptr;
  std::vector<SceneObject*> runners;
  float z = 0;

  SquadScene() {
    rt.Physics().SetLayerCollision(kRunnerLayer, kRunnerLayer, false);
    for (int side = -1; side <= 1; side += 2) {
      SceneObject& wall = rt.CreateObject("Wall");
      wall.SetPosition({static_cast<float>(side) * (kWidth / 2 + 1.25f), 0.75f, kTrack / 2});
      wall.AddComponent<TriggerVolume>().SetBox({}, {2.5f, 1.5f, kTrack});
      wall.AddComponent<Bystander>();
    }
    squad = &rt.CreateObject("Squad");
    for (int i = 0; i < kSquad; ++i) {
      SceneObject& r = rt.CreateObject("Runner", squad);
      r.SetLayer(kRunnerLayer);
      r.AddComponent<TriggerVolume>().SetCapsule({0, 0.7f, 0}, kRunnerRadius, 1.4f);
      r.AddComponent<Bystander>();
      SceneObject& thrown = rt.CreateObject("Throwable", &r);
      thrown.AddComponent<Body>().useGravity = false;
      thrown.SetActive(false);
      runners.push_back(&r);
    }
  }
  void Advance() {
    z += kSpeed * kStep;
    squad->SetPosition({0, 0, z});
    // The formation places every runner each frame, whether its slot moved or not.
    for (size_t i = 0; i < runners.size(); ++i) runners[i]->SetLocalPosition(SpiralSlot(static_cast<int>(i)));
  }
};

void BM_SquadStep(benchmark::State& state) {
  SquadScene scene;
  TimeSteps(state, scene, 20);
}
// A fixed number of steps: the counters are the same on every run.
BENCHMARK(BM_SquadStep)->Iterations(2000)->Unit(benchmark::kMicrosecond);

#ifdef SQUADRUN_HAVE_BULLET
struct BulletScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btCollisionWorld> world;
  btCapsuleShape capsule{kRunnerRadius, kRunnerHeight - 2 * kRunnerRadius};
  std::vector<std::unique_ptr<btBoxShape>> boxShapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btCollisionObject*> runners;
  float z = 0;

  explicit BulletScene(bool sweep) {
    if (sweep)
      broadphase = std::make_unique<btAxisSweep3>(btVector3(-50, -10, -50), btVector3(50, 10, kTrack + 50),
                                                  static_cast<unsigned short>(2048));
    else
      broadphase = std::make_unique<btDbvtBroadphase>();
    world = std::make_unique<btCollisionWorld>(&dispatcher, broadphase.get(), &config);
    world->setForceUpdateAllAabbs(false);
    // Groups: runners meet obstacles only; obstacles are static and never meet each other.
    const int kRunnerGroup = 2, kObstacleGroup = 1;
    for (int i = 0; i < kBoxes; ++i) {
      Placement p = Obstacle(i);
      boxShapes.push_back(std::make_unique<btBoxShape>(btVector3(p.size.x / 2, p.size.y / 2, p.size.z / 2)));
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(boxShapes.back().get());
      btTransform t;
      t.setIdentity();
      t.setOrigin({p.position.x, p.position.y, p.position.z});
      t.setRotation(btQuaternion(btVector3(0, 1, 0), p.yaw * kDegToRad));
      o->setWorldTransform(t);
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      o->setActivationState(ISLAND_SLEEPING);
      world->addCollisionObject(o.get(), kObstacleGroup, kRunnerGroup);
      objects.push_back(std::move(o));
    }
    for (int i = 0; i < kRunners; ++i) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(&capsule);
      o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
      o->setActivationState(DISABLE_DEACTIVATION);
      world->addCollisionObject(o.get(), kRunnerGroup, kObstacleGroup);
      runners.push_back(o.get());
      objects.push_back(std::move(o));
    }
    Place();
  }
  void Place() {
    for (int i = 0; i < kRunners; ++i) {
      Vec3 p = SpiralSlot(i) + Vec3{0, kRunnerHeight / 2, z};
      btTransform t;
      t.setIdentity();
      t.setOrigin({p.x, p.y, p.z});
      runners[static_cast<size_t>(i)]->setWorldTransform(t);
    }
  }
  void Advance() {
    z += kSpeed * kStep;
    if (z > kTrack) z = 0;
    Place();
  }
  // Manifolds that hold at least one point: the pairs whose shapes really overlap.
  int Touching() {
    int n = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
      n += dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0 ? 1 : 0;
    return n;
  }
};

// Arg 0: DBVT broadphase, 1: axis sweep. Full: broadphase and narrow phase.
void BM_BulletFull(benchmark::State& state) {
  BulletScene scene(state.range(0) != 0);
  for (int i = 0; i < 200; ++i) {
    scene.Advance();
    scene.world->performDiscreteCollisionDetection();
  }
  for (auto _ : state) {
    scene.Advance();
    scene.world->performDiscreteCollisionDetection();
  }
  state.counters["contacts"] = scene.Touching();
  state.counters["pairs"] = scene.broadphase->getOverlappingPairCache()->getNumOverlappingPairs();
}
BENCHMARK(BM_BulletFull)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The broadphase pair update alone (bounds and overlapping pairs, no shape tests).
void BM_BulletBroadphase(benchmark::State& state) {
  BulletScene scene(state.range(0) != 0);
  for (int i = 0; i < 200; ++i) {
    scene.Advance();
    scene.world->updateAabbs();
    scene.world->computeOverlappingPairs();
  }
  for (auto _ : state) {
    scene.Advance();
    scene.world->updateAabbs();
    scene.world->computeOverlappingPairs();
  }
  state.counters["pairs"] = scene.broadphase->getOverlappingPairCache()->getNumOverlappingPairs();
}
BENCHMARK(BM_BulletBroadphase)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();

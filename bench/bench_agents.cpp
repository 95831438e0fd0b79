// Cost of one navigation step: 700 agents crossing a 12 x 300 track with separation.
// The yardstick, when Detour is installed, is its crowd on the same scene with the same dt,
// configured like ours where the two can be compared (see BM_DetourCrowd).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavWorld.h"
#include "platform/navigation/Walkable.h"

#ifdef SQUADRUN_HAVE_DETOUR
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#endif

namespace {
using namespace platform;

constexpr float kWidth = 12;
constexpr float kLength = 300;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kSpeed = 3.5f;
constexpr float kRadius = 0.5f;
// Steps before the agents are put back at the start; too few for anyone to arrive.
constexpr int kStepsPerRun = 2000;
// Converging on one point, the crowd piles up and settles in about ten seconds: it starts
// again before most have stopped.
constexpr int kConvergeStepsPerRun = 300;
// How often (in steps) the share of agents still moving is sampled, outside the timing.
constexpr int kSampleEvery = 25;

// Deterministic scatter, the same for both crowds: start in the first 120 units, each heading
// to its own spot near the far end.
struct Placement {
  Vec3 start, goal;
};
std::vector<Placement> Scatter(int count) {
  std::vector<Placement> out;
  uint32_t s = 12345;
  auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < count; ++i) {
    float x = (next() - 0.5f) * (kWidth - 1);
    float z = 1 + next() * 119;
    float gx = (next() - 0.5f) * (kWidth - 1);
    out.push_back({{x, 0, z}, {gx, 0, kLength - 5}});
  }
  return out;
}

// The track, and `count` agents on it at the origin, as every crowd here starts.
std::vector<NavAgent*> MakeCrowd(Runtime& rt, int count) {
  SceneObject& track = rt.CreateObject("Track");
  track.SetPosition({0, 0, kLength / 2});
  Walkable& w = track.AddComponent<Walkable>();
  w.width = kWidth;
  w.length = kLength;
  std::vector<NavAgent*> agents;
  for (int i = 0; i < count; ++i) {
    NavAgent& a = rt.CreateObject("Agent").AddComponent<NavAgent>();
    a.speed = kSpeed;
    a.radius = kRadius;
    agents.push_back(&a);
  }
  return agents;
}

void BM_NavAgents(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool converge = state.range(1) != 0;
  Runtime rt;
  std::vector<NavAgent*> agents = MakeCrowd(rt, count);
  std::vector<Placement> places = Scatter(count);
  auto reset = [&] {
    for (int i = 0; i < count; ++i) {
      agents[static_cast<size_t>(i)]->Owner().SetPosition(places[static_cast<size_t>(i)].start);
      Vec3 goal = converge ? Vec3{0, 0, 130} : places[static_cast<size_t>(i)].goal;
      agents[static_cast<size_t>(i)]->SetDestination(goal);
    }
  };
  reset();
  const int stepsPerRun = converge ? kConvergeStepsPerRun : kStepsPerRun;
  int steps = 0;
  double movingSum = 0, samples = 0;
  for (auto _ : state) {
    rt.Frame(kDt);
    ++steps;
    if (steps % kSampleEvery == 0 || steps == stepsPerRun) {
      state.PauseTiming();
      int moving = 0;
      for (NavAgent* a : agents) moving += a->HasPath() ? 1 : 0;
      movingSum += moving;
      samples += 1;
      if (steps == stepsPerRun) {
        reset();
        steps = 0;
      }
      state.ResumeTiming();
    }
  }
  state.counters["agents"] = count;
  // Mean share of the agents that still had somewhere to go: what the step really moved.
  state.counters["movingShare"] = samples > 0 ? movingSum / samples / count : 0;
}
// Arg 1: everyone heads to one point (a crowd that piles up) instead of marching down the track.
BENCHMARK(BM_NavAgents)->Args({700, 0})->Args({700, 1})->Unit(benchmark::kMicrosecond);

// A level's crowd between encounters: most agents stand (placed by other code), a few with a
// path are in the air (thrown), off the area. Arg 1: one of them walks on the area as well, so
// every step reads the whole crowd and parts it.
void BM_NavStandingCrowd(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool oneWalks = state.range(1) != 0;
  Runtime rt;
  std::vector<NavAgent*> agents = MakeCrowd(rt, count);
  std::vector<Placement> places = Scatter(count);
  for (int i = 0; i < count; ++i)
    agents[static_cast<size_t>(i)]->Owner().SetPosition(places[static_cast<size_t>(i)].start);
  constexpr int kThrown = 8;
  for (int i = 0; i < kThrown; ++i) {
    NavAgent& a = *agents[static_cast<size_t>(i * (count / kThrown))];
    a.SetDestination(places[static_cast<size_t>(i)].goal);
    Vec3 p = a.Owner().Position();
    a.Owner().SetPosition({p.x, 5, p.z});
  }
  NavAgent& walker = *agents[1];
  auto restart = [&] {
    walker.Owner().SetPosition({0, 0, 1});
    if (oneWalks) walker.SetDestination({0, 0, kLength - 5});
  };
  restart();
  int steps = 0;
  for (auto _ : state) {
    rt.Frame(kDt);
    if (++steps == kStepsPerRun) {
      state.PauseTiming();
      restart();
      steps = 0;
      state.ResumeTiming();
    }
  }
  state.counters["agents"] = count;
}
BENCHMARK(BM_NavStandingCrowd)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMicrosecond);

#ifdef SQUADRUN_HAVE_DETOUR

// The track as one convex polygon, in a single tile.
struct DetourScene {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  ~DetourScene() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
};

bool BuildDetour(DetourScene& scene, int maxAgents) {
  const float cs = 0.25f, ch = 0.2f;
  const float bmin[3] = {-kWidth / 2, 0, 0};
  const float bmax[3] = {kWidth / 2, 1, kLength};
  const auto qx = static_cast<unsigned short>(kWidth / cs);
  const auto qz = static_cast<unsigned short>(kLength / cs);
  // Vertices in cells from bmin; the polygon runs the way the mesh builder's output does.
  const unsigned short verts[] = {0, 0, 0, 0, 0, qz, qx, 0, qz, qx, 0, 0};
  const int nvp = 6;
  unsigned short polys[2 * nvp];
  for (unsigned short& p : polys) p = 0xffff;
  polys[0] = 0, polys[1] = 1, polys[2] = 2, polys[3] = 3;
  const unsigned short flags[] = {1};
  const unsigned char areas[] = {0};

  dtNavMeshCreateParams params{};
  params.verts = verts;
  params.vertCount = 4;
  params.polys = polys;
  params.polyFlags = flags;
  params.polyAreas = areas;
  params.polyCount = 1;
  params.nvp = nvp;
  for (int i = 0; i < 3; ++i) {
    params.bmin[i] = bmin[i];
    params.bmax[i] = bmax[i];
  }
  params.walkableHeight = 2;
  params.walkableRadius = kRadius;
  params.walkableClimb = 0.5f;
  params.cs = cs;
  params.ch = ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return false;
  scene.mesh = dtAllocNavMesh();
  if (dtStatusFailed(scene.mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return false;
  }
  scene.query = dtAllocNavMeshQuery();
  if (dtStatusFailed(scene.query->init(scene.mesh, 2048))) return false;
  scene.crowd = dtAllocCrowd();
  return scene.crowd->init(maxAgents, kRadius, scene.mesh);
}

void BM_DetourCrowd(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool avoidance = state.range(1) != 0;
  DetourScene scene;
  if (!BuildDetour(scene, count)) {
    state.SkipWithError("could not build the Detour scene");
    return;
  }
  std::vector<Placement> places = Scatter(count);
  dtCrowdAgentParams ap{};
  ap.radius = kRadius;
  ap.height = 2;
  ap.maxAcceleration = 8;
  ap.maxSpeed = kSpeed;
  ap.separationWeight = 2;
  if (avoidance) {
    // Its usual setup: wide neighbour search, path shortcuts, velocity sampling.
    ap.collisionQueryRange = kRadius * 12;
    ap.pathOptimizationRange = kRadius * 30;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                     DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
  } else {
    // Like ours: neighbours within 2.5 radii (ours keep pairs closer than 1.25 times the sum of
    // their radii), separation only, no path shortcuts (one convex piece has no corners), the
    // same scatter, speed, radius and dt, never arriving within a run.
    // What still differs: it steers velocities with an acceleration limit from at most six
    // neighbours, then resolves overlaps in a fixed number of iterations and clamps each move to the
    // mesh surface; ours moves positions straight and resolves overlaps in up to four passes
    // over every close pair. Its time is its update alone; ours is the whole runtime frame,
    // with the walkable area re-read and every moved object's transform written.
    ap.collisionQueryRange = kRadius * 2.5f;
    ap.pathOptimizationRange = 0;
    ap.updateFlags = DT_CROWD_SEPARATION;
  }
  ap.obstacleAvoidanceType = 3;
  const float ext[3] = {2, 4, 2};
  const dtQueryFilter* filter = scene.crowd->getFilter(0);
  std::vector<int> ids;
  auto target = [&](int i) {
    Vec3 g = places[static_cast<size_t>(i)].goal;
    float p[3] = {g.x, 0, g.z}, nearest[3];
    dtPolyRef ref = 0;
    scene.query->findNearestPoly(p, ext, filter, &ref, nearest);
    scene.crowd->requestMoveTarget(ids[static_cast<size_t>(i)], ref, nearest);
  };
  for (int i = 0; i < count; ++i) {
    Vec3 s = places[static_cast<size_t>(i)].start;
    float p[3] = {s.x, 0, s.z};
    ids.push_back(scene.crowd->addAgent(p, &ap));
    target(i);
  }
  // The first few updates plan the paths; the measured ones are steady movement.
  for (int i = 0; i < 10; ++i) scene.crowd->update(kDt, nullptr);
  float z0 = scene.crowd->getAgent(ids[0])->npos[2];
  int steps = 0;
  for (auto _ : state) {
    scene.crowd->update(kDt, nullptr);
    if (++steps == kStepsPerRun) {
      state.PauseTiming();
      for (int i = 0; i < count; ++i) {
        scene.crowd->removeAgent(ids[static_cast<size_t>(i)]);
        Vec3 s = places[static_cast<size_t>(i)].start;
        float p[3] = {s.x, 0, s.z};
        ids[static_cast<size_t>(i)] = scene.crowd->addAgent(p, &ap);
        target(i);
      }
      z0 = scene.crowd->getAgent(ids[0])->npos[2];
      steps = 0;
      state.ResumeTiming();
    }
  }
  state.counters["agents"] = scene.crowd->getAgentCount();
  // Shows that the crowd really moves (units the first agent went forward since its start).
  state.counters["advance"] = scene.crowd->getAgent(ids[0])->npos[2] - z0;
}
// Arg 1: with Detour's obstacle avoidance (its usual setup); 0: separation only, like ours.
BENCHMARK(BM_DetourCrowd)->Args({700, 1})->Args({700, 0})->Unit(benchmark::kMicrosecond);

#endif

}  // namespace

BENCHMARK_MAIN();

// A crowd packed tighter along the track than it moves in a step comes to the sweep far from
// last step's order: jostled, turned round, grown by a burst of new volumes, with a few far
// away, sharing starts, across zero. Whatever way the order is mended, every pair that
// overlaps along the sweep axis must be tried once and every touch found, against a plain
// count of all pairs.
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

enum class Move { Jostle, TurnRound, Burst, Outliers, SharedStarts };

struct OrderCase {
  const char* name;
  Move move;
  float centre;  // of the crowd along z
};

class SweepOrder : public PhysicsTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SweepOrder, EveryPairAlongTheAxisIsTriedAndEveryTouchFound) {
  const OrderCase& c = GetParam();
  constexpr float kLength = 6;  // of the crowd along z
  const Vec3 size{0.5f, 1, 0.5f};
  uint32_t seed = 4242;
  auto unit = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  // Starts on a coarse grid share their bits exactly: the slot alone orders them.
  auto along = [&] {
    const float z = kLength * unit() - kLength / 2;
    return c.centre + (c.move == Move::SharedStarts ? std::round(z * 2) / 2 : z);
  };
  // Volumes without a journal: hundreds of them touch each step.
  auto volume = [&](const std::string& name, Vec3 pos, Vec3 extent) {
    SceneObject& o = rt.CreateObject(name);
    o.SetPosition(pos);
    o.AddComponent<TriggerVolume>().SetBox({}, extent);
    return &o;
  };
  std::vector<SceneObject*> crowd;
  auto add = [&](int count) {
    for (int i = 0; i < count; ++i)
      crowd.push_back(volume("C" + std::to_string(crowd.size()), {unit(), 0, along()}, size));
  };
  add(200);
  std::vector<SceneObject*> far;
  if (c.move == Move::Outliers)
    for (float z : {-900.0f, -850.0f, 700.0f, 1e5f, 2e5f})
      far.push_back(volume("F" + std::to_string(far.size()), {0, 0, c.centre + z}, {1, 1, 1}));

  for (int step = 0; step < 6; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    if (step > 0) {
      for (SceneObject* o : crowd) {
        Vec3 p = o->Position();
        if (c.move == Move::TurnRound && step % 2 == 0) p.z = 2 * c.centre - p.z;
        p.x += 0.1f * unit() - 0.05f;
        p.z = c.move == Move::SharedStarts ? along() : p.z + 0.6f * unit() - 0.3f;
        o->SetPosition(p);
      }
      if (c.move == Move::Burst && step == 3) add(150);
    }
    Step();
    const auto& stats = rt.Physics().LastStepStats();
    const int axis = stats.sweepAxis;
    auto on = [axis](Vec3 v) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); };
    std::vector<std::pair<SceneObject*, Vec3>> all;
    for (SceneObject* o : crowd) all.push_back({o, size});
    for (SceneObject* o : far) all.push_back({o, {1, 1, 1}});
    int alongAxis = 0;
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t j = i + 1; j < all.size(); ++j) {
        const Vec3 pa = all[i].first->Position(), pb = all[j].first->Position();
        const Vec3 ha = all[i].second * 0.5f, hb = all[j].second * 0.5f;
        // Two still volumes are not swept: the far ones keep still after the first step.
        const bool bothStill = step > 0 && i >= crowd.size() && j >= crowd.size();
        const bool meet = on(pa) - on(ha) <= on(pb) + on(hb) && on(pb) - on(hb) <= on(pa) + on(ha);
        alongAxis += meet && !bothStill ? 1 : 0;
        const bool touch = std::fabs(pa.x - pb.x) <= ha.x + hb.x && std::fabs(pa.y - pb.y) <= ha.y + hb.y &&
                           std::fabs(pa.z - pb.z) <= ha.z + hb.z;
        ASSERT_EQ(rt.Physics().IsTouching(Vol(*all[i].first), Vol(*all[j].first)), touch)
            << all[i].first->Name() << "-" << all[j].first->Name();
      }
    EXPECT_EQ(stats.candidatePairs, alongAxis);
    EXPECT_GT(stats.contacts, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Crowds, SweepOrder,
    ::testing::Values(OrderCase{"jostle", Move::Jostle, 140}, OrderCase{"turnRound", Move::TurnRound, 140},
                      OrderCase{"burst", Move::Burst, 140}, OrderCase{"outliers", Move::Outliers, 140},
                      OrderCase{"sharedStarts", Move::SharedStarts, 140},
                      OrderCase{"acrossZero", Move::Jostle, 0}),
    [](const ::testing::TestParamInfo<OrderCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace physics_test

// A crowd of a layer that ignores itself, large enough that its list is not sorted but tested
// by the few volumes it meets: partners on layers below and above it, moving and still, short
// and as long as the whole crowd, starting where crowd boxes start, many of them (the list in
// buckets) or few (in slot order); crowd boxes that stop for a while (their list changes), a
// partner switched off and on. Every pair that overlaps along the sweep axis must be tried
// once, exactly the pairs whose boxes overlap tested, and every touch found, against a plain
// count of all pairs.
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

struct ScanCase {
  const char* name;
  int crowd;         // boxes of the crowd's layer
  float spread;      // along z, the crowd lies in [0, spread]
  bool stops;        // a tenth of the crowd keeps still on some steps
  bool switchesOff;  // one partner is switched off on some steps
  int gates = 6;     // and as many movers: with few the list is laid out without buckets
};

class SweepScan : public PhysicsTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(SweepScan, EveryPairAlongTheAxisIsTriedAndEveryTouchFound) {
  const ScanCase& c = GetParam();
  constexpr int kCrowd = 7, kBelow = 3, kAbove = 12;
  rt.Physics().SetLayerCollision(kCrowd, kCrowd, false);
  struct Placed {
    SceneObject* o;
    Vec3 size;
    bool moves;
    bool still = false;  // kept still since the step before: two such are not swept
  };
  uint32_t seed = 99;
  auto unit = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  // Along z the crowd keeps to a grid of quarters: its boxes share starts with each other and
  // with a partner, exactly.
  auto quarter = [](float f) { return std::round(f * 4) / 4; };
  std::vector<Placed> crowd, partners;
  for (int i = 0; i < c.crowd; ++i) {
    const Vec3 size{0.5f, 1, 0.5f};
    SceneObject& o = Box("C" + std::to_string(i),
                         {6 * unit() - 3, 0.5f * unit(), quarter(c.spread * unit()) + 0.25f}, size);
    o.SetLayer(kCrowd);
    crowd.push_back({&o, size, true});
  }
  auto partner = [&](const std::string& name, int layer, Vec3 pos, Vec3 size, bool moves) {
    SceneObject& o = Box(name, pos, size);
    o.SetLayer(layer);
    partners.push_back({&o, size, moves});
  };
  // Side walls longer than the track, one on each partner layer, and a roof as long that only
  // the taller ones reach; gates and hurdles; a few that move with the crowd; one starting
  // where crowd boxes start; one far ahead.
  partner("WallLeft", kBelow, {-3, 0, c.spread / 2}, {1, 1, 4 * c.spread + 40}, false);
  partner("WallRight", kAbove, {3, 0, c.spread / 2}, {1, 1, 4 * c.spread + 40}, false);
  partner("Roof", kAbove, {0, 1.25f, c.spread / 2}, {2, 1, 4 * c.spread + 40}, false);
  for (int i = 0; i < c.gates; ++i)
    partner("Gate" + std::to_string(i), i % 2 ? kAbove : kBelow, {0, 0, c.spread * unit()},
            {6, 1, 0.5f + 2 * unit()}, false);
  for (int i = 0; i < c.gates; ++i)
    partner("Mover" + std::to_string(i), i % 2 ? kBelow : kAbove, {6 * unit() - 3, 0, c.spread * unit()},
            {1, 1, 1}, true);
  partner("Flush", kAbove, {0, 0, 1.25f}, {2, 1, 0.5f}, false);
  partner("Far", kBelow, {0, 0, c.spread + 500}, {1, 1, 1}, false);
  SceneObject* const switched = partners[3].o;

  for (int step = 0; step < 24; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    if (step > 0) {
      const bool stopping = c.stops && (step / 5) % 2 == 1;
      for (size_t i = 0; i < crowd.size(); ++i) {
        crowd[i].still = stopping && i % 10 == 0;
        if (crowd[i].still) continue;
        Vec3 p = crowd[i].o->Position();
        p.x += 0.2f * unit() - 0.1f;
        p.z += quarter(1.2f * unit() - 0.6f);
        crowd[i].o->SetPosition(p);
      }
      for (Placed& m : partners) {
        m.still = !m.moves && m.o->ActiveSelf();
        if (m.moves) m.o->SetPosition(m.o->Position() + Vec3{0.2f * unit() - 0.1f, 0, 0.8f * unit() - 0.4f});
      }
      if (c.switchesOff) {
        switched->SetActive(step % 7 != 3);
        // Switched on again: met anew.
        if (step % 7 == 4) partners[3].still = false;
      }
    }
    Step();
    const auto& stats = rt.Physics().LastStepStats();
    const int axis = stats.sweepAxis;
    auto on = [axis](Vec3 v) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); };
    // The crowd never meets itself.
    std::vector<const Placed*> all;
    for (const Placed& p : crowd) all.push_back(&p);
    for (const Placed& p : partners)
      if (p.o->ActiveSelf()) all.push_back(&p);
    // Every touching pair is a contact, and there are no others.
    int alongAxis = 0, touching = 0, touches = 0;
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t j = i + 1; j < all.size(); ++j) {
        if (j < crowd.size()) continue;
        const Vec3 pa = all[i]->o->Position(), pb = all[j]->o->Position();
        const Vec3 ha = all[i]->size * 0.5f, hb = all[j]->size * 0.5f;
        const bool touch = std::fabs(pa.x - pb.x) <= ha.x + hb.x && std::fabs(pa.y - pb.y) <= ha.y + hb.y &&
                           std::fabs(pa.z - pb.z) <= ha.z + hb.z;
        if (touch) {
          EXPECT_TRUE(rt.Physics().IsTouching(*all[i]->o, *all[j]->o))
              << all[i]->o->Name() << "-" << all[j]->o->Name();
          ++touches;
        }
        if (all[i]->still && all[j]->still) continue;
        const bool meet = on(pa) - on(ha) <= on(pb) + on(hb) && on(pb) - on(hb) <= on(pa) + on(ha);
        alongAxis += meet ? 1 : 0;
        touching += touch ? 1 : 0;
      }
    EXPECT_EQ(rt.Physics().ContactCount(), static_cast<size_t>(touches));
    EXPECT_EQ(stats.candidatePairs, alongAxis);
    // Upright boxes: the pairs whose bounds overlap are the touching ones.
    EXPECT_EQ(stats.narrowTests, touching);
    EXPECT_GT(touching, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Crowds, SweepScan,
    ::testing::Values(ScanCase{"packed", 200, 8, false, false}, ScanCase{"long", 300, 80, false, false},
                      ScanCase{"stopping", 200, 8, true, false}, ScanCase{"switching", 200, 20, false, true},
                      ScanCase{"small", 40, 8, true, true}, ScanCase{"sparse", 200, 8, true, true, 2}),
    [](const ::testing::TestParamInfo<ScanCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace physics_test

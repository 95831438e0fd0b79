// Two lists of very different sizes swept together, one of them passing over long stretches of
// the other where nothing can meet: every pair that overlaps along the sweep axis is still
// tried once, only those whose bounds overlap are tested exactly, and every pair that touches
// is found, against a plain count of all pairs.
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

struct SkipCase {
  const char* name;
  int many, few;    // boxes on each of the two layers
  float fewLength;  // their length along the track (z)
  float spread;     // the track the boxes lie on, along z
};

class SweepSkip : public PhysicsTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SweepSkip, EveryPairAlongTheAxisIsTriedAndEveryTouchFound) {
  const SkipCase& c = GetParam();
  constexpr int kMany = 5, kFew = 6;
  rt.Physics().SetLayerCollision(kMany, kMany, false);
  rt.Physics().SetLayerCollision(kFew, kFew, false);
  struct Placed {
    SceneObject* o;
    Vec3 size;
  };
  std::vector<Placed> many, few;
  uint32_t seed = 777;
  auto unit = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  auto place = [&](std::vector<Placed>& list, int count, int layer, Vec3 size, const char* prefix) {
    for (int i = 0; i < count; ++i) {
      SceneObject& o = Box(prefix + std::to_string(i), {4 * unit(), 0, c.spread * unit()}, size);
      o.SetLayer(layer);
      list.push_back({&o, size});
    }
  };
  place(many, c.many, kMany, {0.5f, 1, 0.5f}, "M");
  place(few, c.few, kFew, {1.5f, 1, c.fewLength}, "F");

  // The first step meets everything anew; in the second the few keep still while the many
  // move, so the moving list is swept against the still one.
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    if (step > 0)
      for (Placed& m : many)
        m.o->SetPosition(m.o->Position() + Vec3{0.3f * unit() - 0.15f, 0, 2 * unit() - 1});
    Step();
    const auto& stats = rt.Physics().LastStepStats();
    const int axis = stats.sweepAxis;
    auto along = [axis](Vec3 v) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); };
    int alongAxis = 0, touching = 0;
    for (const Placed& m : many)
      for (const Placed& f : few) {
        const Vec3 pm = m.o->Position(), pf = f.o->Position();
        const Vec3 hm = m.size * 0.5f, hf = f.size * 0.5f;
        const bool meet =
            along(pm) - along(hm) <= along(pf) + along(hf) && along(pf) - along(hf) <= along(pm) + along(hm);
        alongAxis += meet ? 1 : 0;
        const bool touch = std::fabs(pm.x - pf.x) <= hm.x + hf.x && std::fabs(pm.y - pf.y) <= hm.y + hf.y &&
                           std::fabs(pm.z - pf.z) <= hm.z + hf.z;
        EXPECT_EQ(rt.Physics().IsTouching(*m.o, *f.o), touch) << m.o->Name() << "-" << f.o->Name();
        touching += touch ? 1 : 0;
      }
    EXPECT_EQ(stats.candidatePairs, alongAxis);
    // The boxes are upright: only the pairs whose bounds overlap, the touching ones, go on to
    // the exact test (every pair has one moving box).
    EXPECT_EQ(stats.narrowTests, touching);
    EXPECT_GT(alongAxis, 0);
  }
}

// Sparse short volumes along a long squad, one long one, and the other way round: few moving
// volumes among many still ones.
INSTANTIATE_TEST_SUITE_P(
    Lists, SweepSkip,
    ::testing::Values(SkipCase{"sparseShort", 300, 6, 0.5f, 150}, SkipCase{"oneLong", 300, 1, 40, 150},
                      SkipCase{"someLong", 200, 8, 12, 150}, SkipCase{"fewAmongMany", 5, 300, 0.5f, 150},
                      SkipCase{"crowded", 200, 40, 1, 10}),
    [](const ::testing::TestParamInfo<SkipCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace physics_test

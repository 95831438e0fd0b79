// Crowds of contacts found in scrambled order along the sweep still reach their objects in
// registration order, step after step, whatever the serials' range: checked against a plain
// model that walks every pair in registration order.
#include <cstdint>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

struct OrderCase {
  const char* name;
  int early;        // volumes registered first
  int burnt;        // volumes registered and destroyed between the two groups
  int late;         // volumes registered after them
  bool acrossOnly;  // only pairs of an early and a late volume collide
};

class ContactOrder : public PhysicsTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ContactOrder, CrowdsAreReportedInRegistrationOrderAsTheyComeAndGo) {
  const OrderCase& c = GetParam();
  constexpr int kEarly = 3, kLate = 4;
  if (c.acrossOnly) {
    rt.Physics().SetLayerCollision(kEarly, kEarly, false);
    rt.Physics().SetLayerCollision(kLate, kLate, false);
  }
  std::vector<SceneObject*> crowd;
  std::vector<int> layer;
  auto add = [&](int count, int onLayer) {
    for (int i = 0; i < count; ++i) {
      SceneObject& o = Box("V" + std::to_string(crowd.size()), {0, 0, 0});
      if (c.acrossOnly) o.SetLayer(onLayer);
      crowd.push_back(&o);
      layer.push_back(onLayer);
    }
  };
  add(c.early, kEarly);
  // Children of one holder, gone with it at once.
  SceneObject& holder = rt.CreateObject("Burnt");
  for (int i = 0; i < c.burnt; ++i)
    rt.CreateObject("Burnt", &holder).AddComponent<TriggerVolume>().SetBox({}, {1, 1, 1});
  rt.DestroyImmediate(&holder);
  add(c.late, kLate);

  const size_t n = crowd.size();
  std::vector<uint8_t> was(n * n, 0);
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int step = 0; step < 6; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    // Unit boxes scattered over half a unit all touch; those sent far off, in a row, touch none.
    std::vector<bool> near(n);
    for (size_t i = 0; i < n; ++i) {
      near[i] = step == 0 || step == 5 || next() % 3 != 0;
      float jitter = static_cast<float>(next() % 1000) / 2000.0f;
      crowd[i]->SetPosition(near[i] ? Vec3{jitter, static_cast<float>(next() % 1000) / 2000.0f, 0.25f}
                                    : Vec3{100 + 3 * static_cast<float>(i), 0, jitter});
    }
    Lines want;
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j) {
        const bool collide = !c.acrossOnly || layer[i] != layer[j];
        const bool now = collide && near[i] && near[j];
        uint8_t& before = was[i * n + j];
        const char* kind = now ? (before ? "stay" : "enter") : (before ? "exit" : nullptr);
        before = now ? 1 : 0;
        if (!kind) continue;
        want.push_back(crowd[i]->Name() + " " + kind + " " + crowd[j]->Name());
        want.push_back(crowd[j]->Name() + " " + kind + " " + crowd[i]->Name());
      }
    EXPECT_EQ(Step(), want);
  }
}

// Few contacts; many, with serials within one byte; many, the later serials across a byte;
// all pairs of a crowd whose serials cross a byte in both halves of the key.
INSTANTIATE_TEST_SUITE_P(Crowds, ContactOrder,
                         ::testing::Values(OrderCase{"few", 5, 0, 3, false},
                                           OrderCase{"oneByte", 6, 0, 14, false},
                                           OrderCase{"lateAcrossAByte", 8, 500, 12, true},
                                           OrderCase{"bothHalvesAcrossAByte", 6, 245, 14, false},
                                           OrderCase{"serialsPastTwoBytes", 9, 65600, 10, true}),
                         [](const ::testing::TestParamInfo<OrderCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace physics_test

// The spiral placement, frame by frame, against the glide written out plainly: every runner moves
// 4% of the way to its slot, from wherever it stands at the frame, bit for bit; a runner that can
// get no closer is left alone, and anything that moves it, or moves its slot, starts it again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/squad/Formation.h"
#include "platform/core/Runtime.h"

namespace {

using platform::Runtime;
using platform::SameBits;
using platform::SceneObject;
using platform::Vec3;

std::string Show(Vec3 v) {
  return std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z);
}

// The slot of child i, as the spiral defines it: counted from 1.
Vec3 Slot(const game::Formation& f, size_t i) {
  const float step = f.angleFactor * 137.5f * 0.017453292f;
  float k = static_cast<float>(i + 1);
  float r = f.radiusFactor * std::sqrt(k);
  float theta = step * k;
  return {r * std::cos(theta), 0, r * std::sin(theta)};
}

struct Squad {
  Runtime rt;
  SceneObject* leader;
  SceneObject* squad;
  game::Formation* formation;

  explicit Squad(int runners) {
    leader = &rt.CreateObject("Leader");
    leader->SetPosition({2, 0, 5});
    leader->SetEulerAngles({0, 20, 0});
    squad = &rt.CreateObject("Squad", leader);
    formation = &squad->AddComponent<game::Formation>();
    for (int i = 0; i < runners; ++i) {
      SceneObject& r = rt.CreateObject("Runner", squad);
      r.SetLocalPosition({0.25f * static_cast<float>(i % 5), 0, -0.5f * static_cast<float>(i)});
      rt.CreateObject("Body", &r).SetLocalPosition({0, 0.5f, 0});
    }
  }
  SceneObject& Runner(int i) { return *squad->Child(i); }
  // One frame, checked against the plain glide from where each runner stood before it. While
  // the squad is running, the leader moves first, as its physics step does.
  void Frame(bool leaderRuns) {
    if (leaderRuns) leader->Translate({0, 0, 0.15f});
    std::vector<Vec3> expected;
    for (int i = 0; i < squad->ChildCount(); ++i) {
      Vec3 old = Runner(i).LocalPosition();
      expected.push_back(
          formation->IsEnabled() ? old + (Slot(*formation, static_cast<size_t>(i)) - old) * 0.04f : old);
    }
    rt.Frame(1.0 / 60);
    for (int i = 0; i < squad->ChildCount(); ++i) {
      SceneObject& r = Runner(i);
      Vec3 got = r.LocalPosition();
      ASSERT_TRUE(SameBits(got, expected[static_cast<size_t>(i)]))
          << "runner " << i << " at " << Show(got) << ", expected " << Show(expected[static_cast<size_t>(i)]);
      // What the caches derived from it hold agrees with the placement.
      Vec3 world = squad->TransformPoint(got);
      ASSERT_TRUE(SameBits(r.Position(), world)) << "runner " << i;
      Vec3 body = r.TransformPoint({0, 0.5f, 0});
      ASSERT_TRUE(SameBits(r.Child(0)->Position(), body)) << "runner " << i << "'s body";
    }
  }
  // Frames until no runner moves any more; the glide gets there within a few hundred.
  int Settle(bool leaderRuns) {
    for (int n = 1; n <= 2000; ++n) {
      std::vector<Vec3> before;
      for (int i = 0; i < squad->ChildCount(); ++i) before.push_back(Runner(i).LocalPosition());
      Frame(leaderRuns);
      if (::testing::Test::HasFatalFailure()) return -1;
      bool moved = false;
      for (int i = 0; i < squad->ChildCount(); ++i)
        moved = moved || !SameBits(before[static_cast<size_t>(i)], Runner(i).LocalPosition());
      if (!moved) return n;
    }
    return -1;
  }
  // Frames until some runners have settled while others still glide: the spiral then visits
  // only those. False if that never happens.
  bool SettlePartly() {
    for (int n = 1; n <= 2000; ++n) {
      std::vector<Vec3> before;
      for (int i = 0; i < squad->ChildCount(); ++i) before.push_back(Runner(i).LocalPosition());
      Frame(true);
      if (::testing::Test::HasFatalFailure()) return false;
      int still = 0;
      for (int i = 0; i < squad->ChildCount(); ++i)
        still += SameBits(before[static_cast<size_t>(i)], Runner(i).LocalPosition()) ? 1 : 0;
      if (still >= 8 && still <= squad->ChildCount() - 8) return true;
    }
    return false;
  }
  std::vector<uint32_t> Versions() {
    std::vector<uint32_t> out;
    for (int i = 0; i < squad->ChildCount(); ++i) out.push_back(Runner(i).LocalTransformVersion());
    return out;
  }
};

TEST(Formation, RunnersGlideOntoTheirSlotsAndThenStay) {
  for (bool leaderRuns : {false, true}) {
    SCOPED_TRACE(leaderRuns ? "leader running" : "leader standing");
    Squad s(30);
    int frames = s.Settle(leaderRuns);
    ASSERT_GT(frames, 100) << "the runners started off their slots";
    // Settled: as close to the slot as floats get, but not always on it.
    for (int i = 0; i < 30; ++i) {
      Vec3 d = s.Runner(i).LocalPosition() - Slot(*s.formation, static_cast<size_t>(i));
      EXPECT_LT(d.Length(), 1e-4f) << "runner " << i;
    }
    // Nothing changes for a runner that cannot get closer, so nothing is told it moved.
    std::vector<uint32_t> versions = s.Versions();
    for (int n = 0; n < 20; ++n) s.Frame(leaderRuns);
    EXPECT_EQ(s.Versions(), versions);
  }
}

TEST(Formation, ARunnerMovedOrGivenAnotherSlotGlidesAgain) {
  struct Case {
    const char* what;
    std::function<void(Squad&)> change;
    std::vector<int> moving;  // runners that must move again at the next frame
  };
  const Case cases[] = {
      {"moved by its local position",
       [](Squad& s) {
         s.Runner(3).SetLocalPosition({1, 0, 1});
       },
       {3}},
      {"moved in the world",
       [](Squad& s) {
         s.Runner(5).SetPosition(s.Runner(5).Position() + Vec3{0, 0, 2});
       },
       {5}},
      {"moved by a tiny step",
       [](Squad& s) {
         Vec3 p = s.Runner(7).LocalPosition();
         s.Runner(7).SetLocalPosition({std::nextafter(p.x, 100.0f), p.y, p.z});
       },
       {}},
      // Signed zero: the glide writes +0 over a -0 height, which compares equal as a float.
      {"lifted to minus zero",
       [](Squad& s) {
         Vec3 p = s.Runner(2).LocalPosition();
         s.Runner(2).SetLocalPosition({p.x, -0.0f, p.z});
       },
       {2}},
      {"a runner before it destroyed",
       [](Squad& s) { s.rt.DestroyImmediate(&s.Runner(10)); },
       {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28}},
      {"a runner added",
       [](Squad& s) {
         SceneObject& r = s.rt.CreateObject("Runner", s.squad);
         s.rt.CreateObject("Body", &r).SetLocalPosition({0, 0.5f, 0});
       },
       {30}},
      {"a runner moved up the order",
       [](Squad& s) { s.Runner(20).SetSiblingIndex(4); },
       {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
      {"the spiral widened", [](Squad& s) { s.formation->radiusFactor = 0.35f; }, {0, 1, 2, 28, 29}},
      {"the spiral turned", [](Squad& s) { s.formation->angleFactor = 1.25f; }, {0, 1, 2, 28, 29}},
  };
  for (bool partly : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (partly ? ", while some still glide" : ", once settled"));
      Squad s(30);
      if (partly)
        ASSERT_TRUE(s.SettlePartly());
      else
        ASSERT_GT(s.Settle(true), 0);
      c.change(s);
      std::vector<Vec3> before;
      for (int i = 0; i < s.squad->ChildCount(); ++i) before.push_back(s.Runner(i).LocalPosition());
      s.Frame(true);
      ASSERT_FALSE(HasFatalFailure());
      for (int i : c.moving)
        EXPECT_FALSE(SameBits(before[static_cast<size_t>(i)], s.Runner(i).LocalPosition())) << "runner " << i;
      // And it settles again, every frame on the plain glide.
      EXPECT_GT(s.Settle(true), 0);
    }
}

TEST(Formation, ASwitchedOffSpiralLeavesTheRunnersWhereTheyAre) {
  Squad s(12);
  for (int n = 0; n < 30; ++n) s.Frame(true);
  s.formation->SetEnabled(false);
  for (int n = 0; n < 10; ++n) s.Frame(true);
  ASSERT_FALSE(HasFatalFailure());
  s.formation->SetEnabled(true);
  EXPECT_GT(s.Settle(true), 0);
}

}  // namespace

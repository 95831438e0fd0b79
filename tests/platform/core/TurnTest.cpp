// LookAt works its rotation out late; whatever happens in between, every placement read must have
// the very bits of a rotation set at the moment of the call.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"

using namespace platform;

namespace {

// The turn as it is defined: at once, through SetRotation.
void TurnNow(SceneObject& o, Vec3 point) {
  Vec3 d = point - o.Position();
  if (d.LengthSquared() < 1e-12f) return;
  o.SetRotation(Quat::LookRotation(d));
}

struct Scene {
  Runtime rt;
  SceneObject* leader;
  SceneObject* squad;
  SceneObject* runner;
  SceneObject* cap;
  SceneObject* other;
  // Enough runners for turns to be worked out in batches while the frame's behaviours run.
  std::vector<SceneObject*> crowd;
  std::vector<uint32_t> bits;  // everything read, bit for bit

  Scene() {
    leader = &rt.CreateObject("Leader");
    leader->SetPosition({1, 0, 2});
    leader->SetEulerAngles({0, 30, 0});
    squad = &rt.CreateObject("Squad", leader);
    squad->SetLocalEulerAngles({0, 180, 0});
    runner = &rt.CreateObject("Runner", squad);
    runner->SetLocalPosition({0.5f, 0, -1});
    cap = &rt.CreateObject("Cap", runner);
    cap->SetLocalPosition({0, 1.45f, 0.2f});
    other = &rt.CreateObject("Other");
    other->SetPosition({-3, 0, 5});
    other->SetEulerAngles({10, 0, 0});
    for (int i = 0; i < 41; ++i) {
      crowd.push_back(&rt.CreateObject("Crowd", squad));
      crowd.back()->SetLocalPosition({0.3f * static_cast<float>(i % 7) - 1, 0, 0.2f * static_cast<float>(i)});
    }
  }
  // Toward points level with the crowd, but every fifth a little higher.
  static Vec3 CrowdPoint(int i) {
    return {static_cast<float>(i % 9) - 4, i % 5 == 4 ? 0.5f : 0, 250 - 10 * static_cast<float>(i % 3)};
  }
  void Read(float v) { bits.push_back(std::bit_cast<uint32_t>(v)); }
  void Read(Vec3 v) {
    Read(v.x);
    Read(v.y);
    Read(v.z);
  }
  void Read(Quat q) {
    Read(q.x);
    Read(q.y);
    Read(q.z);
    Read(q.w);
  }
  void ReadAll(const SceneObject& o) {
    Read(o.LocalRotation());
    Read(o.Rotation());
    Read(o.Position());
    Read(o.LocalEulerAngles());
  }
};

using Turn = std::function<void(SceneObject&, Vec3)>;

struct TurnCase {
  const char* name;
  std::function<void(Scene&, const Turn&)> run;
};

TEST(Turns, LateRotationsReadLikeOnesSetAtTheCall) {
  const Vec3 end{0, 0, 250}, high{3, 0.7f, 40};
  const std::vector<TurnCase> cases = {
      {"read at once",
       [&](Scene& s, const Turn& turn) {
         turn(*s.runner, end);
         s.ReadAll(*s.runner);
         s.Read(s.cap->Position());
       }},
      {"a child read first",
       [&](Scene& s, const Turn& turn) {
         turn(*s.runner, high);
         s.Read(s.cap->Position());
         s.ReadAll(*s.runner);
       }},
      {"the parent turns before the read",
       [&](Scene& s, const Turn& turn) {
         turn(*s.runner, end);
         s.squad->SetLocalEulerAngles({0, 0, 0});
         s.ReadAll(*s.runner);
         s.Read(s.cap->Position());
       }},
      {"moved before the read",
       [&](Scene& s, const Turn& turn) {
         turn(*s.runner, high);
         s.runner->SetLocalPosition({2, 0, 3});
         s.ReadAll(*s.runner);
         s.Read(s.cap->Position());
       }},
      {"turned twice",
       [&](Scene& s, const Turn& turn) {
         turn(*s.runner, end);
         turn(*s.runner, high);
         s.ReadAll(*s.runner);
       }},
      {"rotation set after",
       [&](Scene& s, const Turn& turn) {
         turn(*s.runner, end);
         s.runner->SetLocalRotation(Quat::Euler(0, 45, 0));
         s.ReadAll(*s.runner);
         turn(*s.runner, high);
         s.runner->SetRotation(Quat::Euler(5, 45, 0));
         s.ReadAll(*s.runner);
       }},
      {"re-parented, keeping the world placement",
       [&](Scene& s, const Turn& turn) {
         turn(*s.runner, high);
         s.runner->SetParent(s.other);
         s.ReadAll(*s.runner);
       }},
      {"re-parented, keeping the local placement",
       [&](Scene& s, const Turn& turn) {
         turn(*s.runner, high);
         s.runner->SetParent(s.other, false);
         s.ReadAll(*s.runner);
         s.Read(s.cap->Position());
       }},
      {"copied",
       [&](Scene& s, const Turn& turn) {
         turn(*s.runner, end);
         SceneObject& copy = s.rt.Spawn(*s.runner, s.squad);
         s.ReadAll(copy);
         s.ReadAll(*s.runner);
       }},
      {"a root",
       [&](Scene& s, const Turn& turn) {
         turn(*s.other, high);
         s.ReadAll(*s.other);
       }},
      {"across frames, several at once",
       [&](Scene& s, const Turn& turn) {
         turn(*s.runner, end);
         turn(*s.other, high);
         turn(*s.cap, end);
         s.rt.Frame(0.02);
         s.ReadAll(*s.cap);
         s.ReadAll(*s.runner);
         s.ReadAll(*s.other);
       }},
      // The frame's pass renews a placement in place only where nothing else touched it.
      {"then a move above, then the frame",
       [&](Scene& s, const Turn& turn) {
         s.Read(s.cap->Position());
         turn(*s.runner, end);
         turn(*s.cap, high);
         s.leader->SetPosition({4, 0, 9});
         s.squad->SetLocalEulerAngles({0, 90, 0});
         s.rt.Frame(0.02);
         s.ReadAll(*s.runner);
         s.ReadAll(*s.cap);
       }},
      {"then its own move, then the frame",
       [&](Scene& s, const Turn& turn) {
         s.Read(s.runner->Position());
         turn(*s.runner, end);
         s.runner->SetLocalPosition({1, 0, 1});
         s.rt.Frame(0.02);
         s.ReadAll(*s.runner);
         s.Read(s.runner->LossyScale());
         turn(*s.runner, high);
         s.runner->SetLocalScale({2, 2, 2});
         s.rt.Frame(0.02);
         s.ReadAll(*s.runner);
         s.Read(s.cap->Position());
       }},
      {"untouched until the frame",
       [&](Scene& s, const Turn& turn) {
         s.Read(s.cap->Position());
         turn(*s.runner, end);
         turn(*s.other, high);
         s.rt.Frame(0.02);
         s.ReadAll(*s.runner);
         s.ReadAll(*s.other);
         s.Read(s.cap->Position());
       }},
      {"one destroyed before the frame",
       [&](Scene& s, const Turn& turn) {
         turn(*s.cap, end);
         turn(*s.runner, high);
         s.rt.DestroyImmediate(s.cap);
         turn(*s.other, end);
         s.rt.Frame(0.02);
         s.ReadAll(*s.runner);
         s.ReadAll(*s.other);
       }},
      {"a crowd, read and moved in between",
       [&](Scene& s, const Turn& turn) {
         for (SceneObject* c : s.crowd) s.Read(c->Position());
         for (int i = 0; i < static_cast<int>(s.crowd.size()); ++i) {
           turn(*s.crowd[i], Scene::CrowdPoint(i));
           if (i == 10) s.ReadAll(*s.crowd[3]);
           if (i == 20) s.leader->SetPosition({4, 0, 9});
           if (i == 25) s.crowd[12]->SetLocalPosition({2, 0, 2});
           if (i == 33) s.crowd[30]->SetLocalRotation(Quat::Euler(0, 20, 0));
         }
         s.rt.Frame(0.02);
         for (SceneObject* c : s.crowd) s.ReadAll(*c);
       }},
      {"a crowd, some turned again or gone before the frame",
       [&](Scene& s, const Turn& turn) {
         for (SceneObject* c : s.crowd) s.Read(c->Position());
         for (int i = 0; i < static_cast<int>(s.crowd.size()); ++i) turn(*s.crowd[i], Scene::CrowdPoint(i));
         for (int i = 0; i < 6; ++i) turn(*s.crowd[i], high);
         s.rt.DestroyImmediate(s.crowd[40]);
         s.crowd.pop_back();
         s.rt.DestroyImmediate(s.crowd[2]);
         s.crowd.erase(s.crowd.begin() + 2);
         s.rt.Frame(0.02);
         for (SceneObject* c : s.crowd) s.ReadAll(*c);
       }},
      // Dirty runners (their parent moved since they were read) are placed by the turn itself.
      {"a crowd, turned after the leader moved",
       [&](Scene& s, const Turn& turn) {
         for (SceneObject* c : s.crowd) s.Read(c->Position());
         s.leader->SetPosition({4, 0, 9});
         for (int i = 0; i < static_cast<int>(s.crowd.size()); ++i) {
           turn(*s.crowd[i], Scene::CrowdPoint(i));
           if (i == 17) s.Read(s.crowd[5]->Position());
           if (i == 30) s.squad->SetLocalEulerAngles({0, 90, 0});
         }
         s.rt.Frame(0.02);
         for (SceneObject* c : s.crowd) s.ReadAll(*c);
         s.Read(s.cap->Position());
       }},
      {"dirty, looking at the point it stands on",
       [&](Scene& s, const Turn& turn) {
         // At the squad's origin, which is the leader's.
         s.runner->SetLocalPosition({0, 0, 0});
         s.Read(s.runner->Position());
         s.leader->SetPosition({4, 0, 9});
         turn(*s.runner, s.leader->Position());
         s.ReadAll(*s.runner);
         s.Read(s.runner->LossyScale());
       }},
  };
  const Turn late = [](SceneObject& o, Vec3 p) { o.LookAt(p); };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scene now, later;
    c.run(now, TurnNow);
    c.run(later, late);
    ASSERT_FALSE(now.bits.empty());
    EXPECT_EQ(later.bits, now.bits);
    std::string why;
    EXPECT_TRUE(later.rt.Validate(&why)) << why;
  }
}

TEST(Turns, ALateTurnChangesTheVersionsAtTheCall) {
  Scene s;
  uint32_t world = s.cap->WorldTransformVersion();
  uint32_t local = s.runner->LocalTransformVersion();
  s.runner->LookAt({0, 0, 250});
  EXPECT_NE(s.runner->LocalTransformVersion(), local);
  EXPECT_NE(s.cap->WorldTransformVersion(), world) << "what lies below sees the turn";
  world = s.cap->WorldTransformVersion();
  EXPECT_EQ(s.cap->WorldTransformVersion(), world);
  // Looking at the point it stands on changes nothing.
  local = s.runner->LocalTransformVersion();
  s.runner->LookAt(s.runner->Position());
  EXPECT_EQ(s.runner->LocalTransformVersion(), local);
}

}  // namespace

// LookAt works its rotation out late; whatever happens in between, every placement read must have
// the very bits of a rotation set at the moment of the call.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"

using namespace platform;

namespace {

// The turn as it is defined: at once, through SetRotation.
void TurnNow(SceneObject& o, Vec3 point) {
  // The direction comes from the world position at the moment of the call, so later moves of the
  // object or its parents have no effect on the aim. This is the reference the late turns are
  // compared with.
  Vec3 d = point - o.Position();
  // Squared length, so the limit is a distance of 1e-6. Closer than that there is no direction to
  // look in, and the object keeps the rotation it has.
  if (d.LengthSquared() < 1e-12f) return;
  o.SetRotation(Quat::LookRotation(d));
}

// Leader carries Squad, Squad carries Runner and the crowd, Runner carries Cap, and Other stands
// apart as a root. Each case gets two of these built the same way, so any difference in what they
// read comes from how the turns were made.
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
    // Indices run from 0 to 40 and the cases below rely on them. Number 40, for example, stands at
    // x = 0.3 * 5 - 1 = 0.5 and z = 8 under the squad.
    for (int i = 0; i < 41; ++i) {
      crowd.push_back(&rt.CreateObject("Crowd", squad));
      crowd.back()->SetLocalPosition({0.3f * static_cast<float>(i % 7) - 1, 0, 0.2f * static_cast<float>(i)});
    }
  }
  // Toward points level with the crowd, but every fifth a little higher.
  static Vec3 CrowdPoint(int i) {
    // Neighbours in the crowd get different points. For i = 4 this gives x = 0, y = 0.5 and z =
    // 250 - 10 * 1 = 240; for i = 5 it gives x = 1, y = 0 and z = 230.
    return {static_cast<float>(i % 9) - 4, i % 5 == 4 ? 0.5f : 0, 250 - 10 * static_cast<float>(i % 3)};
  }
  // Bits rather than floats are kept because a float comparison takes 0 and -0 as equal and a NaN
  // as unequal to itself.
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
  // What caches count on: a version read again is the same only if the placement it stands for
  // is, bit for bit (the numbers themselves may differ from the turn at the call's).
  struct Seen {
    // Versions as they stood at the last ReadVersions of the object, with the bits of the
    // placements they stood for.
    uint32_t local, world;
    std::vector<uint32_t> localBits, worldBits;
  };
  std::map<const SceneObject*, Seen> seen;
  // Counts the times a placement changed under an unchanged version, which would leave a cache
  // stale. The test expects it to stay 0.
  int versionsKeptThroughChanges = 0;
  // Read can only append to `bits`, so the log is swapped out for an empty vector and swapped back
  // afterwards. The second swap leaves the new values in `saved` and the log as it was.
  std::vector<uint32_t> BitsOf(Vec3 a, Quat b, Vec3 c) {
    std::vector<uint32_t> saved;
    std::swap(saved, bits);
    Read(a);
    Read(b);
    Read(c);
    std::swap(saved, bits);
    return saved;
  }
  void ReadVersions(const SceneObject& o) {
    // The versions are taken before any placement is read. If a pending turn only showed in the
    // version once a read had worked it out, the old number would be stored here with the new
    // bits, and the check below would catch it.
    Seen now{o.LocalTransformVersion(), o.WorldTransformVersion(), {}, {}};
    now.localBits = BitsOf(o.LocalPosition(), o.LocalRotation(), o.LocalScale());
    now.worldBits = BitsOf(o.Position(), o.Rotation(), o.LossyScale());
    // The first reading of an object has nothing to be compared with. After that, only the same
    // version with other bits counts as an error; a new version with the same bits is allowed.
    auto it = seen.find(&o);
    if (it != seen.end()) {
      if (it->second.local == now.local && it->second.localBits != now.localBits)
        ++versionsKeptThroughChanges;
      if (it->second.world == now.world && it->second.worldBits != now.worldBits)
        ++versionsKeptThroughChanges;
    }
    // Each reading is compared with the one just before it, not with the whole history.
    seen[&o] = now;
    // Only the placement goes into the compared log. The version numbers may differ between the
    // two scenes, so they stay out of it.
    Read(o.Position());
    Read(o.Rotation());
  }
  // The local rotation is read first, so that a pending turn is met through the value it sets
  // before any world placement is asked for.
  void ReadAll(const SceneObject& o) {
    Read(o.LocalRotation());
    Read(o.Rotation());
    Read(o.Position());
    Read(o.LocalEulerAngles());
  }
};

using Turn = std::function<void(SceneObject&, Vec3)>;

// The script takes the turn as a parameter, so the same steps run once with TurnNow and once with
// LookAt.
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
         // The cap sits off the runner's axis, at z = 0.2, so its position depends on the runner's
         // rotation. Reading it must bring in the pending turn of the object above.
         s.Read(s.cap->Position());
         s.ReadAll(*s.runner);
       }},
      {"the parent turns before the read",
       [&](Scene& s, const Turn& turn) {
         turn(*s.runner, end);
         // The turn fixes a local rotation against the squad's angles at the call, and the runner
         // then swings round with the squad. Working it out against the new angles would give
         // another local rotation.
         s.squad->SetLocalEulerAngles({0, 0, 0});
         s.ReadAll(*s.runner);
         s.Read(s.cap->Position());
       }},
      {"moved before the read",
       [&](Scene& s, const Turn& turn) {
         turn(*s.runner, high);
         // The aim is from where the runner stood at the call, not from {2, 0, 3}.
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
         // A rotation set after the turn replaces it; the pending turn must not come back over it
         // at a later read. The second half checks the same for a world rotation.
         s.runner->SetLocalRotation(Quat::Euler(0, 45, 0));
         s.ReadAll(*s.runner);
         turn(*s.runner, high);
         s.runner->SetRotation(Quat::Euler(5, 45, 0));
         s.ReadAll(*s.runner);
       }},
      {"re-parented, keeping the world placement",
       [&](Scene& s, const Turn& turn) {
         turn(*s.runner, high);
         // Keeping the world placement needs the turned rotation, so the turn has to count before
         // the parent changes.
         s.runner->SetParent(s.other);
         s.ReadAll(*s.runner);
       }},
      {"re-parented, keeping the local placement",
       [&](Scene& s, const Turn& turn) {
         turn(*s.runner, high);
         // Here the local rotation is what carries over, and it must be the one worked out under
         // the squad, not under the new parent.
         s.runner->SetParent(s.other, false);
         s.ReadAll(*s.runner);
         s.Read(s.cap->Position());
       }},
      {"copied",
       [&](Scene& s, const Turn& turn) {
         turn(*s.runner, end);
         // The copy is read before its source, so it must hold the turn without a read of the
         // source having settled it.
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
         // The cap hangs from the runner, whose own turn is still pending. The cap's local
         // rotation is right only if it is worked out against the runner's rotation after that
         // turn.
         turn(*s.cap, end);
         s.rt.Frame(0.02);
         s.ReadAll(*s.cap);
         s.ReadAll(*s.runner);
         s.ReadAll(*s.other);
       }},
      // The frame's pass renews a placement in place only where nothing else touched it.
      {"then a move above, then the frame",
       [&](Scene& s, const Turn& turn) {
         // Reading the cap first brings the whole chain above it up to date, so the turns start
         // from placements that are current.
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
         // The move comes between the turn and the frame, so the frame must keep the new position
         // along with the rotation aimed from the old one. The second half does the same with a
         // scale.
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
         // The cap was turned first and is gone by the frame, while turns made before and after
         // its destruction still have to come out right.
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
           // Runners 0 to 20 aimed from their places under the old leader position, and 21 to 40
           // aim from the new ones. The steps at 10, 25 and 33 each touch a runner that has
           // already turned.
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
         // The first six now have two turns each, and the later one must win.
         for (int i = 0; i < 6; ++i) turn(*s.crowd[i], high);
         s.rt.DestroyImmediate(s.crowd[40]);
         // The pointer is dropped together with the object, since the loops below read every
         // entry. Number 40 goes before number 2 so that erasing does not shift the indices used
         // here.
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
           // Runners 0 to 30 have turned and swing round with the squad; 31 to 40 turn under its
           // new angles.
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
         // The runner stands where the leader does, so the distance is nothing and the turn must
         // leave its rotation alone. The reads must still show the leader's move to {4, 0, 9}.
         turn(*s.runner, s.leader->Position());
         s.ReadAll(*s.runner);
         s.Read(s.runner->LossyScale());
       }},
      // Dirty runners toward one point under one parent are worked out together, field by field;
      // whatever reads or changes one of them first works its turn out alone.
      {"a dirty crowd toward one point, read and changed in between",
       [&](Scene& s, const Turn& turn) {
         for (SceneObject* c : s.crowd) s.ReadVersions(*c);
         s.leader->SetPosition({4, 0, 9});
         for (int i = 0; i < static_cast<int>(s.crowd.size()); ++i) {
           turn(*s.crowd[i], end);
           // Up to i = 24 each of these steps touches runner i - 1, the one turned just before,
           // and each does it in a different way.
           if (i == 2) s.Read(s.crowd[1]->Position());
           if (i == 4) s.ReadVersions(*s.crowd[3]);
           if (i == 6) s.crowd[5]->SetLocalPosition({2, 0, 2});
           if (i == 8) s.crowd[7]->SetLocalScale({2, 2, 2});
           if (i == 10) s.crowd[9]->SetLocalRotation(Quat::Euler(0, 20, 0));
           if (i == 12) s.crowd[11]->SetRotation(Quat::Euler(0, -20, 0));
           if (i == 14) s.Read(s.crowd[13]->LocalRotation());
           if (i == 20) s.crowd[19]->SetParent(s.other);
           if (i == 22) s.crowd[21]->SetParent(s.other, false);
           // The copy is not added to the crowd, so this is the one place where it is read.
           if (i == 24) s.ReadAll(s.rt.Spawn(*s.crowd[23], s.squad));
           // Turns up to 27 aimed from under the leader's earlier place, and those from 28 on aim
           // from the new one. The squad's turn at 35 splits the rest again.
           if (i == 27) s.leader->SetPosition({4, 0, 12});
           if (i == 35) s.squad->SetLocalEulerAngles({0, 90, 0});
         }
         // Number 25 turned before the leader's second move, 36 and 37 after the squad's turn, so
         // the frame finds some turns already worked out and others still waiting.
         for (int i : {25, 36, 37}) s.ReadVersions(*s.crowd[i]);
         s.rt.Frame(0.02);
         for (SceneObject* c : s.crowd) {
           s.ReadAll(*c);
           s.ReadVersions(*c);
         }
       }},
      {"a dirty crowd, some standing on the point",
       [&](Scene& s, const Turn& turn) {
         // These five stand on the point the whole crowd looks at. Their turns must change
         // nothing, though they come in the middle of runners that do turn.
         for (int i : {0, 5, 9, 20, 33}) s.crowd[static_cast<size_t>(i)]->SetLocalPosition({0, 0, 0});
         for (SceneObject* c : s.crowd) s.ReadVersions(*c);
         s.leader->SetPosition({4, 0, 9});
         const Vec3 origin = s.leader->Position();  // where the squad's origin is
         for (int i = 0; i < static_cast<int>(s.crowd.size()); ++i) {
           turn(*s.crowd[i], origin);
           if (i == 10) s.ReadVersions(*s.crowd[9]);
         }
         // It stood on the point when it was turned, so it has no new rotation. Aiming from {1, 0,
         // 1} instead would give it one.
         s.crowd[20]->SetLocalPosition({1, 0, 1});
         s.rt.Frame(0.02);
         for (SceneObject* c : s.crowd) {
           s.ReadAll(*c);
           s.ReadVersions(*c);
         }
       }},
      // Once the runner's cap is read, the squad marks its runners one by one as the leader moves.
      {"a dirty crowd, some on the point, then a move marked one by one",
       [&](Scene& s, const Turn& turn) {
         for (int i : {3, 33, 36, 40}) s.crowd[static_cast<size_t>(i)]->SetLocalPosition({0, 0, 0});
         for (SceneObject* c : s.crowd) s.ReadVersions(*c);
         s.leader->SetPosition({4, 0, 9});
         const Vec3 origin = s.leader->Position();
         for (SceneObject* c : s.crowd) turn(*c, origin);
         s.Read(s.cap->Position());
         // The second move comes after the turns, so the aim must still be from the places under
         // {4, 0, 9}, while the positions read are those under {6, 0, 9}.
         s.leader->SetPosition({6, 0, 9});
         s.rt.Frame(0.02);
         for (SceneObject* c : s.crowd) {
           s.ReadAll(*c);
           s.ReadVersions(*c);
         }
       }},
      {"a dirty crowd, one gone before the frame",
       [&](Scene& s, const Turn& turn) {
         for (SceneObject* c : s.crowd) s.ReadVersions(*c);
         s.leader->SetPosition({4, 0, 9});
         for (SceneObject* c : s.crowd) turn(*c, end);
         // The last runner turned goes while its turn may still be waiting with the others.
         s.rt.DestroyImmediate(s.crowd[40]);
         s.crowd.pop_back();
         s.rt.Frame(0.02);
         for (SceneObject* c : s.crowd) {
           s.ReadAll(*c);
           s.ReadVersions(*c);
         }
       }},
      {"dirty runners and what they carry, turned in turn",
       [&](Scene& s, const Turn& turn) {
         s.Read(s.cap->Position());
         for (SceneObject* c : s.crowd) s.ReadVersions(*c);
         s.leader->SetPosition({4, 0, 9});
         turn(*s.crowd[0], end);
         turn(*s.cap, end);  // another parent: the crowd's batch so far is worked out first
         turn(*s.crowd[1], end);
         turn(*s.runner, high);
         turn(*s.crowd[2], high);  // another point
         turn(*s.crowd[3], high);
         // Number 4 looks at the same point as 2 and 3 but from under a leader that has moved, so
         // its turn cannot share their starting placements.
         s.leader->SetPosition({5, 0, 9});
         turn(*s.crowd[4], high);
         s.rt.Frame(0.02);
         for (SceneObject* o :
              {s.crowd[0], s.crowd[1], s.crowd[2], s.crowd[3], s.crowd[4], s.runner, s.cap}) {
           s.ReadAll(*o);
           s.ReadVersions(*o);
         }
       }},
  };
  const Turn late = [](SceneObject& o, Vec3 p) { o.LookAt(p); };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh scenes for every case, since the scripts move, re-parent and destroy objects.
    Scene now, later;
    c.run(now, TurnNow);
    c.run(later, late);
    // A script that read nothing would make the comparison below pass without checking anything.
    ASSERT_FALSE(now.bits.empty());
    EXPECT_EQ(later.bits, now.bits);
    // Each scene is checked against its own earlier readings; version numbers are not compared
    // between the two.
    EXPECT_EQ(later.versionsKeptThroughChanges, 0);
    EXPECT_EQ(now.versionsKeptThroughChanges, 0);
    std::string why;
    EXPECT_TRUE(later.rt.Validate(&why)) << why;
  }
}

// Caches compare versions without reading placements, so a pending turn has to show in the
// versions straight away, both on the object and on what hangs from it.
TEST(Turns, ALateTurnChangesTheVersionsAtTheCall) {
  Scene s;
  uint32_t world = s.cap->WorldTransformVersion();
  uint32_t local = s.runner->LocalTransformVersion();
  s.runner->LookAt({0, 0, 250});
  EXPECT_NE(s.runner->LocalTransformVersion(), local);
  EXPECT_NE(s.cap->WorldTransformVersion(), world) << "what lies below sees the turn";
  world = s.cap->WorldTransformVersion();
  // Asking for the version is not a change in itself: two reads with nothing in between give the
  // same number.
  EXPECT_EQ(s.cap->WorldTransformVersion(), world);
  // Looking at the point it stands on changes nothing.
  local = s.runner->LocalTransformVersion();
  s.runner->LookAt(s.runner->Position());
  EXPECT_EQ(s.runner->LocalTransformVersion(), local);
}

}  // namespace

namespace {

// A squad of runners, each carrying a cap, under a leader that moves, and a second squad apart.
struct Crowd {
  Runtime rt;
  SceneObject* leader;
  SceneObject* squad;
  SceneObject* apart;
  std::vector<SceneObject*> runners;
  std::vector<SceneObject*> caps;

  Crowd() {
    leader = &rt.CreateObject("Leader");
    leader->SetPosition({1, 0, 2});
    leader->SetEulerAngles({0, 30, 0});
    squad = &rt.CreateObject("Squad", leader);
    squad->SetLocalEulerAngles({0, 170, 0});
    // The uneven scale is carried down to the runners and caps, so their world scales are worth
    // comparing too.
    squad->SetLocalScale({1, 1.5f, 1});
    apart = &rt.CreateObject("Apart");
    apart->SetPosition({-3, 0, 5});
    // Runners 0 to 17 belong to the squad and 18 to 20 stand under Apart; the index lists in the
    // cases rely on this split. Caps have the index of their runner.
    for (int i = 0; i < 21; ++i) {
      SceneObject& r = rt.CreateObject("Runner", i < 18 ? squad : apart);
      r.SetLocalPosition({0.3f * static_cast<float>(i % 7) - 1, 0, 0.2f * static_cast<float>(i) - 2});
      runners.push_back(&r);
      SceneObject& cap = rt.CreateObject("Cap", &r);
      cap.SetLocalPosition({0, 1.45f, 0.2f});
      caps.push_back(&cap);
    }
  }
  std::vector<SceneObject*> Pick(std::initializer_list<int> at) const {
    std::vector<SceneObject*> out;
    // An index may be given twice, which the "one twice" cases use.
    for (int i : at) out.push_back(runners[static_cast<size_t>(i)]);
    return out;
  }
  // Everything a cache or a reader can see of each object: the versions and every placement.
  std::vector<uint32_t> Snapshot() const {
    std::vector<uint32_t> out;
    // Reads n floats in a row from the first member, so it relies on Vec3 and Quat holding their
    // components next to each other in order.
    auto put = [&](const float* f, int n) {
      for (int k = 0; k < n; ++k) out.push_back(std::bit_cast<uint32_t>(f[k]));
    };
    auto all = runners;
    all.insert(all.end(), caps.begin(), caps.end());
    for (const SceneObject* o : all) {
      // Unlike the log in Scene, this one includes the version numbers, so a group turn must also
      // raise them exactly as single turns do. Each object takes 2 + 20 = 22 entries, runners
      // first: a mismatch at entry 50 is in runner 2, at its seventh value.
      out.push_back(o->LocalTransformVersion());
      out.push_back(o->WorldTransformVersion());
      const Vec3 lp = o->LocalPosition(), ls = o->LocalScale(), p = o->Position(), s = o->LossyScale();
      const Quat lr = o->LocalRotation(), r = o->Rotation();
      put(&lp.x, 3);
      put(&lr.x, 4);
      put(&ls.x, 3);
      put(&p.x, 3);
      put(&r.x, 4);
      put(&s.x, 3);
    }
    return out;
  }
};

// Each function runs once on each of the two crowds. Reading a position can itself bring
// placements up to date, so even `point` has to be called on both to keep their states alike.
struct EachCase {
  const char* name;
  std::function<void(Crowd&)> before;  // the state the squad is in at the call
  std::function<std::vector<SceneObject*>(Crowd&)> objs;
  std::function<Vec3(Crowd&)> point;
};

}  // namespace

// Turning a group together is turning each in turn: the same placements and the same versions,
// whether read at once or after the frame, in every state a squad meets and in those that the
// batch must leave to the one-by-one turns.
TEST(Turns, LookAtEachIsEachOnesLookAt) {
  // Only the runners are read; their caps are left as they were.
  auto readAll = [](Crowd& c) {
    for (SceneObject* r : c.runners) (void)r->Position();
  };
  // The leader moves and the squad is read: its runners wait on it.
  auto leaderMoved = [&](Crowd& c) {
    // The order matters: the runners are read so that they are current, the leader's move makes
    // them stale, and reading the squad alone then leaves a current parent over waiting runners.
    readAll(c);
    c.leader->SetPosition({4, 0, 9});
    (void)c.squad->Position();
  };
  auto eight = [](Crowd& c) { return c.Pick({0, 1, 2, 3, 4, 5, 6, 7}); };
  // Every runner of the squad, without the three under Apart.
  auto all = [](Crowd& c) { return c.Pick({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}); };
  auto far = [](Crowd&) { return Vec3{3, 0, 250}; };
  const std::vector<EachCase> cases = {
      {"waiting on the parent", leaderMoved, all, far},
      {"waiting on the parent, five", leaderMoved,
       [](Crowd& c) {
         return c.Pick({3, 4, 5, 6, 7});
       },
       far},
      {"waiting on the parent, three", leaderMoved,
       [](Crowd& c) {
         return c.Pick({3, 4, 5});
       },
       far},
      {"read since the last move", readAll, all, far},
      {"waiting, what they carry read",
       [&](Crowd& c) {
         // Reading the caps brings the runners up to date as well, so the leader's move has to
         // reach two levels below the squad.
         for (SceneObject* cap : c.caps) (void)cap->Position();
         c.leader->SetPosition({4, 0, 9});
         (void)c.squad->Position();
       },
       all, far},
      {"what they carry read, then the parent moved",
       [&](Crowd& c) {
         for (SceneObject* cap : c.caps) (void)cap->Position();
         // The squad itself moves here and is not read again before the call.
         c.squad->SetLocalPosition({0, 0, 1});
       },
       eight, far},
      {"the parent moved with them",
       [&](Crowd& c) {
         readAll(c);
         // The squad is not read after the move, so the parent is as stale as its runners.
         c.leader->SetPosition({4, 0, 9});
       },
       eight, far},
      // Only the squad read before the leader moved: it is behind its parent, not marked.
      {"the parent behind its own",
       [&](Crowd& c) {
         (void)c.squad->Position();
         c.leader->SetPosition({4, 0, 9});
       },
       eight, far},
      {"some waiting, some read",
       [&](Crowd& c) {
         leaderMoved(c);
         (void)c.runners[2]->Position();
       },
       eight, far},
      {"one twice", leaderMoved,
       [](Crowd& c) {
         // The second turn finds the first just made, toward the same point. The versions must end
         // up as after two separate LookAt calls. Here the two stand side by side; in the next
         // case others come between them.
         return c.Pick({0, 1, 2, 3, 3, 4, 5, 6});
       },
       far},
      {"one twice, read", readAll,
       [](Crowd& c) {
         return c.Pick({0, 1, 2, 3, 4, 5, 1, 6});
       },
       far},
      {"another parent among them", leaderMoved,
       [](Crowd& c) {
         // Number 18 is under Apart, so the group cannot be worked out against one parent, and the
         // squad's runners go on after it.
         return c.Pick({0, 1, 2, 18, 3, 4, 5, 6});
       },
       far},
      {"another parent among them, read", readAll,
       [](Crowd& c) {
         return c.Pick({0, 1, 2, 18, 3, 4, 5, 6});
       },
       far},
      {"roots",
       [&](Crowd& c) {
         // With no parent there is no shared rotation above them to work against.
         for (int i : {18, 19, 20}) c.runners[static_cast<size_t>(i)]->SetParent(nullptr);
         c.runners[0]->SetParent(nullptr);
       },
       [](Crowd& c) {
         return c.Pick({18, 19, 20, 0});
       },
       far},
      {"one turning already",
       [&](Crowd& c) {
         leaderMoved(c);
         // This runner already has a turn toward another point, which the group's turn must
         // replace.
         c.runners[4]->LookAt({-5, 0, 10});
       },
       eight, far},
      {"one turning already, read",
       [&](Crowd& c) {
         readAll(c);
         c.runners[4]->LookAt({-5, 0, 10});
       },
       eight, far},
      {"what one carries turning",
       [&](Crowd& c) {
         leaderMoved(c);
         // The caps aimed while their runners still had the old rotation. Their local rotations
         // must come from that moment and then be carried along by the runners' turns.
         c.caps[2]->LookAt({0, 0, 0});
         c.caps[5]->LookAt({0, 0, 0});
       },
       eight, far},
      {"one on the point", leaderMoved, eight, [](Crowd& c) { return c.runners[5]->Position(); }},
      {"one on the point, read", readAll, eight, [](Crowd& c) { return c.runners[5]->Position(); }},
      {"a point above", leaderMoved, eight,
       [](Crowd&) {
         // The point is above the runners, so the turn needs pitch as well as yaw.
         return Vec3{3, 2, 250};
       }},
      {"a point above, read", readAll, eight,
       [](Crowd&) {
         return Vec3{3, 2, 250};
       }},
      {"a tilted parent",
       [&](Crowd& c) {
         readAll(c);
         // Under a squad pitched by 10 degrees, a level turn in the world is no longer a plain yaw
         // in local terms.
         c.squad->SetLocalEulerAngles({10, 170, 0});
         (void)c.squad->Position();
       },
       eight, far},
  };
  for (const EachCase& c : cases) {
    // Without the frame the snapshot's own reads settle any waiting turns; with it, the frame
    // comes first.
    for (bool frame : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (frame ? ", then the frame" : ""));
      Crowd one, each;
      c.before(one);
      c.before(each);
      const Vec3 point = c.point(one);
      for (SceneObject* o : c.objs(one)) o->LookAt(point);
      std::vector<SceneObject*> objs = c.objs(each);
      // The objects and then the point are asked for after `before`, so both crowds are in the
      // same state when the turns start.
      SceneObject::LookAtEach(objs.data(), objs.size(), c.point(each));
      if (frame) {
        one.rt.Frame(0.02);
        each.rt.Frame(0.02);
      }
      // Exact equality with no tolerance: the group must give the same bits and the same versions
      // as the single calls.
      EXPECT_EQ(each.Snapshot(), one.Snapshot());
      std::string why;
      EXPECT_TRUE(each.rt.Validate(&why)) << why;
    }
  }
}

// Cached world placements against a plain recomputation up the chain of parents, bit for bit,
// through every kind of change: a parent marks its children by an epoch when nothing below them
// is valid, and one by one otherwise, and a turn of a dirty child works out only what it needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"

using namespace platform;

namespace {

// A world placement, either as the object reports it or as Expected works it out.
struct Placement {
  Vec3 pos;
  Quat rot;
  Vec3 scale;
};

// UpdateWorld's sums, from the local placements alone.
Placement Expected(const SceneObject& o) {
  Vec3 lp = o.LocalPosition();
  Quat lr = o.LocalRotation();
  Vec3 ls = o.LocalScale();
  if (!o.Parent()) return {lp, lr, ls};
  // The recursion reaches the root first and combines on the way back. The local position is
  // scaled by the parent, then turned, then shifted: under a parent at (10, 0, 0) with a yaw of 90
  // degrees and scale 1, (0, 0, 1) lands at about (11, 0, 0). The order of the operations must
  // match that of the runtime, since another order could round differently and fail the comparison
  // of bits.
  Placement p = Expected(*o.Parent());
  return {p.pos + p.rot * Scale(p.scale, lp), p.rot * lr, Scale(p.scale, ls)};
}

// Bit patterns are stricter than comparing floats: 0.0 and -0.0 are equal as floats but differ
// here.
std::vector<uint32_t> Bits(const Placement& p) {
  std::vector<uint32_t> out;
  for (float f :
       {p.pos.x, p.pos.y, p.pos.z, p.rot.x, p.rot.y, p.rot.z, p.rot.w, p.scale.x, p.scale.y, p.scale.z})
    out.push_back(std::bit_cast<uint32_t>(f));
  return out;
}

// kRead and kFrame are not placement changes; the others count as one even if the object ends up
// where it was.
enum class Op {
  kMove,
  kTurnLocal,
  kScale,
  kPlaceWorld,
  kLookAt,
  kRead,
  kFrame,
  kReparent,
  kReparentLocal,
  kDestroy,
  kSpawn
};

struct Step {
  Op op;
  // A key of Scene::byName. kFrame acts on the whole runtime, yet its step still needs a name that
  // exists.
  std::string target;
};

// A leader with a squad of runners, each with a cap and the cap with a hat; and another root.
struct Scene {
  Runtime rt;
  // The pointers here, in all and in seen do not own their objects, the Runtime does. Whoever
  // destroys an object must remove it from all three.
  std::map<std::string, SceneObject*> byName;
  std::vector<SceneObject*> all;
  uint64_t changes = 0;  // placement changes anywhere
  // What the last read of an object returned, with the value of changes at that time.
  struct Seen {
    uint32_t version;
    std::vector<uint32_t> bits;
    uint64_t changes;
  };
  std::map<const SceneObject*, Seen> seen;
  int spawned = 0;
  uint32_t seed = 1;

  // Builds 39 objects: the leader, the squad, twelve runners with a cap and a hat each, and the
  // other root. It draws no random numbers, so a seed set after construction decides the whole
  // sequence.
  Scene() {
    SceneObject& leader = Add(rt.CreateObject("Leader"));
    leader.SetPosition({1, 0, 2});
    leader.SetEulerAngles({0, 30, 0});
    SceneObject& squad = Add(rt.CreateObject("Squad", &leader));
    squad.SetLocalEulerAngles({0, 180, 0});
    for (int i = 0; i < 12; ++i) {
      std::string n = std::to_string(i);
      SceneObject& r = Add(rt.CreateObject("R" + n, &squad));
      // Four columns, with each runner 0.25 further along z: runner 5 stands at x = 0.3 - 0.5 =
      // -0.2 and z = 1.25.
      r.SetLocalPosition({0.3f * static_cast<float>(i % 4) - 0.5f, 0, 0.25f * static_cast<float>(i)});
      SceneObject& c = Add(rt.CreateObject("C" + n, &r));
      c.SetLocalPosition({0, 1.45f, 0.2f});
      SceneObject& h = Add(rt.CreateObject("H" + n, &c));
      h.SetLocalPosition({0.1f, 0.3f, 0});
      h.SetLocalEulerAngles({10, 0, 5});
    }
    SceneObject& other = Add(rt.CreateObject("Other"));
    other.SetPosition({-3, 0, 5});
    other.SetEulerAngles({10, 40, 0});
  }
  // Files the object under its current name, so a name must be final and unique before the call.
  SceneObject& Add(SceneObject& o) {
    byName[o.Name()] = &o;
    all.push_back(&o);
    return o;
  }
  // The seed wraps at 32 bits. Its upper 24 bits, which a float holds exactly, are divided by
  // 2^24, so the result is at least 0 and below 1: seed 1 gives about 0.236. Being below 1 keeps
  // an index made by scaling with a container's size in range.
  float Next() {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  }
  // Gives x from -4 up to 4, z from -5 up to 15, and a height above 0 in about three of ten cases.
  // Braces evaluate their parts from left to right, so the draws keep one order and a seed repeats
  // exactly.
  Vec3 Point() { return {8 * Next() - 4, Next() < 0.3f ? Next() : 0, 20 * Next() - 5}; }

  void Read(const SceneObject& o) {
    Placement got{o.Position(), o.Rotation(), o.LossyScale()};
    // Read after the placement, which has brought the cache up to date. The second read further
    // down then shows that neither reading nor the recomputation raised the version.
    uint32_t version = o.WorldTransformVersion();
    std::vector<uint32_t> bits = Bits(got);
    EXPECT_EQ(bits, Bits(Expected(o))) << o.Name();
    EXPECT_EQ(o.WorldTransformVersion(), version) << o.Name() << ": reading changes nothing";
    auto it = seen.find(&o);
    if (it != seen.end()) {
      // Two rules are tested against the last read: different bits require a new version, and no
      // change anywhere requires the old one. If something changed elsewhere but the bits are the
      // same, either version is accepted.
      if (it->second.bits != bits) {
        EXPECT_NE(version, it->second.version) << o.Name() << " moved unseen";
      }
      if (it->second.changes == changes) {
        EXPECT_EQ(version, it->second.version) << o.Name() << " moved by nothing";
      }
    }
    seen[&o] = {version, bits, changes};
  }

  void Do(Op op, SceneObject& o) {
    switch (op) {
      case Op::kMove:
        o.SetLocalPosition(o.LocalPosition() + Vec3{0.5f * Next() - 0.25f, 0, Next()});
        break;
      case Op::kTurnLocal:
        // One time in five there is also a pitch of up to 15 degrees; otherwise it is a pure yaw.
        o.SetLocalEulerAngles({Next() < 0.2f ? 15 * Next() : 0, 360 * Next(), 0});
        break;
      case Op::kScale:
        o.SetLocalScale({1 + Next(), 1, 1 + Next()});
        break;
      case Op::kPlaceWorld:
        o.SetPosition(Point());
        break;
      case Op::kLookAt:
        // One time in ten the target is the object's own position, which gives no direction to
        // look in.
        o.LookAt(Next() < 0.1f ? o.Position() : Point());
        break;
      case Op::kRead:
        Read(o);
        // Returns without counting a change, so reads with nothing but reads and frames between
        // them must see the same version.
        return;
      case Op::kFrame:
        rt.Frame(0.02);
        return;
      case Op::kReparent:
      case Op::kReparentLocal: {
        // Runners and caps go to the other root or back under the squad.
        SceneObject* to = o.Parent() == byName["Squad"] ? byName["Other"] : byName["Squad"];
        o.SetParent(to, op == Op::kReparent);
        break;
      }
      case Op::kDestroy: {
        // Collected while the tree is whole, since IsDescendantOf needs live objects. The entries
        // are dropped before the destruction, or later steps would follow dead pointers, and a new
        // object at an old address would be compared with the old one's reads.
        std::vector<SceneObject*> gone;
        for (SceneObject* x : all)
          if (x == &o || x->IsDescendantOf(o)) gone.push_back(x);
        for (SceneObject* x : gone) seen.erase(x);
        all.erase(std::remove_if(
                      all.begin(), all.end(),
                      [&](SceneObject* x) { return std::find(gone.begin(), gone.end(), x) != gone.end(); }),
                  all.end());
        for (auto it = byName.begin(); it != byName.end();)
          it = std::find(gone.begin(), gone.end(), it->second) != gone.end() ? byName.erase(it)
                                                                             : std::next(it);
        rt.DestroyImmediate(&o);
        break;
      }
      case Op::kSpawn: {
        // Only the top object of the copy is registered. It gets its new name before Add files it:
        // S0 for the first copy, then S1.
        SceneObject& copy = rt.Spawn(o, byName["Squad"]);
        copy.SetName("S" + std::to_string(spawned++));
        Add(copy);
        break;
      }
    }
    ++changes;
  }

  void Run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      SCOPED_TRACE(s.target);
      // Looked up when the step runs, so a step can name a copy such as S0 that an earlier step
      // spawned.
      auto it = byName.find(s.target);
      ASSERT_NE(it, byName.end()) << s.target;
      Do(s.op, *it->second);
    }
  }
};

TEST(Placements, FollowEveryChangeAboveThroughEpochsAndOneByOne) {
  using enum Op;
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // The reads in each case decide which cached placements are valid when the next move comes, and
  // so which way of marking is used. Leaving one out can turn a case into a test of the other way.
  const std::vector<Case> cases = {
      {"runners read, the leader moves twice",
       {{kRead, "R0"},
        {kRead, "R5"},
        {kMove, "Leader"},
        {kMove, "Leader"},
        {kRead, "R5"},
        {kRead, "H0"},
        {kRead, "R0"}}},
      {"a hat read below a squad marked by its epoch",
       {{kRead, "R3"},
        {kTurnLocal, "Squad"},
        {kRead, "H3"},
        {kMove, "Leader"},
        {kRead, "H3"},
        {kRead, "C3"}}},
      {"one cap read makes the next marking go one by one, and back",
       {{kRead, "R1"},
        {kRead, "C2"},
        {kMove, "Leader"},
        {kRead, "R1"},
        {kMove, "Leader"},
        {kRead, "H2"},
        {kRead, "C2"},
        {kMove, "Squad"},
        {kRead, "C2"},
        {kRead, "R7"}}},
      {"moved and scaled while behind",
       {{kRead, "R4"},
        {kRead, "C4"},
        {kMove, "Leader"},
        {kMove, "R4"},
        {kScale, "R6"},
        {kRead, "C4"},
        {kRead, "R6"}}},
      {"placed in the world while behind",
       {{kRead, "R2"}, {kMove, "Leader"}, {kPlaceWorld, "R2"}, {kRead, "R2"}, {kRead, "H2"}}},
      {"dirty runners turn, then the frame",
       {{kRead, "R0"},
        {kRead, "R1"},
        {kMove, "Leader"},
        {kLookAt, "R0"},
        {kLookAt, "R1"},
        {kLookAt, "R2"},
        {kRead, "C1"},
        {kMove, "Leader"},
        {kFrame, "R0"},
        {kRead, "R0"},
        {kRead, "R1"},
        {kRead, "R2"}}},
      {"re-parented while behind, both ways",
       {{kRead, "C5"},
        {kRead, "R8"},
        {kMove, "Leader"},
        {kReparent, "R5"},
        {kReparentLocal, "R8"},
        {kRead, "H5"},
        {kTurnLocal, "Other"},
        {kRead, "R8"},
        {kReparent, "R8"},
        {kMove, "Leader"},
        {kRead, "C8"}}},
      {"a runner with a read cap destroyed, then the squad moves",
       {{kRead, "C9"}, {kRead, "R10"}, {kDestroy, "R9"}, {kMove, "Squad"}, {kRead, "R10"}, {kRead, "H10"}}},
      {"a copy spawned under a squad behind its leader",
       {{kRead, "C0"}, {kMove, "Leader"}, {kSpawn, "R0"}, {kRead, "S0"}, {kMove, "Leader"}, {kRead, "S0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.Run(c.steps);
    // Also reaches the objects that no step has read, whose caches may be several moves behind.
    for (SceneObject* o : s.all) s.Read(*o);
    std::string why;
    EXPECT_TRUE(s.rt.Validate(&why)) << why;
  }
}

TEST(Placements, FollowLongMixedSequences) {
  // Repeated entries are weights: of the 16, reads take four and kLookAt and kReparent two each,
  // so about one step in four is a read.
  const Op ops[] = {Op::kMove,     Op::kTurnLocal, Op::kScale,         Op::kPlaceWorld,
                    Op::kLookAt,   Op::kRead,      Op::kRead,          Op::kRead,
                    Op::kFrame,    Op::kReparent,  Op::kLookAt,        Op::kRead,
                    Op::kReparent, Op::kSpawn,     Op::kReparentLocal, Op::kDestroy};
  for (uint32_t seed : {1u, 7u, 42u, 1234u}) {
    SCOPED_TRACE(seed);
    Scene s;
    s.seed = seed;
    // Stops at the first failure, since later steps would mostly repeat it.
    for (int i = 0; i < 1500 && !testing::Test::HasFailure(); ++i) {
      // Moves of the leader and the squad are what mark many children at once.
      float pick = s.Next();
      Op op = ops[static_cast<size_t>(s.Next() * static_cast<float>(std::size(ops)))];
      SceneObject* o;
      // Picked evenly from all, the leader and the squad would seldom come up, so about one in
      // five of these operations is steered to them.
      if (pick < 0.2f && (op == Op::kMove || op == Op::kTurnLocal || op == Op::kScale))
        o = s.byName[s.Next() < 0.5f ? "Leader" : "Squad"];
      else
        o = s.all[static_cast<size_t>(s.Next() * static_cast<float>(s.all.size()))];
      const std::string& n = o->Name();
      bool structural =
          op == Op::kReparent || op == Op::kReparentLocal || op == Op::kDestroy || op == Op::kSpawn;
      // Only runners and caps change place in the tree, and a few runners stay.
      bool movable =
          (n[0] == 'R' || n[0] == 'C' || n[0] == 'S') && n.size() > 1 && n[1] >= '0' && n[1] <= '9';
      // A digit must follow the letter, so R5 and S0 qualify but Squad does not, and hats are left
      // out by their letter. The two parents that kReparent relies on therefore stay alive.
      if (structural && !movable) op = Op::kRead;
      // A runner takes at most its cap and hat along, so a destruction at 30 objects still leaves
      // 27.
      if (op == Op::kDestroy && s.all.size() < 30) op = Op::kRead;
      s.Do(op, *o);
    }
    for (SceneObject* o : s.all) s.Read(*o);
    std::string why;
    EXPECT_TRUE(s.rt.Validate(&why)) << why;
  }
}

}  // namespace

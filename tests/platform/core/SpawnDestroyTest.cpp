// Spawns and destroys that follow one another or happen inside another's hooks: each keeps its
// own copies' references and its own order of calls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/TestBehaviours.h"

using namespace platform;
using coretest::AddRecorder;

namespace {
constexpr double kFrame = 1.0 / 60.0;

// References into its own tree and out of it, and a list of both.
class Linked : public Behaviour {
  SQ_COMPONENT(Linked)
 public:
  Ref<SceneObject> part;
  Ref<SceneObject> outside;
  Ref<Linked> self;
  std::vector<Ref<SceneObject>> list;
  void Reflect(Fields& f) override {
    f("part", part);
    f("outside", outside);
    f("self", self);
    f("list", list);
  }
};

// Spawns `inner` when attached to a live copy (while the spawn of its own object is still copying),
// or when created.
class SpawnsToo : public Behaviour {
  SQ_COMPONENT(SpawnsToo)
 public:
  Ref<SceneObject> inner;
  bool onAttach = false;
  SceneObject* made = nullptr;
  void Reflect(Fields& f) override { f("inner", inner); }

 protected:
  void OnAttach() override {
    if (onAttach && !Owner().IsTemplate() && inner) made = &RT().Spawn(*inner);
  }
  void OnCreate() override {
    if (!onAttach && inner) made = &RT().Spawn(*inner);
  }
};

// A template "Name" with a child "Name.part" and a Linked on the top object pointing at the part,
// at itself, and at `outside`.
SceneObject& LinkedTemplate(Runtime& rt, const std::string& name, SceneObject* outside) {
  SceneObject& t = rt.CreateTemplate(name);
  SceneObject& part = rt.CreateObject(name + ".part", &t);
  auto& l = t.AddComponent<Linked>();
  l.part = &part;
  l.outside = outside;
  l.self = &l;
  l.list = {&part, outside};
  return t;
}

// What a copy of LinkedTemplate must hold: its own part and itself, and `outside` as it was.
void ExpectOwnLinks(SceneObject& copy, SceneObject* outside, const std::string& what) {
  SCOPED_TRACE(what);
  auto* l = copy.GetComponent<Linked>();
  ASSERT_NE(l, nullptr);
  ASSERT_EQ(copy.ChildCount(), 1);
  EXPECT_EQ(l->part.Get(), copy.Child(0));
  EXPECT_EQ(l->self.Get(), l);
  EXPECT_EQ(l->outside.Get(), outside);
  ASSERT_EQ(l->list.size(), 2u);
  EXPECT_EQ(l->list[0].Get(), copy.Child(0));
  EXPECT_EQ(l->list[1].Get(), outside);
}

struct Scene {
  Runtime rt;
  explicit Scene(const std::function<void(Runtime&)>& build) {
    rt.RegisterScene("S", build);
    rt.LoadScene(0);
    rt.Frame(kFrame);
  }
};
}  // namespace

TEST(Spawning, EachCopyRedirectsOnlyWhatItsOwnSourceHolds) {
  SceneObject *a = nullptr, *b = nullptr, *scenery = nullptr;
  Scene s([&](Runtime& rt) {
    scenery = &rt.CreateObject("Scenery");
    a = &LinkedTemplate(rt, "A", scenery);
    // B points out of itself at A's part: copying A first must not turn that into A's copy's part.
    b = &LinkedTemplate(rt, "B", a->Child(0));
  });
  SceneObject& a1 = s.rt.Spawn(*a);
  SceneObject& b1 = s.rt.Spawn(*b);
  SceneObject& b2 = s.rt.Spawn(*b);
  SceneObject& a2 = s.rt.Spawn(*a, Vec3{1, 2, 3}, Quat{});
  ExpectOwnLinks(a1, scenery, "first copy of A");
  ExpectOwnLinks(b1, a->Child(0), "first copy of B, after a copy of A");
  ExpectOwnLinks(b2, a->Child(0), "second copy of B");
  ExpectOwnLinks(a2, scenery, "placed copy of A, after copies of B");
  std::string why;
  EXPECT_TRUE(s.rt.Validate(&why)) << why;
}

TEST(Spawning, ASpawnInsideAnotherKeepsBothCopiesLinks) {
  struct Case {
    const char* name;
    bool onAttach;  // while the outer copy is still being made, or once it is created
  };
  for (const Case& c : {Case{"from an attach hook", true}, Case{"from a create hook", false}}) {
    SCOPED_TRACE(c.name);
    SceneObject *inner = nullptr, *outer = nullptr, *scenery = nullptr;
    Scene s([&](Runtime& rt) {
      scenery = &rt.CreateObject("Scenery");
      inner = &LinkedTemplate(rt, "Inner", scenery);
      outer = &LinkedTemplate(rt, "Outer", scenery);
      // After the Linked, so that the inner spawn comes between the outer's copies of components.
      auto& sp = outer->AddComponent<SpawnsToo>();
      sp.inner = inner;
      sp.onAttach = c.onAttach;
      // And a part after it, still to be copied when the attach hook runs.
      rt.CreateObject("Outer.tail", outer);
    });
    SceneObject& copy = s.rt.Spawn(*outer);
    auto* sp = copy.GetComponent<SpawnsToo>();
    ASSERT_NE(sp, nullptr);
    ASSERT_NE(sp->made, nullptr) << "the inner spawn happened";
    EXPECT_EQ(sp->inner.Get(), inner) << "a template outside the copy stays the target";
    auto* l = copy.GetComponent<Linked>();
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(copy.ChildCount(), 2);
    EXPECT_EQ(l->part.Get(), copy.Child(0));
    EXPECT_EQ(l->self.Get(), l);
    EXPECT_EQ(l->outside.Get(), scenery);
    ExpectOwnLinks(*sp->made, scenery, "the inner copy");
    // The kept map serves the next spawn as before.
    ExpectOwnLinks(s.rt.Spawn(*inner), scenery, "a spawn after both");
    std::string why;
    EXPECT_TRUE(s.rt.Validate(&why)) << why;
  }
}

TEST(Spawning, AStaleReferenceStaysNullInTheCopy) {
  SceneObject* t = nullptr;
  Scene s([&](Runtime& rt) {
    t = &rt.CreateTemplate("T");
    SceneObject& gone = rt.CreateObject("Gone");
    auto& l = t->AddComponent<Linked>();
    l.outside = &gone;
    rt.DestroyImmediate(&gone);
    // Made after the destroy, likely in the freed slot: a copy of it must not answer the stale ref.
    l.part = &rt.CreateObject("T.part", t);
  });
  SceneObject& copy = s.rt.Spawn(*t);
  auto* l = copy.GetComponent<Linked>();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->outside.Get(), nullptr);
  EXPECT_EQ(l->part.Get(), copy.Child(0));
}

namespace {
// Destroys `victim` at once from one of its own hooks.
class DestroysOnHook : public Behaviour {
  SQ_COMPONENT(DestroysOnHook)
 public:
  Ref<SceneObject> victim;
  bool onDisable = false;
  bool later = false;  // Destroy (end of frame) instead of DestroyImmediate
  void OnDisable() override {
    if (onDisable) Hit();
  }
  void OnDestroy() override {
    if (!onDisable) Hit();
  }

 private:
  void Hit() {
    if (!victim) return;
    if (later)
      RT().Destroy(victim.Get());
    else
      RT().DestroyImmediate(victim.Get());
  }
};
}  // namespace

TEST(Destroying, ADestroyInsideAnotherCallsEveryHookOnceInOrder) {
  struct Case {
    const char* name;
    bool onDisable;
    const char* victim;  // "sibling", "child", "self"
    std::vector<std::string> journal;
    std::vector<bool> alive;  // a, a.child, v, v.child, w, w.child afterwards
  };
  const std::vector<Case> cases = {
      {"a sibling from a disable hook",
       true,
       "sibling",
       {"a.disable", "v.disable", "v1.disable", "v.destroy", "v1.destroy", "a1.disable", "a.destroy",
        "a1.destroy"},
       {false, false, false, false, true, true}},
      {"a sibling from a destroy hook",
       false,
       "sibling",
       {"a.disable", "a1.disable", "a.destroy", "v.disable", "v1.disable", "v.destroy", "v1.destroy",
        "a1.destroy"},
       {false, false, false, false, true, true}},
      {"its own child from a disable hook",
       true,
       "child",
       {"a.disable", "a1.disable", "a1.destroy", "a.destroy"},
       {false, false, true, true, true, true}},
      {"itself from a disable hook",
       true,
       "self",
       {"a.disable", "a1.disable", "a.destroy", "a1.destroy"},
       {false, false, true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> journal;
    SceneObject *a = nullptr, *v = nullptr, *w = nullptr;
    Scene s([&](Runtime& rt) {
      SceneObject& squad = rt.CreateObject("Squad");
      a = &rt.CreateObject("A", &squad);
      AddRecorder(*a, journal, "a");
      auto& k = a->AddComponent<DestroysOnHook>();
      k.onDisable = c.onDisable;
      AddRecorder(rt.CreateObject("A1", a), journal, "a1");
      v = &rt.CreateObject("V", &squad);
      AddRecorder(*v, journal, "v");
      AddRecorder(rt.CreateObject("V1", v), journal, "v1");
      w = &rt.CreateObject("W", &squad);
      AddRecorder(*w, journal, "w");
      AddRecorder(rt.CreateObject("W1", w), journal, "w1");
      const std::string victim = c.victim;
      k.victim = victim == "sibling" ? v : victim == "child" ? a->Child(0) : a;
    });
    std::vector<Ref<SceneObject>> refs = {a, a->Child(0), v, v->Child(0), w, w->Child(0)};
    journal.clear();
    s.rt.DestroyImmediate(a);
    EXPECT_EQ(journal, c.journal);
    for (size_t i = 0; i < refs.size(); ++i)
      EXPECT_EQ(static_cast<bool>(refs[i]), c.alive[i]) << "object " << i;
    std::string why;
    EXPECT_TRUE(s.rt.Validate(&why)) << why;
    // A plain destroy afterwards still sees its whole tree.
    journal.clear();
    s.rt.DestroyImmediate(w);
    EXPECT_EQ(journal, (std::vector<std::string>{"w.disable", "w1.disable", "w.destroy", "w1.destroy"}));
    EXPECT_TRUE(s.rt.Validate(&why)) << why;
  }
}

TEST(Destroying, WhatADestroyHookMarksGoesAtTheNextFrameEnd) {
  std::vector<std::string> journal;
  SceneObject *a = nullptr, *b = nullptr, *c = nullptr;
  Scene s([&](Runtime& rt) {
    a = &rt.CreateObject("A");
    AddRecorder(*a, journal, "a");
    auto& k = a->AddComponent<DestroysOnHook>();
    k.later = true;
    b = &rt.CreateObject("B");
    AddRecorder(*b, journal, "b");
    k.victim = b;
    c = &rt.CreateObject("C");
    AddRecorder(*c, journal, "c");
  });
  Ref<SceneObject> ra = a, rb = b, rc = c;
  journal.clear();
  s.rt.Destroy(a);
  s.rt.Frame(kFrame);
  EXPECT_FALSE(ra);
  EXPECT_TRUE(rb) << "marked while the frame's destroys ran";
  EXPECT_TRUE(rb->IsMarkedForDestroy());
  s.rt.Destroy(c);
  s.rt.Frame(kFrame);
  EXPECT_FALSE(rb);
  EXPECT_FALSE(rc);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.disable", "a.destroy", "b.disable", "b.destroy",
                                               "c.disable", "c.destroy"}));
  std::string why;
  EXPECT_TRUE(s.rt.Validate(&why)) << why;
}

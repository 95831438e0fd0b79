/*
 * Tests scene objects as a game uses them: weak references, destruction, spawning from a template,
 * search, transforms, and fields reached by name. Most tests start from a World, which registers
 * one scene, loads it and runs a frame, so that its pointers are set before the test body begins.
 * Holder carries references of several kinds, so a copy shows which were redirected and which
 * kept. Destruction normally takes effect at the end of a frame, so many checks come in pairs
 * around a Frame call.
 */
#include <gtest/gtest.h>

#include "core/TestBehaviours.h"
#include "platform/core/FieldJson.h"

using namespace platform;

namespace {
constexpr double kFrame = 1.0 / 60.0;

// A runner-like behaviour with references inside and outside its own tree.
class Holder : public Behaviour {
  SQ_COMPONENT(Holder)
 public:
  Ref<SceneObject> part;          // a child of its own object
  Ref<SceneObject> sharedTarget;  // something in the scene
  // Points at the component itself, not at an object, so copying must redirect component
  // references as well.
  Ref<Holder> self;
  std::vector<Ref<SceneObject>> list;
  int value = 0;
  // The strings given here are the names under which DumpFields and SetField reach the members.
  void Reflect(Fields& f) override {
    f("part", part);
    f("sharedTarget", sharedTarget);
    f("self", self);
    f("list", list);
    f("value", value);
  }
};

// Destroys the first n children of a parent from index 0 upward, within one frame.
class Culler : public Behaviour {
  SQ_COMPONENT(Culler)
 public:
  Ref<SceneObject> parent;
  int n = 0;
  std::vector<int> countsSeen;
  void OnFrame() override {
    // Counted before this frame's own destruction, so each entry shows what earlier frames left
    // behind.
    countsSeen.push_back(parent->ChildCount());
    if (n == 0) return;
    for (int i = 0; i < n; ++i) RT().Destroy(parent->Child(i));
    // Cleared after one pass, so later frames only count.
    n = 0;
  }
};

struct World {
  Runtime rt;
  SceneObject* squad = nullptr;
  SceneObject* tmpl = nullptr;
  SceneObject* scenery = nullptr;
  // The scene builder fills the pointers while Frame runs, since LoadScene only asks for the load.
  // The lambda captures this, so a World has to stay at its address until that frame is done.
  World() {
    rt.RegisterScene("S", [this](Runtime& r) {
      scenery = &r.CreateObject("Scenery");
      squad = &r.CreateObject("Squad");
      tmpl = &r.CreateTemplate("Runner");
      tmpl->SetTag("MyPlayer");
      tmpl->SetLocalPosition({1, 0, 2});
      SceneObject& part = r.CreateObject("Body", tmpl);
      SceneObject& throwable = r.CreateObject("Throwable", tmpl);
      // Inactive in the template, so a copy shows whether the flags of children are carried over.
      throwable.SetActive(false);
      auto& h = tmpl->AddComponent<Holder>();
      h.part = &part;
      h.sharedTarget = scenery;
      h.self = &h;
      // Inside, outside, inside: the mix shows that each element of a list is judged by itself,
      // not the list as a whole.
      h.list = {&part, scenery, &throwable};
      h.value = 7;
    });
    rt.LoadScene(0);
    rt.Frame(kFrame);
  }
};
}  // namespace

TEST(Objects, RefsReadNullOnceTheTargetIsGone) {
  World w;
  Ref<SceneObject> ref = w.scenery;
  ASSERT_TRUE(ref);
  w.rt.Destroy(w.scenery);
  // A marked object still counts as alive to a Ref. Code that must tell the difference asks
  // IsMarkedForDestroy.
  EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
  EXPECT_TRUE(ref->IsMarkedForDestroy());
  w.rt.Frame(kFrame);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
  // A new object reusing the freed slot is not the old one.
  SceneObject& fresh = w.rt.CreateObject("Fresh");
  // The old Ref has to stay null even if the new object takes over the place of the old one, so a
  // Ref cannot go by place alone.
  EXPECT_FALSE(ref);
  EXPECT_TRUE(Ref<SceneObject>(&fresh));
}

TEST(Objects, DestroyedChildrenKeepTheirIndexUntilTheFrameEnds) {
  World w;
  for (int i = 0; i < 5; ++i) w.rt.Spawn(*w.tmpl, w.squad);
  auto& c = w.rt.CreateObject("Culler").AddComponent<Culler>();
  c.parent = w.squad;
  c.n = 3;
  w.rt.Frame(kFrame);  // start + first frame: destroys children 0, 1, 2 of five
  w.rt.Frame(kFrame);
  ASSERT_EQ(c.countsSeen.size(), 2u);
  // The first frame sees all five children and marks three. They are gone when the second frame
  // counts, which leaves 5 - 3 = 2.
  EXPECT_EQ(c.countsSeen[0], 5);
  EXPECT_EQ(c.countsSeen[1], 2);
  std::string why;
  EXPECT_TRUE(w.rt.Validate(&why)) << why;
}

TEST(Objects, DelayedAndImmediateDestruction) {
  World w;
  SceneObject& a = w.rt.CreateObject("A");
  Ref<SceneObject> ra = &a;
  w.rt.Destroy(&a, 0.5f);
  // At 1/60 s a frame, 29 frames make about 0.483 s, short of the delay. The 30th lands on 0.5 s,
  // where rounding could go either way, so two more frames run before the object must be gone.
  for (int i = 0; i < 29; ++i) w.rt.Frame(kFrame);
  EXPECT_TRUE(ra) << "still there before half a second";
  w.rt.Frame(kFrame);
  w.rt.Frame(kFrame);
  EXPECT_FALSE(ra);

  SceneObject& b = w.rt.CreateObject("B");
  Ref<SceneObject> rb = &b;
  w.rt.DestroyImmediate(&b);
  // No frame runs in between: DestroyImmediate clears references before it returns.
  EXPECT_FALSE(rb);
}

TEST(Objects, SpawnCopiesTheTreeAndRedirectsInternalRefs) {
  World w;
  SceneObject& copy = w.rt.Spawn(*w.tmpl, w.squad);
  auto* h = copy.GetComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(copy.ActiveInHierarchy());
  EXPECT_EQ(copy.Tag(), "MyPlayer");
  EXPECT_EQ(copy.Parent(), w.squad);
  EXPECT_EQ(copy.LocalPosition(), (Vec3{1, 0, 2})) << "a copy under a parent keeps the local placement";
  EXPECT_EQ(h->value, 7);
  EXPECT_EQ(h->part.Get(), copy.Child(0)) << "an internal ref points into the copy";
  EXPECT_EQ(h->self.Get(), h);
  EXPECT_EQ(h->sharedTarget.Get(), w.scenery) << "an external ref keeps its target";
  ASSERT_EQ(h->list.size(), 3u);
  EXPECT_EQ(h->list[0].Get(), copy.Child(0));
  EXPECT_EQ(h->list[1].Get(), w.scenery);
  EXPECT_EQ(h->list[2].Get(), copy.Child(1));
  EXPECT_FALSE(copy.Child(1)->ActiveSelf()) << "children keep their own active flags";
  // The copy is created inside Spawn itself, as no frame has run since.
  EXPECT_TRUE(h->IsCreated());

  // The template itself is never run or found.
  EXPECT_FALSE(w.tmpl->ActiveInHierarchy());
  // Two Holders exist by now, the template's and the copy's, and only the copy's may be found.
  EXPECT_EQ(w.rt.FindObjectsOfType<Holder>().size(), 1u);
  EXPECT_FALSE(w.tmpl->GetComponent<Holder>()->IsCreated());

  // This overload takes a world placement and no parent, so (5, 0, 9) replaces the template's own
  // (1, 0, 2).
  SceneObject& placed = w.rt.Spawn(*w.tmpl, Vec3{5, 0, 9}, Quat::Euler(0, 180, 0));
  EXPECT_EQ(placed.Position(), (Vec3{5, 0, 9}));
  EXPECT_NEAR(placed.EulerAngles().y, 180.0f, 1e-3f);
  std::string why;
  EXPECT_TRUE(w.rt.Validate(&why)) << why;
}

TEST(Objects, SearchSeesOnlyActiveObjectsAndNoneIsNull) {
  World w;
  EXPECT_EQ(w.rt.FindObjectOfType<Culler>(), nullptr);
  SceneObject& o = w.rt.CreateObject("C");
  auto& c = o.AddComponent<Culler>();
  EXPECT_EQ(w.rt.FindObjectOfType<Culler>(), &c);
  // Only the object is switched off, not the component, and that alone hides the component from
  // the search.
  o.SetActive(false);
  EXPECT_EQ(w.rt.FindObjectOfType<Culler>(), nullptr);
}

TEST(Objects, TransformsHierarchyAndLookAt) {
  Runtime rt;
  SceneObject& parent = rt.CreateObject("P");
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  SceneObject& child = rt.CreateObject("C", &parent);
  child.SetLocalPosition({0, 0, 1});  // one unit along the parent's forward, which is world +x
  Vec3 p = child.Position();
  EXPECT_NEAR(p.x, 11, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);

  // Re-parenting keeps the world placement.
  child.SetParent(nullptr);
  EXPECT_NEAR(child.Position().x, 11, 1e-5);
  EXPECT_EQ(child.Parent(), nullptr);

  SceneObject& looker = rt.CreateObject("L");
  looker.LookAt(Vec3{0, 0, -5});
  Vec3 f = looker.Forward();
  EXPECT_NEAR(f.z, -1, 1e-5);
  // The looker stands at the origin facing -z, so two units along its own z bring it to z = -2.
  looker.Translate({0, 0, 2});  // along its own forward
  EXPECT_NEAR(looker.Position().z, -2, 1e-5);

  SceneObject& a = rt.CreateObject("A");
  SceneObject& b = rt.CreateObject("B", &a);
  rt.CreateObject("C2", &a);
  EXPECT_EQ(b.SiblingIndex(), 0);
  // B starts at index 0 with C2 after it, so moving it to 1 swaps the two.
  b.SetSiblingIndex(1);
  EXPECT_EQ(a.Child(1), &b);
  b.SetParent(&b);  // a cycle is refused
  EXPECT_EQ(b.Parent(), &a);
}

TEST(Objects, CachedPlacementsAndVersionsFollowEveryMoveAbove) {
  // Grandparent, parent, child, grandchild: a move anywhere must reach what lies below, however
  // often the parts below were read in between.
  struct Case {
    const char* what;
    int mover;         // 0 grandparent .. 2 child
    bool readBetween;  // the grandchild is read between two moves
  };
  const Case cases[] = {{"grandparent twice, unread", 0, false},
                        {"grandparent twice, read", 0, true},
                        {"parent twice, unread", 1, false},
                        {"parent twice, read", 1, true},
                        {"child twice, read", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime rt;
    SceneObject& g = rt.CreateObject("G");
    SceneObject& p = rt.CreateObject("P", &g);
    SceneObject& ch = rt.CreateObject("C", &p);
    SceneObject& gc = rt.CreateObject("GC", &ch);
    // Indexed by Case::mover. The grandchild is left out because the test is about moves above it.
    SceneObject* chain[] = {&g, &p, &ch};
    gc.SetLocalPosition({0, 0, 1});
    EXPECT_NEAR(gc.Position().z, 1, 1e-6);
    // Taken after Position() has been read, so the cached placement is up to date and a later
    // change of version comes from the moves.
    uint32_t world = gc.WorldTransformVersion();
    uint32_t local = gc.LocalTransformVersion();
    chain[c.mover]->SetLocalPosition({1, 0, 0});
    if (c.readBetween) {
      EXPECT_NEAR(gc.Position().x, 1, 1e-6);
    }
    chain[c.mover]->SetLocalPosition({2, 0, 0});
    chain[c.mover]->SetLocalEulerAngles({0, 90, 0});
    // One unit along a forward turned to world +x, from x = 2.
    EXPECT_NEAR(gc.Position().x, 3, 1e-5);
    EXPECT_NEAR(gc.Position().z, 0, 1e-5);
    EXPECT_NE(gc.WorldTransformVersion(), world);
    EXPECT_EQ(gc.LocalTransformVersion(), local) << "only its own placement changes its local version";
    world = gc.WorldTransformVersion();
    EXPECT_EQ(gc.WorldTransformVersion(), world) << "reading changes nothing";
    // A change of its own placement must raise both versions, while the moves above raised only
    // the world one.
    gc.SetLocalScale({2, 2, 2});
    EXPECT_NE(gc.LocalTransformVersion(), local);
    EXPECT_NE(gc.WorldTransformVersion(), world);
  }
}

TEST(Objects, FieldsDumpAndSetByName) {
  World w;
  auto& h = *w.tmpl->GetComponent<Holder>();
  nlohmann::json dump = DumpFields(h);
  EXPECT_EQ(dump["value"], 7);
  // A reference is dumped as the name of its target, which is also the form SetField accepts.
  EXPECT_EQ(dump["sharedTarget"], "Scenery");

  struct Case {
    const char* field;
    nlohmann::json value;
    const char* error;  // substring, or "" for success
  };
  // The order matters: each field is set once with success before the calls that must fail. The
  // final checks for 12 and Squad then show that a refused value leaves the field as it was.
  // 5000000000 is refused because a 32-bit int ends at 2147483647.
  const Case cases[] = {
      {"value", 12, ""},
      {"value", "twelve", "expects an integer"},
      {"value", 5000000000LL, "out of the 32-bit"},
      {"missing", 1, "has no field \"missing\""},
      {"sharedTarget", "Squad", ""},
      {"sharedTarget", "Nowhere", "names no object"},
      {"list", nlohmann::json::array({"Squad", "Scenery"}), ""},
  };
  // Names resolve among the objects of a scope: use a root holding both scenery and squad.
  SceneObject& scope = w.rt.CreateObject("Scope");
  w.squad->SetParent(&scope);
  w.scenery->SetParent(&scope);
  for (const Case& c : cases) {
    std::string err = SetField(h, c.field, c.value, &scope);
    if (std::string(c.error).empty())
      EXPECT_EQ(err, "") << c.field;
    else
      EXPECT_NE(err.find(c.error), std::string::npos) << c.field << ": " << err;
  }
  EXPECT_EQ(h.value, 12);
  EXPECT_EQ(h.sharedTarget.Get(), w.squad);
  // Setting a list replaces it whole: the three references from the template become two.
  ASSERT_EQ(h.list.size(), 2u);
  EXPECT_EQ(h.list[1].Get(), w.scenery);
}

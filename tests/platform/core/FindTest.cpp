// The scene searches remember their answers between changes: after every kind of change to the
// hierarchy, the answer must be what a fresh walk of the scene gives.
#include <gtest/gtest.h>

#include <functional>

#include "core/TestBehaviours.h"
#include "platform/core/Runtime.h"

using namespace platform;

namespace {
constexpr double kFrame = 1.0 / 60.0;

// Adds nothing to Behaviour but its own type, which gives the searches by type something to find.
class Marker : public Behaviour {
  SQ_COMPONENT(Marker)
};

// The first active object, in hierarchy order, that `match` accepts: the plain walk.
SceneObject* Walk(const Runtime& rt, const std::function<bool(SceneObject&)>& match) {
  std::function<SceneObject*(SceneObject&)> visit = [&](SceneObject& o) -> SceneObject* {
    // An inactive object ends the visit before its children are read, so a whole switched-off
    // branch is passed over, as under the shelf.
    if (!o.ActiveInHierarchy()) return nullptr;
    if (match(o)) return &o;
    for (int i = 0; i < o.ChildCount(); ++i)
      if (SceneObject* f = visit(*o.Child(i))) return f;
    return nullptr;
  };
  // Roots are tried in order and the first hit wins: in the untouched scene, the walk for "Target"
  // ends in A and never reaches B.
  for (auto& r : rt.Roots())
    if (SceneObject* f = visit(*r)) return f;
  return nullptr;
}

// Two roots, each holding a "Target" that carries a Marker, and a spare object in between.
struct Scene {
  Runtime rt;
  SceneObject* first;
  SceneObject* spare;
  SceneObject* second;
  SceneObject* shelf;  // switched off
  Scene() {
    SceneObject& a = rt.CreateObject("A");
    first = &rt.CreateObject("Target", &a);
    first->AddComponent<Marker>();
    spare = &rt.CreateObject("Spare", &a);
    SceneObject& b = rt.CreateObject("B");
    second = &rt.CreateObject("Target", &b);
    second->AddComponent<Marker>();
    shelf = &rt.CreateObject("Shelf");
    shelf->SetActive(false);
    rt.Frame(kFrame);
  }
};

struct Change {
  const char* what;
  std::function<void(Scene&)> apply;
};

const Change kChanges[] = {
    {"the found one renamed", [](Scene& s) { s.first->SetName("Other"); }},
    {"an earlier one renamed to the name", [](Scene& s) { s.spare->SetName("Target"); }},
    {"the found one switched off", [](Scene& s) { s.first->SetActive(false); }},
    {"its parent switched off", [](Scene& s) { s.first->Parent()->SetActive(false); }},
    {"moved under a switched-off parent", [](Scene& s) { s.first->SetParent(s.shelf); }},
    {"switched off, asked for, switched on again",
     [](Scene& s) {
       // While first is off, both searches answer with second, and that becomes the latest answer.
       // Switching first on again has to displace it, though first ends exactly as it began.
       s.first->SetActive(false);
       s.rt.FindObject("Target");
       s.rt.FindObjectOfType<Marker>();
       s.first->SetActive(true);
     }},
    {"destroyed at the frame's end",
     [](Scene& s) {
       s.rt.Destroy(s.first);
       s.rt.Frame(kFrame);
     }},
    {"destroyed at once", [](Scene& s) { s.rt.DestroyImmediate(s.first); }},
    {"a new one moved to the front",
     [](Scene& s) {
       // Only the move to index 0 puts the new child ahead of first. It carries both the name and
       // a Marker, so both answers must move to it.
       SceneObject& n = s.rt.CreateObject("Target", s.first->Parent());
       n.AddComponent<Marker>();
       n.SetSiblingIndex(0);
     }},
    {"a copy moved to the front",
     [](Scene& s) {
       SceneObject& copy = s.rt.Spawn(*s.second, s.first->Parent());
       copy.SetSiblingIndex(0);
     }},
    {"an earlier one given the component", [](Scene& s) { s.spare->AddComponent<Marker>(); }},
    {"the found one made a root, so last",
     [](Scene& s) {
       s.rt.CreateObject("Target", s.second->Parent());
       s.first->SetParent(nullptr);
     }},
    {"many of the name, the earlier half destroyed",
     [](Scene& s) {
       std::vector<SceneObject*> many;
       for (int i = 0; i < 40; ++i) many.push_back(&s.rt.CreateObject("Target", s.spare));
       s.rt.FindObject("Target");
       s.rt.DestroyImmediate(s.first);
       // These 20 go at the frame's end. That leaves many[20] in front until many[30] moves to
       // index 0, so the search by name must give many[30]. The new ones carry no Marker, so the
       // search by type must give the one on second.
       for (int i = 0; i < 20; ++i) s.rt.Destroy(many[static_cast<size_t>(i)]);
       s.rt.Frame(kFrame);
       many[30]->SetSiblingIndex(0);
     }},
    {"the first root made a child of the last",
     [](Scene& s) { s.first->Parent()->SetParent(s.second->Parent()); }},
};

TEST(Find, AnswersAfterEveryChangeAreThoseOfAFreshWalk) {
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.what);
    // A new scene for each change, so no change builds on the one before.
    Scene s;
    // Asked before the change, so a remembered answer exists.
    ASSERT_EQ(s.rt.FindObject("Target"), s.first);
    ASSERT_EQ(s.rt.FindObjectOfType<Marker>(), s.first->GetComponent<Marker>());
    // A search that finds nothing is asked before the change too, so a remembered miss would be
    // tested like a remembered hit.
    ASSERT_EQ(s.rt.FindObject("Nowhere"), nullptr);
    c.apply(s);
    std::string why;
    EXPECT_TRUE(s.rt.Validate(&why)) << why;
    // The expected answers are worked out from the changed scene, not stored in the table. The
    // change may have destroyed first, so nothing below reads through it.
    SceneObject* byName = Walk(s.rt, [](SceneObject& o) { return o.Name() == "Target"; });
    SceneObject* byType = Walk(s.rt, [](SceneObject& o) { return o.GetComponent<Marker>() != nullptr; });
    EXPECT_EQ(s.rt.FindObject("Target"), byName);
    // The walk yields an object while the search by type yields a component, hence the step
    // through GetComponent.
    EXPECT_EQ(s.rt.FindObjectOfType<Marker>(), byType ? byType->GetComponent<Marker>() : nullptr);
    EXPECT_EQ(s.rt.FindObject("Nowhere"), nullptr);
    // Asked again with nothing changed: the same answer.
    EXPECT_EQ(s.rt.FindObject("Target"), byName);
  }
}

TEST(Find, AnswerChangesOnlyWithTheHierarchy) {
  Scene s;
  uint64_t v = s.rt.HierarchyVersion();
  s.rt.FindObject("Target");
  s.first->SetLocalPosition({1, 2, 3});
  s.rt.Frame(kFrame);
  // Moving and running frames are not changes to the hierarchy.
  EXPECT_EQ(s.rt.HierarchyVersion(), v);
  // The object is already called "Target": setting even the same name has to raise the version.
  s.first->SetName("Target");
  EXPECT_GT(s.rt.HierarchyVersion(), v);
}

}  // namespace

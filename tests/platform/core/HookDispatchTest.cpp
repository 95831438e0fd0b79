// Which behaviours the frame, the physics step and the contact sends call, and in what order,
// when most behaviours leave those hooks empty and the scene changes during the calls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"

using namespace platform;

namespace {

using Lines = std::vector<std::string>;

// Overrides none of the hooks.
class Plain : public Behaviour {
  SQ_COMPONENT(Plain)
};

// Writes "<label>.<hook>" for each call, then runs its action.
class Hooked : public Behaviour {
  SQ_COMPONENT(Hooked)
 public:
  Lines* journal = nullptr;
  std::string label;
  std::function<void()> onFrame;
  std::function<void()> onStay;

  void OnFrame() override {
    journal->push_back(label + ".frame");
    if (onFrame) onFrame();
  }
  void OnPhysicsStep() override { journal->push_back(label + ".step"); }
  void OnContactStay(SceneObject& other) override {
    journal->push_back(label + ".stay " + other.Name());
    if (onStay) onStay();
  }
};

// Overrides OnFrame only.
class FrameOnly : public Behaviour {
  SQ_COMPONENT(FrameOnly)
 public:
  Lines* journal = nullptr;
  void OnFrame() override { journal->push_back(Owner().Name() + ".frameOnly"); }
};

// Hooked, whose frame hooks the loop hands over in runs; counts the runs it was given.
class Ran : public Hooked {
  SQ_COMPONENT(Ran)
 public:
  static inline int runs = 0;
  FrameRunner GetFrameRunner() const override { return typeid(*this) == typeid(Ran) ? &Run : nullptr; }

 private:
  static void Run(FrameRun& run) {
    ++runs;
    while (Ran* r = run.Next<Ran>()) r->OnFrame();
  }
};

// Derived from one with a runner, with a frame hook of its own: the loop calls that one.
class RanDerived : public Ran {
  SQ_COMPONENT(RanDerived)
 public:
  void OnFrame() override { journal->push_back(label + ".derivedFrame"); }
};

// Declares nothing of its own: what its class leaves empty is unknown until a hook runs.
class UndeclaredPlain : public Plain {};

// Overrides a hook its declared base leaves empty, without declaring itself.
class UndeclaredFrame : public Plain {
 public:
  Lines* journal = nullptr;
  void OnFrame() override { journal->push_back(Owner().Name() + ".undeclaredFrame"); }
};

class HookDispatch : public ::testing::Test {
 protected:
  Hooked& AddHooked(SceneObject& o, std::string label) {
    auto& h = o.AddComponent<Hooked>();
    h.journal = &journal;
    h.label = std::move(label);
    return h;
  }
  // One frame of exactly one physics step; what it wrote.
  Lines Frame() {
    journal.clear();
    rt.Frame(0.02);
    std::string why;
    EXPECT_TRUE(rt.Validate(&why)) << why;
    return journal;
  }

  Runtime rt;
  Lines journal;
};

TEST_F(HookDispatch, EmptyHooksStopBeingVisitedAndTheRestKeepCreationOrder) {
  SceneObject& o = rt.CreateObject("O");
  o.AddComponent<Plain>();
  AddHooked(o, "a");
  rt.CreateObject("P").AddComponent<Plain>();
  auto& f = rt.CreateObject("F").AddComponent<FrameOnly>();
  f.journal = &journal;
  rt.CreateObject("U").AddComponent<UndeclaredPlain>();
  auto& uf = rt.CreateObject("V").AddComponent<UndeclaredFrame>();
  uf.journal = &journal;
  AddHooked(rt.CreateObject("B"), "b");
  // Declared classes join only the loops of the hooks they override; undeclared ones join both.
  EXPECT_EQ(rt.FrameHookCount(), 5u);
  EXPECT_EQ(rt.StepHookCount(), 4u);

  Lines want = {"a.step", "b.step", "a.frame", "F.frameOnly", "V.undeclaredFrame", "b.frame"};
  EXPECT_EQ(Frame(), want);
  EXPECT_EQ(rt.FrameHookCount(), 4u) << "the undeclared plain one left the frame loop once it ran";
  EXPECT_EQ(rt.StepHookCount(), 2u) << "and both undeclared ones left the physics step";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), want);
  want.erase(want.begin() + 4);

  // A behaviour added later runs after the others; a plain one added later leaves again.
  rt.DestroyImmediate(&uf.Owner());
  AddHooked(o, "c");
  o.AddComponent<Plain>();
  want = {"a.step", "b.step", "c.step", "a.frame", "F.frameOnly", "b.frame", "c.frame"};
  EXPECT_EQ(Frame(), want);
  EXPECT_EQ(Frame(), want);
  EXPECT_EQ(rt.FrameHookCount(), 4u);
  EXPECT_EQ(rt.StepHookCount(), 3u);
}

// What "x" does in its OnFrame, to the behaviours around it, and what the frame then calls.
struct FrameChange {
  const char* name;
  std::function<void(Runtime&, SceneObject& before, SceneObject& x, SceneObject& after, Hooked& late)> act;
  Lines thisFrame;
  Lines nextFrame;
};

std::vector<FrameChange> FrameChanges() {
  return {
      {"destroy a later one at once",
       [](Runtime& r, SceneObject&, SceneObject&, SceneObject& after, Hooked&) {
         r.DestroyImmediate(&after);
       },
       {"before.frame", "x.frame"},
       {"before.frame", "x.frame"}},
      {"destroy itself at once",
       [](Runtime& r, SceneObject&, SceneObject& x, SceneObject&, Hooked&) { r.DestroyImmediate(&x); },
       {"before.frame", "x.frame", "after.frame"},
       {"before.frame", "after.frame"}},
      {"mark an earlier one for destruction",
       [](Runtime& r, SceneObject& before, SceneObject&, SceneObject&, Hooked&) { r.Destroy(&before); },
       {"before.frame", "x.frame", "after.frame"},
       {"x.frame", "after.frame"}},
      {"deactivate a later one",
       [](Runtime&, SceneObject&, SceneObject&, SceneObject& after, Hooked&) { after.SetActive(false); },
       {"before.frame", "x.frame"},
       {"before.frame", "x.frame"}},
      {"enable a started, disabled later one",
       [](Runtime&, SceneObject&, SceneObject&, SceneObject&, Hooked& late) { late.SetEnabled(true); },
       {"before.frame", "x.frame", "after.frame", "late.frame"},
       {"before.frame", "x.frame", "after.frame", "late.frame"}},
      {"add a behaviour",
       [](Runtime&, SceneObject&, SceneObject& x, SceneObject&, Hooked&) {
         auto& h = x.AddComponent<Hooked>();
         h.journal = x.GetComponent<Hooked>()->journal;
         h.label = "added";
       },
       {"before.frame", "x.frame", "after.frame"},
       {"before.frame", "x.frame", "after.frame", "added.frame"}},
      {"enable a later one whose parent goes off and on again",
       [](Runtime&, SceneObject&, SceneObject&, SceneObject&, Hooked& late) {
         late.Owner().Parent()->SetActive(false);
         late.SetEnabled(true);
         late.Owner().Parent()->SetActive(true);
       },
       {"before.frame", "x.frame", "after.frame", "late.frame"},
       {"before.frame", "x.frame", "after.frame", "late.frame"}},
      {"enable a later one, then switch its parent off",
       [](Runtime&, SceneObject&, SceneObject&, SceneObject&, Hooked& late) {
         late.SetEnabled(true);
         late.Owner().Parent()->SetActive(false);
       },
       {"before.frame", "x.frame", "after.frame"},
       {"before.frame", "x.frame", "after.frame"}},
      {"switch on a later one that never started",
       [](Runtime&, SceneObject&, SceneObject&, SceneObject& after, Hooked&) {
         after.FindChild("sleeper")->SetActive(true);
       },
       {"before.frame", "x.frame", "after.frame"},
       {"before.frame", "x.frame", "after.frame", "sleeper.frame"}},
  };
}

// The five hooked behaviours of the cases above (before, x, after, sleeper, late), 'h' Hooked or
// 'r' Ran, in creation order.
void RunFrameChanges(const char* layout, int runsPerFrame) {
  for (const FrameChange& c : FrameChanges()) {
    SCOPED_TRACE(std::string(layout) + ": " + c.name);
    Runtime r;
    Lines j;
    int made = 0;
    auto add = [&](SceneObject& o, const char* label) -> Hooked& {
      // Plain behaviours between the hooked ones leave the loop on the first frame.
      o.AddComponent<Plain>();
      Hooked& h = layout[made++] == 'r' ? o.AddComponent<Ran>() : o.AddComponent<Hooked>();
      h.journal = &j;
      h.label = label;
      return h;
    };
    SceneObject& before = r.CreateObject("before");
    add(before, "before");
    SceneObject& x = r.CreateObject("x");
    Hooked& hx = add(x, "x");
    SceneObject& after = r.CreateObject("after");
    add(after, "after");
    // Off from the start: it has never started.
    SceneObject& sleeper = r.CreateObject("sleeper", &after);
    sleeper.SetActive(false);
    add(sleeper, "sleeper");
    Hooked& late = add(r.CreateObject("late", &r.CreateObject("shelf")), "late");
    r.Frame(0.02);  // all start; the plain ones leave
    late.SetEnabled(false);
    bool once = true;
    hx.onFrame = [&] {
      if (!once) return;
      once = false;
      c.act(r, before, x, after, late);
    };
    j.clear();
    r.SetTimeScale(0);  // frames only: no physics step in the journal
    Ran::runs = 0;
    r.Frame(0.02);
    EXPECT_EQ(j, c.thisFrame);
    if (runsPerFrame >= 0) {
      EXPECT_EQ(Ran::runs, runsPerFrame);
    }
    j.clear();
    r.Frame(0.02);
    EXPECT_EQ(j, c.nextFrame);
    std::string why;
    EXPECT_TRUE(r.Validate(&why)) << why;
  }
}

TEST_F(HookDispatch, ChangesMadeDuringTheFrameLoop) {
  RunFrameChanges("hhhhh", 0);
}

// A class's runner calls what the loop would call, in the same order, with the same checks, while
// the same changes are made during the runs.
TEST_F(HookDispatch, RunsOfOneClassCallWhatTheLoopWouldCall) {
  RunFrameChanges("rrrrr", 1);
  // Split by one of another class; a run of one; the changing one in a run or alone. How many
  // runs a frame with changes has depends on the change: counted only for one run.
  RunFrameChanges("rhrrr", -1);
  RunFrameChanges("hrhhh", -1);
  RunFrameChanges("rrhrr", -1);
  RunFrameChanges("hhrrr", -1);
  RunFrameChanges("rrrhr", -1);
}

TEST_F(HookDispatch, RunsStopAtOtherClassesAndSkipWhatCannotRun) {
  std::vector<Ran*> ran;
  for (int i = 0; i < 6; ++i) {
    auto& r = rt.CreateObject("R" + std::to_string(i)).AddComponent<Ran>();
    r.journal = &journal;
    r.label = "r" + std::to_string(i);
    ran.push_back(&r);
    if (i == 2) AddHooked(rt.CreateObject("H"), "h");
    if (i == 3) {
      auto& d = rt.CreateObject("D").AddComponent<RanDerived>();
      d.journal = &journal;
      d.label = "d";
    }
  }
  ran[1]->SetEnabled(false);
  ran[4]->Owner().SetActive(false);
  rt.SetTimeScale(0);
  Lines want = {"r0.frame", "r2.frame", "h.frame", "r3.frame", "d.derivedFrame", "r5.frame"};
  Ran::runs = 0;
  EXPECT_EQ(Frame(), want);
  EXPECT_EQ(Ran::runs, 3) << "r0-r2, r3, r5";
  // Many leave; the compacted list keeps each entry's runner.
  std::vector<SceneObject*> gone;
  for (int i = 0; i < 150; ++i) {
    SceneObject& o = rt.CreateObject("G" + std::to_string(i));
    o.AddComponent<Ran>().journal = &journal;
    gone.push_back(&o);
  }
  AddHooked(rt.CreateObject("Last"), "last");
  for (SceneObject* o : gone) rt.Destroy(o);
  ran[1]->SetEnabled(true);
  want = {"r0.frame", "r1.frame", "r2.frame", "h.frame", "r3.frame", "d.derivedFrame", "r5.frame"};
  Frame();
  want.push_back("last.frame");
  Ran::runs = 0;
  EXPECT_EQ(Frame(), want);
  EXPECT_EQ(Ran::runs, 3);
  EXPECT_EQ(rt.FrameHookCount(), 9u);
}

TEST_F(HookDispatch, ListsCompactedAfterManyLeaveKeepOrderAndIndices) {
  // Enough plain behaviours to have the lists compacted, some destroyed on the way.
  std::vector<SceneObject*> plain;
  for (int i = 0; i < 200; ++i) {
    if (i % 50 == 0) AddHooked(rt.CreateObject("H" + std::to_string(i)), "h" + std::to_string(i));
    plain.push_back(&rt.CreateObject("P" + std::to_string(i)));
    plain.back()->AddComponent<Plain>();
  }
  Lines want = {"h0.step",  "h50.step",  "h100.step",  "h150.step",
                "h0.frame", "h50.frame", "h100.frame", "h150.frame"};
  EXPECT_EQ(Frame(), want);
  EXPECT_EQ(rt.FrameHookCount(), 4u);
  for (int i = 0; i < 200; i += 3) rt.Destroy(plain[static_cast<size_t>(i)]);
  EXPECT_EQ(Frame(), want);
  AddHooked(rt.CreateObject("Z"), "z");
  Frame();
  want = {"h0.step",  "h50.step",  "h100.step",  "h150.step",  "z.step",
          "h0.frame", "h50.frame", "h100.frame", "h150.frame", "z.frame"};
  EXPECT_EQ(Frame(), want);
  EXPECT_EQ(rt.FrameHookCount(), 5u);
  EXPECT_EQ(rt.StepHookCount(), 5u);
}

// A runner's class whose runner calls the base's empty frame hook for the behaviours labelled
// "empty": the run drops those from the list, as the loop drops any behaviour whose hook ran empty.
class RanSometimesEmpty : public Hooked {
  SQ_COMPONENT(RanSometimesEmpty)
 public:
  FrameRunner GetFrameRunner() const override { return &Run; }

 private:
  static void Run(FrameRun& run) {
    while (auto* r = run.Next<RanSometimesEmpty>()) {
      r->journal->push_back(r->label + "@" + run.Owner().Name());
      if (r->label == "empty") r->Behaviour::OnFrame();
    }
  }
};

// What the hook lists keep of each behaviour (whether it may run, whether its hook ran empty, its
// object), after each way those can change, against the behaviours themselves (Validate re-reads
// every place); and the loop then calls exactly the behaviours that may run.
struct KeptChange {
  const char* name;
  std::function<void(Runtime&, SceneObject& shelf, SceneObject& a, SceneObject& b, Hooked& ha)> act;
  Lines want;  // the frame that follows
};

// An inactive object with a behaviour that writes to the same journal as `like`.
SceneObject& Sleeper(Runtime& r, const Hooked& like) {
  SceneObject& off = r.CreateObject("sleeper");
  off.SetActive(false);
  auto& h = off.AddComponent<Hooked>();
  h.journal = like.journal;
  h.label = "sleeper";
  return off;
}

TEST_F(HookDispatch, TheStateTheListsKeepFollowsEveryChange) {
  const std::vector<KeptChange> cases = {
      {"nothing", [](Runtime&, SceneObject&, SceneObject&, SceneObject&, Hooked&) {}, {"a.frame", "b.frame"}},
      {"disable",
       [](Runtime&, SceneObject&, SceneObject&, SceneObject&, Hooked& ha) { ha.SetEnabled(false); },
       {"b.frame"}},
      {"disable and enable again",
       [](Runtime&, SceneObject&, SceneObject&, SceneObject&, Hooked& ha) {
         ha.SetEnabled(false);
         ha.SetEnabled(true);
       },
       {"a.frame", "b.frame"}},
      {"deactivate the object",
       [](Runtime&, SceneObject&, SceneObject& a, SceneObject&, Hooked&) { a.SetActive(false); },
       {"b.frame"}},
      {"deactivate an ancestor",
       [](Runtime&, SceneObject& shelf, SceneObject&, SceneObject&, Hooked&) { shelf.SetActive(false); },
       {}},
      {"re-parent under an inactive object",
       [](Runtime& r, SceneObject&, SceneObject& a, SceneObject&, Hooked&) {
         SceneObject& off = r.CreateObject("off");
         off.SetActive(false);
         a.SetParent(&off);
       },
       {"b.frame"}},
      {"re-parent back to an active one",
       [](Runtime& r, SceneObject& shelf, SceneObject& a, SceneObject&, Hooked&) {
         SceneObject& off = r.CreateObject("off");
         off.SetActive(false);
         a.SetParent(&off);
         a.SetParent(&shelf);
       },
       {"a.frame", "b.frame"}},
      {"destroy at once",
       [](Runtime& r, SceneObject&, SceneObject& a, SceneObject&, Hooked&) { r.DestroyImmediate(&a); },
       {"b.frame"}},
      {"mark for destruction",
       [](Runtime& r, SceneObject&, SceneObject&, SceneObject& b, Hooked&) { r.Destroy(&b); },
       {"a.frame", "b.frame"}},
      {"attach to an inactive object, never started",
       [](Runtime& r, SceneObject&, SceneObject&, SceneObject&, Hooked& ha) { Sleeper(r, ha); },
       {"a.frame", "b.frame"}},
      {"attach, then activate: started by the next frame",
       [](Runtime& r, SceneObject&, SceneObject&, SceneObject&, Hooked& ha) {
         Sleeper(r, ha).SetActive(true);
       },
       {"a.frame", "b.frame", "sleeper.frame"}},
      {"spawn from a template, and a copy that is off",
       [](Runtime& r, SceneObject&, SceneObject&, SceneObject&, Hooked& ha) {
         SceneObject& t = r.CreateTemplate("T");
         auto& h = t.AddComponent<Hooked>();
         h.journal = ha.journal;
         h.label = "copy";
         r.Spawn(t);
         r.Spawn(t).SetActive(false);
       },
       {"a.frame", "b.frame", "copy.frame"}},
      {"the base frame hook called from outside the loop",
       [](Runtime& r, SceneObject&, SceneObject&, SceneObject&, Hooked&) {
         auto& u = r.CreateObject("U").AddComponent<UndeclaredPlain>();
         u.OnFrame();
         u.SetEnabled(false);
         u.SetEnabled(true);
       },
       {"a.frame", "b.frame"}},
      {"many leave and the lists are compacted",
       [](Runtime& r, SceneObject&, SceneObject&, SceneObject&, Hooked& ha) {
         for (int i = 0; i < 150; ++i) {
           auto& h = r.CreateObject("G").AddComponent<Hooked>();
           h.journal = ha.journal;
           h.label = "g";
           r.Destroy(&h.Owner());
         }
         // One that stays, after them: compacting moves it.
         auto& c = r.CreateObject("c").AddComponent<Hooked>();
         c.journal = ha.journal;
         c.label = "c";
         r.Frame(0.02);
         ha.journal->clear();
       },
       {"a.frame", "b.frame", "c.frame"}},
  };
  for (const KeptChange& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime r;
    Lines j;
    SceneObject& shelf = r.CreateObject("shelf");
    SceneObject& a = r.CreateObject("a", &shelf);
    SceneObject& b = r.CreateObject("b", &shelf);
    auto hook = [&](SceneObject& o) -> Hooked& {
      auto& h = o.AddComponent<Hooked>();
      h.journal = &j;
      h.label = o.Name();
      return h;
    };
    Hooked& ha = hook(a);
    hook(b);
    r.SetTimeScale(0);  // frames only
    std::string why;
    EXPECT_TRUE(r.Validate(&why)) << "before the first start: " << why;
    r.Frame(0.02);
    c.act(r, shelf, a, b, ha);
    EXPECT_TRUE(r.Validate(&why)) << why;
    j.clear();
    r.Frame(0.02);
    EXPECT_EQ(j, c.want);
    EXPECT_TRUE(r.Validate(&why)) << why;
  }
  // Unloading the scene: its behaviours leave the lists, the survivors' state holds.
  Runtime r;
  Lines j;
  r.RegisterScene("S", [&](Runtime& rr) {
    auto& h = rr.CreateObject("scene").AddComponent<Hooked>();
    h.journal = &j;
    h.label = "scene";
  });
  r.RegisterScene("Empty", [](Runtime&) {});
  auto& kept = r.CreateObject("kept").AddComponent<Hooked>();
  kept.journal = &j;
  kept.label = "kept";
  kept.Owner().KeepAcrossLoads();
  r.SetTimeScale(0);
  r.LoadScene("S");
  r.Frame(0.02);
  r.LoadScene("Empty");
  j.clear();
  r.Frame(0.02);
  EXPECT_EQ(j, (Lines{"kept.frame"}));
  std::string why;
  EXPECT_TRUE(r.Validate(&why)) << why;
}

// A run hands out each behaviour's own object and drops those whose hook ran empty, as the loop
// does; the others stay listed.
TEST_F(HookDispatch, ARunHandsOutEachObjectAndDropsHooksThatRanEmpty) {
  for (const char* label : {"full", "empty", "full", "empty", "full"}) {
    auto& r = rt.CreateObject(std::string("O") + std::to_string(rt.FrameHookCount()))
                  .AddComponent<RanSometimesEmpty>();
    r.journal = &journal;
    r.label = label;
  }
  rt.SetTimeScale(0);
  EXPECT_EQ(Frame(), (Lines{"full@O0", "empty@O1", "full@O2", "empty@O3", "full@O4"}));
  EXPECT_EQ(rt.FrameHookCount(), 3u);
  EXPECT_EQ(Frame(), (Lines{"full@O0", "full@O2", "full@O4"}));
  EXPECT_EQ(rt.FrameHookCount(), 3u);
}

// The behaviours of "self" in order ('p' plain, 'h' hooked), and what happens in the first
// hooked one's OnContactStay; what two sends in a row call.
struct StayCase {
  const char* name;
  const char* layout;
  bool selfActive;
  std::function<void(Runtime&, SceneObject& self, SceneObject& other)> act;
  Lines want;
};

TEST_F(HookDispatch, ContactSendsSkipEmptyHooksButStopWhereTheyWould) {
  auto none = [](Runtime&, SceneObject&, SceneObject&) {};
  const std::vector<StayCase> cases = {
      {"only plain ones", "ppp", true, none, {}},
      {"hooked between plain ones",
       "phph",
       true,
       none,
       {"h1.stay other", "h3.stay other", "h1.stay other", "h3.stay other"}},
      // An empty first hook is called on an inactive object; the check after it stops the send.
      {"inactive, plain first", "ph", false, none, {}},
      {"inactive, hooked first", "hp", false, none, {"h0.stay other", "h0.stay other"}},
      {"the first hooked one deactivates its object",
       "phph",
       true,
       [](Runtime&, SceneObject& self, SceneObject&) { self.SetActive(false); },
       {"h1.stay other"}},
      {"the first hooked one destroys the other",
       "hph",
       true,
       [](Runtime& r, SceneObject&, SceneObject& other) { r.DestroyImmediate(&other); },
       {"h0.stay other"}},
      {"the first hooked one destroys its object",
       "hh",
       true,
       [](Runtime& r, SceneObject& self, SceneObject&) { r.DestroyImmediate(&self); },
       {"h0.stay other"}},
  };
  for (const StayCase& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime r;
    Lines j;
    SceneObject& self = r.CreateObject("self");
    SceneObject& other = r.CreateObject("other");
    Handle selfHandle = self.GetHandle(), otherHandle = other.GetHandle();
    bool first = true;
    for (size_t i = 0; c.layout[i]; ++i) {
      if (c.layout[i] == 'p') {
        self.AddComponent<Plain>();
        continue;
      }
      auto& h = self.AddComponent<Hooked>();
      h.journal = &j;
      h.label = "h" + std::to_string(i);
      if (first) h.onStay = [&r, &self, &other, &c] { c.act(r, self, other); };
      first = false;
    }
    self.SetActive(c.selfActive);
    for (int send = 0; send < 2; ++send) {
      auto* s = static_cast<SceneObject*>(r.GetRegistry().Resolve(selfHandle));
      auto* o = static_cast<SceneObject*>(r.GetRegistry().Resolve(otherHandle));
      if (s && o) s->SendContactStay(*o);
    }
    EXPECT_EQ(j, c.want);
  }
}

TEST_F(HookDispatch, ABehaviourAddedAfterEveryHookWasFoundEmptyIsReached) {
  SceneObject& self = rt.CreateObject("self");
  SceneObject& other = rt.CreateObject("other");
  self.AddComponent<Plain>();
  self.SendContactStay(other);
  self.SendContactStay(other);
  AddHooked(self, "late");
  self.SendContactStay(other);
  EXPECT_EQ(journal, (Lines{"late.stay other"}));
}

}  // namespace

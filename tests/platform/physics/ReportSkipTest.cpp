// The world skips a report to an object whose behaviours were found to take none of that hook,
// or to act on no enter from the other's tag, without reading the object. Whatever changes what
// an object takes (a behaviour attached before a step or from inside a report, a slot handed to
// another volume, the other's tag), the reports that reach behaviours stay exactly those every
// behaviour's own hooks ask for.
#include <functional>
#include <ostream>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Takes no contact hook.
class Quiet : public Behaviour {
  SQ_COMPONENT(Quiet)
};

// Takes enters only.
class EnterOnly : public Behaviour {
  SQ_COMPONENT(EnterOnly)

 public:
  Journal* journal = nullptr;
  void OnContactEnter(SceneObject& o) override {
    journal->lines.push_back(Owner().Name() + " enter " + o.Name());
  }
};

// Acts on enters from objects tagged "Hot" only, and says so.
class HotEnter : public Behaviour {
  SQ_COMPONENT(HotEnter)

 public:
  Journal* journal = nullptr;
  void OnContactEnter(SceneObject& o) override {
    if (o.CompareTag("Hot")) journal->lines.push_back(Owner().Name() + " enter " + o.Name());
  }
  const ContactTags* ContactEnterTags() const override {
    static constexpr std::string_view kTags[] = {"Hot"};
    static constexpr ContactTags kSet{kTags};
    return &kSet;
  }
};

using Lines = std::vector<std::string>;

class ReportSkip;

struct Case {
  const char* name;
  std::function<std::vector<Lines>(ReportSkip&)> run;  // the lines of each step
  std::vector<Lines> want;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class ReportSkip : public PhysicsTest, public ::testing::WithParamInterface<Case> {
 public:
  using PhysicsTest::Box;
  using PhysicsTest::journal;
  using PhysicsTest::Object;
  using PhysicsTest::rt;
  using PhysicsTest::Step;
  using PhysicsTest::Steps;
  // An object with a box and only the behaviour given: not the fixture's recorder.
  template <class B>
  SceneObject& Bare(const std::string& name, Vec3 pos) {
    SceneObject& o = rt.CreateObject(name);
    o.SetPosition(pos);
    o.AddComponent<B>();
    o.AddComponent<TriggerVolume>().SetBox({}, {1, 1, 1});
    return o;
  }
};

TEST_P(ReportSkip, ReachesExactlyTheBehavioursThatTakeTheReport) {
  SCOPED_TRACE(GetParam().name);
  EXPECT_EQ(GetParam().run(*this), GetParam().want);
}

using L = Lines;
const Case kCases[] = {
    {"a taker attached after the object was found to take nothing",
     [](ReportSkip& t) {
       SceneObject& q = t.Bare<Quiet>("Q", {0, 0, 0});
       t.Box("W", {0.5f, 0, 0});
       std::vector<L> steps{t.Step(), t.Step()};
       t.Steps(4);  // long enough for the world to keep what Q takes
       q.AddComponent<Recorder>().journal = &t.journal;
       steps.push_back(t.Step());
       q.SetPosition({5, 0, 0});
       steps.push_back(t.Step());
       return steps;
     },
     {{"W enter Q"}, {"W stay Q"}, {"Q stay W", "W stay Q"}, {"Q exit W", "W exit Q"}}},
    {"a taker attached from inside an earlier report of the same step",
     [](ReportSkip& t) {
       // Registered first, so its pair with W comes before Q's.
       SceneObject& adder = t.Box("Adder", {0, 10, 0});
       SceneObject& q = t.Bare<Quiet>("Q", {0, 0, 0});
       t.Box("W", {0.5f, 0, 0});
       adder.GetComponent<Recorder>()->onEnter = [&q, &t](Recorder&, SceneObject&) {
         if (!q.GetComponent<Recorder>()) q.AddComponent<Recorder>().journal = &t.journal;
       };
       std::vector<L> steps{t.Step(), t.Step()};
       t.Steps(4);
       adder.SetPosition({1.2f, 0, 0});
       steps.push_back(t.Step());
       return steps;
     },
     {{"W enter Q"}, {"W stay Q"}, {"Adder enter W", "W enter Adder", "Q stay W", "W stay Q"}}},
    {"a quiet object's slot handed to the volume of an object that takes everything",
     [](ReportSkip& t) {
       SceneObject& w = t.Box("W", {0, 0, 0});
       SceneObject& q = t.Bare<Quiet>("Q", {0.5f, 0, 0});
       // Its behaviours are there before the volume: adding the volume attaches none.
       SceneObject& late = t.Object("Late", {-0.5f, 0, 0});
       std::vector<L> steps{t.Step(), t.Step()};
       t.rt.DestroyImmediate(&q);
       late.AddComponent<TriggerVolume>().SetBox({}, {1, 1, 1});
       steps.push_back(t.Step());
       steps.push_back(t.Step());
       (void)w;
       return steps;
     },
     {{"W enter Q"}, {"W stay Q"}, {"W enter Late", "Late enter W"}, {"W stay Late", "Late stay W"}}},
    {"an object that takes enters only",
     [](ReportSkip& t) {
       SceneObject& e = t.Bare<EnterOnly>("E", {0, 0, 0});
       e.GetComponent<EnterOnly>()->journal = &t.journal;
       t.Box("W", {0.5f, 0, 0});
       std::vector<L> steps{t.Step(), t.Step()};
       e.SetPosition({5, 0, 0});
       steps.push_back(t.Step());
       e.SetPosition({0, 0, 0});
       steps.push_back(t.Step());
       return steps;
     },
     {{"E enter W", "W enter E"}, {"W stay E"}, {"W exit E"}, {"E enter W", "W enter E"}}},
    {"copies of a quiet template, one given a taker",
     [](ReportSkip& t) {
       SceneObject& tpl = t.rt.CreateTemplate("Copy");
       tpl.AddComponent<Quiet>();
       tpl.AddComponent<TriggerVolume>().SetBox({}, {1, 1, 1});
       t.Box("W", {0, 0, 0});
       SceneObject& a = t.rt.Spawn(tpl, {0.5f, 0, 0}, Quat{});
       std::vector<L> steps{t.Step(), t.Step()};
       t.rt.Spawn(tpl, {-0.6f, 0, 0}, Quat{});  // clear of the first
       a.AddComponent<Recorder>().journal = &t.journal;
       steps.push_back(t.Step());
       return steps;
     },
     {{"W enter Copy"}, {"W stay Copy"}, {"W stay Copy", "Copy stay W", "W enter Copy"}}},
    {"an object acting on enters from one tag, the other's tag changed between entries",
     [](ReportSkip& t) {
       SceneObject& h = t.Bare<HotEnter>("H", {0, 0, 0});
       h.GetComponent<HotEnter>()->journal = &t.journal;
       SceneObject& w = t.Box("W", {0.5f, 0, 0});
       std::vector<L> steps{t.Step(), t.Step()};
       w.SetPosition({5, 0, 0});
       steps.push_back(t.Step());
       w.SetTag("Hot");
       w.SetPosition({0.5f, 0, 0});
       steps.push_back(t.Step());
       w.SetPosition({5, 0, 0});
       steps.push_back(t.Step());
       w.SetTag("Cold");
       w.SetPosition({0.5f, 0, 0});
       steps.push_back(t.Step());
       return steps;
     },
     {{"W enter H"}, {"W stay H"}, {"W exit H"}, {"H enter W", "W enter H"}, {"W exit H"}, {"W enter H"}}},
    {"an object acting on enters from one tag, given a taker of all from inside a report",
     [](ReportSkip& t) {
       SceneObject& adder = t.Box("Adder", {0, 10, 0});
       SceneObject& h = t.Bare<HotEnter>("H", {0, 0, 0});
       h.GetComponent<HotEnter>()->journal = &t.journal;
       SceneObject& w = t.Box("W", {0.5f, 0, 0});
       adder.GetComponent<Recorder>()->onEnter = [&h, &t](Recorder&, SceneObject&) {
         if (!h.GetComponent<Recorder>()) h.AddComponent<Recorder>().journal = &t.journal;
       };
       std::vector<L> steps{t.Step(), t.Step()};
       w.SetPosition({5, 0, 0});
       steps.push_back(t.Step());
       // The adder's pair comes first; W enters H again in the same step.
       adder.SetPosition({-0.6f, 0, 0});
       w.SetPosition({0.5f, 0, 0});
       steps.push_back(t.Step());
       return steps;
     },
     {{"W enter H"},
      {"W stay H"},
      {"W exit H"},
      {"Adder enter H", "H enter Adder", "H enter W", "W enter H"}}},
    {"a taker attached to a quiet object as the count of forgets comes round again",
     [](ReportSkip& t) {
       SceneObject& q = t.Bare<Quiet>("Q", {0, 0, 0});
       t.Box("W", {0.5f, 0, 0});
       std::vector<L> steps{t.Step(), t.Step()};
       q.SetPosition({5, 0, 0});
       steps.push_back(t.Step());  // the last report to Q before the forgets
       // A world step after an attach forgets what was kept, once: 65,535 of them here, and Q's
       // own taker makes the 65,536th, as many as the world's count of them holds.
       SceneObject& elsewhere = t.rt.CreateObject("Elsewhere");
       for (int i = 0; i < 65535; ++i) {
         elsewhere.AddComponent<Quiet>();
         t.rt.Physics().PhysicsStep(0.02f);
       }
       q.AddComponent<Recorder>().journal = &t.journal;
       q.SetPosition({0, 0, 0});
       steps.push_back(t.Step());
       return steps;
     },
     {{"W enter Q"}, {"W stay Q"}, {"W exit Q"}, {"Q enter W", "W enter Q"}}},
};

INSTANTIATE_TEST_SUITE_P(Changes, ReportSkip, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace physics_test

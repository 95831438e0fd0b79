// A contact send skips the behaviours it knows leave the hook empty, by their place on the
// object: whatever the layout, however long, and as behaviours are added between sends, it
// reaches exactly the behaviours that take the hook, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"

namespace platform {
namespace {

using Lines = std::vector<std::string>;

class Plain : public Behaviour {
  SQ_COMPONENT(Plain)
};

// Takes every contact hook.
class Taker : public Behaviour {
  SQ_COMPONENT(Taker)

 public:
  Lines* journal = nullptr;
  std::string label;
  void OnContactEnter(SceneObject&) override { journal->push_back(label + " enter"); }
  void OnContactStay(SceneObject&) override { journal->push_back(label + " stay"); }
  void OnContactExit(SceneObject&) override { journal->push_back(label + " exit"); }
};

// Takes enters only.
class EnterOnly : public Behaviour {
  SQ_COMPONENT(EnterOnly)

 public:
  Lines* journal = nullptr;
  std::string label;
  void OnContactEnter(SceneObject&) override { journal->push_back(label + " enter"); }
};

// Does not declare itself: its hooks are found empty only once they run.
class Undeclared : public Plain {};

struct Case {
  const char* name;
  std::string layout;  // 'p' plain, 't' taker, 'e' enter only, 'u' undeclared
  std::string sends;   // 'E', 'S', 'X' a send; a lower-case letter adds that behaviour
};

TEST(ContactSends, ReachExactlyTheBehavioursThatTakeTheHookAsTheListGrows) {
  const std::string seventeenPlain(17, 'p');
  const Case cases[] = {
      {"one taker", "t", "SSEXE"},
      {"a taker after plain ones", "ppt", "SSS"},
      {"takers between plain ones", "ptpt", "SESXS"},
      {"undeclared ones before and after", "utu", "SSSEE"},
      {"enter only, between takers", "tet", "SESXEX"},
      {"a taker past the first sixteen", seventeenPlain + "t", "SSES"},
      {"takers and plain ones past sixteen", "tpeptpeptpeptpeptpept", "SESXSE"},
      {"learned empty, then a taker added", "pp",
       "SSSt"
       "SS"},
      {"sixteen learned, then a taker seventeenth", std::string(16, 'p'),
       "SSEt"
       "SEe"
       "E"},
      {"a plain one added behind a taker", "t",
       "SSp"
       "SSt"
       "SX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime rt;
    Lines journal, want;
    SceneObject& self = rt.CreateObject("self");
    SceneObject& other = rt.CreateObject("other");
    std::string layout;
    auto add = [&](char kind) {
      const std::string label = std::string(1, kind) + std::to_string(layout.size());
      layout += kind;
      if (kind == 'p') self.AddComponent<Plain>();
      if (kind == 'u') self.AddComponent<Undeclared>();
      if (kind == 't') {
        auto& b = self.AddComponent<Taker>();
        b.journal = &journal;
        b.label = label;
      }
      if (kind == 'e') {
        auto& b = self.AddComponent<EnterOnly>();
        b.journal = &journal;
        b.label = label;
      }
    };
    for (char kind : c.layout) add(kind);
    for (char s : c.sends) {
      if (s >= 'a' && s <= 'z') {
        add(s);
        continue;
      }
      // The plain oracle: every behaviour in order, by what its class takes.
      const char* what = s == 'E' ? " enter" : (s == 'S' ? " stay" : " exit");
      for (size_t i = 0; i < layout.size(); ++i)
        if (layout[i] == 't' || (layout[i] == 'e' && s == 'E'))
          want.push_back(std::string(1, layout[i]) + std::to_string(i) + what);
      if (s == 'E') self.SendContactEnter(other);
      if (s == 'S') self.SendContactStay(other);
      if (s == 'X') self.SendContactExit(other);
    }
    EXPECT_EQ(journal, want);
  }
}

// Where one behaviour is left that may take the hook (the others learned empty from a nearby
// object), the send still looks, past the first place, whether both objects share a runtime and
// this one is active; at the first place it does not.
TEST(ContactSends, ALaterLoneTakerHearsNothingFromAnotherRuntimeOrWhileItsObjectIsInactive) {
  struct LoneCase {
    const char* name;
    std::string layout;  // 'p' plain, 't' taker
    bool selfActive;
    bool sameRuntime;
    int calls;  // of the taker, over three sends of each hook after the learning ones
  };
  const LoneCase cases[] = {
      {"first place, active", "t", true, true, 9},
      {"first place, inactive", "t", false, true, 9},
      {"first place, another runtime", "t", true, false, 9},
      {"after plain ones, active", "ppt", true, true, 9},
      {"after plain ones, inactive", "ppt", false, true, 0},
      {"after plain ones, another runtime", "ppt", true, false, 0},
      {"between plain ones, inactive", "ptp", false, true, 0},
      {"between plain ones, another runtime", "ptp", true, false, 0},
  };
  auto sendAll = [](SceneObject& self, SceneObject& from) {
    for (int round = 0; round < 3; ++round) {
      self.SendContactEnter(from);
      self.SendContactStay(from);
      self.SendContactExit(from);
    }
  };
  for (const LoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime rt, elsewhere;
    Lines journal;
    SceneObject& self = rt.CreateObject("self");
    SceneObject& near = rt.CreateObject("near");
    SceneObject& other = (c.sameRuntime ? rt : elsewhere).CreateObject("other");
    for (char kind : c.layout) {
      if (kind == 'p') self.AddComponent<Plain>();
      if (kind == 't') {
        auto& b = self.AddComponent<Taker>();
        b.journal = &journal;
        b.label = "t";
      }
    }
    sendAll(self, near);
    ASSERT_EQ(journal.size(), 9u);
    journal.clear();
    self.SetActive(c.selfActive);
    sendAll(self, other);
    EXPECT_EQ(journal.size(), static_cast<size_t>(c.calls));
  }
}

}  // namespace
}  // namespace platform

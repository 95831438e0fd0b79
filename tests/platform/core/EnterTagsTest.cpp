// An enter skips an object whose takers of enters all act only on one set of the other's tags,
// when the other's tag is not in it: whatever else the object holds, as its behaviours and the
// other's tag change between sends, every behaviour still hears every enter it acts on, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"

namespace platform {
namespace {

using Lines = std::vector<std::string>;

class Plain : public Behaviour {
  SQ_COMPONENT(Plain)
};

// Does not declare itself: its hooks are found empty only once they run.
class Undeclared : public Plain {};

// Hears every enter.
class Taker : public Behaviour {
  SQ_COMPONENT(Taker)

 public:
  Lines* journal = nullptr;
  std::string label;
  void OnContactEnter(SceneObject& other) override { journal->push_back(label + " " + other.Tag()); }
};

// Acts on enters from objects tagged "A" or "B" only, and says so. Counts every call, acting or not.
class Weapons : public Behaviour {
  SQ_COMPONENT(Weapons)

 public:
  Lines* journal = nullptr;
  std::string label;
  int calls = 0;
  void OnContactEnter(SceneObject& other) override {
    ++calls;
    if (other.CompareTag("A") || other.CompareTag("B")) journal->push_back(label + " " + other.Tag());
  }
  const ContactTags* ContactEnterTags() const override {
    static constexpr std::string_view kTags[] = {"A", "B"};
    static constexpr ContactTags kSet{kTags};
    return typeid(*this) == typeid(Weapons) ? &kSet : nullptr;
  }
};

// Acts on "C" only, and says so.
class Cees : public Behaviour {
  SQ_COMPONENT(Cees)

 public:
  Lines* journal = nullptr;
  std::string label;
  void OnContactEnter(SceneObject& other) override {
    if (other.CompareTag("C")) journal->push_back(label + " " + other.Tag());
  }
  const ContactTags* ContactEnterTags() const override {
    static constexpr std::string_view kTags[] = {"C"};
    static constexpr ContactTags kSet{kTags};
    return &kSet;
  }
};

// Derived from a class that declares its tags, and acting on every enter itself.
class AllWeapons : public Weapons {
 public:
  void OnContactEnter(SceneObject& other) override {
    ++calls;
    journal->push_back(label + " " + other.Tag());
  }
};

// Builds one object's behaviours from letters and sends it enters from another object:
// 'p' plain, 'u' undeclared, 't' taker, 'w' acts on A and B, 'c' acts on C, 'd' derived from
// 'w', acting on all; an upper-case letter is an enter from the other, tagged "A", "B", "C" or,
// for 'U', "Untagged".
class Bench {
 public:
  Bench() : self_(rt_.CreateObject("self")), other_(rt_.CreateObject("other")) {}

  void Run(const std::string& script) {
    for (char s : script) {
      if (s >= 'a' && s <= 'z')
        Add(s);
      else
        Enter(s == 'U' ? std::string("Untagged") : std::string(1, s));
    }
  }
  // Calls of the hooks of the behaviours that say what they act on, acting or not.
  int WeaponCalls() const {
    int n = 0;
    for (Weapons* w : weapons_) n += w->calls;
    return n;
  }
  Lines journal, want;

 private:
  void Add(char kind) {
    const std::string label = std::string(1, kind) + std::to_string(layout_.size());
    layout_ += kind;
    auto fill = [&](auto& b) {
      b.journal = &journal;
      b.label = label;
    };
    switch (kind) {
      case 'p':
        self_.AddComponent<Plain>();
        break;
      case 'u':
        self_.AddComponent<Undeclared>();
        break;
      case 't':
        fill(self_.AddComponent<Taker>());
        break;
      case 'c':
        fill(self_.AddComponent<Cees>());
        break;
      case 'w':
        weapons_.push_back(&self_.AddComponent<Weapons>());
        fill(*weapons_.back());
        break;
      case 'd':
        weapons_.push_back(&self_.AddComponent<AllWeapons>());
        fill(*weapons_.back());
        break;
      default:
        FAIL() << "no behaviour '" << kind << "'";
    }
  }
  void Enter(const std::string& tag) {
    // The plain oracle: every behaviour in order, by what its class acts on.
    for (size_t i = 0; i < layout_.size(); ++i) {
      const char k = layout_[i];
      const bool acts =
          k == 't' || k == 'd' || (k == 'w' && (tag == "A" || tag == "B")) || (k == 'c' && tag == "C");
      if (acts) want.push_back(std::string(1, k) + std::to_string(i) + " " + tag);
    }
    other_.SetTag(tag);
    self_.SendContactEnter(other_);
  }

  Runtime rt_;
  SceneObject& self_;
  SceneObject& other_;
  std::string layout_;
  std::vector<Weapons*> weapons_;
};

TEST(EnterTags, EveryBehaviourHearsTheEntersItActsOnInOrder) {
  const struct {
    const char* name;
    std::string script;
  } cases[] = {
      {"one that says its tags", "wCACBUA"},
      {"between plain ones", "pwpCCABC"},
      {"beside a taker of all", "wtCACB"},
      {"a taker of all before it", "twCBCA"},
      {"beside one with other tags", "wcCACBCU"},
      {"two with the same tags", "pwwCACB"},
      {"undeclared ones learned empty", "uwuCCCACB"},
      {"derived, acting on all", "dCACB"},
      {"beside a derived one", "wdCACB"},
      {"a taker of all added later", "wCCAtCCB"},
      {"one with other tags added later", "wCCAcCCBC"},
      {"added to a taker of all", "tCCwCACB"},
      {"added to plain ones found empty", "ppCCwCACB"},
      {"past the first sixteen", std::string(16, 'p') + "wCACBtCA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench;
    bench.Run(c.script);
    EXPECT_EQ(bench.journal, bench.want);
  }
}

// The skip itself: once the object's behaviours are known, an enter from an object with another
// tag calls no behaviour that said what it acts on, unless another behaviour there takes enters
// of other tags too.
TEST(EnterTags, EntersWithOtherTagsPassOverTheBehavioursThatSayTheirTags) {
  const struct {
    const char* name;
    std::string layout;  // built, then two enters from "C" let the send learn the layout
    bool skips;
  } cases[] = {
      {"alone", "w", true},
      {"between plain ones", "pwp", true},
      {"two with the same tags", "ww", true},
      {"after undeclared ones", "uuw", true},
      {"beside a taker of all", "wt", false},
      {"beside one with other tags", "wc", false},
      {"derived, acting on all", "d", false},
      {"beside a derived one", "wd", false},
  };
  const std::string sends = "CAUCBC";  // two of them are tags of the set
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench;
    bench.Run(c.layout + "CC");
    const int before = bench.WeaponCalls();
    bench.Run(sends);
    const int weapons = static_cast<int>(std::count(c.layout.begin(), c.layout.end(), 'w') +
                                         std::count(c.layout.begin(), c.layout.end(), 'd'));
    EXPECT_EQ(bench.WeaponCalls() - before, weapons * (c.skips ? 2 : 6));
    EXPECT_EQ(bench.journal, bench.want);
  }
  // A behaviour added afterwards is heard of at the next enter.
  Bench bench;
  bench.Run("wCC");
  bench.Run("tCC");
  EXPECT_EQ(bench.WeaponCalls(), 2);
  EXPECT_EQ(bench.journal, bench.want);
}

}  // namespace
}  // namespace platform

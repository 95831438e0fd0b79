/*
 * Checks that a FirstComponent used for several lookups gives the same pointer as GetComponent,
 * the plain search. Each case in a table holds a setup, a change and the choice of which of two
 * objects is asked afterwards. The loop runs the setup, looks up on a so that there is something
 * to remember, applies the change and then asks twice. One FirstComponent serves all three lookups
 * of a case, which is what lets a stale answer show.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/FirstComponent.h"
#include "platform/core/Runtime.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/ui/UiRect.h"

namespace {
using platform::Runtime;
using platform::SceneObject;
using platform::TriggerVolume;

// Each case changes the objects between two lookups; the remembered answer must stay what a
// fresh search gives.
TEST(FirstComponent, AnswersAsAFreshSearchWhateverTheObjectGained) {
  struct Case {
    std::string what;
    std::function<void(SceneObject&a, SceneObject&b)> setUp, change;
    bool askB;  // the second lookup is for the other object
  };
  const std::vector<Case> cases = {
      {"none, then one added", [](SceneObject&, SceneObject&) {},
       [](SceneObject& a, SceneObject&) { a.AddComponent<TriggerVolume>(); }, false},
      {"none, then another kind added", [](SceneObject&, SceneObject&) {},
       [](SceneObject& a, SceneObject&) { a.AddComponent<platform::UiRect>(); }, false},
      {"another kind first, then one added",
       [](SceneObject& a, SceneObject&) { a.AddComponent<platform::UiRect>(); },
       [](SceneObject& a, SceneObject&) { a.AddComponent<TriggerVolume>(); }, false},
      {"one, then a second of the same kind",
       [](SceneObject& a, SceneObject&) { a.AddComponent<TriggerVolume>(); },
       [](SceneObject& a, SceneObject&) { a.AddComponent<TriggerVolume>(); }, false},
      {"nothing changes", [](SceneObject& a, SceneObject&) { a.AddComponent<TriggerVolume>(); },
       [](SceneObject&, SceneObject&) {}, false},
      {"asked for another object with as many components",
       [](SceneObject& a, SceneObject& b) {
         // Both objects hold one component, so an answer remembered by component count alone would
         // wrongly hand b the volume of a.
         a.AddComponent<TriggerVolume>();
         b.AddComponent<TriggerVolume>();
       },
       [](SceneObject&, SceneObject&) {}, true},
      {"asked for another object that has none",
       [](SceneObject& a, SceneObject& b) {
         // The counts match here too, but the right answer for b is null.
         a.AddComponent<TriggerVolume>();
         b.AddComponent<platform::UiRect>();
       },
       [](SceneObject&, SceneObject&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime rt;
    SceneObject& a = rt.CreateObject("A");
    SceneObject& b = rt.CreateObject("B");
    c.setUp(a, b);
    platform::FirstComponent<TriggerVolume> seen;
    // In the cases that start with none, both sides are null here, so the change is tested against
    // a remembered miss.
    EXPECT_EQ(seen.Of(a), a.GetComponent<TriggerVolume>());
    c.change(a, b);
    SceneObject& asked = c.askB ? b : a;
    EXPECT_EQ(seen.Of(asked), asked.GetComponent<TriggerVolume>());
    // Asked again because the lookup above may itself have replaced what is remembered.
    EXPECT_EQ(seen.Of(asked), asked.GetComponent<TriggerVolume>());
  }
}

}  // namespace

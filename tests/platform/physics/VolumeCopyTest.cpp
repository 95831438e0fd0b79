// The world keeps its own copy of what each volume is made of (its fields, its object's layer,
// whether it is switched on), so that its step never reads the volume. Every way those can
// change must reach the copy: checked against a plain re-read (Validate) right after the
// change, and by what the next step finds.
#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "platform/core/FieldJson.h"

namespace physics_test {
namespace {

// A capsule on a child of a holder, touching a wall box; a template with a capsule; layers 5
// and 1, 5 and 2 do not collide.
struct Track {
  // A reference member, so a Track must be made with its runtime, as Track t{rt}. The pointers
  // stay null until Build runs and are assigned afresh if the scene is built again.
  Runtime& rt;
  SceneObject* holder = nullptr;
  SceneObject* cap = nullptr;
  SceneObject* wall = nullptr;
  SceneObject* tpl = nullptr;

  // Looks the component up at each call and dereferences the result, so it must not be called once
  // cap is destroyed or its scene is gone.
  TriggerVolume& CapVolume() const { return *cap->GetComponent<TriggerVolume>(); }
  TriggerVolume& Tpl() const { return *tpl->GetComponent<TriggerVolume>(); }

  void Build(Runtime& r) {
    holder = &r.CreateObject("Holder");
    cap = &r.CreateObject("Cap", holder);
    // Shaped after it is attached, and its layer set after that: the order content uses.
    cap->AddComponent<TriggerVolume>().SetCapsule({}, 0.5f, 2);
    cap->SetLayer(1);
    wall = &r.CreateObject("Wall");
    // The wall is 1 wide around x = 0.9, so its near face is at 0.4. The capsule at the origin
    // reaches 0.5 and overlaps it by 0.1; thinned to radius 0.1 it stops 0.3 short.
    wall->SetPosition({0.9f, 0, 0});
    wall->AddComponent<TriggerVolume>().SetBox({}, {1, 1, 1});
    wall->SetLayer(2);
    // The template has the same capsule as cap, so a copy spawned at the origin touches the wall
    // in the same way.
    tpl = &r.CreateTemplate("Tpl");
    tpl->AddComponent<TriggerVolume>().SetCapsule({}, 0.5f, 2);
  }
};

TEST(VolumeCopyTest, EveryChangeOfAVolumeReachesTheWorldsCopy) {
  using Change = std::function<void(Track&)>;
  struct Case {
    const char* what;
    Change change;
    size_t contacts;  // after the next frame
  };
  // SetField answers with an error text, empty on success. Checking it here keeps a misspelt field
  // from passing as a change that had no effect.
  auto set = [](TriggerVolume& v, const char* field, const nlohmann::json& value) {
    EXPECT_EQ(SetField(v, field, value), "");
  };
  // Switches the original capsule off first, so that a contact found afterwards can come from the
  // spawned copy alone.
  auto spawnAtCap = [](Track& t) -> SceneObject& {
    t.CapVolume().SetEnabled(false);
    return t.rt.Spawn(*t.tpl, Vec3{}, Quat{});
  };
  const Case cases[] = {
      {"nothing", [](Track&) {}, 1},
      {"SetBox moves it off",
       [](Track& t) {
         // This box spans x from -5.5 to -4.5, far from the wall's face at 0.4. The later cases
         // that shape a volume away use the same numbers.
         t.CapVolume().SetBox({-5, 0, 0}, {1, 1, 1});
       },
       0},
      {"SetCapsule thins it", [](Track& t) { t.CapVolume().SetCapsule({}, 0.1f, 2); }, 0},
      {"SetTrigger makes it solid", [](Track& t) { t.CapVolume().SetTrigger(false); }, 1},
      {"reflection thins it", [&](Track& t) { set(t.CapVolume(), "radius", 0.1f); }, 0},
      {"reflection moves its centre",
       [&](Track& t) {
         set(t.CapVolume(), "center", {-5, 0, 0});
       },
       0},
      {"reflection makes it a small box",
       [&](Track& t) {
         set(t.CapVolume(), "shape", 0);
         set(t.CapVolume(), "size", {0.2f, 0.2f, 0.2f});
       },
       0},
      {"reflection makes it a trigger again",
       [&](Track& t) {
         // Made solid first, so that setting the field back to true is a real change and not a
         // write of the value already there.
         t.CapVolume().SetTrigger(false);
         set(t.CapVolume(), "isTrigger", true);
       },
       1},
      {"its layer no longer meets the wall's", [](Track& t) { t.cap->SetLayer(5); }, 0},
      {"its layer set and set back",
       [](Track& t) {
         // Both changes come with no frame between them, so the copy must end on the last layer
         // and not on the one that misses the wall.
         t.cap->SetLayer(5);
         t.cap->SetLayer(1);
       },
       1},
      {"the wall's layer no longer meets it", [](Track& t) { t.wall->SetLayer(5); }, 0},
      {"switched off", [](Track& t) { t.CapVolume().SetEnabled(false); }, 0},
      {"switched off and on",
       [](Track& t) {
         // Off and on again within one frame: the volume must come back into the copy although no
         // step ran while it was off.
         t.CapVolume().SetEnabled(false);
         t.CapVolume().SetEnabled(true);
       },
       1},
      {"shaped while switched off, then on",
       [](Track& t) {
         t.CapVolume().SetEnabled(false);
         // The shape changes while the volume is switched off. Switching it on must bring in the
         // new box, not the capsule known before.
         t.CapVolume().SetBox({-5, 0, 0}, {1, 1, 1});
         t.CapVolume().SetEnabled(true);
       },
       0},
      {"its layer set while switched off, then on",
       [](Track& t) {
         t.CapVolume().SetEnabled(false);
         // A frame runs while the volume is off, so a step has already worked without it before
         // the layer changes. Switching it on must then pick up layer 5.
         t.rt.Frame(0.02);
         t.cap->SetLayer(5);
         t.CapVolume().SetEnabled(true);
       },
       0},
      {"its object deactivated", [](Track& t) { t.cap->SetActive(false); }, 0},
      {"an ancestor deactivated", [](Track& t) { t.holder->SetActive(false); }, 0},
      {"an ancestor deactivated and activated",
       [](Track& t) {
         t.holder->SetActive(false);
         // The frame in between lets a step run without the child's volume, so activation has to
         // bring it back rather than cancel a change still waiting.
         t.rt.Frame(0.02);
         t.holder->SetActive(true);
       },
       1},
      {"moved under an inactive object",
       [](Track& t) {
         SceneObject& off = t.rt.CreateObject("Off");
         // Switched off before it becomes the parent, so the reparenting itself is what makes the
         // capsule inactive.
         off.SetActive(false);
         t.cap->SetParent(&off);
       },
       0},
      {"moved to the root", [](Track& t) { t.cap->SetParent(nullptr); }, 1},
      {"destroyed at once", [](Track& t) { t.rt.DestroyImmediate(t.cap); }, 0},
      {"destroyed at the frame's end", [](Track& t) { t.rt.Destroy(t.cap); }, 0},
      {"a template copy", [&](Track& t) { spawnAtCap(t); }, 1},
      {"a copy of a template thinned before",
       [&](Track& t) {
         // Changes the template before the spawn, so the copy must start from the template's
         // present shape.
         t.Tpl().SetCapsule({}, 0.1f, 2);
         spawnAtCap(t);
       },
       0},
      {"a template copy thinned at once",
       [&](Track& t) { spawnAtCap(t).GetComponent<TriggerVolume>()->SetCapsule({}, 0.1f, 2); }, 0},
      {"a template copy under an inactive object",
       [&](Track& t) {
         SceneObject& off = t.rt.CreateObject("Off");
         off.SetActive(false);
         // Without this the original capsule would still touch the wall and hide whether the copy
         // counts.
         t.CapVolume().SetEnabled(false);
         t.rt.Spawn(*t.tpl, &off);
       },
       0},
      {"added to a live object, then shaped away",
       [](Track& t) {
         t.CapVolume().SetEnabled(false);
         SceneObject& o = t.rt.CreateObject("New");
         o.AddComponent<TriggerVolume>().SetBox({-5, 0, 0}, {1, 1, 1});
       },
       0},
      {"added to a live object and left as it is",
       [](Track& t) {
         // With the original off, the one expected contact shows that a volume whose shape was
         // never set still reaches the world's copy.
         t.CapVolume().SetEnabled(false);
         t.rt.CreateObject("New").AddComponent<TriggerVolume>();
       },
       1},
      {"the scene unloaded", [](Track& t) { t.rt.LoadScene("Empty"); }, 0},
      {"the scene loaded again", [](Track& t) { t.rt.LoadScene("Track"); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime rt;
    Track t{rt};
    // Captures t by reference, so loading "Track" a second time points it at the newly built
    // objects.
    rt.RegisterScene("Track", [&t](Runtime& r) { t.Build(r); });
    rt.RegisterScene("Empty", [](Runtime&) {});
    rt.Physics().SetLayerCollision(5, 1, false);
    rt.Physics().SetLayerCollision(5, 2, false);
    rt.LoadScene("Track");
    // One frame before the change, so that the world already holds its copy and the change has
    // something stale to correct.
    rt.Frame(0.02);
    // Starting from one contact gives the cases that expect 0 their meaning: the change must have
    // ended a contact that was there.
    ASSERT_EQ(rt.Physics().ContactCount(), 1u);
    std::string why;
    c.change(t);
    // The copy against a plain re-read at once, before any step could have caught up.
    EXPECT_TRUE(rt.Physics().Validate(&why)) << why;
    rt.Frame(0.02);
    EXPECT_TRUE(rt.Physics().Validate(&why)) << why;
    EXPECT_EQ(rt.Physics().ContactCount(), c.contacts);
    // A second frame with nothing changed must give the same answer, so a result that holds for
    // just one step fails here.
    rt.Frame(0.02);
    EXPECT_TRUE(rt.Physics().Validate(&why)) << why;
    EXPECT_EQ(rt.Physics().ContactCount(), c.contacts);
  }
}

}  // namespace
}  // namespace physics_test

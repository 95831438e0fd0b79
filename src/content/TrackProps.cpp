/*
 * Builds the gates and props that a squad meets on the track, each as an object tree placed from a
 * level item, and lists the builders in the prefab table. Trigger boxes and visible shapes are
 * added separately, so their sizes can differ. Hazards share one helper that adds the killing
 * component with its splash effects. Parts that depend on each other, such as a switch and its
 * laser or a gate and its label, are linked by pointers while they are built.
 */
#include "content/TrackProps.h"

#include <cmath>

#include "content/PrefabParts.h"
#include "content/PrefabTable.h"
#include "game/control/FollowWorldSized.h"
#include "game/encounters/OnTriggerActiveHurdle.h"
#include "game/encounters/OnTriggerDisableObjects.h"
#include "game/encounters/OnTriggerHurdle.h"
#include "game/encounters/OnTriggerInstantiateParticles.h"
#include "game/encounters/Swing.h"
#include "game/shell/LevelManager.h"
#include "game/shell/OnTriggerLevelComplete.h"
#include "game/squad/AddPlayers.h"
#include "game/squad/GateValueLabel.h"
#include "platform/animation/AnimationController.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/MeshShape.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace content {

using platform::MeshShape;
using platform::Runtime;
using platform::SceneObject;
using platform::ShapeKind;
using platform::Vec3;

namespace {
game::OnTriggerHurdle& Killer(SceneObject& o, const Effects& fx) {
  auto& k = o.AddComponent<game::OnTriggerHurdle>();
  k.splash = fx.splash;
  k.groundSplash = fx.groundSplash;
  return k;
}
SceneObject& Gate(Runtime& rt, SceneObject& level, const PlacedItem& item, int spawnPlayers, int multiply,
                  const char* role) {
  // A width of zero or less means that the item gives none, and the gate is then 4 wide.
  float w = item.width > 0 ? item.width : 4;
  // The count alone picks the name: the rows below pass 10 and 1 for the add gate, and 1 and 2 for
  // the multiply gate.
  SceneObject& g = rt.CreateObject(spawnPlayers == 1 ? "MultiplyGate" : "AddGate", &level);
  g.SetLocalPosition({item.x, 0, item.z});
  Box(g, {0, 1.5f, 0}, {w, 3, 0.6f});
  Shape(g, ShapeKind::Box, {w, 2.6f, 0.1f}, {0.2f, 0.6f, 1}, role, {0, 1.3f, 0});
  auto& a = g.AddComponent<game::AddPlayers>();
  a.spawnPlayers = spawnPlayers;
  a.multiply = multiply;
  // Its value floats over it, as large as a sign standing there.
  SceneObject& value = rt.CreateObject("GateValue", &g);
  value.AddComponent<platform::UiRect>();
  // The text is worked out from the same two numbers as the gate, so the label has its value from
  // the start; it also keeps a reference to its gate.
  value.AddComponent<platform::TextLabel>(game::GateValueLabel::ValueText(spawnPlayers, multiply));
  value.AddComponent<game::GateValueLabel>().gate = &a;
  auto& pin = value.AddComponent<game::FollowWorldSized>();
  pin.lookAt = &g;
  pin.offset = {0, 1.4f, 0};
  pin.worldHeight = 1.1f;
  return g;
}

SceneObject& Hurdle(Runtime& rt, SceneObject& parent, const char* name, Vec3 at, Vec3 size,
                    const Effects& fx) {
  SceneObject& h = rt.CreateObject(name, &parent);
  h.SetLocalPosition(at);
  // The given point is on the ground, so box and shape are raised by half their height: a hurdle 1
  // high has its centre at 0.5 and fills 0 to 1.
  Box(h, {0, size.y / 2, 0}, size);
  Shape(h, ShapeKind::Box, size, {0.95f, 0.35f, 0.1f}, "hurdle", {0, size.y / 2, 0});
  Killer(h, fx);
  return h;
}
}  // namespace

SceneObject& MakeHammer(Runtime& rt, SceneObject& level, const PlacedItem& item, const Effects& fx) {
  SceneObject& root = rt.CreateObject("Hammer", &level);
  root.SetLocalPosition({item.x, 0, item.z});
  // The floor the head strikes: the clank comes from the head meeting it.
  SceneObject& ground = rt.CreateObject("HammerGround", &root);
  ground.SetTag("ground");
  // Its top is at 0.2. The head hangs 3 below a pivot at 3.6, so its centre is at 0.6 and its
  // underside at 0.15: hanging straight down, the boxes overlap by 0.05, which lets them touch.
  // Raising the pivot or lowering this top by more than that loses the contact.
  Box(ground, {0, 0.1f, 0}, {2.4f, 0.2f, 1.2f});
  Shape(ground, ShapeKind::Box, {2.4f, 0.05f, 1.2f}, {0.5f, 0.5f, 0.55f}, "hammerPad");
  SceneObject& post = rt.CreateObject("Post", &root);
  Shape(post, ShapeKind::Box, {0.3f, 4, 0.3f}, {0.4f, 0.3f, 0.25f}, "hammerPost", {1.4f, 2, 0});
  SceneObject& pivot = rt.CreateObject("Pivot", &root);
  pivot.SetLocalPosition({0, 3.6f, 0});
  pivot.AddComponent<game::Swing>();
  SceneObject& head = rt.CreateObject("Head", &pivot);
  head.SetTag("hammer");
  head.SetLocalPosition({0, -3.0f, 0});
  Box(head, {0, 0, 0}, {1.8f, 0.9f, 0.9f});
  Shape(head, ShapeKind::Cylinder, {1.8f, 0.9f, 0.9f}, {0.35f, 0.35f, 0.4f}, "hammerHead");
  SceneObject& arm = rt.CreateObject("Arm", &pivot);
  Shape(arm, ShapeKind::Box, {0.15f, 3, 0.15f}, {0.4f, 0.3f, 0.25f}, "hammerArm", {0, -1.5f, 0});
  Killer(head, fx);
  return root;
}

SceneObject& MakeTrackSwitch(Runtime& rt, SceneObject& level, const PlacedItem& item, const LevelSpec& layout,
                             const Effects& fx) {
  SceneObject& root = rt.CreateObject("TrackSwitch", &level);
  root.SetLocalPosition({item.x, 0, item.z});
  float w = item.width > 0 ? item.width : 2;
  SceneObject& pad = rt.CreateObject("SwitchPad", &root);
  Box(pad, {0, 0.3f, 0}, {w, 0.6f, 2});
  Shape(pad, ShapeKind::Box, {w, 0.1f, 2}, {0.2f, 0.85f, 0.3f}, "switchPad");
  auto& sw = pad.AddComponent<game::OnTriggerActiveHurdle>();

  // The hazard the switch turns off: a bar across the whole track further on.
  SceneObject& laser = rt.CreateObject("Laser", &level);
  // Hangs from the level and not from the root, whose x follows the pad: this keeps the bar
  // centred on the track wherever the pad is. It also means that moving or removing the returned
  // root leaves the laser and the emitters behind.
  laser.SetLocalPosition({0, 0, item.z + 14});
  Box(laser, {0, 0.6f, 0}, {layout.width, 1.2f, 0.4f});
  Shape(laser, ShapeKind::Box, {layout.width, 0.15f, 0.15f}, {1, 0.1f, 0.1f}, "laser", {0, 0.7f, 0});
  Killer(laser, fx);
  sw.deathTrigger = &laser;

  // Runs for -1 and 1 only. On a track 8 wide the posts stand at -4.4 and 4.4, just outside the
  // bar's ends at -4 and 4.
  for (int side = -1; side <= 1; side += 2) {
    SceneObject& post = rt.CreateObject(side < 0 ? "EmitterLeft" : "EmitterRight", &level);
    post.SetLocalPosition({side * (layout.width / 2 + 0.4f), 0, item.z + 14});
    Shape(post, ShapeKind::Box, {0.4f, 1.6f, 0.4f}, {0.3f, 0.3f, 0.35f}, "emitter", {0, 0.8f, 0});
    auto& anim = post.AddComponent<platform::AnimationController>();
    anim.SetBool("isIdle", true);
    anim.SetEnabled(false);
    (side < 0 ? sw.anim1 : sw.anim2) = &anim;
  }
  return root;
}

SceneObject& MakeHideList(Runtime& rt, SceneObject& level, const PlacedItem& item, const LevelSpec& layout) {
  SceneObject& t = rt.CreateObject("HideList", &level);
  t.SetLocalPosition({0, 0, item.z});
  // The centre at height 1 puts the 2 high box on the ground, across the full track, so no lane
  // passes beside it.
  Box(t, {0, 1, 0}, {layout.width, 2, 0.5f});
  t.AddComponent<game::OnTriggerDisableObjects>();
  return t;
}

SceneObject& MakePassingEffects(Runtime& rt, SceneObject& level, const PlacedItem& item,
                                const LevelSpec& layout, const Effects& fx) {
  SceneObject& t = rt.CreateObject("PassingEffects", &level);
  t.SetLocalPosition({0, 0, item.z});
  Box(t, {0, 1, 0}, {layout.width, 2, 0.5f});
  auto& p = t.AddComponent<game::OnTriggerInstantiateParticles>();
  p.particles = fx.confetti;
  p.groundParticles = fx.burst;
  return t;
}

SceneObject& MakeFinishLine(Runtime& rt, SceneObject& level, const PlacedItem& item,
                            const LevelSpec& layout) {
  SceneObject& t = rt.CreateObject("FinishLine", &level);
  t.SetLocalPosition({0, 0, item.z});
  // Half as deep as the painted strip: the strip begins 0.6 before the line and the trigger 0.3
  // before it, so runners are already on the strip when they meet the trigger.
  Box(t, {0, 1, 0}, {layout.width, 2, 0.6f});
  Shape(t, ShapeKind::Box, {layout.width, 0.05f, 1.2f}, {0.1f, 0.1f, 0.1f}, "finish");
  t.AddComponent<game::OnTriggerLevelComplete>();
  return t;
}

PrefabRows TrackPrefabRows() {
  return {
      {"addGate",
       {"width"},
       [](const BuildContext& c) -> SceneObject& { return Gate(c.rt, c.level, c.item, 10, 1, "gateAdd"); }},
      {"multiplyGate",
       {"width"},
       [](const BuildContext& c) -> SceneObject& {
         return Gate(c.rt, c.level, c.item, 1, 2, "gateMultiply");
       }},
      {"hurdle",
       {"width"},
       [](const BuildContext& c) -> SceneObject& {
         // As for the gates, zero or less falls back to a default, here 3.
         float w = c.item.width > 0 ? c.item.width : 3;
         return Hurdle(c.rt, c.level, "Hurdle", {c.item.x, 0, c.item.z}, {w, 1, 0.6f}, c.fx);
       }},
      {"hammer",
       {"width"},
       [](const BuildContext& c) -> SceneObject& { return MakeHammer(c.rt, c.level, c.item, c.fx); }},
      {"trackSwitch",
       {"width"},
       [](const BuildContext& c) -> SceneObject& {
         return MakeTrackSwitch(c.rt, c.level, c.item, c.layout, c.fx);
       }},
      {"hideList",
       {"width"},
       [](const BuildContext& c) -> SceneObject& { return MakeHideList(c.rt, c.level, c.item, c.layout); }},
      {"passingEffects",
       {"width"},
       [](const BuildContext& c) -> SceneObject& {
         return MakePassingEffects(c.rt, c.level, c.item, c.layout, c.fx);
       }},
      {"finishLine",
       {"width"},
       [](const BuildContext& c) -> SceneObject& { return MakeFinishLine(c.rt, c.level, c.item, c.layout); }},
  };
}

}  // namespace content

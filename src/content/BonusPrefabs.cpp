/*
 * Builds the bonus meter as a tree of scene objects and wires its behaviours together with
 * pointers and method names. The table row looks up the leader and the level's ring crowd and
 * passes them to MakeBonusMeter. Two parts start switched off: the canvas is handed to the track
 * trigger and to BonusManager, and the activator to BonusManager. Nothing runs the meter here;
 * once built, it is driven by the trigger, the button and the behaviours.
 */
#include "content/BonusPrefabs.h"

#include <vector>

#include "content/EncounterPrefabs.h"
#include "game/control/RunningPlayer.h"
#include "game/finales/BonusManager.h"
#include "game/finales/BonusMeterLayout.h"
#include "game/finales/BonusResume.h"
#include "game/finales/OnTriggerEnableBonus.h"
#include "game/ringcrowd/Crowd.h"
#include "platform/animation/AnimationController.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/physics/TriggerVolume2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace content {

using platform::Runtime;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// Both anchors share one point, so the rect takes its size from sizeDelta instead of stretching
// with its parent. Rects that fill their parent, such as the canvas and the zone labels, set their
// anchors by hand.
platform::UiRect& Rect(SceneObject& o, Vec2 anchor, Vec2 size) {
  auto& r = o.AddComponent<platform::UiRect>();
  r.anchorMin = r.anchorMax = anchor;
  r.sizeDelta = size;
  return r;
}

// The first ring crowd under `root`, inactive ones included: the level's own.
game::Crowd* FindCrowd(SceneObject& root) {
  // The search is depth first: an object is tested before its children, and one child's whole
  // subtree before the next sibling. Active state is not checked, and null means no crowd was
  // found.
  if (auto* c = root.GetComponent<game::Crowd>()) return c;
  for (int i = 0; i < root.ChildCount(); ++i)
    if (game::Crowd* c = FindCrowd(*root.Child(i))) return c;
  return nullptr;
}

}  // namespace

// The crowd and leader pointers are only stored, not read, so null passes straight through to the
// behaviours.
SceneObject& MakeBonusMeter(Runtime& rt, SceneObject& level, float z, const LevelSpec& layout,
                            game::Crowd* crowd, game::RunningPlayer* leader) {
  SceneObject& root = rt.CreateObject("BonusMeter", &level);
  root.SetLocalPosition({0, 0, z});

  // The meter's screen, shown when the squad arrives.
  SceneObject& canvas = rt.CreateObject("BonusCanvas", &root);
  canvas.SetActive(false);
  auto& cr = canvas.AddComponent<platform::UiRect>();
  cr.anchorMin = {0, 0};
  cr.anchorMax = {1, 1};
  cr.sizeDelta = {0, 0};
  canvas.AddComponent<platform::Image>(Vec3{0.05f, 0.05f, 0.12f}, 0.45f);
  auto& meterLayout = canvas.AddComponent<game::BonusMeterLayout>();

  SceneObject& title = rt.CreateObject("BonusTitle", &canvas);
  Rect(title, {0.5f, 0.74f}, {400, 60});
  title.AddComponent<platform::TextLabel>("<b>BONUS</b>").fontSize = 44;

  const float zoneWidth = 60;
  static constexpr const char* kTags[7] = {"10", "20", "30", "50", "30", "20", "10"};
  static const Vec3 kColours[4] = {
      {0.85f, 0.3f, 0.2f}, {0.95f, 0.6f, 0.15f}, {0.95f, 0.85f, 0.2f}, {0.3f, 0.85f, 0.35f}};
  SceneObject& scale = rt.CreateObject("BonusScale", &canvas);
  auto& scaleRect = Rect(scale, {0.5f, 0.62f}, {7 * zoneWidth, 70});
  // Zone centres sit at (i + 0.5) / 7 of the scale. On a width of 420 the first is at 30, half a
  // zone in, so the seven zones tile the scale without gaps.
  for (int i = 0; i < 7; ++i) {
    SceneObject& zone = rt.CreateObject(std::string("Zone") + kTags[i], &scale);
    // Tag, object name and label all come from kTags, so the value shown cannot drift from the
    // tag.
    zone.SetTag(kTags[i]);
    auto& zr = Rect(zone, {(i + 0.5f) / 7, 0.5f}, {zoneWidth, 70});
    // Mirrors the colours around the middle zone: i = 4, 5, 6 give bands 2, 1, 0, which stays
    // inside the four colours.
    int band = i < 4 ? i : 6 - i;
    zone.AddComponent<platform::Image>(kColours[band]);
    zone.AddComponent<platform::TriggerVolume2D>().size = {zoneWidth, 70};
    SceneObject& label = rt.CreateObject("Value", &zone);
    auto& lr = label.AddComponent<platform::UiRect>();
    lr.anchorMin = {0, 0};
    lr.anchorMax = {1, 1};
    lr.sizeDelta = {0, 0};
    label.AddComponent<platform::TextLabel>(std::string("+") + kTags[i]).fontSize = 24;
    meterLayout.zones.push_back(&zr);
  }

  // The needle swings along the scale from end to end; stopping its controller holds it.
  SceneObject& pivot = rt.CreateObject("NeedlePivot", &canvas);
  auto& swing = pivot.AddComponent<platform::AnimationController>();
  // Half the scale is 210, so the needle turns at 204, still inside the outer zones.
  const float reach = 3.5f * zoneWidth - 6;
  // The track finds what it moves by name, so its target must match the child created below. One
  // sweep takes 1.1 s, and PingPong plays it back the other way.
  swing.AddClip({.name = "swing",
                 .wrap = platform::ClipWrap::PingPong,
                 .tracks = {{.channel = platform::ClipChannel::Position,
                             .target = "Needle",
                             .keys = {{0, {-reach, 0, 0}}, {1.1f, {reach, 0, 0}}}}}});
  SceneObject& needle = rt.CreateObject("Needle", &pivot);
  // Same place as the clip's first key, so the needle does not jump when the swing starts.
  needle.SetLocalPosition({-reach, 0, 0});
  auto& nr = needle.AddComponent<platform::UiRect>();
  nr.sizeDelta = {10, 110};
  needle.AddComponent<platform::Image>(Vec3{1, 1, 1});
  auto& tip = needle.AddComponent<platform::TriggerVolume2D>();
  tip.shape = platform::TriggerVolume2D::Shape::Circle;
  tip.radius = 3;
  tip.SetEnabled(false);
  auto& bonus = needle.AddComponent<game::BonusManager>();
  bonus.pointer = &swing;
  bonus.crowd = crowd;
  bonus.bonusCanvas = &canvas;
  meterLayout.scale = &scaleRect;
  meterLayout.pivot = &pivot;
  meterLayout.needle = &nr;
  // The button gets its method as text, so renaming EnableBonus means changing this string too.
  MakeButton(rt, canvas, kStopNeedleButton, "TAP TO STOP", &bonus, "EnableBonus", {0.5f, 0.3f}, {0, 0},
             {360, 110});

  // Shown once the crowd is rebuilt: the run goes on.
  SceneObject& activator = rt.CreateObject("BonusActivator", &root);
  activator.SetActive(false);
  auto& resume = activator.AddComponent<game::BonusResume>();
  resume.run = leader;
  resume.crowd = crowd;
  bonus.activator = &activator;

  SceneObject& trigger = rt.CreateObject("BonusTrigger", &root);
  trigger.SetLayer(kLayerEncounter);
  // The box stops 0.2 short of the track's edge on each side and reaches from the floor to a
  // height of 2.
  trigger.AddComponent<platform::TriggerVolume>().SetBox({0, 1, 0}, {layout.width - 0.4f, 2, 1});
  auto& enable = trigger.AddComponent<game::OnTriggerEnableBonus>();
  enable.activateTrack = &canvas;
  enable.run = leader;
  enable.crowd = crowd;
  return root;
}

PrefabRows BonusPrefabRows() {
  return {
      {"bonusMeter",
       {},
       [](const BuildContext& c) -> SceneObject& {
         game::RunningPlayer* leader = c.rig ? c.rig->runningPlayer : nullptr;
         // The crowd is looked up while this row is being built, so it must already be in the
         // level by then; otherwise the meter gets null.
         return MakeBonusMeter(c.rt, c.level, c.item.z, c.layout, FindCrowd(c.level), leader);
       }},
  };
}

}  // namespace content

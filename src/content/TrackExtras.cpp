/*
 * Builds the track extras as object trees under the level and lists a builder for each in the
 * prefab table. The walkers, the extra piece and the cut camera are built whole but start
 * inactive; a tripwire switches on the walkers and the camera, while a component on the parent
 * holds the extra piece. The intro camera starts active instead. Both cameras find the main camera
 * by name while they are built, so it has to be in the runtime before them.
 */
#include "content/TrackExtras.h"

#include "content/EncounterPrefabs.h"
#include "content/PrefabParts.h"
#include "content/PrefabTable.h"
#include "game/control/CameraIntro.h"
#include "game/encounters/ActivateOnContact.h"
#include "game/encounters/OnTriggerHurdle.h"
#include "game/encounters/PingPong.h"
#include "game/squad/AddPlayers.h"
#include "game/util/DisableAfterSeconds.h"
#include "game/util/DisableAnimatorAfterTime.h"
#include "game/util/DisableCameraAfterTime.h"
#include "game/util/ExtraChunk.h"
#include "game/util/NavController.h"
#include "game/util/SetDestination.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/SkinnedMesh.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshShape.h"

namespace content {

using platform::MeshShape;
using platform::Runtime;
using platform::SceneObject;
using platform::ShapeKind;
using platform::Vec3;

namespace {

// A trigger across the track that switches things when the squad arrives.
game::ActivateOnContact& Tripwire(Runtime& rt, SceneObject& parent, const char* name, float z,
                                  const LevelSpec& layout) {
  // The box ends 0.2 short of each track edge. The component is returned so that the caller can
  // add the objects to switch.
  SceneObject& t = rt.CreateObject(name, &parent);
  t.SetLayer(kLayerEncounter);
  t.SetLocalPosition({0, 0, z});
  Box(t, {0, 1, 0}, {layout.width - 0.4f, 2, 1});
  return t.AddComponent<game::ActivateOnContact>();
}

SceneObject* MainCamera(Runtime& rt) {
  return rt.FindObject("MainCamera");
}

}  // namespace

SceneObject& MakeWalkers(Runtime& rt, SceneObject& level, const PlacedItem& item, const LevelSpec& layout,
                         const Effects& fx) {
  // Keeps the walkers' ends 0.8 inside the track edges: a track 8 wide gives 3.2, so they go
  // between -3.2 and 3.2.
  const float half = layout.width / 2 - 0.8f;
  SceneObject& root = rt.CreateObject("Walkers", &level);
  root.SetLocalPosition({0, 0, item.z});
  SceneObject& crowd = rt.CreateObject("Crossing", &root);
  // Inactive until the trigger below fires; the trigger and the far goal hang from the root,
  // outside this group, so the trigger can work while the walkers are off.
  crowd.SetActive(false);
  auto walker = [&](const char* name, Vec3 at) -> SceneObject& {
    SceneObject& w = rt.CreateObject(name, &crowd);
    w.SetLocalPosition(at);
    Box(w, {0, 0.8f, 0}, {0.7f, 1.6f, 0.7f});
    auto& mesh = w.AddComponent<platform::SkinnedMesh>();
    mesh.shape = "humanoid";
    mesh.colour = {0.95f, 0.75f, 0.2f};
    auto& killer = w.AddComponent<game::OnTriggerHurdle>();
    killer.splash = fx.splash;
    killer.groundSplash = fx.groundSplash;
    auto& nav = w.AddComponent<platform::NavAgent>();
    nav.speed = 2.8f;
    // Small, so the squad's runners are not pushed aside but meet the walker.
    nav.radius = 0.05f;
    nav.updateRotation = true;
    w.AddComponent<platform::AnimationController>().SetBool("isWalking", true);
    return w;
  };
  // Walks over once and stands at the far side; its walk cycle stops once it has arrived.
  SceneObject& goal = rt.CreateObject("FarSide", &root);
  goal.SetLocalPosition({half, 0, 0});
  SceneObject& once = walker("Walker", {-half, 0, 0});
  once.AddComponent<game::NavController>().destination = &goal;
  // Distance over speed: with half at 3.2 it is 6.4 / 2.8, about 2.3 s. The 2.8 repeats nav.speed
  // in the lambda, so the two must change together or the animation stops early or late.
  once.AddComponent<game::DisableAnimatorAfterTime>().timer = 2 * half / 2.8f;
  // Paces after a goal that shuttles over the track, a little further on.
  SceneObject& shuttle = rt.CreateObject("Shuttle", &crowd);
  shuttle.SetLocalPosition({0, 0, 6});
  auto& pp = shuttle.AddComponent<game::PingPong>();
  pp.reach = half;
  pp.speed = 3;
  SceneObject& pacer = walker("Pacer", {half, 0, 6});
  pacer.AddComponent<game::SetDestination>().des = &shuttle;
  // The offset is from the root, so walkers placed at z 100 are set off at z 60.
  Tripwire(rt, root, "WalkersTrigger", -40, layout).activate.push_back(&crowd);
  return root;
}

SceneObject& MakeExtraChunk(Runtime& rt, SceneObject& level, const PlacedItem& item,
                            const LevelSpec& layout) {
  const float length = 14;
  SceneObject& root = rt.CreateObject("ExtraChunk", &level);
  root.SetLocalPosition({0, 0, item.z});
  SceneObject& chunk = rt.CreateObject("Chunk", &root);
  chunk.SetActive(false);
  root.AddComponent<game::ExtraChunk>().chunk = &chunk;
  Shape(chunk, ShapeKind::Box, {layout.width, 0.04f, length}, {0.95f, 0.8f, 0.3f}, "extraChunk",
        {0, 0.02f, 0});
  for (float z : {-length / 2, length / 2}) {
    SceneObject& arch = rt.CreateObject("Arch", &chunk);
    arch.SetLocalPosition({0, 0, z});
    for (float s : {-1.0f, 1.0f})
      Shape(arch, ShapeKind::Box, {0.4f, 4, 0.4f}, {0.9f, 0.6f, 0.2f}, "arch",
            {s * (layout.width / 2 + 0.4f), 2, 0});
    // On a track 8 wide the post centres are at 4.4 and the beam is 9.2 long, so it ends flush
    // with their outer faces at 4.6. It dips 0.05 into the post tops, which leaves no gap.
    Shape(arch, ShapeKind::Box, {layout.width + 1.2f, 0.5f, 0.5f}, {0.9f, 0.6f, 0.2f}, "arch", {0, 4.2f, 0});
  }
  // An add gate across the whole piece: every squad that runs the extra piece gains from it.
  SceneObject& gate = rt.CreateObject("AddGate", &chunk);
  Box(gate, {0, 1.5f, 0}, {layout.width - 0.4f, 3, 0.6f});
  Shape(gate, ShapeKind::Box, {layout.width - 0.4f, 2.6f, 0.1f}, {0.2f, 0.6f, 1}, "gateAdd", {0, 1.3f, 0});
  gate.AddComponent<game::AddPlayers>().spawnPlayers = 5;
  return root;
}

SceneObject& MakeCameraCut(Runtime& rt, SceneObject& level, const PlacedItem& item, const LevelSpec& layout) {
  SceneObject& root = rt.CreateObject("CameraCut", &level);
  root.SetLocalPosition({0, 0, item.z});
  SceneObject& cam = rt.CreateObject("CutCamera", &root);
  cam.SetActive(false);
  // Local to the trigger: the camera stands 14 past it and is aimed at a point only 4 past it, so
  // it looks back towards the arriving squad.
  cam.SetLocalPosition({layout.width / 2 + 5, 5, 14});
  cam.LookAt(level.TransformPoint({0, 1, item.z + 4}));
  cam.AddComponent<platform::Camera>().fieldOfView = 55;
  auto& handBack = cam.AddComponent<game::DisableCameraAfterTime>();
  handBack.time = 1.5f;
  SceneObject* main = MainCamera(rt);
  handBack.mainCam = main;
  game::ActivateOnContact& cut = Tripwire(rt, root, "CutTrigger", 0, layout);
  cut.activate.push_back(&cam);
  // The same contact that switches the cut camera on switches the main one off; handBack holds the
  // main camera to undo this.
  cut.deactivate.push_back(main);
  return root;
}

SceneObject& MakeIntroCamera(Runtime& rt, SceneObject& level, const PlacedItem& item) {
  SceneObject& cam = rt.CreateObject("IntroCamera", &level);
  // 20 before the aimed point and 14 above it, which tilts the shot down by about 35 degrees.
  cam.SetLocalPosition({0, 14, item.z - 20});
  cam.LookAt(level.TransformPoint({0, 0, item.z}));
  cam.AddComponent<platform::Camera>().fieldOfView = 60;
  auto& intro = cam.AddComponent<game::CameraIntro>();
  auto& handBack = cam.AddComponent<game::DisableAfterSeconds>();
  handBack.delayTime = 2;
  // Without a main camera both references stay unset. Here they take the Camera component, where
  // the camera cut above takes the whole object.
  if (SceneObject* main = MainCamera(rt)) {
    intro.mainCam = main->GetComponent<platform::Camera>();
    handBack.mainCam = intro.mainCam;
  }
  return cam;
}

PrefabRows TrackExtraPrefabRows() {
  return {
      {"walkers",
       {},
       [](const BuildContext& c) -> SceneObject& {
         return MakeWalkers(c.rt, c.level, c.item, c.layout, c.fx);
       }},
      {"extraChunk",
       {},
       [](const BuildContext& c) -> SceneObject& { return MakeExtraChunk(c.rt, c.level, c.item, c.layout); }},
      {"cameraCut",
       {},
       [](const BuildContext& c) -> SceneObject& { return MakeCameraCut(c.rt, c.level, c.item, c.layout); }},
      {"introCamera",
       {},
       [](const BuildContext& c) -> SceneObject& { return MakeIntroCamera(c.rt, c.level, c.item); }},
  };
}

}  // namespace content

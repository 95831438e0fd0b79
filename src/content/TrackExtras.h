// Track extras: timed guns (a side post firing across the track, a tower firing down its lane),
// walkers that cross the track, the extra track piece some levels show, and the camera cut
// before a level's finale.
#pragma once

#include <vector>

#include "content/LevelFile.h"
#include "content/Prefabs.h"
#include "platform/core/Behaviour.h"

namespace platform {
class Camera;
}

namespace content {

// Switches objects on and off when the first squad member enters its volume; once.
class ActivateOnContact : public platform::Behaviour {
  SQ_COMPONENT(ActivateOnContact)
 public:
  std::vector<platform::Ref<platform::SceneObject>> activate;
  std::vector<platform::Ref<platform::SceneObject>> deactivate;
  bool done = false;
  void OnContactEnter(platform::SceneObject& other) override;
  void Reflect(platform::Fields& f) override {
    f("activate", activate);
    f("deactivate", deactivate);
    f("done", done);
  }
};

// Moves its object back and forth along its local x axis between -reach and +reach.
class PingPong : public platform::Behaviour {
  SQ_COMPONENT(PingPong)
 public:
  float reach = 4;
  float speed = 2;
  void OnFrame() override;
  void Reflect(platform::Fields& f) override {
    f("reach", reach);
    f("speed", speed);
  }

 private:
  float dir_ = 1;
};

// Hides the main camera when its level is set up; the intro camera beside it gives it back.
class CameraIntro : public platform::Behaviour {
  SQ_COMPONENT(CameraIntro)
 public:
  platform::Ref<platform::Camera> mainCam;
  void OnCreate() override;
  void Reflect(platform::Fields& f) override { f("mainCam", mainCam); }
};

// A gun post beside the track at `item.z` on the side of `item.x` (left when 0): fires a bullet
// across the track every 0.9 s (`EnemyGunManager.bulletDelay`); a bullet takes the runner it hits.
platform::SceneObject& MakeGunPost(platform::Runtime& rt, platform::SceneObject& level,
                                   const PlacedItem& item, const LevelSpec& layout);
// A gun tower on the track at (`item.x`, `item.z`): a hurdle that fires down its own lane toward
// the squad every 0.7 s (`FiringGunManager.bulletDelay`).
platform::SceneObject& MakeGunTower(platform::Runtime& rt, platform::SceneObject& level,
                                    const PlacedItem& item, const Effects& fx);
// Walkers crossing the track at `item.z`, set off when the squad is 25 ahead of them: one walks
// straight over once, one paces after a goal that shuttles from side to side.
platform::SceneObject& MakeWalkers(platform::Runtime& rt, platform::SceneObject& level,
                                   const PlacedItem& item, const LevelSpec& layout, const Effects& fx);
// An extra piece of track at `item.z`, 14 long: arches and an add gate (5, `AddPlayers.spawnPlayers`)
// across the track, shown only on the levels whose index the extra piece knows.
platform::SceneObject& MakeExtraChunk(platform::Runtime& rt, platform::SceneObject& level,
                                      const PlacedItem& item, const LevelSpec& layout);
// A camera cut at `item.z`: when the squad arrives, a camera beside the track takes over for
// 1.5 s (`DisableCameraAfterTime.time`) and hands the view back to the main camera.
platform::SceneObject& MakeCameraCut(platform::Runtime& rt, platform::SceneObject& level,
                                     const PlacedItem& item, const LevelSpec& layout);
// An intro shot over the track at `item.z` for the first 2 s of the level (`DisableAfterSeconds.delayTime`).
platform::SceneObject& MakeIntroCamera(platform::Runtime& rt, platform::SceneObject& level,
                                       const PlacedItem& item);

}  // namespace content

// Prefabs: functions that build object trees and wire their references. The level scene is made
// of these; level files place the track prefabs.
#pragma once

#include <string>

#include "content/LevelFile.h"
#include "platform/core/Runtime.h"

namespace game {
class DragController;
class Formation;
class RunningPlayer;
class FollowPlayer;
class MGameManager;
}  // namespace game

namespace platform {
class TextLabel;
}

namespace content {

// Physics layers: runners of one squad never test each other.
inline constexpr int kLayerDefault = 0;
inline constexpr int kLayerRunner = 8;
inline constexpr int kLayerEnemy = 9;
// The solid ground under the track: only what is thrown meets it, never the runners on the floor.
inline constexpr int kLayerGround = 11;
void SetUpLayers(platform::Runtime& rt);

// Effect templates spawned by hurdles, gates and the finish.
struct Effects {
  platform::SceneObject* splash = nullptr;
  platform::SceneObject* groundSplash = nullptr;
  platform::SceneObject* burst = nullptr;
  platform::SceneObject* confetti = nullptr;
};
Effects MakeEffectTemplates(platform::Runtime& rt);

// The leader, its squad, the end point, the camera rig and the runner template.
struct LeaderRig {
  platform::SceneObject* leader = nullptr;
  platform::SceneObject* squad = nullptr;
  platform::SceneObject* endPoint = nullptr;
  platform::SceneObject* cameraRig = nullptr;
  platform::SceneObject* camera = nullptr;
  platform::SceneObject* runnerTemplate = nullptr;
  game::RunningPlayer* runningPlayer = nullptr;
  game::Formation* formation = nullptr;
  game::FollowPlayer* follow = nullptr;
};
// `drag` is the drag controller the runners and the leader read; `counter` the squad label.
LeaderRig MakeLeaderRig(platform::Runtime& rt, game::DragController& drag, platform::TextLabel* counter,
                        const Effects& fx);

// The runner template: tag "MyPlayer", capsule, agent, animation, two visible parts, a throwable copy.
platform::SceneObject& MakeRunnerTemplate(platform::Runtime& rt, game::DragController& drag,
                                          platform::SceneObject& endPoint, const Effects& fx);

// The sound manager with its sources and clips; the music sources for the gameplay manager.
struct SoundRig {
  platform::SceneObject* root = nullptr;
  platform::SceneObject* mainmenuMusic = nullptr;
  platform::SceneObject* gameplayMusic = nullptr;
  platform::SceneObject* gameplayMusic2 = nullptr;
};
SoundRig MakeSoundManager(platform::Runtime& rt);
platform::SceneObject& MakeAdsManager(platform::Runtime& rt);

// The track floor, its walkable area and the two side walls.
void MakeTrack(platform::Runtime& rt, platform::SceneObject& level, const LevelSpec& layout);

// Applies an item's "Class.field" overrides to the components of `root` and its descendants.
std::string ApplyOverrides(platform::SceneObject& root, const nlohmann::json& set,
                           const platform::SceneObject* scope);

// UI helpers.
platform::SceneObject& MakeCanvas(platform::Runtime& rt, const std::string& name);
platform::SceneObject& MakeButton(platform::Runtime& rt, platform::SceneObject& parent,
                                  const std::string& name, const std::string& text,
                                  platform::Component* target, const std::string& method,
                                  platform::Vec2 anchor, platform::Vec2 offset, platform::Vec2 size);
platform::TextLabel& MakeLabel(platform::Runtime& rt, platform::SceneObject& parent, const std::string& name,
                               const std::string& text, platform::Vec2 anchor, platform::Vec2 offset,
                               int fontSize);

}  // namespace content

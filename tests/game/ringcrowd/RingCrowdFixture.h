// A small scene for ring-crowd tests: a centre, an end point far down the track, an archer
// template (body mesh, bow, animations, volume, navigation) and the two death effects.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/ringcrowd/MeshRendererComponents.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/SkinnedMesh.h"
#include "platform/core/Runtime.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/TriggerVolume.h"

namespace ringtest {

using platform::Ref;
using platform::Runtime;
using platform::SceneObject;
using platform::Vec3;

// The objects here are made by rt, which is declared first because the members below call it while
// they are being initialised. The constructor steps no frame, so a test can still add components
// and set fields before the first one runs.
struct RingScene {
  Runtime rt;
  // 60 frames make one second of game time; the tests count delays in these.
  static constexpr double kFrame = 1.0 / 60.0;
  SceneObject& centre = rt.CreateObject("Centre");
  SceneObject& endPoint = rt.CreateObject("EndPoint");
  SceneObject& archer = rt.CreateTemplate("Archer");
  SceneObject& splash = rt.CreateTemplate("Splash");
  SceneObject& burst = rt.CreateTemplate("Burst");

  explicit RingScene(const char* tag = "MyPlayer") {
    endPoint.SetPosition({0, 0, 500});
    archer.SetTag(tag);
    archer.AddComponent<platform::AnimationController>();
    archer.AddComponent<platform::TriggerVolume>().SetCapsule({0, 0.7f, 0}, 0.3f, 1.4f);
    archer.AddComponent<platform::NavAgent>().SetEnabled(false);
    SceneObject& body = rt.CreateObject("Body", &archer);
    body.AddComponent<platform::SkinnedMesh>();
    SceneObject& bow = rt.CreateObject("Bow", &archer);
    auto& parts = archer.AddComponent<game::MeshRendererComponents>();
    parts.renderer = &body;
    parts.bow = &bow;
    // An empty builder gives the name a scene to load that creates nothing.
    rt.RegisterScene("GameComplete", [](Runtime&) {});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kFrame);
  }
  // Agents keyed by their distance from a point, rounded to a hundredth.
  static std::map<int, int> CountByRadius(const std::vector<Ref<SceneObject>>& agents, Vec3 c) {
    std::map<int, int> out;
    for (auto& a : agents) {
      Vec3 d = a->Position() - c;
      // Height is left out. Rounding rather than truncating puts a distance such as 1.9999 under
      // 200 with its neighbours, not under 199.
      ++out[static_cast<int>(std::lround(std::sqrt(d.x * d.x + d.z * d.z) * 100))];
    }
    return out;
  }
  // The body's mesh and the bow must both be showing; hiding either one makes the agent count as
  // hidden. The agent must come from the archer template, since its parts are looked up and used
  // directly.
  static bool Shown(const SceneObject& agent) {
    auto* parts = agent.GetComponent<game::MeshRendererComponents>();
    return parts->renderer->GetComponent<platform::SkinnedMesh>()->IsEnabled() && parts->bow->ActiveSelf();
  }
  int Named(const std::string& name) const {
    // Looks at root objects only, and passes over those marked for destruction although they are
    // still among the roots.
    int n = 0;
    for (auto& r : rt.Roots())
      if (r->Name() == name && !r->IsMarkedForDestroy()) ++n;
    return n;
  }
};

}  // namespace ringtest

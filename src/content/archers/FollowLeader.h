// Keeps a ring crowd's centre on the leader, so the archers run where the player steers.
#pragma once

#include "platform/core/Behaviour.h"

namespace content {

class FollowLeader : public platform::Behaviour {
  SQ_COMPONENT(FollowLeader)
 public:
  platform::Ref<platform::SceneObject> leader;
  void OnStart() override { Follow(); }
  void OnPhysicsStep() override { Follow(); }
  void OnFrame() override { Follow(); }
  void Reflect(platform::Fields& f) override { f("leader", leader); }

 private:
  void Follow() {
    if (leader) Owner().SetPosition(leader->Position());
  }
};

}  // namespace content

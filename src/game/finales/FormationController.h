// The human pyramid at the end of a level: sized from the squad, its figures appear at the first
// runner, glide into a triangle at the reference object, the squad is hidden, and the stack
// marches forward until the squad throws.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace game {

class FormationController : public platform::Behaviour {
  SQ_COMPONENT(FormationController)
 public:
  static FormationController* Instance(platform::Runtime& rt) { return rt.Slot<FormationController>().Get(); }
  // The row count for a squad of n runners; `current` when the table has no line for n.
  static int RowsFor(int n, int current);

  platform::Ref<platform::SceneObject> crowd;
  bool contForward = false;
  platform::Ref<platform::SceneObject> giant;
  platform::Ref<platform::SceneObject> runnerTemplate;
  platform::Ref<platform::SceneObject> cont;
  // One target per place, in spawn order: entry i belongs to the container's i-th child.
  std::vector<platform::Vec3> destinations;
  std::vector<platform::Ref<platform::SceneObject>> formationAgents;
  int rows = 0;
  bool isAssigned = false;
  bool moveForward = false;

  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;
  void TriangleFormation();
  void AssignValuesFunction();
  void DestroyAgentOfCrowd();
  void CallForwardFunction();
  void ChangeDestinationsToForward();
  void ForwardFunctionEnded();
  // The container's last child becomes the crowning figure.
  void ChangeTag();
  void MoveForwardToFalse() { moveForward = false; }
  void OTF() { contForward = false; }
  void LevelCompleted();
  void DestroyObject(platform::SceneObject* obj);
  float ForwardSpeed() const { return forwardSpeed; }
  int OneTimeUsage() const { return oneTimeUsage; }
  void Reflect(platform::Fields& f) override;

 private:
  platform::StepRoutine DestroyAfter(platform::Ref<platform::SceneObject> obj);
  float forwardSpeed = 15;
  int oneTimeUsage = 0;
};

}  // namespace game

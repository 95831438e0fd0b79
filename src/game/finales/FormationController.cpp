/*
 * Builds a triangle of figures sized from the squad and takes it through timed stages. OnStart
 * spawns the figures with their targets, and a second later AssignValuesFunction collects them so
 * that OnFrame can ease each to its place. The first easing frame schedules the hiding of the
 * squad and the forward march; three seconds into the march the stack slows and the drag
 * controller is told to throw. The stages are gated by isAssigned, moveForward and oneTimeUsage,
 * so their order matters.
 */
#include "game/finales/FormationController.h"

#include <algorithm>

#include "game/control/DragController.h"
#include "game/shell/LevelResult.h"

namespace game {

using platform::SceneObject;
using platform::Vec3;

int FormationController::RowsFor(int n, int current) {
  // Upper squad size of each row count: from 3 runners a band starts at a triangle number, but
  // 20 runners already take 7 rows.
  static constexpr int kBandTop[] = {1, 2, 5, 9, 14, 19, 27, 35, 44, 54, 65, 77, 90};
  // This check also bounds the loop below: 90 is the table's last entry, so r cannot pass 13.
  if (n <= 0 || n > 90) return current;
  int r = 1;
  while (n > kBandTop[r - 1]) ++r;
  // For n = 10 the loop passes 1, 2, 5 and 9 and stops at 14, giving 5 rows.
  return r;
}

// TriangleFormation reads rows, so the count has to be set before OnStart builds the figures.
void FormationController::OnEnable() {
  if (crowd) rows = RowsFor(crowd->ChildCount(), rows);
}

void FormationController::OnStart() {
  Slot<FormationController>() = this;
  TriangleFormation();
  DelayedCall(&FormationController::AssignValuesFunction, 1.0f);
}

void FormationController::TriangleFormation() {
  platform::Runtime& rt = RT();
  SceneObject& container = rt.CreateObject("Container");
  cont = &container;
  if (!runnerTemplate || !giant) {
    rt.GetLog().Warning("FormationController on \"" + Owner().Name() +
                        "\": no runnerTemplate or giant set, the pyramid stays empty");
    return;
  }
  // An empty squad leaves no first runner: the figures then appear at the squad object.
  Vec3 start = Owner().Position();
  if (crowd) start = crowd->ChildCount() > 0 ? crowd->Child(0)->Position() : crowd->Position();
  float y = giant->Position().y;
  // Widest row first, each 1.8 above the last, the lowest 1.8 above the giant's position. A row of
  // 3 gets x = -2.8, -1.6 and -0.4.
  for (int r = rows; r >= 1; --r) {
    y += 1.8f;
    float x = -1.0f - static_cast<float>(r);
    for (int k = 0; k < r; ++k) {
      SceneObject& figure = rt.Spawn(*runnerTemplate, start, runnerTemplate->Rotation());
      x += 1.2f;
      destinations.push_back({x, y, giant->Position().z});
      figure.SetParent(&container, true);
    }
  }
}

void FormationController::AssignValuesFunction() {
  if (cont)
    for (int i = 0; i < cont->ChildCount(); ++i) formationAgents.emplace_back(cont->Child(i));
  // Until this is set OnFrame returns before the easing, so the figures wait where they were
  // spawned.
  isAssigned = true;
}

void FormationController::OnFrame() {
  float dt = DeltaTime();
  // Must stay ahead of the isAssigned check: the march runs with that flag cleared.
  if (contForward && cont) cont->Translate({0, 0, forwardSpeed * dt});
  // oneTimeUsage goes from 0 to 1 when the march is scheduled and from 1 to 2 here, so each
  // delayed call is queued once.
  if (moveForward && oneTimeUsage == 1) {
    DelayedCall(&FormationController::ForwardFunctionEnded, 3.0f);
    oneTimeUsage = 2;
  }
  if (!isAssigned) return;
  // Each figure closes a frame-duration fraction of its remaining distance.
  float t = std::clamp(dt, 0.0f, 1.0f);
  // The two lists may differ in length if the container's children change before they are
  // collected; only indices valid in both are used.
  size_t n = std::min(formationAgents.size(), destinations.size());
  for (size_t i = n; i-- > 0;) {
    SceneObject* figure = formationAgents[i].Get();
    if (!figure) continue;
    Vec3 p = figure->Position();
    figure->SetPosition(p + (destinations[i] - p) * t);
  }
  if (oneTimeUsage == 0) {
    DelayedCall(&FormationController::DestroyAgentOfCrowd, 1.0f);
    // Two seconds of easing leave roughly 14% of each distance (e to the power -2), so the figures
    // are near their places, not exactly on them, when the march begins.
    DelayedCall(&FormationController::CallForwardFunction, 2.0f);
    oneTimeUsage = 1;
  }
}

void FormationController::DestroyAgentOfCrowd() {
  if (crowd) crowd->SetActive(false);
}

void FormationController::CallForwardFunction() {
  ChangeDestinationsToForward();
  contForward = true;
}

void FormationController::ChangeDestinationsToForward() {
  // Ends the easing, which would otherwise pull the figures back to their fixed targets while the
  // container moves forward.
  isAssigned = false;
  moveForward = true;
}

void FormationController::ForwardFunctionEnded() {
  moveForward = false;
  // The default 15 becomes 9. contForward stays set, so the stack keeps moving at this speed until
  // OTF clears it.
  forwardSpeed *= 0.6f;
  if (DragController* drag = DragController::Instance(RT())) drag->isThrowing = true;
}

void FormationController::ChangeTag() {
  if (!cont || cont->ChildCount() == 0) return;
  // Rows are spawned widest first, so the last child is the single figure at the top.
  SceneObject* last = cont->Child(cont->ChildCount() - 1);
  last->SetTag("first");
  RT().GetLog().Info("Tag assined to player is : " + last->Tag());
}

void FormationController::LevelCompleted() {
  WinLevel(RT());
}

// The Ref is taken by value so the coroutine keeps its own across the wait, and it is tested again
// afterwards because the object may be gone by then.
platform::StepRoutine FormationController::DestroyAfter(platform::Ref<SceneObject> obj) {
  co_await platform::Seconds(0.2f);
  if (obj) RT().Destroy(obj.Get());
}

void FormationController::DestroyObject(SceneObject* obj) {
  StartRoutine(DestroyAfter(obj));
}

void FormationController::Reflect(platform::Fields& f) {
  f("crowd", crowd);
  f("contForward", contForward);
  f("giant", giant);
  f("forwardSpeed", forwardSpeed);
  f("runnerTemplate", runnerTemplate);
  f("cont", cont);
  f("formationAgents", formationAgents);
  f("rows", rows);
  f("isAssigned", isAssigned);
  f("oneTimeUsage", oneTimeUsage);
  f("moveForward", moveForward);
  f.Method("AssignValuesFunction", &FormationController::AssignValuesFunction);
  f.Method("DestroyAgentOfCrowd", &FormationController::DestroyAgentOfCrowd);
  f.Method("CallForwardFunction", &FormationController::CallForwardFunction);
  f.Method("ForwardFunctionEnded", &FormationController::ForwardFunctionEnded);
  f.Method("ChangeTag", &FormationController::ChangeTag);
  f.Method("MoveForwardToFalse", &FormationController::MoveForwardToFalse);
  f.Method("OTF", &FormationController::OTF);
  f.Method("LevelCompleted", &FormationController::LevelCompleted);
}

}  // namespace game

/*
 * Handles figures landing on one step of the stair and the win that follows. A contact places the
 * figure through Land and schedules CallFunction, which sets a destination for the step's object;
 * OnFrame then eases the object towards it and schedules CallScene, which wins the level.
 * giantMoving links the two halves: until CallFunction sets it, OnFrame does nothing.
 */
#include "game/finales/OnTriggerStairs.h"

#include <algorithm>

#include "game/finales/FormationController.h"
#include "game/shell/LevelResult.h"
#include "game/util/Haptic.h"
#include "platform/animation/AnimationController.h"

namespace game {

void OnTriggerStairs::OnStart() {
  colorAnim = GetComponent<platform::AnimationController>();
}

// Only the height changes, so a figure stays where it touched the step: on a step at height 4 it
// is set to 4.8.
void OnTriggerStairs::Land(platform::SceneObject& figure) {
  if (parentTemp) figure.SetParent(parentTemp.Get(), true);
  platform::Vec3 p = figure.Position();
  figure.SetPosition({p.x, Owner().Position().y + 0.8f, p.z});
}

void OnTriggerStairs::OnContactEnter(platform::SceneObject& other) {
  if (other.CompareTag("climbAgents")) {
    PlainVibration(RT());
    DelayedCall(&OnTriggerStairs::CallFunction, 1.6f);
    // Before the figure leaves the pyramid: the crown may go to this very figure.
    if (FormationController* fc = FormationController::Instance(RT())) fc->ChangeTag();
    Land(other);
  } else if (other.CompareTag("first")) {
    LightPulse(RT());
    if (colorAnim) colorAnim->SetEnabled(true);
    if (anim) anim->SetEnabled(false);
    DelayedCall(&OnTriggerStairs::CallFunction, 1.6f);
    if (confettiParticles) RT().Spawn(*confettiParticles, Owner().Position(), Owner().Rotation());
    Land(other);
  }
}

void OnTriggerStairs::CallFunction() {
  // A step with nothing to nudge never ends the level.
  if (!giant) return;
  // Measured from where the object is now, so a second landing moves the destination on from the
  // current position.
  giantDestination = giant->Position() + platform::Vec3{0, -0.1f, 0.9f};
  giantMoving = true;
}

void OnTriggerStairs::OnFrame() {
  if (!giantMoving) return;
  if (giant) {
    // Each frame covers a share of the remaining distance equal to the frame time: at 60 frames a
    // second that is a sixtieth, or about 63 percent after one second. The clamp stops a frame
    // longer than a second from overshooting.
    float t = std::clamp(DeltaTime(), 0.0f, 1.0f);
    platform::Vec3 p = giant->Position();
    giant->SetPosition(p + (giantDestination - p) * t);
  }
  // giantMoving stays set, so the counter is what ends the scheduling; later frames only move the
  // object.
  if (oneTimeUsage <= 2) {
    DelayedCall(&OnTriggerStairs::CallScene, 3.0f);
    ++oneTimeUsage;
  }
}

void OnTriggerStairs::CallScene() {
  WinLevel(RT());
}

void OnTriggerStairs::Reflect(platform::Fields& f) {
  f("anim", anim);
  f("colorAnim", colorAnim);
  f("giant", giant);
  f("giantMoving", giantMoving);
  f("giantDestination", giantDestination);
  f("oneTimeUsage", oneTimeUsage);
  f("parentTemp", parentTemp);
  f("confettiParticles", confettiParticles);
  f.Method("CallFunction", &OnTriggerStairs::CallFunction);
  f.Method("CallScene", &OnTriggerStairs::CallScene);
}

}  // namespace game

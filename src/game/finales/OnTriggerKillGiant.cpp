/*
 * Runs the giant's health and the timed sequence after its death. Contacts lower health and the
 * bar, with canAttack as the pause between wounds, while OnFrame watches health and starts the
 * death once it is 3 or less. From there each stage schedules the next by delay: ChangeCam at 2.2
 * seconds, AfterGiantDeath at 3 and CallLaunch at 5. The launch therefore relies on ChangeCam
 * having already placed the body and moved its target.
 */
#include "game/finales/OnTriggerKillGiant.h"

#include "game/StoreKeys.h"
#include "game/control/RunningPlayer.h"
#include "game/finales/AnimationDestination.h"
#include "game/ranged/ArrowLauncher.h"
#include "game/services/SoundsManager.h"
#include "game/shell/LevelResult.h"
#include "game/squad/Formation.h"
#include "game/util/Refs.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/SoundSource.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/FillBar.h"

namespace game {

// The fill lost is a hundredth of the health lost, so a full bar of 1 matches 100 health. From
// 100, the giant falls to 3 or less after 33 wounds at level 5 (1 left), 49 at level 10 (2 left)
// and 65 from level 11 on (2.5 left).
OnTriggerKillGiant::Wound OnTriggerKillGiant::WoundAt(int level) {
  if (level <= 5) return {3, -0.03f};
  if (level <= 10) return {2, -0.02f};
  return {1.5f, -0.015f};
}

void OnTriggerKillGiant::OnStart() {
  col = GetComponent<platform::TriggerVolume>();
  if (giantAnim) giantAgent = giantAnim->Owner().GetComponent<platform::NavAgent>();
}

void OnTriggerKillGiant::OnContactEnter(platform::SceneObject& other) {
  if (!other.CompareTag("MyPlayer")) return;
  // Here canAttack set to true means that a wound has just been dealt: further contacts cost no
  // health until CallFunction clears it, so a group arriving together counts as one wound.
  if (!canAttack) {
    Wound w = WoundAt(RT().Store().Read(keys::kLevel));
    health -= w.health;
    if (bar) bar->SetFill(bar->Fill() + w.fill);
    canAttack = true;
  }
  DelayedCall(&OnTriggerKillGiant::CallFunction, 1.7f);
}

void OnTriggerKillGiant::CallFunction() {
  // Cleared before the volume is toggled, so that the first contact reported anew finds the pause
  // over and can wound.
  canAttack = false;
  // The runners still inside are reported as entering anew: the next wound.
  if (col) {
    col->SetEnabled(false);
    col->SetEnabled(true);
  }
}

void OnTriggerKillGiant::OnFrame() {
  // Health stays low after the death, so i is what closes this block; without it every later frame
  // would schedule the sequence again.
  if (health > 3 || i > 1) return;
  platform::Runtime& rt = RT();
  if (swoosh) swoosh->SetEnabled(false);
  SetActiveIf(weapon, false);
  ++i;
  if (giantAnim) {
    giantAnim->SetBool("isAttacking", false);
    giantAnim->SetBool("isDying", true);
  }
  if (SoundsManager* s = SoundsManager::Instance(rt)) {
    s->YaySound();
    s->GiantDeath();
  }
  DelayedCall(&OnTriggerKillGiant::ChangeCam, 2.2f);
  DelayedCall(&OnTriggerKillGiant::AfterGiantDeath, 3.0f);
}

void OnTriggerKillGiant::ChangeCam() {
  platform::Runtime& rt = RT();
  // The launcher reads its target's position at the moment of the throw, so the destination has to
  // be moved before CallLaunch runs.
  if (AnimationDestination* d = AnimationDestination::Instance(rt)) d->SetDestination();
  if (giantAnim) giantAnim->Owner().SetActive(false);
  if (Formation* f = Formation::Instance(rt)) f->SetEnabled(true);
  if (giantToThrow) {
    giantToThrow->SetActive(true);
    // Without a crowd the body appears wherever it already stands, but still takes the pose below,
    // the same angles it is given on landing.
    if (crowd) giantToThrow->SetPosition(crowd->Position() + platform::Vec3{0, 2, 0});
    giantToThrow->SetEulerAngles({-14.3f, -75, 0});
  }
  SetActiveIf(playerCam, false);
  SetActiveIf(thirdCam, true);
}

void OnTriggerKillGiant::AfterGiantDeath() {
  SetActiveIf(healthBar, false);
  SetActiveIf(healthTrigger, false);
  if (RunningPlayer* leader = RunningPlayer::Instance(RT())) leader->isFightingFininished = true;
  if (giantAgent) giantAgent->SetEnabled(false);
  // Two seconds after this stage, which makes it five after the death was noticed.
  DelayedCall(&OnTriggerKillGiant::CallLaunch, 2.0f);
}

void OnTriggerKillGiant::CallLaunch() {
  SetActiveIf(thirdCam, false);
  SetActiveIf(giantCam, true);
  if (ArrowLauncher* launcher = ArrowLauncher::Instance(RT())) launcher->Launch();
}

void OnTriggerKillGiant::LoadLevelScene() {
  WinLevel(RT());
  ++i;
}

void OnTriggerKillGiant::Reflect(platform::Fields& f) {
  f("giantToThrow", giantToThrow);
  f("healthTrigger", healthTrigger);
  f("playerCam", playerCam);
  f("giantCam", giantCam);
  f("thirdCam", thirdCam);
  f("health", health);
  f("col", col);
  f("bar", bar);
  f("i", i);
  f("giantAnim", giantAnim);
  f("giantAgent", giantAgent);
  f("crowd", crowd);
  f("healthBar", healthBar);
  f("swoosh", swoosh);
  f("canAttack", canAttack);
  f("weapon", weapon);
  f.Method("CallFunction", &OnTriggerKillGiant::CallFunction);
  f.Method("ChangeCam", &OnTriggerKillGiant::ChangeCam);
  f.Method("AfterGiantDeath", &OnTriggerKillGiant::AfterGiantDeath);
  f.Method("CallLaunch", &OnTriggerKillGiant::CallLaunch);
  f.Method("LoadLevelScene", &OnTriggerKillGiant::LoadLevelScene);
}

}  // namespace game

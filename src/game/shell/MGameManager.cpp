/*
 * Steers one level from the tap to play through to its result. The play button swaps the start
 * screen for the in-game controls and sets the drag controller running, while the frame check
 * looks for the second crowd and for an empty squad. An empty crowd ends the level as lost and
 * CallCompletion ends it as won; both store the status before loading the result scene. Pause and
 * resume work through the runtime's time scale.
 */
#include "game/shell/MGameManager.h"

#include "game/StoreKeys.h"
#include "game/control/DragController.h"
#include "game/control/RunningPlayer.h"
#include "game/services/ZelkorAdsManager.h"
#include "game/util/Haptic.h"
#include "game/util/Refs.h"
#include "platform/audio/SoundSource.h"
#include "platform/services/Services.h"
#include "platform/store/ProgressStore.h"

namespace game {

namespace {
void EnableSource(const platform::Ref<platform::SoundSource>& s, bool on) {
  if (s) s->SetEnabled(on);
}
}  // namespace

void MGameManager::OnStart() {
  // Registers this manager in the slot that Instance reads, which is how SquadRunnerCount finds
  // its crowd.
  Slot<MGameManager>() = this;
  // A previous scene may have left the game frozen.
  RT().SetTimeScale(1);
}

void MGameManager::ShowInterstitial() {
  if (ZelkorAdsManager* ads = ZelkorAdsManager::Instance(RT())) ads->ShowIntersititialAd();
}

void MGameManager::OnFrame() {
  platform::Runtime& rt = RT();
  RunningPlayer* leader = RunningPlayer::Instance(rt);
  // The leader's flag can stay set for many frames; oneTimeUsage makes sure CALL is scheduled
  // once, two seconds after the flag is first seen.
  if (leader && leader->activeSecondCrowd && !oneTimeUsage) {
    DelayedCall(&MGameManager::CALL, 2.0f);
    oneTimeUsage = true;
  }
  // An unset crowd never counts as a loss; only a crowd that is set and has no children left does.
  if (crowd && crowd->ChildCount() == 0) {
    // Written before the load because the result scene chooses its panel from this value as it
    // starts.
    rt.Store().Write(keys::kLevelStatus, 0);
    ShowInterstitial();
    rt.LoadScene("GameComplete");
  }
}

void MGameManager::PlayButtonPressed() {
  LightPulseIfVibrating(RT());
  SetActiveIf(rateUsBtn, false);
  EnableSource(mainmenuMusic, false);
  EnableSource(gameplayMusic, true);
  EnableSource(gameplayMusic2, true);
  SetActiveIf(crowdText, true);
  SetActiveIf(coinsBar, false);
  SetActiveIf(pauseBtn, true);
  SetActiveIf(vibrationBtnOn, false);
  SetActiveIf(vibrationBtnOff, false);
  // LevelProgress also waits for this flag before it shows its bar.
  if (_dragController) _dragController->isRunning = true;
  SetActiveIf(tapButton, false);
  if (_dragController) _dragController->Owner().SetActive(true);
}

void MGameManager::GamePaused() {
  LightPulseIfVibrating(RT());
  RT().SetTimeScale(0);
  SetActiveIf(pauseCanvas, true);
}

void MGameManager::ResumeGame() {
  LightPulseIfVibrating(RT());
  RT().SetTimeScale(1);
  SetActiveIf(pauseCanvas, false);
  ShowInterstitial();
}

void MGameManager::Restart() {
  LightPulseIfVibrating(RT());
  SetActiveIf(loading, true);
  ShowInterstitial();
  RT().LoadScene("Gameplay");
}

void MGameManager::CallCompletion() {
  platform::Runtime& rt = RT();
  LightPulse(rt);
  SetActiveIf(loading, true);
  // Counts this manager's own crowd, with 0 when it is unset; the result screen compares the
  // number with its star limits.
  rt.Store().Write(keys::kRemainingAgents, crowd ? crowd->ChildCount() : 0);
  rt.Store().Write(keys::kLevelStatus, 1);
  ShowInterstitial();
  rt.LoadScene("GameComplete");
}

void MGameManager::ENABLE_RATE_US() {
  SetActiveIf(rateUsPanel, true);
}
void MGameManager::DISABLE_RATE_US() {
  SetActiveIf(rateUsPanel, false);
}

void MGameManager::Rate_US() {
  // On Android the market scheme opens the store app at the page for this application id.
  RT().Urls().Open("market://details?id=" + RT().Settings().applicationId);
}

void MGameManager::VibrationOn() {
  // Tested before the switch is set: a pulse only when it was already on.
  LightPulseIfVibrating(RT());
  isVibrating = true;
  SetActiveIf(vibrationBtnOff, false);
  SetActiveIf(vibrationBtnOn, true);
}

void MGameManager::VibrationOff() {
  isVibrating = false;
  SetActiveIf(vibrationBtnOff, true);
  SetActiveIf(vibrationBtnOn, false);
}

// Maps the stored level to an entry of secondCrowds. Only the levels listed have one: level 8
// gives entry 3, while level 7 falls to the default and returns with nothing activated.
void MGameManager::CALL() {
  int index;
  switch (RT().Store().Read(keys::kLevel)) {
    case 3:
      index = 0;
      break;
    case 5:
      index = 1;
      break;
    case 6:
      index = 2;
      break;
    case 8:
      index = 3;
      break;
    case 11:
      index = 4;
      break;
    case 13:
      index = 5;
      break;
    case 15:
      index = 6;
      break;
    case 19:
      index = 7;
      break;
    default:
      return;
  }
  // A list that is too short or has an unset entry logs a warning here, so the access below never
  // reads past the end.
  if (index >= static_cast<int>(secondCrowds.size()) || !secondCrowds[static_cast<size_t>(index)]) {
    RT().GetLog().Warning("MGameManager: no second crowd at entry " + std::to_string(index));
    return;
  }
  secondCrowds[static_cast<size_t>(index)]->SetActive(true);
}

void MGameManager::Reflect(platform::Fields& f) {
  f("_dragController", _dragController);
  f("tapButton", tapButton);
  f("rateUsBtn", rateUsBtn);
  f("rateUsPanel", rateUsPanel);
  f("crowd", crowd);
  f("secondCrowds", secondCrowds);
  f("oneTimeUsage", oneTimeUsage);
  f("pauseCanvas", pauseCanvas);
  f("loading", loading);
  f("pauseBtn", pauseBtn);
  f("vibrationBtnOn", vibrationBtnOn);
  f("vibrationBtnOff", vibrationBtnOff);
  f("crowdText", crowdText);
  f("coinsBar", coinsBar);
  f("mainmenuMusic", mainmenuMusic);
  f("gameplayMusic", gameplayMusic);
  f("gameplayMusic2", gameplayMusic2);
  f("isVibrating", isVibrating);
  f.Method("PlayButtonPressed", &MGameManager::PlayButtonPressed);
  f.Method("GamePaused", &MGameManager::GamePaused);
  f.Method("ResumeGame", &MGameManager::ResumeGame);
  f.Method("Restart", &MGameManager::Restart);
  f.Method("CallCompletion", &MGameManager::CallCompletion);
  f.Method("ENABLE_RATE_US", &MGameManager::ENABLE_RATE_US);
  f.Method("DISABLE_RATE_US", &MGameManager::DISABLE_RATE_US);
  f.Method("Rate_US", &MGameManager::Rate_US);
  f.Method("VibrationOn", &MGameManager::VibrationOn);
  f.Method("VibrationOff", &MGameManager::VibrationOff);
  f.Method("CALL", &MGameManager::CALL);
}

}  // namespace game

/*
 * Holds the player at a consent panel until acceptance is stored, then moves on to scene 1. A
 * player who accepted earlier sees the logo for a second instead. Rejecting quits without storing
 * anything, so the panel comes up again at the next launch.
 */
#include "game/shell/PrivacyPolicy.h"

#include "game/StoreKeys.h"
#include "platform/services/Services.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace game {

void PrivacyPolicy::OnStart() {
  if (RT().Store().Read(keys::kPrivacyAccepted) < 1) {
    if (parentObj) parentObj->SetActive(true);
    // Returning here keeps the timed load below from starting while the player has not yet
    // answered.
    return;
  }
  if (parentObj) parentObj->SetActive(false);
  if (logo)
    if (auto* rect = logo->GetComponent<platform::UiRect>()) rect->anchoredPosition = {0, 0};
  StartRoutine(PlayGameNow());
}

platform::StepRoutine PrivacyPolicy::PlayGameNow() {
  co_await platform::Seconds(1);
  RT().LoadScene(1);
}

void PrivacyPolicy::PrivacyAccepted() {
  RT().Store().Write(keys::kPrivacyAccepted, 1);
  RT().LoadScene(1);
}

void PrivacyPolicy::PrivacyRejected() {
  RT().Quit();
}

void PrivacyPolicy::GoTOPrivacyLink() {
  RT().GetLog().Info("Visit Privacy Blog Spot");
  RT().Urls().Open(RT().Settings().privacyPageUrl);
}

void PrivacyPolicy::Reflect(platform::Fields& f) {
  f("logo", logo);
  f("parentObj", parentObj);
  f.Method("PrivacyAccepted", &PrivacyPolicy::PrivacyAccepted);
  f.Method("PrivacyRejected", &PrivacyPolicy::PrivacyRejected);
  f.Method("GoTOPrivacyLink", &PrivacyPolicy::GoTOPrivacyLink);
}

}  // namespace game

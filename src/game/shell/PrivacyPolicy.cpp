#include "game/shell/PrivacyPolicy.h"

#include <string>

#include "game/shell/StoreKeys.h"
#include "platform/services/Services.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace game {

void PrivacyPolicy::OnStart() {
  if (RT().Store().Read(keys::kPrivacyAccepted) < 1) {
    if (parentObj) parentObj->SetActive(true);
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

void MainmenuManager::Select(int mode) {
  RT().Store().Write(keys::kModeStatus, mode);
  RT().LoadScene("Gameplay");
}

void MainmenuManager::Reflect(platform::Fields& f) {
  f.Method("SelectSnowMode", &MainmenuManager::SelectSnowMode);
  f.Method("SelectJungleMode", &MainmenuManager::SelectJungleMode);
  f.Method("SelectPurpleMode", &MainmenuManager::SelectPurpleMode);
  f.Method("SelectSkyBlueMode", &MainmenuManager::SelectSkyBlueMode);
}

void GameManager::StartGame() {
  for (auto& o : canvasObjectsOff)
    if (o) o->SetActive(false);
  for (auto& o : canvasObjectsOn)
    if (o) o->SetActive(true);
}

void GameManager::GamePaused() {
  if (pauseMenu) pauseMenu->SetActive(true);
  RT().SetTimeScale(0);
}

void GameManager::GameResume() {
  if (pauseMenu) pauseMenu->SetActive(false);
  RT().SetTimeScale(1);
}

void GameManager::RestartScene() {
  RT().SetTimeScale(1);
  RT().LoadScene("Gameplay");
}

void GameManager::Reflect(platform::Fields& f) {
  f("pauseMenu", pauseMenu);
  f("canvasObjectsOff", canvasObjectsOff);
  f("canvasObjectsOn", canvasObjectsOn);
  f.Method("StartGame", &GameManager::StartGame);
  f.Method("GamePaused", &GameManager::GamePaused);
  f.Method("GameResume", &GameManager::GameResume);
  f.Method("RestartScene", &GameManager::RestartScene);
}

void CoinsInfoGetter::OnStart() {
  txt = GetComponent<platform::TextLabel>();
}

void CoinsInfoGetter::OnFrame() {
  if (!txt) return;
  std::string coins = std::to_string(RT().Store().Read(keys::kCoins));
  if (txt->Text() != coins) txt->SetText(coins);
}

}  // namespace game

#include "content/Scenes.h"

#include <array>
#include <memory>

#include "content/LevelSetup.h"
#include "content/PrefabTable.h"
#include "content/Prefabs.h"
#include "content/Sounds.h"
#include "game/control/DragController.h"
#include "game/control/FollowPlayer.h"
#include "game/control/FollowWorldForEnemy.h"
#include "game/control/MouseInput.h"
#include "game/control/RunningPlayer.h"
#include "game/encounters/TowerController.h"
#include "game/ringcrowd/FightingManager.h"
#include "game/services/SoundsManager.h"
#include "game/services/ZelkorAdsManager.h"
#include "game/shell/CoinsInfoGetter.h"
#include "game/shell/GameCompleteManager.h"
#include "game/shell/LevelManager.h"
#include "game/shell/MGameManager.h"
#include "game/shell/PrivacyPolicy.h"
#include "game/squad/Formation.h"
#include "platform/audio/SoundSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerArea.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace content {

using platform::Runtime;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

bool LoadAllLevels(const std::string& dataDir, std::vector<LevelSpec>& levels,
                   std::vector<std::string>& errors) {
  levels.clear();
  for (int n = 1; n <= 20; ++n) {
    LevelLoad load = LoadLevelFile(LevelPath(dataDir, n));
    if (!load.level) {
      errors.push_back(load.error);
      continue;
    }
    std::string built = CheckLevelBuilds(*load.level);
    if (!built.empty()) {
      errors.push_back(built);
      continue;
    }
    levels.push_back(std::move(*load.level));
  }
  return errors.empty();
}

std::string CheckLevelBuilds(const LevelSpec& layout) {
  Runtime scratch;
  SceneObject& level = scratch.CreateTemplate("Level");
  Effects fx = MakeEffectTemplates(scratch);
  MakeTrack(scratch, level, layout);
  EncounterLinks links = FindEncounterLinks(scratch);
  LevelFinds finds;
  for (const PlacedItem& item : layout.items) {
    std::string error;
    if (!BuildPrefab({scratch, level, item, layout, fx, links, nullptr, finds}, error))
      return layout.file + ": entry " + std::to_string(item.entry) + " (" + item.prefab + "): " + error;
  }
  return {};
}

namespace {

// The levels whose second crowd the gameplay manager brings in, in the order of its list.
constexpr std::array<int, 8> kSecondCrowdLevels = {3, 5, 6, 8, 11, 13, 15, 19};

SceneObject& Panel(Runtime& rt, SceneObject& parent, const std::string& name, Vec3 colour, float alpha) {
  SceneObject& p = rt.CreateObject(name, &parent);
  auto& r = p.AddComponent<platform::UiRect>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  p.AddComponent<platform::Image>(colour, alpha);
  return p;
}

void BuildConsent(Runtime& rt) {
  MakeAdsManager(rt);
  SceneObject& canvas = MakeCanvas(rt, "Canvas");
  auto& policy = canvas.AddComponent<game::PrivacyPolicy>();
  SceneObject& panel = Panel(rt, canvas, "ConsentPanel", {0.1f, 0.12f, 0.2f}, 0.92f);
  panel.SetActive(false);
  // After the panel, so it is drawn over it.
  SceneObject& logo = rt.CreateObject("Logo", &canvas);
  auto& lr = logo.AddComponent<platform::UiRect>();
  lr.anchoredPosition = {0, 200};
  lr.sizeDelta = {300, 120};
  logo.AddComponent<platform::TextLabel>("<b>SQUAD RUN</b>").fontSize = 56;
  MakeLabel(rt, panel, "ConsentText", "We use your data to show ads.\nPlease accept our privacy policy.",
            {0.5f, 0.6f}, {0, 0}, 26);
  MakeButton(rt, panel, kAcceptButton, "ACCEPT", &policy, "PrivacyAccepted", {0.5f, 0.35f}, {0, 0},
             {260, 80});
  MakeButton(rt, panel, "RejectButton", "NO THANKS", &policy, "PrivacyRejected", {0.5f, 0.25f}, {0, 0},
             {260, 70});
  MakeButton(rt, panel, "PrivacyLink", "Privacy policy", &policy, "GoTOPrivacyLink", {0.5f, 0.15f}, {0, 0},
             {260, 50});
  policy.logo = &logo;
  policy.parentObj = &panel;
}

void BuildGameplay(Runtime& rt, const std::vector<LevelSpec>& levels) {
  SetUpLayers(rt);
  // Created first, so the chosen level is active and set up before the rig starts.
  SceneObject& lmObj = rt.CreateObject("LevelManager");
  auto& lm = lmObj.AddComponent<game::LevelManager>();

  SceneObject& managers = rt.CreateObject("Managers");
  auto& gm = managers.AddComponent<game::MGameManager>();
  managers.AddComponent<game::FightingManager>();
  rt.CreateObject("MouseInput").AddComponent<game::MouseInput>();
  MakeAdsManager(rt);
  SoundRig sound = MakeSoundManager(rt);

  // The UI: the drag area under everything, buttons above it.
  SceneObject& canvas = MakeCanvas(rt, "Canvas");
  SceneObject& dragArea = rt.CreateObject(kDragArea, &canvas);
  auto& dr = dragArea.AddComponent<platform::UiRect>();
  dr.anchorMin = {0, 0};
  dr.anchorMax = {1, 1};
  dr.sizeDelta = {0, 0};
  dragArea.AddComponent<platform::PointerArea>();
  auto& drag = dragArea.AddComponent<game::DragController>();
  dragArea.SetActive(false);

  platform::TextLabel& counter = MakeLabel(rt, canvas, "CrowdText", "0", {0.5f, 0.62f}, {0, 0}, 44);
  counter.Owner().SetActive(false);
  Effects fx = MakeEffectTemplates(rt);
  LeaderRig rig = MakeLeaderRig(rt, drag, &counter, fx);
  // The counter rides over the squad; added after the camera rig, so it follows this frame's view.
  auto& overSquad = counter.Owner().AddComponent<game::FollowWorldForEnemy>();
  overSquad.offsetsLevels.assign(20, rig.squad);
  overSquad.offset = {0, 2.6f, 0};

  platform::TextLabel& levelText = MakeLabel(rt, canvas, "LevelText", "1", {0.5f, 0.95f}, {0, -10}, 36);
  lm.lvlText = &levelText;
  SceneObject& coins = rt.CreateObject("CoinsBar", &canvas);
  auto& cr = coins.AddComponent<platform::UiRect>();
  cr.anchorMin = cr.anchorMax = {1, 1};
  cr.anchoredPosition = {-90, -40};
  cr.sizeDelta = {160, 50};
  coins.AddComponent<platform::TextLabel>("0").fontSize = 30;
  coins.AddComponent<game::CoinsInfoGetter>();

  SceneObject& tap = MakeButton(rt, canvas, kTapButton, "TAP TO PLAY", &gm, "PlayButtonPressed", {0.5f, 0.3f},
                                {0, 0}, {320, 110});
  SceneObject& rateBtn =
      MakeButton(rt, canvas, "RateUsButton", "RATE", &gm, "ENABLE_RATE_US", {0, 1}, {70, -40}, {120, 56});
  SceneObject& ratePanel = Panel(rt, canvas, "RateUsPanel", {0.1f, 0.1f, 0.15f}, 0.9f);
  ratePanel.SetActive(false);
  MakeButton(rt, ratePanel, "RateButton", "RATE US", &gm, "Rate_US", {0.5f, 0.5f}, {0, 0}, {260, 80});
  MakeButton(rt, ratePanel, "RateCloseButton", "LATER", &gm, "DISABLE_RATE_US", {0.5f, 0.38f}, {0, 0},
             {260, 70});
  SceneObject& vibOn = MakeButton(rt, canvas, "VibrationOn", "VIBRATION ON", &gm, "VibrationOff", {0, 1},
                                  {90, -110}, {160, 56});
  SceneObject& vibOff = MakeButton(rt, canvas, "VibrationOff", "VIBRATION OFF", &gm, "VibrationOn", {0, 1},
                                   {90, -110}, {160, 56});
  vibOff.SetActive(false);
  SceneObject& pauseBtn =
      MakeButton(rt, canvas, "PauseButton", "II", &gm, "GamePaused", {1, 1}, {-50, -110}, {70, 70});
  pauseBtn.SetActive(false);
  SceneObject& pauseCanvas = Panel(rt, canvas, "PauseCanvas", {0.05f, 0.05f, 0.1f}, 0.8f);
  pauseCanvas.SetActive(false);
  MakeLabel(rt, pauseCanvas, "PausedText", "PAUSED", {0.5f, 0.7f}, {0, 0}, 56);
  MakeButton(rt, pauseCanvas, "ResumeButton", "RESUME", &gm, "ResumeGame", {0.5f, 0.5f}, {0, 0}, {260, 80});
  MakeButton(rt, pauseCanvas, "RestartButton", "RESTART", &gm, "Restart", {0.5f, 0.38f}, {0, 0}, {260, 80});
  SceneObject& loading = Panel(rt, canvas, "Loading", {0, 0, 0}, 1);
  MakeLabel(rt, loading, "LoadingText", "LOADING...", {0.5f, 0.5f}, {0, 0}, 40);
  loading.SetActive(false);

  gm._dragController = &drag;
  gm.tapButton = &tap;
  gm.rateUsBtn = &rateBtn;
  gm.rateUsPanel = &ratePanel;
  gm.crowd = rig.squad;
  gm.pauseCanvas = &pauseCanvas;
  gm.loading = &loading;
  gm.pauseBtn = &pauseBtn;
  gm.vibrationBtnOn = &vibOn;
  gm.vibrationBtnOff = &vibOff;
  gm.crowdText = &counter.Owner();
  gm.coinsBar = &coins;
  gm.mainmenuMusic = sound.mainmenuMusic->GetComponent<platform::SoundSource>();
  gm.gameplayMusic = sound.gameplayMusic->GetComponent<platform::SoundSource>();
  gm.gameplayMusic2 = sound.gameplayMusic2->GetComponent<platform::SoundSource>();

  gm.secondCrowds.assign(kSecondCrowdLevels.size(), nullptr);
  // The twenty levels, each inactive until chosen, all starting at the origin.
  SceneObject& levelsRoot = rt.CreateObject("Levels");
  lm.mainPlayer = rig.leader;
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelSpec& layout = levels[i];
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", static_cast<int>(i + 1));
    SceneObject& level = rt.CreateObject(name, &levelsRoot);
    level.SetActive(false);
    auto& setup = level.AddComponent<LevelSetup>();
    setup.levelIndex = static_cast<int>(i);
    setup.speed = layout.speed;
    setup.squadStart = layout.squadStart;
    setup.steerSpeed = layout.steerSpeed;
    setup.length = layout.length;
    setup.theme = static_cast<int>(layout.theme);
    setup.cameraOffset = layout.cameraOffset;
    setup.leader = rig.runningPlayer;
    setup.formation = rig.formation;
    setup.drag = &drag;
    setup.endPoint = rig.endPoint;
    setup.follow = rig.follow;
    setup.camera = rig.camera;
    MakeTrack(rt, level, layout);
    EncounterLinks links = FindEncounterLinks(rt);
    LevelFinds finds;
    for (const PlacedItem& item : layout.items) {
      std::string error;
      if (!BuildPrefab({rt, level, item, layout, fx, links, &rig, finds}, error))
        rt.GetLog().Error(layout.file + ": entry " + std::to_string(item.entry) + ": " + error);
    }
    if (auto* tower = level.GetComponentInChildren<game::TowerController>(true))
      setup.towerHealth = tower->towerHealth;
    SceneObject* secondCrowd = finds.secondEnemySquad;
    // The gameplay manager brings in the second crowd of these levels, one list entry each.
    for (size_t k = 0; k < kSecondCrowdLevels.size(); ++k)
      if (kSecondCrowdLevels[k] == static_cast<int>(i + 1)) gm.secondCrowds[k] = secondCrowd;
    SceneObject& start = rt.CreateObject(std::string(name) + "Start", &levelsRoot);
    lm.levelsLocation.push_back(&start);
    lm.levelsObject.push_back(&level);
  }
}

void BuildGameComplete(Runtime& rt) {
  MakeAdsManager(rt);
  SceneObject& canvas = MakeCanvas(rt, "Canvas");
  auto& gc = canvas.AddComponent<game::GameCompleteManager>();
  SceneObject& complete = Panel(rt, canvas, "LevelComplete", {0.1f, 0.35f, 0.2f}, 0.95f);
  complete.SetActive(false);
  MakeLabel(rt, complete, "CompleteTitle", "<b>LEVEL COMPLETE</b>", {0.5f, 0.8f}, {0, 0}, 48);
  auto star = [&](const char* name, float x) {
    SceneObject& s = rt.CreateObject(name, &complete);
    auto& r = s.AddComponent<platform::UiRect>();
    r.anchorMin = r.anchorMax = {0.5f, 0.64f};
    r.anchoredPosition = {x, 0};
    r.sizeDelta = {90, 90};
    s.AddComponent<platform::Image>(Vec3{1, 0.85f, 0.1f});
    return &s;
  };
  star("Star1", -110);
  gc.star2 = star("Star2", 0);
  gc.star3 = star("Star3", 110);
  gc.star2->SetActive(false);
  gc.star3->SetActive(false);
  gc.coinsEarned = &MakeLabel(rt, complete, "CoinsEarned", "0", {0.5f, 0.5f}, {0, 0}, 40);
  MakeButton(rt, complete, "NextButton", "NEXT", &gc, "NextLevel", {0.5f, 0.3f}, {0, 0}, {260, 90});

  SceneObject& failed = Panel(rt, canvas, "LevelFailed", {0.4f, 0.1f, 0.1f}, 0.95f);
  failed.SetActive(false);
  MakeLabel(rt, failed, "FailedTitle", "<b>LEVEL FAILED</b>", {0.5f, 0.8f}, {0, 0}, 48);
  gc.coinsEarned2 = &MakeLabel(rt, failed, "CoinsEarned2", "0", {0.5f, 0.5f}, {0, 0}, 40);
  MakeButton(rt, failed, "RetryButton", "RETRY", &gc, "RestartLevel", {0.5f, 0.3f}, {0, 0}, {260, 90});

  auto soundObject = [&](const char* name, const char* clip) {
    SceneObject& o = rt.CreateObject(name);
    auto& src = o.AddComponent<platform::SoundSource>();
    src.clip = Clip(clip);
    o.SetActive(false);
    return &o;
  };
  gc.levelCompleteSound = soundObject("LevelCompleteSound", "win");
  gc.levelFailedSound = soundObject("LevelFailedSound", "lose");
  gc.levelComplete = &complete;
  gc.levelFailed = &failed;
  SceneObject& loading = Panel(rt, canvas, "Loading", {0, 0, 0}, 1);
  loading.SetActive(false);
  gc.loading = &loading;
  SceneObject& total = rt.CreateObject("CoinsTotal", &canvas);
  auto& tr = total.AddComponent<platform::UiRect>();
  tr.anchorMin = tr.anchorMax = {1, 1};
  tr.anchoredPosition = {-90, -40};
  tr.sizeDelta = {160, 50};
  total.AddComponent<platform::TextLabel>("0").fontSize = 30;
  total.AddComponent<game::CoinsInfoGetter>();
}

}  // namespace

void RegisterScenes(Runtime& rt, std::vector<LevelSpec> levels) {
  auto shared = std::make_shared<std::vector<LevelSpec>>(std::move(levels));
  rt.RegisterScene("Consent", [](Runtime& r) { BuildConsent(r); });
  rt.RegisterScene("Gameplay", [shared](Runtime& r) { BuildGameplay(r, *shared); });
  rt.RegisterScene("GameComplete", [](Runtime& r) { BuildGameComplete(r); });
}

}  // namespace content

/*
 * Builds the consent, gameplay and result scenes in code and registers them, with the main menu,
 * under the names they are loaded by. LoadAllLevels reads the level files and keeps the ones whose
 * prefabs also build in a throwaway runtime; RegisterScenes takes such a list and holds it for the
 * gameplay scene. That scene makes its managers, UI and leader rig once, then builds the levels
 * one after another under a single root, inactive and sharing the rig. Components are wired to one
 * another by plain pointers, so an object has to be created before the lines that hand it on.
 */
#include "content/Scenes.h"

#include <array>
#include <memory>

#include "content/LevelSetup.h"
#include "content/MenuScene.h"
#include "content/PrefabTable.h"
#include "content/Prefabs.h"
#include "content/RingCrowdPrefabs.h"
#include "content/Sounds.h"
#include "content/archers/FireButton.h"
#include "game/control/DragController.h"
#include "game/control/FollowPlayer.h"
#include "game/control/FollowWorldForEnemy.h"
#include "game/control/MouseInput.h"
#include "game/control/PinnedLabelSpacing.h"
#include "game/control/RunningPlayer.h"
#include "game/encounters/TowerController.h"
#include "game/ringcrowd/Crowd.h"
#include "game/ringcrowd/FightingManager.h"
#include "game/services/SoundsManager.h"
#include "game/services/ZelkorAdsManager.h"
#include "game/shell/CoinsInfoGetter.h"
#include "game/shell/DragHint.h"
#include "game/shell/GameCompleteManager.h"
#include "game/shell/LevelManager.h"
#include "game/shell/LevelProgress.h"
#include "game/shell/MGameManager.h"
#include "game/shell/ModeMenuLink.h"
#include "game/shell/PrivacyPolicy.h"
#include "game/shell/SoundSwitch.h"
#include "game/squad/Formation.h"
#include "platform/audio/SoundSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/FillBar.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerArea.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace content {

using platform::Runtime;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

// Returns true only if `errors` is empty at the end. `levels` is cleared first but `errors` is
// not, so messages already in it also make the result false. A bad file does not stop the loop, so
// one call reports the problems of all the files.
bool LoadAllLevels(const std::string& dataDir, std::vector<LevelSpec>& levels,
                   std::vector<std::string>& errors) {
  levels.clear();
  // Files are numbered from 1, the list from 0. A skipped file leaves no gap: if file 7 fails,
  // level 8 lands at index 6, so index and number agree only when the files before it loaded.
  for (int n = 1; n <= 20; ++n) {
    LevelLoad load = LoadLevelFile(LevelPath(dataDir, n));
    if (!load.level) {
      errors.push_back(load.error);
      continue;
    }
    // A file can parse and still hold an entry no prefab can be built from, so the level is built
    // once on trial before it is accepted.
    std::string built = CheckLevelBuilds(*load.level);
    if (!built.empty()) {
      errors.push_back(built);
      continue;
    }
    levels.push_back(std::move(*load.level));
  }
  return errors.empty();
}

// Repeats the level part of the gameplay build in a runtime that dies with the call. Returns an
// empty string on success, or the file, entry and prefab of the first item that fails; later items
// are then not tried.
std::string CheckLevelBuilds(const LevelSpec& layout) {
  Runtime scratch;
  SceneObject& level = scratch.CreateTemplate("Level");
  Effects fx = MakeEffectTemplates(scratch);
  MakeTrack(scratch, level, layout);
  EncounterLinks links = FindEncounterLinks(scratch);
  // One LevelFinds serves all items of a level, so what one item records in it is still there
  // after the loop.
  LevelFinds finds;
  for (const PlacedItem& item : layout.items) {
    std::string error;
    // The null stands where the gameplay build passes its leader rig, so a prefab builder must
    // cope with having no rig.
    if (!BuildPrefab({scratch, level, item, layout, fx, links, nullptr, finds}, error))
      return layout.file + ": entry " + std::to_string(item.entry) + " (" + item.prefab + "): " + error;
  }
  return {};
}

namespace {

// The levels whose second crowd the gameplay manager brings in, in the order of its list.
constexpr std::array<int, 8> kSecondCrowdLevels = {3, 5, 6, 8, 11, 13, 15, 19};

// Anchored to both corners of the parent, so it covers the parent and follows its size. With
// stretched anchors sizeDelta is a difference from the parent's size: zero fills it, and callers
// set a negative value to inset the panel.
SceneObject& Panel(Runtime& rt, SceneObject& parent, const std::string& name, Vec3 colour, float alpha) {
  SceneObject& p = rt.CreateObject(name, &parent);
  auto& r = p.AddComponent<platform::UiRect>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  p.AddComponent<platform::Image>(colour, alpha);
  return p;
}

// A dark, half-clear backing plate: what sits on it reads on every theme's sky.
SceneObject& Plate(Runtime& rt, SceneObject& parent, const char* name, Vec2 anchor, Vec2 offset, Vec2 size) {
  SceneObject& p = rt.CreateObject(name, &parent);
  auto& r = p.AddComponent<platform::UiRect>();
  // Both anchors share one point, so here sizeDelta is the plate's own size in pixels rather than
  // a difference from the parent.
  r.anchorMin = r.anchorMax = anchor;
  r.anchoredPosition = offset;
  r.sizeDelta = size;
  p.AddComponent<platform::Image>(Vec3{0.06f, 0.08f, 0.16f}, 0.55f);
  return p;
}

// A coin: a gold disc drawn as a rim and a face, sized in pixels.
void CoinIcon(Runtime& rt, SceneObject& parent, const char* name, Vec2 anchor, Vec2 offset, float size) {
  SceneObject& rim = rt.CreateObject(name, &parent);
  auto& r = rim.AddComponent<platform::UiRect>();
  r.anchorMin = r.anchorMax = anchor;
  r.anchoredPosition = offset;
  r.sizeDelta = {size, size};
  rim.AddComponent<platform::Image>(Vec3{0.8f, 0.55f, 0.05f});
  SceneObject& face = Panel(rt, rim, (std::string(name) + "Face").c_str(), {1, 0.82f, 0.2f}, 1);
  // The face is stretched over the rim and then shrunk. For a size of 36 the difference is -10.8,
  // so the face is 25.2 wide and 5.4 pixels of rim show on each side.
  face.GetComponent<platform::UiRect>()->sizeDelta = {-size * 0.3f, -size * 0.3f};
}

// The coins a level earned: a coin, a "+" and the figure the result manager writes.
platform::TextLabel& CoinsRow(Runtime& rt, SceneObject& panel, const char* name) {
  // The three parts sit side by side about the panel's centre: the coin covers -80 to -44, the
  // plus -42 to -14 and the figure -14 to 66. Widening one means moving its neighbours.
  CoinIcon(rt, panel, (std::string(name) + "Icon").c_str(), {0.5f, 0.5f}, {-62, 0}, 36);
  MakeLabel(rt, panel, (std::string(name) + "Plus").c_str(), "+", {0.5f, 0.5f}, {-28, 0}, 40)
      .Owner()
      .GetComponent<platform::UiRect>()
      ->sizeDelta = {28, 50};
  // This label carries the plain name, while the coin and the plus get suffixes. It is returned so
  // the caller can hand it to the manager that fills it in.
  platform::TextLabel& figure = MakeLabel(rt, panel, name, "0", {0.5f, 0.5f}, {26, 0}, 40);
  figure.Owner().GetComponent<platform::UiRect>()->sizeDelta = {80, 50};
  return figure;
}

// A hand with its finger up, drawn in flat skin-tone blocks.
SceneObject& Hand(Runtime& rt, SceneObject& parent) {
  SceneObject& hand = rt.CreateObject("DragHintHand", &parent);
  auto& r = hand.AddComponent<platform::UiRect>();
  r.anchorMin = r.anchorMax = {0.5f, 1};
  // Half the height of 52, so the hand's top edge meets the top of its parent. In the 80 pixel
  // hint it takes the upper part, from 28 to 80, and leaves the rest to the text.
  r.anchoredPosition = {0, -26};
  r.sizeDelta = {40, 52};
  // Blocks are children of the hand and placed from its centre, so moving the hand moves them
  // together.
  auto block = [&](const char* name, Vec2 offset, Vec2 size) {
    SceneObject& b = rt.CreateObject(name, &hand);
    auto& br = b.AddComponent<platform::UiRect>();
    br.anchorMin = br.anchorMax = {0.5f, 0.5f};
    br.anchoredPosition = offset;
    br.sizeDelta = size;
    b.AddComponent<platform::Image>(Vec3{1, 0.86f, 0.72f});
  };
  block("DragHintPalm", {0, -10}, {32, 30});
  // The finger reaches from 0 to 28 and the palm from -25 to 5, so they overlap by 5 pixels and no
  // gap shows between them.
  block("DragHintFinger", {-6, 14}, {11, 28});
  block("DragHintThumb", {-18, -6}, {9, 16});
  return hand;
}

// The panel and the notice for a refusal are both built inactive and handed to the policy
// component at the end, along with the logo.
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
  // A button gets its target component and the name of the action as text. The compiler does not
  // check that name, so renaming an action means changing the string here too.
  MakeButton(rt, panel, kAcceptButton, "ACCEPT", &policy, "PrivacyAccepted", {0.5f, 0.35f}, {0, 0},
             {260, 80});
  MakeButton(rt, panel, "RejectButton", "NO THANKS", &policy, "PrivacyRejected", {0.5f, 0.25f}, {0, 0},
             {260, 70});
  MakeButton(rt, panel, "PrivacyLink", "Privacy policy", &policy, "GoTOPrivacyLink", {0.5f, 0.15f}, {0, 0},
             {260, 50});
  // Where the application cannot quit, rejecting leads here instead.
  SceneObject& needed = Panel(rt, canvas, kConsentNeeded, {0.2f, 0.1f, 0.12f}, 0.95f);
  needed.SetActive(false);
  MakeLabel(rt, needed, "ConsentNeededText",
            "The game needs your consent\nto run: it is paid for by ads.\n\nWithout it, it cannot start.",
            {0.5f, 0.6f}, {0, 0}, 26)
      .Owner()
      .GetComponent<platform::UiRect>()
      ->sizeDelta = {400, 200};
  MakeButton(rt, needed, kBackToConsentButton, "BACK", &policy, "BackToConsent", {0.5f, 0.3f}, {0, 0},
             {260, 80});
  policy.logo = &logo;
  policy.parentObj = &panel;
  policy.consentNeeded = &needed;
}

// The order of the steps matters: level manager, other managers, canvas and drag area, leader rig,
// the rest of the UI, then the levels, which are handed pointers to nearly all of these.
void BuildGameplay(Runtime& rt, const std::vector<LevelSpec>& levels) {
  SetUpLayers(rt);
  // Created first, so the chosen level is active and set up before the rig starts.
  SceneObject& lmObj = rt.CreateObject("LevelManager");
  auto& lm = lmObj.AddComponent<game::LevelManager>();

  SceneObject& managers = rt.CreateObject("Managers");
  auto& gm = managers.AddComponent<game::MGameManager>();
  auto& fighting = managers.AddComponent<game::FightingManager>();
  auto& mouseInput = rt.CreateObject("MouseInput").AddComponent<game::MouseInput>();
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

  // One counter serves the whole scene: the leader rig gets it, and so does the ring crowd of each
  // archer level.
  platform::TextLabel& counter = MakeLabel(rt, canvas, "CrowdText", "0", {0.5f, 0.62f}, {0, 0}, 44);
  counter.Owner().SetActive(false);
  Effects fx = MakeEffectTemplates(rt);
  LeaderRig rig = MakeLeaderRig(rt, drag, &counter, fx);
  // The counter rides over the squad; added after the camera rig, so it follows this frame's view.
  auto& overSquad = counter.Owner().AddComponent<game::FollowWorldForEnemy>();
  // One entry per level, all pointing at the squad to begin with; archer levels replace their own
  // entry in the loop below. That loop indexes by level, so the list must be at least as long as
  // `levels`, and LoadAllLevels yields no more than twenty.
  overSquad.offsetsLevels.assign(20, rig.squad);
  overSquad.offset = {0, 2.6f, 0};

  // The top bar, laid out for a phone 360 pixels wide: rate, "LEVEL N" on its plate, coins.
  SceneObject& levelPlate = Plate(rt, canvas, "LevelPlate", {0.5f, 1}, {0, -36}, {116, 46});
  MakeLabel(rt, levelPlate, "LevelCaption", "LEVEL", {0.5f, 0.5f}, {-18, 0}, 22)
      .Owner()
      .GetComponent<platform::UiRect>()
      ->sizeDelta = {76, 40};
  // The caption covers -56 to 20 and the number 16 to 56, which keeps both inside the 116 pixel
  // plate, whose edges are at -58 and 58.
  platform::TextLabel& levelText = MakeLabel(rt, levelPlate, "LevelText", "1", {0.5f, 0.5f}, {36, 0}, 30);
  levelText.Owner().GetComponent<platform::UiRect>()->sizeDelta = {40, 40};
  lm.lvlText = &levelText;
  SceneObject& coins = Plate(rt, canvas, "CoinsBar", {1, 1}, {-46, -36}, {76, 46});
  coins.AddComponent<platform::TextLabel>("0").fontSize = 26;
  coins.AddComponent<game::CoinsInfoGetter>();
  // Anchored to the plate's left edge and shifted by -16, the 24 pixel coin covers -28 to -4, so
  // it stands just outside the plate and leaves the full width to the figure.
  CoinIcon(rt, coins, "CoinsBarIcon", {0, 0.5f}, {-16, 0}, 24);

  SceneObject& tap = MakeButton(rt, canvas, kTapButton, "TAP TO PLAY", &gm, "PlayButtonPressed", {0.5f, 0.3f},
                                {0, 0}, {320, 110});
  // On the tap button, and gone with it once the run starts: the mode can be changed here. It
  // sits in the row of the vibration and sound switches, clear of the drag hint under the button.
  auto& modes = tap.AddComponent<game::ModeMenuLink>();
  MakeButton(rt, tap, kModeMenuButton, "MODE", &modes, "OpenModes", {0.5f, 0}, {69, -117}, {108, 40});
  SceneObject& rateBtn =
      MakeButton(rt, canvas, "RateUsButton", "RATE", &gm, "ENABLE_RATE_US", {0, 1}, {54, -36}, {92, 46});
  SceneObject& ratePanel = Panel(rt, canvas, "RateUsPanel", {0.1f, 0.1f, 0.15f}, 0.9f);
  ratePanel.SetActive(false);
  MakeButton(rt, ratePanel, "RateButton", "RATE US", &gm, "Rate_US", {0.5f, 0.5f}, {0, 0}, {260, 80});
  MakeButton(rt, ratePanel, "RateCloseButton", "LATER", &gm, "DISABLE_RATE_US", {0.5f, 0.38f}, {0, 0},
             {260, 70});
  // The switches sit low, clear of the gates' values far up the track.
  SceneObject& vibOn =
      MakeButton(rt, canvas, "VibrationOn", "VIBRATION ON", &gm, "VibrationOff", {0, 0}, {62, 68}, {108, 40});
  // The vibration switch is two buttons in the same place, of which one is active at the start.
  // The label tells the present state and the action asks for the other one: the button reading
  // "VIBRATION ON" calls VibrationOff.
  SceneObject& vibOff = MakeButton(rt, canvas, "VibrationOff", "VIBRATION OFF", &gm, "VibrationOn", {0, 0},
                                   {62, 68}, {108, 40});
  vibOff.SetActive(false);
  SceneObject& soundObj = rt.CreateObject("SoundSwitch", &canvas);
  auto& soundSwitch = soundObj.AddComponent<game::SoundSwitch>();
  // Same pairing as the vibration switch, but the buttons call this component and it holds both of
  // them, where the vibration pair belongs to the game manager.
  soundSwitch.onButton =
      &MakeButton(rt, canvas, "SoundOn", "SOUND ON", &soundSwitch, "SoundOff", {0, 0}, {178, 68}, {108, 40});
  soundSwitch.offButton =
      &MakeButton(rt, canvas, "SoundOff", "SOUND OFF", &soundSwitch, "SoundOn", {0, 0}, {178, 68}, {108, 40});
  soundSwitch.offButton->SetActive(false);
  SceneObject& progress = rt.CreateObject("LevelProgress", &canvas);
  auto& pr = progress.AddComponent<platform::UiRect>();
  pr.anchorMin = pr.anchorMax = {0.5f, 1};
  pr.anchoredPosition = {-20, -92};
  pr.sizeDelta = {200, 12};
  progress.AddComponent<platform::FillBar>().colour = {1, 0.82f, 0.1f};
  auto& levelProgress = progress.AddComponent<game::LevelProgress>();
  levelProgress.drag = &drag;
  SceneObject& pauseBtn =
      MakeButton(rt, canvas, "PauseButton", "II", &gm, "GamePaused", {1, 1}, {-40, -96}, {56, 56});
  pauseBtn.SetActive(false);
  SceneObject& pauseCanvas = Panel(rt, canvas, "PauseCanvas", {0.05f, 0.05f, 0.1f}, 0.8f);
  pauseCanvas.SetActive(false);
  MakeLabel(rt, pauseCanvas, "PausedText", "PAUSED", {0.5f, 0.7f}, {0, 0}, 56);
  MakeButton(rt, pauseCanvas, "ResumeButton", "RESUME", &gm, "ResumeGame", {0.5f, 0.5f}, {0, 0}, {260, 80});
  MakeButton(rt, pauseCanvas, "RestartButton", "RESTART", &gm, "Restart", {0.5f, 0.38f}, {0, 0}, {260, 80});
  // Fully opaque, unlike the pause panel, so nothing beneath it shows through while it is up.
  SceneObject& loading = Panel(rt, canvas, "Loading", {0, 0, 0}, 1);
  MakeLabel(rt, loading, "LoadingText", "LOADING...", {0.5f, 0.5f}, {0, 0}, 40);
  loading.SetActive(false);

  // "Drag to steer" under the tap button, for a new player.
  SceneObject& hint = rt.CreateObject("DragHint", &canvas);
  auto& hr = hint.AddComponent<platform::UiRect>();
  hr.anchorMin = hr.anchorMax = {0.5f, 0};
  hr.anchoredPosition = {0, 140};
  hr.sizeDelta = {240, 80};
  auto& dragHint = hint.AddComponent<game::DragHint>();
  MakeLabel(rt, hint, "DragHintText", "DRAG TO STEER", {0.5f, 0}, {0, 14}, 24)
      .Owner()
      .GetComponent<platform::UiRect>()
      ->sizeDelta = {240, 32};
  dragHint.hand = &Hand(rt, hint);
  // The sound switch is tied to the tap button, and the progress bar below gets the leader it
  // needs besides the drag controller.
  soundSwitch.shownWith = &tap;
  levelProgress.leader = rig.leader;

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
  // The manager takes the counter's object, not its label; the label itself goes to the rig and
  // the ring crowds.
  gm.crowdText = &counter.Owner();
  gm.coinsBar = &coins;
  gm.mainmenuMusic = sound.mainmenuMusic->GetComponent<platform::SoundSource>();
  gm.gameplayMusic = sound.gameplayMusic->GetComponent<platform::SoundSource>();
  gm.gameplayMusic2 = sound.gameplayMusic2->GetComponent<platform::SoundSource>();

  // The fire button of the arrow fights, shown while one is on. Built active so the levels'
  // fights can be handed it, then put away.
  SceneObject& launch = MakeButton(rt, canvas, kLaunchButton, "FIRE", nullptr, "LaunchButton", {0.5f, 0.14f},
                                   {0, 0}, {280, 110});
  // The button's target is a component on the button itself, which cannot exist before the button
  // does. So the button is made with a null target, and the target is set once FireButton has been
  // added.
  auto& fire = launch.AddComponent<FireButton>();
  launch.GetComponent<platform::Button>()->target = &fire;

  // One slot per entry of kSecondCrowdLevels, null until its level is built. A slot stays null if
  // that level is not in the list or its items record no second squad.
  gm.secondCrowds.assign(kSecondCrowdLevels.size(), nullptr);
  // The twenty levels, each inactive until chosen, all starting at the origin.
  SceneObject& levelsRoot = rt.CreateObject("Levels");
  lm.mainPlayer = rig.leader;
  // Within a level the order is: settings, track, ring crowd, links, items, then the wiring that
  // needs those items. The index counts from 0 and the names from 1, so index 0 becomes "Level01".
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelSpec& layout = levels[i];
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", static_cast<int>(i + 1));
    SceneObject& level = rt.CreateObject(name, &levelsRoot);
    // Switched off before its components and children are added, so the whole level is put
    // together while inactive.
    level.SetActive(false);
    auto& setup = level.AddComponent<LevelSetup>();
    // The setup component carries the level's own figures, because the leader, formation, camera
    // and end point it also receives are one set shared by all levels.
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
    setup.input = &mouseInput;
    setup.progress = &levelProgress;
    setup.endPoint = rig.endPoint;
    setup.follow = rig.follow;
    setup.camera = rig.camera;
    MakeTrack(rt, level, layout);
    // Archer levels get a ring crowd of their own on top of the shared squad. On other levels
    // ringCentre, squad and gameManager of the setup keep their defaults.
    if (layout.archers) {
      RingCrowdLinks ring;
      ring.leader = rig.leader;
      ring.endPoint = rig.endPoint;
      ring.drag = &drag;
      ring.fighting = &fighting;
      ring.counter = &counter;
      game::Crowd& crowd = MakePlayerRingCrowd(rt, level, layout.squadStart, fx, ring);
      // Here the counter rides over the ring crowd.
      overSquad.offsetsLevels[i] = crowd.instantiatePoint;
      setup.ringCentre = crowd.instantiatePoint;
      setup.squad = rig.squad;
      setup.gameManager = &gm;
    }
    // Looked up afresh for each level, once its track and any ring crowd are in place and before
    // the first item needs the links.
    EncounterLinks links = FindEncounterLinks(rt);
    LevelFinds finds;
    for (const PlacedItem& item : layout.items) {
      // A failing item is logged and left out, and the rest of the level is still built. This
      // differs from CheckLevelBuilds, which gives up at the first failure.
      std::string error;
      if (!BuildPrefab({rt, level, item, layout, fx, links, &rig, finds}, error))
        rt.GetLog().Error(layout.file + ": entry " + std::to_string(item.entry) + ": " + error);
    }
    // Searched for after the items, so that a tower placed by one of them is found. A level
    // without a tower leaves towerHealth at its default.
    if (auto* tower = level.GetComponentInChildren<game::TowerController>(true))
      setup.towerHealth = tower->towerHealth;
    // Null unless one of this level's items recorded a squad. The list position decides the slot:
    // level 3 (index 2) fills slot 0 and level 19 fills slot 7, while a level not in the list
    // fills none.
    SceneObject* secondCrowd = finds.secondEnemySquad;
    // The gameplay manager brings in the second crowd of these levels, one list entry each.
    for (size_t k = 0; k < kSecondCrowdLevels.size(); ++k)
      if (kSecondCrowdLevels[k] == static_cast<int>(i + 1)) gm.secondCrowds[k] = secondCrowd;
    // Has to follow the item loop, since the fights it hands the button and the steering area to
    // are built there.
    if (layout.archers) WireArcherControls(level, &launch, &dragArea);
    // A bare marker at the origin. The two lists grow together, so the same index gives a level
    // and its start; skipping one of the pushes would shift every later level.
    SceneObject& start = rt.CreateObject(std::string(name) + "Start", &levelsRoot);
    lm.levelsLocation.push_back(&start);
    lm.levelsObject.push_back(&level);
  }
  launch.SetActive(false);
  // Last, so it moves the pinned counters after they have all followed their points this frame.
  rt.CreateObject("PinnedLabelSpacing").AddComponent<game::PinnedLabelSpacing>().topBar = 124;
}

// Builds both outcomes, won and lost, as inactive panels, and hands the manager the panels, their
// coin figures and their sounds.
void BuildGameComplete(Runtime& rt) {
  MakeAdsManager(rt);
  SceneObject& canvas = MakeCanvas(rt, "Canvas");
  auto& gc = canvas.AddComponent<game::GameCompleteManager>();
  SceneObject& complete = Panel(rt, canvas, "LevelComplete", {0.1f, 0.35f, 0.2f}, 0.95f);
  complete.SetActive(false);
  MakeLabel(rt, complete, "CompleteTitle", "<b>LEVEL COMPLETE</b>", {0.5f, 0.8f}, {0, 0}, 48);
  // Three slots, a star in each one earned: an empty slot stays a dark hollow.
  auto star = [&](const char* name, float x) {
    SceneObject& slot =
        Plate(rt, complete, (std::string(name) + "Slot").c_str(), {0.5f, 0.64f}, {x, 0}, {96, 96});
    // Inset by 12, the hollow is 84 wide in the 96 pixel slot. The star is 76, so 4 pixels of
    // hollow remain around it, and being created later it is drawn on top.
    SceneObject& hollow = Panel(rt, slot, (std::string(name) + "Hollow").c_str(), {0.05f, 0.15f, 0.1f}, 1);
    hollow.GetComponent<platform::UiRect>()->sizeDelta = {-12, -12};
    // Only this object is returned. Hiding it takes away the star but leaves the slot and its
    // hollow in view.
    SceneObject& s = rt.CreateObject(name, &slot);
    auto& r = s.AddComponent<platform::UiRect>();
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    r.sizeDelta = {76, 76};
    s.AddComponent<platform::Image>(Vec3{1, 0.85f, 0.1f});
    return &s;
  };
  // The first star is not handed to the manager and stays active, so it shows whenever the
  // complete panel does. The other two start hidden.
  star("Star1", -110);
  gc.star2 = star("Star2", 0);
  gc.star3 = star("Star3", 110);
  gc.star2->SetActive(false);
  gc.star3->SetActive(false);
  gc.coinsEarned = &CoinsRow(rt, complete, "CoinsEarned");
  MakeButton(rt, complete, "NextButton", "NEXT", &gc, "NextLevel", {0.5f, 0.3f}, {0, 0}, {260, 90});

  SceneObject& failed = Panel(rt, canvas, "LevelFailed", {0.4f, 0.1f, 0.1f}, 0.95f);
  failed.SetActive(false);
  MakeLabel(rt, failed, "FailedTitle", "<b>LEVEL FAILED</b>", {0.5f, 0.8f}, {0, 0}, 48);
  // Each panel needs a figure of its own, because the labels are children of the panels and go out
  // of sight with them.
  gc.coinsEarned2 = &CoinsRow(rt, failed, "CoinsEarned2");
  MakeButton(rt, failed, "RetryButton", "RETRY", &gc, "RestartLevel", {0.5f, 0.3f}, {0, 0}, {260, 90});

  // These objects stand outside the canvas and start inactive, each with its clip already set, so
  // the manager receives them ready to use.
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
  // Created after both result panels, so it is drawn over whichever of them is showing.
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

// Scenes are registered in the order of their build index: consent 0, menu 1, gameplay 2, result
// 3. Inserting one in between shifts those after it.
void RegisterScenes(Runtime& rt, std::vector<LevelSpec> levels) {
  // The gameplay builder runs long after this call has returned, so the list is moved to shared
  // storage that the registered function keeps alive. Each build of the scene reads the same list
  // without copying it.
  auto shared = std::make_shared<std::vector<LevelSpec>>(std::move(levels));
  rt.RegisterScene("Consent", [](Runtime& r) { BuildConsent(r); });
  // Build index 1: consent loads it, accepted now or on an earlier launch.
  rt.RegisterScene(kMenuScene, [](Runtime& r) { BuildMainMenu(r); });
  rt.RegisterScene("Gameplay", [shared](Runtime& r) { BuildGameplay(r, *shared); });
  rt.RegisterScene("GameComplete", [](Runtime& r) { BuildGameComplete(r); });
}

}  // namespace content

/*
 * Builds the main menu as one canvas whose own components serve its widgets: the mode buttons call
 * methods on the menu manager by name, the play button calls the privacy policy manager, and the
 * mode marker holds the frames that show the choice. The components are added before the widgets
 * because the buttons and the marker list need them.
 */
#include "content/MenuScene.h"

#include "content/Looks.h"
#include "content/Prefabs.h"
#include "game/shell/CoinsInfoGetter.h"
#include "game/shell/MainmenuManager.h"
#include "game/shell/ModeMarker.h"
#include "game/shell/PrivacyPolicyManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace content {

using platform::Runtime;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// A plain rectangle inside `parent`, anchored at `anchor` of it.
SceneObject& Rectangle(Runtime& rt, SceneObject& parent, const char* name, Vec2 anchor, Vec2 offset,
                       Vec2 size, Vec3 colour) {
  SceneObject& o = rt.CreateObject(name, &parent);
  auto& r = o.AddComponent<platform::UiRect>();
  // One point for both anchors leaves sizeDelta as the rectangle's full size.
  r.anchorMin = r.anchorMax = anchor;
  r.anchoredPosition = offset;
  r.sizeDelta = size;
  o.AddComponent<platform::Image>(colour);
  return o;
}

}  // namespace

void BuildMainMenu(Runtime& rt) {
  MakeAdsManager(rt);
  SceneObject& canvas = MakeCanvas(rt, "Canvas");
  auto& menu = canvas.AddComponent<game::MainmenuManager>();
  auto& play = canvas.AddComponent<game::PrivacyPolicyManager>();
  auto& marker = canvas.AddComponent<game::ModeMarker>();
  MakeLabel(rt, canvas, "Title", "<b>SQUAD RUN</b>", {0.5f, 0.86f}, {0, 0}, 56);
  MakeLabel(rt, canvas, "ModesTitle", "CHOOSE A MODE", {0.5f, 0.74f}, {0, 0}, 30);

  static constexpr const char* kNames[4] = {"SNOW", "JUNGLE", "PURPLE", "SKY BLUE"};
  // Buttons carry these as strings, so the compiler does not notice when a method is renamed.
  // Entry order must match kNames and kModeButtons.
  static constexpr const char* kMethods[4] = {"SelectSnowMode", "SelectJungleMode", "SelectPurpleMode",
                                              "SelectSkyBlueMode"};
  for (int mode = 0; mode < 4; ++mode) {
    // A two by two grid: mode 2 is even and not below 2, so it lands bottom left at 0.28, 0.44.
    Vec2 anchor{mode % 2 == 0 ? 0.28f : 0.72f, mode < 2 ? 0.6f : 0.44f};
    const Vec2 size{170, 110};
    // The mark of the chosen mode: a frame just larger than the button, under it.
    SceneObject& frame =
        Rectangle(rt, canvas, "ModeMark", anchor, {0, 0}, size + Vec2{14, 14}, {1, 0.85f, 0.2f});
    frame.SetActive(false);
    // Pushed in mode order, so a frame's index in markers is its mode number.
    marker.markers.push_back(&frame);
    ModeColours colours = ModeButtonColours(mode);
    SceneObject& button =
        MakeButton(rt, canvas, kModeButtons[mode], "", &menu, kMethods[mode], anchor, {0, 0}, size);
    if (auto* image = button.GetComponent<platform::Image>()) image->colour = colours.face;
    Rectangle(rt, button, "Strip", {0.5f, 0.3f}, {0, 0}, {size.x, 26}, colours.strip);
    // MakeLabel gives a label a width of 360, more than the button's 170, so the rectangle is cut
    // to the button's width.
    MakeLabel(rt, button, "Name", kNames[mode], {0.5f, 0.68f}, {0, 0}, 28)
        .Owner()
        .GetComponent<platform::UiRect>()
        ->sizeDelta = {size.x, 40};
  }
  MakeButton(rt, canvas, kPlayButton, "PLAY", &play, "CallGameplay", {0.5f, 0.24f}, {0, 0}, {300, 100});

  SceneObject& coins = rt.CreateObject("CoinsTotal", &canvas);
  auto& cr = coins.AddComponent<platform::UiRect>();
  cr.anchorMin = cr.anchorMax = {1, 1};
  cr.anchoredPosition = {-90, -40};
  cr.sizeDelta = {160, 50};
  coins.AddComponent<platform::TextLabel>("0").fontSize = 30;
  coins.AddComponent<game::CoinsInfoGetter>();
}

}  // namespace content

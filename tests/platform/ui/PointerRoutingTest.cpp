/*
 * Drives scripted pointer events through a whole Runtime and checks which area receives them, and
 * from there which behaviour or button method runs. Tests lay out areas in screen pixels with
 * MakeArea, put a PointerLog beside each area they watch, and compare what it wrote. Press queues
 * its script and then runs a single frame, so a press left without an Up carries on into the next
 * call. ButtonFixture adds a button wired by method name to a GameMenu and uses the same routing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerArea.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace {
using namespace platform;

constexpr double kFrame = 1.0 / 60;

// Writes each pointer event it gets as "down@x,y", "drag@x,y" or "up@x,y".
class PointerLog : public Behaviour {
  SQ_COMPONENT(PointerLog)

 public:
  std::vector<std::string> events;
  void OnPointerDown(Vec2 p) override { Add("down", p); }
  void OnPointerDrag(Vec2 p) override { Add("drag", p); }
  void OnPointerUp(Vec2 p) override { Add("up", p); }

 private:
  void Add(const char* what, Vec2 p) {
    // The casts cut fractions off, so 420.9 would be logged as 420; whole-pixel positions keep the
    // expected strings exact.
    events.push_back(std::string(what) + "@" + std::to_string(static_cast<int>(p.x)) + "," +
                     std::to_string(static_cast<int>(p.y)));
  }
};

// A button target: the scene names its methods.
class GameMenu : public Behaviour {
  SQ_COMPONENT(GameMenu)

 public:
  int played = 0;
  void PlayButtonPressed() { ++played; }
  // The string listed here is what a Button's method has to match; a name missing from this list
  // is reported and not called.
  void Reflect(Fields& f) override { f.Method("PlayButtonPressed", &GameMenu::PlayButtonPressed); }
};

struct RoutingFixture : ::testing::Test {
  Runtime rt;  // screen 450 x 800

  // An area covering [min, max] in screen pixels.
  template <class Area = PointerArea>
  Area& MakeArea(const char* name, Vec2 min, Vec2 max, SceneObject* parent = nullptr) {
    SceneObject& o = rt.CreateObject(name, parent);
    auto& r = o.AddComponent<UiRect>();
    // With both anchors and the pivot at zero, the rect's lower-left corner lands on min and
    // sizeDelta is its full size: {400, 750} to {450, 800} gives 50 x 50. Under a parent with a
    // rect, the pixels hold only if that parent starts at the screen origin, as "Back" does.
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0, 0};
    r.anchoredPosition = min;
    r.sizeDelta = max - min;
    return o.AddComponent<Area>();
  }
  PointerLog& Log(Component& area) { return area.Owner().AddComponent<PointerLog>(); }

  void Press(std::initializer_list<PointerEvent> script) {
    // The whole script is queued before the frame runs, so a Down and Up in one call are handled
    // in the same frame.
    for (const PointerEvent& e : script) rt.GetInput().QueuePointer(e.phase, e.position);
    rt.Frame(kFrame);
  }
  static PointerEvent Down(float x, float y) { return {PointerPhase::Down, {x, y}}; }
  static PointerEvent Move(float x, float y) { return {PointerPhase::Move, {x, y}}; }
  static PointerEvent Up(float x, float y) { return {PointerPhase::Up, {x, y}}; }
};

using Events = std::vector<std::string>;

TEST_F(RoutingFixture, TheTopmostAreaTakesThePressAndKeepsItsDragsAndUp) {
  auto& screen = MakeArea("DragArea", {0, 0}, {450, 800});
  auto& pause = MakeArea("Pause", {400, 750}, {450, 800});
  auto& screenLog = Log(screen);
  auto& pauseLog = Log(pause);

  // Over both: the later one in hierarchy order is on top. Drags leave it and still belong to it.
  Press({Down(420, 780), Move(300, 500)});
  // Same press, next frame: both points lie outside "Pause", yet they must still reach its log.
  Press({Move(100, 100), Up(50, 50)});
  EXPECT_EQ(pauseLog.events, (Events{"down@420,780", "drag@300,500", "drag@100,100", "up@50,50"}));
  EXPECT_TRUE(screenLog.events.empty());

  // Outside the small one only the full-screen area is hit; moves without a press go nowhere.
  Press({Move(10, 10), Down(100, 100), Move(120, 100), Up(120, 100)});
  EXPECT_EQ(screenLog.events, (Events{"down@100,100", "drag@120,100", "up@120,100"}));
  EXPECT_EQ(pauseLog.events.size(), 4u);
  EXPECT_EQ(rt.Ui().PressedArea(), nullptr);
}

TEST_F(RoutingFixture, OrderFollowsSortOrderThenHierarchy) {
  SceneObject& canvas = rt.CreateObject("Canvas");
  auto& back = MakeArea("Back", {0, 0}, {200, 200}, &canvas);
  auto& front = MakeArea("Front", {0, 0}, {200, 200}, &canvas);
  // Hierarchy order is now Back, Nested, Front, and all three cover (50, 50).
  auto& nested = MakeArea("Nested", {0, 0}, {100, 100}, &back.Owner());
  auto& backLog = Log(back);
  auto& frontLog = Log(front);
  auto& nestedLog = Log(nested);

  // "Front" is after "Back" and everything under it.
  Press({Down(50, 50), Up(50, 50)});
  EXPECT_EQ(frontLog.events.size(), 2u);
  EXPECT_TRUE(nestedLog.events.empty());

  // Sort order is compared before hierarchy, so 1 lifts "Nested" over "Front" although "Front"
  // comes later.
  nested.sortOrder = 1;
  Press({Down(50, 50), Up(50, 50)});
  EXPECT_EQ(nestedLog.events.size(), 2u);

  // Reordering siblings changes who is on top.
  nested.sortOrder = 0;
  front.Owner().SetSiblingIndex(0);
  // This point is outside the 100 x 100 "Nested", which leaves "Back" and "Front" to compete;
  // "Back" is now the later sibling. Its exact log also shows that the earlier presses never
  // reached it.
  Press({Down(150, 150), Up(150, 150)});
  EXPECT_EQ(backLog.events, (Events{"down@150,150", "up@150,150"}));
  EXPECT_EQ(frontLog.events.size(), 2u);
}

// Both areas fill the screen, so a press that "Over" does not take shows up as two more events in
// the log of "Under".
TEST_F(RoutingFixture, InactiveOrDisabledAreasAndBehavioursReceiveNothing) {
  auto& under = MakeArea("Under", {0, 0}, {450, 800});
  auto& over = MakeArea("Over", {0, 0}, {450, 800});
  auto& underLog = Log(under);
  auto& overLog = Log(over);

  over.Owner().SetActive(false);
  Press({Down(10, 10), Up(10, 10)});
  EXPECT_TRUE(overLog.events.empty());
  EXPECT_EQ(underLog.events.size(), 2u);

  over.Owner().SetActive(true);
  over.SetEnabled(false);
  Press({Down(10, 10), Up(10, 10)});
  EXPECT_TRUE(overLog.events.empty());
  EXPECT_EQ(underLog.events.size(), 4u);

  // A disabled behaviour on the hit area gets nothing, and the area still takes the press.
  over.SetEnabled(true);
  overLog.SetEnabled(false);
  Press({Down(10, 10), Up(10, 10)});
  EXPECT_TRUE(overLog.events.empty());
  EXPECT_EQ(underLog.events.size(), 4u);

  // An area switched off in the middle of a press gets no more of it.
  overLog.SetEnabled(true);
  // No Up is queued, so "Over" still holds the press when it is switched off. The rest is dropped,
  // not handed to "Under", whose count stays at 4.
  Press({Down(10, 10)});
  over.Owner().SetActive(false);
  Press({Move(20, 20), Up(20, 20)});
  EXPECT_EQ(overLog.events, (Events{"down@10,10"}));
  EXPECT_EQ(underLog.events.size(), 4u);
}

TEST_F(RoutingFixture, AnAreaWithoutARectIsReportedAndNeverHit) {
  SceneObject& o = rt.CreateObject("Loose");
  o.AddComponent<PointerArea>();
  auto& log = o.AddComponent<PointerLog>();
  Press({Down(10, 10), Up(10, 10)});
  // The second press shows that the missing rect is reported once, not again for each press.
  Press({Down(10, 10), Up(10, 10)});
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(rt.GetLog().CountContaining("PointerArea on \"Loose\" has no UiRect"), 1u);
}

// Members are initialised in the order declared, after the base has built rt: menu needs
// managerObj, and the constructor body needs both menu and play. Keep that order when adding
// members.
struct ButtonFixture : RoutingFixture {
  SceneObject& managerObj = rt.CreateObject("GameManager");
  GameMenu& menu = managerObj.AddComponent<GameMenu>();
  Button& play = MakeArea<Button>("TapToPlay", {100, 100}, {300, 200});

  ButtonFixture() {
    play.target = &menu;
    play.method = "PlayButtonPressed";
  }
};

TEST_F(ButtonFixture, ClicksCallTheMethodByNameWhenThePressEndsInside) {
  Press({Down(150, 150), Up(160, 150)});
  EXPECT_EQ(menu.played, 1);

  // Down and up in one frame, or across frames, both click; an up outside does not.
  Press({Down(150, 150)});
  // The pointer leaves the button's 100..300 by 100..200 rect and comes back before the Up. Only
  // where the press starts and ends matters, so this is a click.
  Press({Move(400, 700), Move(150, 150), Up(150, 150)});
  EXPECT_EQ(menu.played, 2);
  Press({Down(150, 150), Move(400, 700), Up(400, 700)});
  EXPECT_EQ(menu.played, 2);
  // A press that starts outside never clicks, even if it ends inside.
  Press({Down(10, 10), Move(150, 150), Up(150, 150)});
  EXPECT_EQ(menu.played, 2);

  int coded = 0;
  // The callback runs as well as the named method, so one press raises both counters. It holds a
  // reference to a local, so the button must not be clicked after this test body ends.
  play.onClick = [&coded] { ++coded; };
  Press({Down(150, 150), Up(150, 150)});
  EXPECT_EQ(menu.played, 3);
  EXPECT_EQ(coded, 1);
}

TEST_F(ButtonFixture, ANonInteractableButtonBlocksButDoesNotClick) {
  auto& below = MakeArea("Below", {0, 0}, {450, 800});
  // "Below" is created after the button and would be on top by hierarchy; -1 puts it underneath.
  below.sortOrder = -1;
  auto& belowLog = Log(below);
  play.interactable = false;
  Press({Down(150, 150), Up(150, 150)});
  EXPECT_EQ(menu.played, 0);
  EXPECT_TRUE(belowLog.events.empty());

  play.interactable = true;
  // Unlike a non-interactable button, an inactive one is passed over, so the same press reaches
  // "Below".
  play.Owner().SetActive(false);
  Press({Down(150, 150), Up(150, 150)});
  EXPECT_EQ(menu.played, 0);
  EXPECT_EQ(belowLog.events.size(), 2u);
}

TEST_F(ButtonFixture, BrokenWiringIsReportedNamingTheButton) {
  // The missing "s" is deliberate: GameMenu lists no such name.
  play.method = "PlayButtonPresed";
  Press({Down(150, 150), Up(150, 150)});
  EXPECT_EQ(menu.played, 0);
  EXPECT_TRUE(rt.GetLog().Contains(
      "Button on \"TapToPlay\": target GameMenu on \"GameManager\" lists no method \"PlayButtonPresed\""));

  play.method = "PlayButtonPressed";
  rt.Destroy(&managerObj);
  // Lets the destruction finish before the press, so the button meets a target that is gone. The
  // menu reference must not be read from here on.
  rt.Frame(kFrame);
  Press({Down(150, 150), Up(150, 150)});
  EXPECT_TRUE(rt.GetLog().Contains("Button on \"TapToPlay\": method \"PlayButtonPressed\" has no target"));
}

TEST_F(RoutingFixture, ASpawnedButtonCallsTheCopyOfATargetInsideItsTemplate) {
  SceneObject& tmpl = rt.CreateTemplate("Popup");
  auto& menu = tmpl.AddComponent<GameMenu>();
  SceneObject& buttonObj = rt.CreateObject("Ok", &tmpl);
  auto& r = buttonObj.AddComponent<UiRect>();
  // Anchors and pivot keep their centred defaults, so on the 450 x 800 screen the rect covers
  // 175..275 by 350..450 and the press at (225, 400) hits it.
  r.sizeDelta = {100, 100};
  auto& b = buttonObj.AddComponent<Button>();
  // Points at a component inside the template. Spawning has to redirect it to the copy's own
  // GameMenu, or the click would be counted on the template's menu.
  b.target = &menu;
  b.method = "PlayButtonPressed";

  SceneObject& copy = rt.Spawn(tmpl);
  Press({Down(225, 400), Up(225, 400)});
  EXPECT_EQ(copy.GetComponent<GameMenu>()->played, 1);
  EXPECT_EQ(menu.played, 0);
}

}  // namespace

/*
 * Walks the consent scene, the mode menu and the level start by tapping buttons, then compares the
 * stored mode, the marked mode and the look drawn. ToMenu brings a new game past consent. A mode
 * of 0 to 3, once stored, decides the look of a level; with none stored, a level keeps its own
 * theme. One test attaches a file backend to carry the store from one Game to the next.
 */
#include <unistd.h>

#include <cstdio>

#include "GameFixture.h"
#include "content/Looks.h"
#include "content/MenuScene.h"
#include "platform/store/FileStoreBackend.h"

using namespace gametest;
namespace keys = game::keys;

namespace {

// A missing object counts as not shown, and so does an active one under an inactive parent.
bool Shown(Runtime& rt, const std::string& name) {
  SceneObject* o = rt.FindObject(name);
  return o && o->ActiveInHierarchy();
}

// Which mode marks are shown in the menu, as "0100" for jungle.
std::string Marks(Runtime& rt) {
  std::string out;
  SceneObject* canvas = rt.FindObject("Canvas");
  // No test expects this text, so a missing canvas fails the comparison with a readable value.
  if (!canvas) return "<no canvas>";
  for (int i = 0; i < canvas->ChildCount(); ++i)
    if (canvas->Child(i)->Name() == "ModeMark") out += canvas->Child(i)->ActiveSelf() ? "1" : "0";
  return out;
}

// From a first launch: consent accepted, on to the mode menu.
void ToMenu(Game& g) {
  // A failed ASSERT here leaves only this helper, not the test that called it, which then carries
  // on in whatever scene it is in.
  g.rt.LoadScene(0);
  g.Frames(2);
  ASSERT_TRUE(g.Tap(content::kAcceptButton));
  g.Frames(1);
  ASSERT_EQ(g.rt.CurrentSceneName(), content::kMenuScene);
}

}  // namespace

TEST(Menus, AModeButtonStoresTheModeAndTheLevelIsDrawnInIt) {
  for (int mode = 0; mode < 4; ++mode) {
    SCOPED_TRACE(content::kModeButtons[mode]);
    Game g;
    g.Store().Write(keys::kLevel, 2);
    ToMenu(g);
    EXPECT_EQ(Marks(g.rt), "0000") << "no mode chosen yet";
    EXPECT_EQ(content::DrawnLook(g.rt), 0) << "outside a level, before a choice: snow";
    ASSERT_TRUE(g.Tap(content::kModeButtons[mode]));
    g.Frames(1);
    // The default of -1 keeps a missing key apart from mode 0.
    EXPECT_EQ(g.Store().Read(keys::kModeStatus, -1), mode);
    EXPECT_EQ(g.rt.CurrentSceneName(), "Gameplay");
    EXPECT_EQ(content::DrawnLook(g.rt), mode);
    // Back in the menu (from the start screen), the chosen mode is the one marked.
    ASSERT_TRUE(g.Tap(content::kModeMenuButton));
    g.Frames(1);
    ASSERT_EQ(g.rt.CurrentSceneName(), content::kMenuScene);
    std::string marks = "0000";
    marks[static_cast<size_t>(mode)] = '1';
    EXPECT_EQ(Marks(g.rt), marks);
  }
}

TEST(Menus, PlayingWithoutChoosingDrawsEachLevelInItsOwnLook) {
  for (int level : {1, 2, 3, 4, 7, 20}) {
    SCOPED_TRACE(level);
    Game g;
    g.Store().Write(keys::kLevel, level);
    ToMenu(g);
    ASSERT_TRUE(g.Tap(content::kPlayButton));
    g.Frames(1);
    ASSERT_EQ(g.rt.CurrentSceneName(), "Gameplay");
    EXPECT_FALSE(g.Store().Has(keys::kModeStatus));
    // Levels are numbered from 1 and the table from 0, so level 20 reads entry 19.
    EXPECT_EQ(content::DrawnLook(g.rt), static_cast<int>(Levels()[static_cast<size_t>(level - 1)].theme));
  }
}

TEST(Menus, TheStartScreenChangesTheModeAndTheModeIsKeptAcrossLaunches) {
  // The process id keeps test processes running side by side off each other's file, and the remove
  // below clears one left under the same name, so the first game starts with nothing stored.
  std::string path = ::testing::TempDir() + "squadrun-modes-" + std::to_string(getpid()) + ".json";
  std::remove(path.c_str());
  {
    Game g;
    g.Store().AttachBackend(std::make_unique<platform::FileStoreBackend>(path), g.rt.GetLog());
    ToMenu(g);
    ASSERT_TRUE(g.Tap(content::kModeButtons[1]));
    g.Frames(1);
    ASSERT_TRUE(g.Tap(content::kModeMenuButton));
    g.Frames(1);
    ASSERT_TRUE(g.Tap(content::kModeButtons[2]));
    g.Frames(1);
    EXPECT_EQ(content::DrawnLook(g.rt), 2);
    g.TapToPlay();
    EXPECT_FALSE(Shown(g.rt, content::kModeMenuButton)) << "the mode button goes once the run starts";
    // Written out before the block ends, so the file holds mode 2 and the accepted consent when
    // the next game attaches to it.
    g.Store().Flush();
  }
  // The next launch: through the splash to the menu, purple marked, and played in purple.
  Game g;
  g.Store().AttachBackend(std::make_unique<platform::FileStoreBackend>(path), g.rt.GetLog());
  g.rt.LoadScene(0);
  ASSERT_TRUE(g.RunUntilScene(content::kMenuScene, 120));
  g.Frames(1);
  EXPECT_EQ(Marks(g.rt), "0010");
  ASSERT_TRUE(g.Tap(content::kPlayButton));
  g.Frames(1);
  EXPECT_EQ(content::DrawnLook(g.rt), 2);
  std::remove(path.c_str());
}

TEST(Menus, RejectingConsentQuitsOrWhereItCannotSaysTheGameNeedsIt) {
  {
    Game g;
    g.rt.LoadScene(0);
    g.Frames(2);
    ASSERT_TRUE(g.Tap("RejectButton"));
    EXPECT_TRUE(g.rt.QuitRequested());
    EXPECT_FALSE(Shown(g.rt, content::kConsentNeeded));
  }
  Game g;
  // Set before the button is pressed, because it decides between quitting and showing the notice.
  g.rt.Settings().canQuit = false;
  g.rt.LoadScene(0);
  g.Frames(2);
  ASSERT_TRUE(g.Tap("RejectButton"));
  g.Frames(30);
  EXPECT_FALSE(g.rt.QuitRequested());
  EXPECT_TRUE(Shown(g.rt, content::kConsentNeeded));
  EXPECT_FALSE(Shown(g.rt, "ConsentPanel"));
  EXPECT_EQ(g.rt.CurrentSceneName(), "Consent");
  EXPECT_FALSE(g.Store().Has(keys::kPrivacyAccepted)) << "nothing is stored: the next launch asks again";
  ASSERT_TRUE(g.Tap(content::kBackToConsentButton));
  EXPECT_TRUE(Shown(g.rt, "ConsentPanel"));
  EXPECT_FALSE(Shown(g.rt, content::kConsentNeeded));
  ASSERT_TRUE(g.Tap(content::kAcceptButton));
  g.Frames(1);
  EXPECT_EQ(g.rt.CurrentSceneName(), content::kMenuScene);
}

/*
 * Checks how crates are spawned on a row of markers, then three small behaviours that follow a
 * player, show the coins and pick a mode. The spawner takes its first number from currentPlayers
 * in the first frame and later ones from the store when UpdatePosition is called. Results are read
 * back from the scene's root objects, the running total and the log.
 */
#include <gtest/gtest.h>

#include "game/StoreKeys.h"
#include "game/control/FollowPlayer.h"
#include "game/control/LocationManager.h"
#include "game/shell/CoinsInfoGetter.h"
#include "game/shell/MainmenuManager.h"
#include "game/shell/PrivacyPolicy.h"
#include "game/squad/SpawnManager.h"
#include "platform/core/Runtime.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/TextLabel.h"

using namespace platform;

namespace {
struct Spawner {
  // Declared first because the raw pointers below refer to objects that this runtime creates.
  Runtime rt;
  SceneObject* tmpl;
  game::SpawnManager* sm;
  std::vector<SceneObject*> markers;
  explicit Spawner(int current, int markerCount) {
    tmpl = &rt.CreateTemplate("Crate");
    SceneObject& o = rt.CreateObject("Spawner");
    o.SetEulerAngles({0, 90, 0});
    sm = &o.AddComponent<game::SpawnManager>();
    sm->spawnTemplate = tmpl;
    sm->currentPlayers = current;
    for (int i = 0; i < markerCount; ++i) {
      SceneObject& m = rt.CreateObject("Marker" + std::to_string(i));
      // Marker i stands at x = i, so a crate's x tells which marker it was put on.
      m.SetPosition({static_cast<float>(i), 0, 10});
      markers.push_back(&m);
      sm->locations.push_back(&m);
    }
  }
  // Counts roots by exact name; the template is not among them, since a spawner with no current
  // players gives 0.
  int Crates() {
    int n = 0;
    for (auto& r : rt.Roots()) n += r->Name() == "Crate";
    return n;
  }
};
}  // namespace

TEST(SpawnManager, SpawnsOnItsMarkersAndAsManyMoreAsTheLastGate) {
  Spawner s(2, 6);
  s.rt.Frame(1.0 / 60);
  EXPECT_EQ(s.Crates(), 2);
  EXPECT_EQ(s.sm->total, 2);
  EXPECT_TRUE(s.rt.GetLog().Contains("Total is : 2"));
  s.rt.Store().Write(game::keys::kPlayersToSpawn, 3);
  s.sm->UpdatePosition(99);  // the argument is not used
  // The stored 3 is added to the 2 already there, and the crates exist without another frame.
  EXPECT_EQ(s.sm->total, 5);
  EXPECT_EQ(s.Crates(), 5);
  // Past the last marker spawning stops with a line, and nothing breaks.
  s.rt.Store().Write(game::keys::kPlayersToSpawn, 4);
  s.sm->UpdatePosition(0);
  // Only marker 5 was left, so one of the four asked for is spawned and the total stops at 6.
  EXPECT_EQ(s.sm->total, 6);
  EXPECT_TRUE(s.rt.GetLog().Contains("no marker 6"));
  std::vector<float> xs;
  for (auto& r : s.rt.Roots()) {
    if (r->Name() == "Crate") {
      EXPECT_NEAR(r->EulerAngles().y, 90, 1e-3) << "the spawner's rotation";
      xs.push_back(r->Position().x);
    }
  }
  EXPECT_EQ(xs, (std::vector<float>{0, 1, 2, 3, 4, 5})) << "spawn k stands on marker k";
}

TEST(SpawnManager, NothingAtStartWithNoCurrentPlayers) {
  Spawner s(0, 3);
  s.rt.Frame(1.0 / 60);
  EXPECT_EQ(s.Crates(), 0);
  s.rt.Store().Write(game::keys::kPlayersToSpawn, 2);
  s.sm->UpdatePosition(0);
  EXPECT_EQ(s.Crates(), 2);
}

TEST(SmallBehaviours, LocationManagerSitsOnThePlayerAndMenusWriteTheStore) {
  Runtime rt;
  // An empty scene is enough: no frame runs after the load is asked for, only its pending state is
  // checked.
  rt.RegisterScene("Gameplay", [](Runtime&) {});
  SceneObject& player = rt.CreateObject("Player");
  SceneObject& anchor = rt.CreateObject("Anchor");
  anchor.AddComponent<game::LocationManager>().player = &player;
  player.SetPosition({3, 1, 40});
  rt.Frame(1.0 / 60);
  EXPECT_EQ(anchor.Position(), (Vec3{3, 1, 40}));

  SceneObject& coins = rt.CreateObject("Coins");
  auto& label = coins.AddComponent<TextLabel>("?");
  coins.AddComponent<game::CoinsInfoGetter>();
  rt.Store().Write(game::keys::kCoins, 250);
  rt.Frame(1.0 / 60);
  EXPECT_EQ(label.Text(), "250") << "within a frame of the change";

  auto& menu = rt.CreateObject("Menu").AddComponent<game::MainmenuManager>();
  menu.SelectPurpleMode();
  EXPECT_EQ(rt.Store().Read(game::keys::kModeStatus), 2);
  EXPECT_TRUE(rt.LoadPending());
}

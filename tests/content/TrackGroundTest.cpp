// The solid ground every track is built on: what is thrown lands on it, the squad never meets it.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "content/Prefabs.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SolidGround.h"
#include "platform/physics/TriggerVolume.h"

namespace gametest {
namespace {

TEST(TrackGround, ABodyThrownOverTheTrackLandsOnItAndTheSquadNeverTouchesIt) {
  for (int level : {1, 7}) {
    SCOPED_TRACE(level);
    Game g;
    g.StartLevel(level);
    SceneObject* ground = g.rt.FindObject("SolidGround");
    ASSERT_TRUE(ground) << "the track has no solid ground";
    ASSERT_TRUE(platform::SolidVolumeOf(*ground));
    EXPECT_EQ(ground->Layer(), content::kLayerGround);
    SceneObject& body = g.rt.CreateObject("GiantBody");
    body.SetPosition({0, 4, 20});
    body.AddComponent<platform::TriggerVolume>().SetBox({0, 0, 0}, {1.2f, 1, 1.2f});
    // The body starts 4 up and is thrown upward and forward, so within the 240 frames it has to
    // fall, land and lose its sideways speed too.
    body.AddComponent<platform::Body>().velocity = {1, 8, 12};
    g.TapToPlay();
    g.Frames(240);
    // The box is 1 tall and centred on its object, so its underside rests half a unit lower, at
    // -kGroundClearance. That is slightly below y = 0.
    EXPECT_NEAR(body.Position().y, 0.5f - platform::kGroundClearance, 0.01f);
    EXPECT_LT(body.GetComponent<platform::Body>()->velocity.Length(), 0.25f);
    // Contact must still be reported once the body is at rest, not only at the moment it lands.
    EXPECT_TRUE(g.rt.Physics().IsTouching(body, *ground));
    auto* squad = game::Formation::Instance(g.rt);
    ASSERT_TRUE(squad);
    // With no runners the loop below would pass without checking anything.
    ASSERT_GT(squad->Owner().ChildCount(), 0);
    for (int i = 0; i < squad->Owner().ChildCount(); ++i)
      EXPECT_FALSE(g.rt.Physics().IsTouching(*squad->Owner().Child(i), *ground));
  }
}

}  // namespace
}  // namespace gametest

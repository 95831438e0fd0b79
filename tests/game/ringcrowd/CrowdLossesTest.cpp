/*
 * Checks how the ring crowd loses agents: by partial and whole volleys, by single removals and to
 * the giant's weapon. The tests call a removal and then compare four things that change at
 * different times: the agent list, the children of the centre, the stored count and the level
 * status. Some removals act at once, others wait or leave the body in view for a while, so the
 * number of frames stepped between call and check is part of what is tested. Losing the last
 * agents sets the status to 0 and brings up the GameComplete scene.
 */
#include <gtest/gtest.h>

#include "RingCrowdFixture.h"
#include "game/StoreKeys.h"
#include "game/finales/OnTriggerKilledAgentByGiant.h"
#include "game/ringcrowd/Crowd.h"
#include "game/ringcrowd/FightingManager.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/TextLabel.h"

using namespace ringtest;

namespace {

// The level status starts at 7, a marker that differs from the 0 written on a loss, so a test can
// tell that no loss was recorded. The closing frame lays out the agents.
struct LossScene : RingScene {
  SceneObject& crowdObject = rt.CreateObject("Crowd");
  game::Crowd& crowd = crowdObject.AddComponent<game::Crowd>();
  game::FightingManager& fighting = rt.CreateObject("Managers").AddComponent<game::FightingManager>();
  platform::TextLabel& counter = rt.CreateObject("Counter").AddComponent<platform::TextLabel>("");
  platform::TextLabel& second = rt.CreateObject("Counter2").AddComponent<platform::TextLabel>("");
  explicit LossScene(int total) {
    crowd.no = total;
    crowd.instantiatePoint = &centre;
    crowd.enemyPefab = &archer;
    crowd.endPoint = &endPoint;
    crowd.splash = &splash;
    crowd.splash2 = &burst;
    crowd.playersTotalText = &counter;
    crowd.playerTotalText = &second;
    crowd._fightingManager = &fighting;
    rt.Store().Write(game::keys::kLevelStatus, 7);
    Frames(1);
  }
  int Stored() { return rt.Store().Read(game::keys::kPlayersTotalCount); }
  // Counts listed agents that are visible, because a whole volley hides them before it empties the
  // list.
  int ShownCount() {
    int n = 0;
    for (auto& a : crowd.agents) n += Shown(*a) ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST(RingCrowdLosses, APartialVolleyTakesRandomAgentsAfterItsWait) {
  LossScene s(20);
  s.crowd.RemoveRandomPlayers(3);
  // 132 frames are 2.2 seconds, just short of the 2.3-second wait. The 12 frames that follow reach
  // 2.4 and pass it.
  s.Frames(static_cast<int>(2.2 * 60));
  EXPECT_EQ(s.crowd.agents.size(), 20u) << "nothing changes for 2.3 seconds";
  s.Frames(12);
  EXPECT_EQ(s.crowd.agents.size(), 17u);
  EXPECT_EQ(s.centre.ChildCount(), 17);
  EXPECT_EQ(s.crowd.randomAgentsList.size(), 3u);
  EXPECT_EQ(s.ShownCount(), 17);
  EXPECT_EQ(s.Stored(), 20) << "a partial volley leaves the count";
  EXPECT_EQ(s.counter.Text(), "20");
  EXPECT_EQ(s.crowd.agentsNumbePassed, 3);
  // A second volley in the wait of a third: the removals add up.
  s.crowd.RemoveRandomPlayers(2);
  s.Frames(30);
  s.crowd.RemoveRandomPlayers(4);
  s.Frames(60 * 3);
  EXPECT_EQ(s.crowd.agents.size(), 11u);
  EXPECT_EQ(s.rt.CurrentSceneName(), "") << "a partial volley never ends the level";
}

TEST(RingCrowdLosses, AWholeCrowdVolleyHidesEveryoneAndLosesTheLevelASecondLater) {
  LossScene s(12);
  s.crowd.RemoveAllAgentss();
  s.Frames(1);
  EXPECT_EQ(s.ShownCount(), 0);
  EXPECT_EQ(s.crowd.agents.size(), 12u) << "hidden, still listed";
  EXPECT_EQ(s.Stored(), 0);
  EXPECT_EQ(s.counter.Text(), "0");
  EXPECT_EQ(s.Named("Splash"), 12) << "a ground splash for each agent";
  EXPECT_EQ(s.Named("Burst"), 12) << "and a death burst";
  EXPECT_EQ(s.rt.Store().Read(game::keys::kLevelStatus), 7);
  // The scene load at the start of the next frame takes the crowd with it: look before it.
  int frames = 0;
  while (s.rt.Store().Read(game::keys::kLevelStatus) != 0 && frames < 70) s.Frames(1), ++frames;
  // One frame has already run before the counting starts, so 59 more make up the full second. The
  // limit of 70 keeps the loop from hanging if the status never changes.
  EXPECT_GE(frames, 59) << "a second after the volley";
  EXPECT_EQ(s.rt.Store().Read(game::keys::kLevelStatus), 0);
  // By the time the loss is recorded the list has been emptied too.
  EXPECT_TRUE(s.crowd.agents.empty());
  s.Frames(1);
  EXPECT_EQ(s.rt.CurrentSceneName(), "GameComplete");
}

TEST(RingCrowdLosses, AWholeCrowdVolleyOnAnEmptyCrowdLogsAndLosesNothing) {
  LossScene s(0);
  s.crowd.RemoveAllAgentss();
  // The exception is caught and written to the log, so the test carries on after the call.
  EXPECT_TRUE(s.rt.GetLog().Contains("Exception"));
  // 1.5 seconds, longer than the one-second delay after which a whole volley loses the level.
  s.Frames(90);
  EXPECT_EQ(s.rt.Store().Read(game::keys::kLevelStatus), 7);
  EXPECT_EQ(s.rt.CurrentSceneName(), "");
}

TEST(RingCrowdLosses, SingleRemovals) {
  // Only DestroySpecificAgent lowers the stored count, and it does so even for an object that is
  // not in the list. ListRemove takes the agent off the list but leaves its object in the scene
  // for good. The giant's removal takes it off the list at once and destroys the object within two
  // seconds.
  struct Case {
    const char* op;
    bool member;
    size_t listed;      // agents listed right after
    int children;       // children of the centre after the frame
    int stored;         // "PlayersTotalCount" after
    int childrenLater;  // after 2 more seconds
  };
  const Case cases[] = {
      {"DestroySpecificPlayer", true, 4, 4, 5, 4},
      {"DestroySpecificPlayerByGiant", true, 4, 5, 5, 4},
      {"DestroySpecificAgent", true, 4, 4, 4, 4},
      {"DestroySpecificAgent", false, 5, 5, 4, 5},
      {"ListRemove", true, 4, 5, 5, 5},
  };
  for (const Case& c : cases) {
    LossScene s(5);
    SceneObject& stranger = s.rt.CreateObject("Stranger");
    // Refers to the object and not to its place in the list, so it still names the same agent once
    // the list has shifted.
    SceneObject& target = c.member ? *s.crowd.agents[2] : stranger;
    std::string op = c.op;
    if (op == "DestroySpecificPlayer") s.crowd.DestroySpecificPlayer(target);
    if (op == "DestroySpecificPlayerByGiant") s.crowd.DestroySpecificPlayerByGiant(target);
    if (op == "DestroySpecificAgent") s.crowd.DestroySpecificAgent(target);
    if (op == "ListRemove") s.crowd.ListRemove(target);
    EXPECT_EQ(s.crowd.agents.size(), c.listed) << op;
    s.Frames(1);
    EXPECT_EQ(s.centre.ChildCount(), c.children) << op;
    EXPECT_EQ(s.Stored(), c.stored) << op;
    // Two seconds and one frame, enough for the delayed removal to finish.
    s.Frames(121);
    EXPECT_EQ(s.centre.ChildCount(), c.childrenLater) << op;
    EXPECT_EQ(s.rt.Store().Read(game::keys::kLevelStatus), 7) << op << ": a crowd of five goes on";
  }
}

TEST(RingCrowdLosses, TheGiantsVictimPlaysItsDeathInViewOutsideTheList) {
  LossScene s(6);
  SceneObject& weapon = s.rt.CreateObject("GiantWeapon");
  weapon.AddComponent<platform::TriggerVolume>().SetBox({0, 0, 0}, {0.4f, 3, 0.4f});
  weapon.AddComponent<game::OnTriggerKilledAgentByGiant>();
  // Kept as a pointer because the agent leaves the list while its object is still in the scene.
  SceneObject* victim = s.crowd.agents[0].Get();
  // The box is narrow and the agents stand well apart on their ring, so the weapon touches this
  // one alone.
  weapon.SetPosition(victim->Position());
  s.Frames(3);
  ASSERT_EQ(s.crowd.agents.size(), 5u);
  auto* anim = victim->GetComponent<platform::AnimationController>();
  EXPECT_TRUE(anim->GetBool("isDying"));
  EXPECT_FALSE(anim->GetBool("isRunning"));
  EXPECT_TRUE(RingScene::Shown(*victim)) << "it dies in view";
  EXPECT_EQ(s.Stored(), 6);
  s.Frames(121);
  EXPECT_EQ(s.centre.ChildCount(), 5);
}

// The weapon overlaps a runner tagged as a player, but the scene has no Crowd to take it from. The
// runner must stay.
TEST(RingCrowdLosses, TheGiantsTriggerDoesNothingWithoutARingCrowd) {
  RingScene s;
  SceneObject& runner = s.rt.CreateObject("Runner");
  runner.SetTag("MyPlayer");
  runner.AddComponent<platform::TriggerVolume>().SetCapsule({0, 0.7f, 0}, 0.3f, 1.4f);
  SceneObject& weapon = s.rt.CreateObject("GiantWeapon");
  weapon.AddComponent<platform::TriggerVolume>().SetBox({0, 0, 0}, {0.4f, 3, 0.4f});
  weapon.AddComponent<game::OnTriggerKilledAgentByGiant>();
  s.Frames(3);
  EXPECT_FALSE(runner.IsMarkedForDestroy());
  EXPECT_EQ(s.rt.FindObject("Runner"), &runner);
}

TEST(RingCrowdLosses, TheLastAgentRemovedSinglyLosesTheLevel) {
  LossScene s(1);
  s.crowd.DestroySpecificAgent(*s.crowd.agents[0]);
  EXPECT_TRUE(s.rt.GetLog().Contains("Yeah 1 agent left"));
  // No frame has run yet: a single removal records the loss at once, unlike a whole volley with
  // its one-second delay. The new scene still waits for the next frame.
  EXPECT_EQ(s.rt.Store().Read(game::keys::kLevelStatus), 0);
  EXPECT_TRUE(s.crowd.agents.empty());
  EXPECT_EQ(s.Stored(), 0);
  s.Frames(1);
  EXPECT_EQ(s.rt.CurrentSceneName(), "GameComplete");
}

TEST(RingCrowdLosses, DestoryObjectRebuildsTheCrowdOnItsRings) {
  LossScene s(14);
  s.crowd.RemoveRandomPlayers(4);
  s.Frames(60 * 3);
  ASSERT_EQ(s.crowd.agents.size(), 10u);
  s.crowd.DestoryObject();
  s.Frames(1);
  // The crowd returns to the 14 it had before the volley, not to the 10 left in the list.
  EXPECT_EQ(s.crowd.agents.size(), 14u);
  // 14 children and not 24 show that the ten survivors were destroyed when the new agents were
  // made.
  EXPECT_EQ(s.centre.ChildCount(), 14);
}

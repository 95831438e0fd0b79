// A side wall closes the steering gate on its side when a squad member enters it and opens both
// when anything leaves it; the last report wins. Runs of reports in any order, for walls on
// either side or both, against a plain model of that rule.
#include <gtest/gtest.h>

#include <string>

#include "game/control/DragController.h"
#include "game/control/SideWall.h"
#include "platform/core/Runtime.h"

namespace {

using platform::SceneObject;

struct Case {
  const char* name;
  bool left, right;            // the wall's sides
  bool startLeft, startRight;  // the gates before the first report
  std::string reports;         // 'E' a squad member enters, 'o' another object enters, 'X' one leaves
};

TEST(SideWall, GatesFollowTheLastEntryOrExitOfASquadMember) {
  const Case cases[] = {
      {"left wall, entries in a run", true, false, true, true, "EEEX"},
      {"right wall, entries and exits in turn", false, true, true, true, "EXEXEXE"},
      {"another object only", true, false, true, true, "ooXo"},
      {"another object once the gate is shut", false, true, true, true, "EoX"},
      {"both sides", true, true, true, true, "EXoEE"},
      {"gates already shut by another wall", true, false, false, false, "EEoX"},
      {"the far gate shut, this one open", false, true, false, true, "EEX"},
      {"left wall, the far gate shut", true, false, true, false, "EEoX"},
      {"right wall, its gate shut, the far one open", false, true, true, false, "oEXoE"},
      {"both sides, one gate shut", true, true, false, true, "oEXE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Runtime rt;
    auto& drag = rt.CreateObject("Drag").AddComponent<game::DragController>();
    auto& wall = rt.CreateObject("Wall").AddComponent<game::SideWall>();
    wall.leftWall = c.left;
    wall.rightWall = c.right;
    SceneObject& runner = rt.CreateObject("Runner");
    runner.SetTag("MyPlayer");
    SceneObject& crate = rt.CreateObject("Crate");
    ASSERT_EQ(game::DragController::Instance(rt), &drag);
    drag.canMoveLeft = c.startLeft;
    drag.canMoveRight = c.startRight;
    bool wantLeft = c.startLeft, wantRight = c.startRight;
    for (char r : c.reports) {
      if (r == 'E') {
        wall.Owner().SendContactEnter(runner);
        if (c.left) wantLeft = false;
        if (c.right) wantRight = false;
      } else if (r == 'o') {
        wall.Owner().SendContactEnter(crate);
      } else {
        wall.Owner().SendContactExit(runner);
        wantLeft = wantRight = true;
      }
      EXPECT_EQ(drag.canMoveLeft, wantLeft) << "after report " << r;
      EXPECT_EQ(drag.canMoveRight, wantRight) << "after report " << r;
    }
  }
}

}  // namespace

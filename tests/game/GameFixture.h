// A runtime with the real scenes and level files, stepped at a fixed 60 frames per second,
// plus the taps and drags a player makes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Scenes.h"
#include "game/StoreKeys.h"
#include "game/control/DragController.h"
#include "game/control/RunningPlayer.h"
#include "game/squad/Formation.h"
#include "platform/backends/headless/ScriptedAdService.h"
#include "platform/core/Runtime.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/UiRect.h"
#include "sim/Session.h"

namespace gametest {

using platform::PointerPhase;
using platform::Runtime;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

inline const std::vector<content::LevelSpec>& Levels() {
  static std::vector<content::LevelSpec> levels = [] {
    std::vector<content::LevelSpec> out;
    std::vector<std::string> errors;
    content::LoadAllLevels(content::DataDir(), out, errors);
    for (const auto& e : errors) ADD_FAILURE() << e;
    return out;
  }();
  return levels;
}

struct Game {
  Runtime rt;
  platform::ScriptedAdService* ads = nullptr;
  static constexpr double kFrame = 1.0 / 60.0;

  explicit Game(std::vector<content::LevelSpec> levels = Levels()) {
    auto service = std::make_unique<platform::ScriptedAdService>();
    ads = service.get();
    rt.SetAdService(std::move(service));
    content::RegisterScenes(rt, std::move(levels));
  }

  platform::ProgressStore& Store() { return rt.Store(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kFrame);
  }
  // Runs frames until the named scene is loaded and has had a frame, or a limit passes.
  bool RunUntilScene(const std::string& name, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      rt.Frame(kFrame);
      if (rt.CurrentSceneName() == name) return true;
    }
    return false;
  }
  // Loads "Gameplay" directly on the given level, consent already given.
  void StartLevel(int level) {
    Store().Write(game::keys::kPrivacyAccepted, 1);
    Store().Write(game::keys::kLevel, level);
    rt.LoadScene("Gameplay");
    Frames(2);
  }
  bool Tap(const std::string& name) {
    bool ok = sim::Session::TapObject(rt, name);
    Frames(1);
    return ok;
  }
  void TapToPlay() { ASSERT_TRUE(Tap(content::kTapButton)); }
  // A drag on the screen from x0 to x1 over `frames` frames, then a release.
  void Drag(float x0, float x1, int frames) {
    const float y = 300;
    rt.GetInput().QueuePointer(PointerPhase::Down, {x0, y});
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
      rt.GetInput().QueuePointer(PointerPhase::Move, {x0 + (x1 - x0) * static_cast<float>(i) / frames, y});
      Frames(1);
    }
    rt.GetInput().QueuePointer(PointerPhase::Up, {x1, y});
    Frames(1);
  }
  game::RunningPlayer* Leader() { return game::RunningPlayer::Instance(rt); }
  game::Formation* Squad() { return game::Formation::Instance(rt); }
  int SquadSize() { return Squad() ? Squad()->Owner().ChildCount() : -1; }
};

// A level with just the listed items, for tests that need one thing on the track.
inline content::LevelSpec MiniLevel(const std::string& itemsJson, int squadStart = 10, float length = 120) {
  std::string text = R"({"length": )" + std::to_string(length) + R"(, "squadStart": )" +
                     std::to_string(squadStart) + R"(, "speed": 8, "items": )" + itemsJson + "}";
  content::LevelLoad load = content::ParseLevel(text, "mini.json");
  EXPECT_TRUE(load.level) << load.error;
  return load.level ? *load.level : content::LevelSpec{};
}

// Twenty copies of one mini level, so any stored level plays it.
inline std::vector<content::LevelSpec> Twenty(const content::LevelSpec& layout) {
  return std::vector<content::LevelSpec>(20, layout);
}

}  // namespace gametest

// Draws the real game offscreen and checks what a player would see: the waiting screen, a
// squad mid-run and the result screen. Each check compares a region of the image against the
// background, where the camera and the UI layout say the thing should be.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "DesktopApp.h"
#include "game/control/RunningPlayer.h"
#include "game/squad/AddPlayers.h"
#include "game/squad/Formation.h"
#include "platform/render/Camera.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "sim/Session.h"

namespace {

using platform::PixelRect;
using platform::Vec2;
using platform::Vec3;

std::shared_ptr<const platform::Font> g_font;
constexpr int kW = 450, kH = 800;

struct Image {
  std::vector<uint8_t> px;  // RGBA, bottom row first: y up, as the UI lays out
  Vec3 At(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
    return {px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f};
  }
  // Pixels inside a screen rectangle (clipped to the image) that pass a test.
  template <class Pred>
  int Count(PixelRect r, Pred pred) const {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.min.y)); y < std::min(kH, static_cast<int>(r.max.y)); ++y)
      for (int x = std::max(0, static_cast<int>(r.min.x)); x < std::min(kW, static_cast<int>(r.max.x)); ++x)
        n += pred(At(x, y)) ? 1 : 0;
    return n;
  }
  int Distinct() const {
    std::vector<uint32_t> seen;
    for (size_t i = 0; i < px.size(); i += 4 * 97)
      seen.push_back(static_cast<uint32_t>(px[i]) << 16 | static_cast<uint32_t>(px[i + 1]) << 8 | px[i + 2]);
    std::sort(seen.begin(), seen.end());
    return static_cast<int>(std::unique(seen.begin(), seen.end()) - seen.begin());
  }
};

float Diff(Vec3 a, Vec3 b) {
  return std::max({std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z)});
}
// Label text is pure white; the lit snow track peaks a little below it.
bool TextWhite(Vec3 c) {
  return c.x > 0.97f && c.y > 0.97f && c.z > 0.97f;
}
// The figures' heads and hands: nothing else in the scene has this colour.
bool Skin(Vec3 c) {
  return c.x > 0.7f && c.y > 0.5f && c.y < 0.85f && c.z > 0.35f && c.z < 0.72f && c.x - c.z > 0.2f;
}
// The runners' blue, lit or in shade; the track, walls and sky are far less saturated.
bool SquadBlue(Vec3 c) {
  return c.z > 0.35f && c.z - c.x > 0.3f && c.z - c.y > 0.12f && c.x < 0.45f;
}
PixelRect Around(Vec3 screen, float halfW, float halfH) {
  return {{screen.x - halfW, screen.y - halfH}, {screen.x + halfW, screen.y + halfH}};
}

class ScreenshotTest : public ::testing::Test {
 protected:
  void Start(bool autoplay, int level = 1) {
    desktop::Options o;
    o.storePath = ::testing::TempDir() + "squadrun-shot-" + std::to_string(getpid()) + ".json";
    std::remove(o.storePath.c_str());
    o.noAds = true;  // an ad panel would cover what is being checked
    o.quietAudio = true;
    o.autoplay = autoplay;
    o.level = level;
    storePath_ = o.storePath;
    std::string error;
    game_ = desktop::Game::Create(o, g_font, error);
    ASSERT_TRUE(game_) << error;
    target_ = std::make_unique<platform::GlOffscreen>(kW, kH);
    ASSERT_TRUE(target_->Complete());
    game_->Rt().Screen() = {kW, kH};
    game_->Renderer().SetTarget(target_->Framebuffer(), kW, kH);
  }
  void TearDown() override {
    game_.reset();
    target_.reset();
    std::remove(storePath_.c_str());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game_->Step(1.0 / 60);
  }
  bool FramesUntil(int limit, const std::function<bool()>& done) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      game_->Step(1.0 / 60);
    }
    return done();
  }
  Image Capture(const std::string& name) {
    Image img{game_->Renderer().ReadPixels()};
    const char* dir = std::getenv("SQUADRUN_SHOT_DIR");
    std::string path = (dir && *dir ? std::string(dir) + "/" : ::testing::TempDir()) + name + ".png";
    std::string error;
    EXPECT_TRUE(desktop::WritePng(path, kW, kH, img.px, error)) << error;
    std::printf("screenshot: %s\n", path.c_str());
    return img;
  }
  PixelRect RectOf(const char* name) {
    platform::SceneObject* o = game_->Rt().FindObject(name);
    EXPECT_TRUE(o) << name << " is not on screen";
    auto* r = o ? o->GetComponent<platform::UiRect>() : nullptr;
    return r ? r->LaidOutRect() : PixelRect{};
  }
  Vec3 Project(Vec3 world) {
    platform::Camera* cam = platform::Camera::Main(game_->Rt());
    EXPECT_TRUE(cam);
    return cam ? cam->WorldToScreen(world) : Vec3{};
  }
  // The squad on screen: blue figure pixels around where its centre projects, and the
  // lit track (not the sky) around and below it.
  void ExpectSquadOnTrack(const Image& img) {
    game::Formation* f = game::Formation::Instance(game_->Rt());
    ASSERT_TRUE(f);
    ASSERT_GT(f->Owner().ChildCount(), 0);
    Vec3 at = Project(f->Owner().Position() + Vec3{0, 0.7f, 0});
    ASSERT_GT(at.z, 0) << "the squad is behind the camera";
    EXPECT_GT(img.Count(Around(at, 70, 60), SquadBlue), 150) << "no runners where the squad projects";
    EXPECT_GT(img.Count(Around(at, 70, 60), Skin), 20)
        << "no figures (heads and hands) where the squad projects";
    EXPECT_LT(img.Count({{0, 0}, {kW, 40}}, SquadBlue), 10) << "blue figures where only track should be";
    Vec3 sky = game_->Renderer().CurrentTheme().sky;
    Vec3 below = Project(f->Owner().Position() + Vec3{0, 0, -2});
    int track = img.Count(Around(below, 60, 12), [&](Vec3 c) { return Diff(c, sky) > 0.08f; });
    EXPECT_GT(track, 60 * 24 * 8 / 10) << "the track is missing under the squad";
    // Past the track's edge, far away, only fogged sky shows.
    EXPECT_LT(Diff(img.At(3, kH - 3), sky), 0.05f) << "the far corner should be sky";
  }

  std::unique_ptr<desktop::Game> game_;
  std::unique_ptr<platform::GlOffscreen> target_;
  std::string storePath_;
};

TEST_F(ScreenshotTest, WaitingScreenShowsSquadTrackAndTapToPlay) {
  Start(false);
  Frames(5);
  ASSERT_TRUE(sim::Session::TapObject(game_->Rt(), "AcceptButton"));
  ASSERT_TRUE(FramesUntil(120, [&] { return game_->Rt().CurrentSceneName() == "Gameplay"; }));
  Frames(30);
  Image img = Capture("waiting");
  EXPECT_GT(img.Distinct(), 40) << "the image is blank";
  ExpectSquadOnTrack(img);
  PixelRect tap = RectOf("TapButton");
  ASSERT_GT(tap.Size().x, 100);
  int white = img.Count(tap, TextWhite);
  EXPECT_GT(white, 400) << "no \"TAP TO PLAY\" text in its button";
  EXPECT_LT(white, static_cast<int>(tap.Size().x * tap.Size().y) / 2)
      << "the button is not drawn behind its text";
  // The button's blue panel surrounds its text.
  EXPECT_LT(
      Diff(img.At(static_cast<int>(tap.min.x) + 6, static_cast<int>(tap.Center().y)), {0.15f, 0.55f, 0.95f}),
      0.08f);
}

TEST_F(ScreenshotTest, MidRunShowsTheSquadItsCounterAndTheGateValues) {
  Start(true);
  ASSERT_TRUE(FramesUntil(2400, [&] {
    auto* leader = game::RunningPlayer::Instance(game_->Rt());
    return leader && leader->Owner().Position().z > 16;
  })) << "the run never got going";
  Image img = Capture("midrun");
  EXPECT_GT(img.Distinct(), 40);
  ExpectSquadOnTrack(img);
  // The counter rides above the squad and shows its size.
  game::Formation* f = game::Formation::Instance(game_->Rt());
  ASSERT_TRUE(f && f->squadAmountText);
  EXPECT_EQ(f->squadAmountText->Text(), std::to_string(f->Owner().ChildCount()));
  Vec3 counter = Project(f->Owner().Position() + Vec3{0, 2.6f, 0});
  EXPECT_GT(img.Count(Around(counter, 40, 25), TextWhite), 60) << "no squad counter over the squad";
  // The nearest gate ahead carries its value in white over its panel.
  float leaderZ = f->Owner().Position().z;
  const game::AddPlayers* gate = nullptr;
  for (auto* g : game_->Rt().FindObjectsOfType<game::AddPlayers>()) {
    float dz = g->Owner().Position().z - leaderZ;
    if (dz > 3 && dz < 25 && (!gate || g->Owner().Position().z < gate->Owner().Position().z)) gate = g;
  }
  ASSERT_TRUE(gate) << "level 1 has gates ahead of z 16";
  Vec3 label = Project(gate->Owner().Position() + Vec3{0, 1.4f, 0});
  EXPECT_GT(img.Count(Around(label, 30, 20), TextWhite), 25) << "no value on the gate";
}

TEST_F(ScreenshotTest, ResultScreenShowsTheOutcomePanelAndTitle) {
  Start(true);
  ASSERT_TRUE(FramesUntil(60 * 120, [&] { return game_->Rt().CurrentSceneName() == "GameComplete"; }));
  Frames(30);
  Image img = Capture("result");
  platform::SceneObject* won = game_->Rt().FindObject("LevelComplete");
  platform::SceneObject* lost = game_->Rt().FindObject("LevelFailed");
  ASSERT_TRUE(won || lost) << "no outcome panel is up";
  Vec3 panel = won ? Vec3{0.1f, 0.35f, 0.2f} : Vec3{0.4f, 0.1f, 0.1f};
  int matching = img.Count({{0, 0}, {kW, kH}}, [&](Vec3 c) { return Diff(c, panel) < 0.06f; });
  EXPECT_GT(matching, kW * kH / 2) << "the outcome panel does not cover the screen";
  PixelRect title = RectOf(won ? "CompleteTitle" : "FailedTitle");
  EXPECT_GT(img.Count(title, TextWhite), 500) << "no title text";
  if (won) {
    PixelRect star = RectOf("Star1");
    EXPECT_GT(img.Count(star, [](Vec3 c) { return c.x > 0.9f && c.y > 0.75f && c.z < 0.3f; }), 4000);
  }
  PixelRect button = RectOf(won ? "NextButton" : "RetryButton");
  EXPECT_GT(img.Count(button, TextWhite), 200) << "the way back has no label";
}

// Level 1 ends on the stair: the pyramid marches onto it and leaves its rows on the steps.
TEST_F(ScreenshotTest, ThePyramidClimbsTheStair) {
  Start(true, 1);
  platform::SceneObject* landed = nullptr;
  ASSERT_TRUE(FramesUntil(60 * 60, [&] {
    landed = game_->Rt().FindObject("Landed");
    return landed && landed->ChildCount() >= 8;
  })) << "the pyramid never reached the stair";
  Image img = Capture("pyramid");
  EXPECT_GT(img.Distinct(), 40) << "the image is blank";
  // The figures standing on the steps, and those still marching in the container.
  int onScreen = 0;
  for (int i = 0; i < landed->ChildCount(); ++i) {
    Vec3 at = Project(landed->Child(i)->Position() + Vec3{0, 0.8f, 0});
    if (at.z <= 0 || at.x < 0 || at.x >= kW || at.y < 0 || at.y >= kH) continue;
    ++onScreen;
    EXPECT_GT(img.Count(Around(at, 12, 16), SquadBlue), 6)
        << "no figure where landed figure " << i << " projects";
  }
  EXPECT_GE(onScreen, 4) << "the stair camera shows the landed figures";
  // The steps' stone grey fills the view around the stair's middle.
  platform::SceneObject* step = game_->Rt().FindObject("Step03");
  ASSERT_TRUE(step);
  Vec3 mid = Project(step->Position() + Vec3{3, 0.5f, 0});
  Vec3 sky = game_->Renderer().CurrentTheme().sky;
  EXPECT_GT(img.Count(Around(mid, 20, 10), [&](Vec3 c) { return Diff(c, sky) > 0.05f; }), 200)
      << "no step where the stair projects";
}

// Level 3 ends with the giant: the fight camera shows it walking at the squad.
TEST_F(ScreenshotTest, TheGiantFightsTheSquad) {
  Start(true, 3);
  ASSERT_TRUE(FramesUntil(60 * 90, [&] {
    platform::SceneObject* fight = game_->Rt().FindObject("FightCam");
    return fight != nullptr;
  })) << "the fight never started";
  Frames(90);
  platform::SceneObject* giant = game_->Rt().FindObject("Giant");
  ASSERT_TRUE(giant);
  Image img = Capture("giant");
  EXPECT_GT(img.Distinct(), 40) << "the image is blank";
  // The giant's green body where the fight camera projects its chest.
  Vec3 chest = Project(giant->Position() + Vec3{0, 3, 0});
  ASSERT_GT(chest.z, 0) << "the giant is behind the fight camera";
  auto giantGreen = [](Vec3 c) { return c.y > c.x + 0.05f && c.y > c.z + 0.08f; };
  EXPECT_GT(img.Count(Around(chest, 40, 50), giantGreen), 300) << "no giant where it projects";
  EXPECT_LT(img.Count({{0, 0}, {kW, 60}}, giantGreen), 200) << "giant colours where only track should be";
  // The squad it fights stands in the same view.
  game::Formation* f = game::Formation::Instance(game_->Rt());
  ASSERT_TRUE(f && f->Owner().ChildCount() > 0);
  Vec3 squad = Project(f->Owner().Position() + Vec3{0, 0.7f, 0});
  EXPECT_GT(img.Count(Around(squad, 70, 60), SquadBlue), 100) << "no runners where the squad projects";
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string error;
  g_font = desktop::LoadUiFont(error);
  if (!g_font) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  platform::WindowOptions wo;
  wo.visible = false;
  wo.vsync = false;
  std::unique_ptr<platform::GlfwWindow> window = platform::GlfwWindow::Create(wo, error);
  if (!window) {
    std::fprintf(stderr, "skipped: %s\n", error.c_str());
    return 77;
  }
  int rc = RUN_ALL_TESTS();
  g_font.reset();
  // The display stays open to the end: closing it unloads the GL driver, whose own lasting
  // allocations would then be reported as leaks of unnamed code.
  static platform::GlfwWindow* kept = window.release();
  (void)kept;
  return rc;
}

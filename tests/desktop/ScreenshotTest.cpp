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
#include "platform/animation/SkinnedMesh.h"
#include "platform/backends/gles/GlRenderer.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshShape.h"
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
  // The giant's body, in the material its level gives it (level 3: checkered stone), where the
  // fight camera projects its chest.
  auto* body = giant->GetComponent<platform::SkinnedMesh>();
  ASSERT_TRUE(body);
  const platform::Material* stone = platform::Materials(game_->Rt()).Get(body->material);
  ASSERT_TRUE(stone) << "level 3 dresses the giant in a body material";
  EXPECT_EQ(stone->name, "giantStone");
  Vec3 chest = Project(giant->Position() + Vec3{0, 2, 0});
  ASSERT_GT(chest.z, 0) << "the giant is behind the fight camera";
  // Grey of either shade of the checks, lit or in shade: the track is lighter, runners blue.
  auto stoneGrey = [](Vec3 c) {
    return c.x > 0.12f && c.x < 0.62f && std::fabs(c.x - c.y) < 0.06f && c.z - c.x > -0.02f &&
           c.z - c.x < 0.12f;
  };
  EXPECT_GT(img.Count(Around(chest, 30, 40), stoneGrey), 300) << "no giant where it projects";
  Vec3 beside = Project(giant->Position() + Vec3{3.5f, 2, 0});
  EXPECT_LT(img.Count(Around(beside, 20, 40), stoneGrey), 40) << "giant colours where only track should be";
  // Its weapon: the level's hammer in steel, held up by the giant.
  platform::SceneObject* weapon = giant->FindChild("WeaponHolder")->FindChild("Weapon02");
  ASSERT_TRUE(weapon && weapon->ActiveSelf());
  EXPECT_EQ(weapon->GetComponent<platform::MeshShape>()->kind, platform::ShapeKind::Hammer);
  // The squad it fights stands in the same view.
  game::Formation* f = game::Formation::Instance(game_->Rt());
  ASSERT_TRUE(f && f->Owner().ChildCount() > 0);
  Vec3 squad = Project(f->Owner().Position() + Vec3{0, 0.7f, 0});
  EXPECT_GT(img.Count(Around(squad, 70, 60), SquadBlue), 100) << "no runners where the squad projects";
}

// A small scene drawn straight by the renderer: a camera at the origin looking along +z and
// whatever the case puts in front of it.
class SceneDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target_ = std::make_unique<platform::GlOffscreen>(kW, kH);
    ASSERT_TRUE(target_->Complete());
    renderer_ = std::make_unique<platform::GlRenderer>(rt_, g_font);
    ASSERT_TRUE(renderer_->Ok()) << renderer_->Error();
    renderer_->SetTarget(target_->Framebuffer(), kW, kH);
    rt_.CreateObject("Eye").AddComponent<platform::Camera>();
  }
  Image Draw(const std::string& name) {
    renderer_->Draw(1.0f / 60);
    Image img{renderer_->ReadPixels()};
    const char* dir = std::getenv("SQUADRUN_SHOT_DIR");
    std::string path = (dir && *dir ? std::string(dir) + "/" : ::testing::TempDir()) + name + ".png";
    std::string error;
    EXPECT_TRUE(desktop::WritePng(path, kW, kH, img.px, error)) << error;
    return img;
  }
  Vec3 Project(Vec3 world) { return platform::Camera::Main(rt_)->WorldToScreen(world); }
  static auto Near(Vec3 want, float tolerance = 0.06f) {
    return [=](Vec3 c) { return Diff(c, want) < tolerance; };
  }

  platform::Runtime rt_;
  std::unique_ptr<platform::GlOffscreen> target_;
  std::unique_ptr<platform::GlRenderer> renderer_;
};

TEST_F(SceneDrawTest, SwappingAMaterialRedrawsTheShapeAndTheFigureInIt) {
  using platform::Material;
  auto& table = platform::Materials(rt_);
  int red = table.Define({.name = "flatRed", .colour = {1, 0, 0}, .emissive = 1});
  int blue = table.Define({.name = "flatBlue", .colour = {0, 0, 1}, .emissive = 1});
  int checks = table.Define({.name = "checks",
                             .colour = {1, 1, 0},
                             .emissive = 1,
                             .pattern = platform::MaterialPattern::Checker,
                             .patternColour = {0, 1, 1},
                             .patternScale = 4});
  platform::SceneObject& box = rt_.CreateObject("Box");
  box.SetPosition({-1.2f, 0, 6});
  auto& shape = box.AddComponent<platform::MeshShape>(platform::ShapeKind::Box, Vec3{1.6f, 1.6f, 1.6f},
                                                      Vec3{0.2f, 0.8f, 0.2f});
  platform::SceneObject& body = rt_.CreateObject("Body");
  body.SetPosition({1.4f, -1.1f, 6});
  auto& mesh = body.AddComponent<platform::SkinnedMesh>();
  mesh.size = {1.6f, 1.6f, 1.6f};
  PixelRect boxRect = Around(Project(box.Position()), 25, 25);
  PixelRect bodyRect = Around(Project(body.Position() + Vec3{0, 1.1f, 0}), 60, 130);

  struct Case {
    const char* name;
    int boxMaterial, bodyMaterial;
    Vec3 boxWant;  // every pixel near the box's centre
    Vec3 bodyWant;
    int bodyAtLeast;  // pixels of that colour around the figure (its clothes, not its skin)
  };
  const Case cases[] = {
      {"red", red, red, {1, 0, 0}, {1, 0, 0}, 400},
      {"swapped to blue", blue, blue, {0, 0, 1}, {0, 0, 1}, 400},
      {"mixed", red, blue, {1, 0, 0}, {0, 0, 1}, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shape.material = c.boxMaterial;
    mesh.material = c.bodyMaterial;
    Image img = Draw(std::string("material-") + c.name);
    int area = static_cast<int>(boxRect.Size().x * boxRect.Size().y);
    EXPECT_EQ(img.Count(boxRect, Near(c.boxWant)), area) << "the box is not in its material";
    EXPECT_GT(img.Count(bodyRect, Near(c.bodyWant)), c.bodyAtLeast) << "the figure is not in its material";
    EXPECT_GT(img.Count(bodyRect, [](Vec3 p) { return p.x > 0.55f && p.y > 0.45f && p.x - p.z > 0.1f; }), 200)
        << "the figure's head and hands keep their colour";
  }
  // No material: the box's own colour, lit, neither red nor blue.
  shape.material = 0;
  Image own = Draw("material-none");
  EXPECT_EQ(own.Count(boxRect, Near({1, 0, 0}, 0.3f)), 0);
  EXPECT_GT(own.Count(boxRect, [](Vec3 c) { return c.y > c.x + 0.2f && c.y > c.z + 0.2f; }), 2000);
  // A checker shows both of its colours.
  shape.material = checks;
  Image checked = Draw("material-checks");
  PixelRect wide = Around(Project(box.Position()), 60, 60);
  EXPECT_GT(checked.Count(wide, Near({1, 1, 0})), 800);
  EXPECT_GT(checked.Count(wide, Near({0, 1, 1})), 800);
}

TEST_F(SceneDrawTest, ABodyShapedAsAPrimitiveIsDrawnAsOneAndAnUnknownShapeAsAFigure) {
  int red = platform::Materials(rt_).Define({.name = "flatRed", .colour = {1, 0, 0}, .emissive = 1});
  platform::SceneObject& crate = rt_.CreateObject("Crate");
  crate.SetPosition({0, -1, 6});
  auto& mesh = crate.AddComponent<platform::SkinnedMesh>();
  mesh.shape = "box";
  mesh.size = {2, 2, 2};
  mesh.material = red;
  // The box stands on the object's origin: solid red from its foot to its top.
  Vec3 centre = Project(crate.Position() + Vec3{0, 1, 0});
  PixelRect core = Around(centre, 40, 40);
  int area = static_cast<int>(core.Size().x * core.Size().y);
  EXPECT_EQ(Draw("body-box").Count(core, Near({1, 0, 0})), area);
  mesh.shape = "dragon";
  Image figure = Draw("body-unknown");
  // Clothes in the material, legs a shade darker, around the hips.
  int red1 = figure.Count(core, [](Vec3 c) { return c.x > 0.6f && c.y < 0.1f && c.z < 0.1f; });
  EXPECT_GT(red1, area / 10) << "no figure drawn";
  EXPECT_LT(red1, area * 9 / 10) << "still a box";
  Draw("body-unknown-again");
  EXPECT_EQ(rt_.GetLog().CountContaining("unknown shape \"dragon\""), 1u);
}

TEST_F(SceneDrawTest, WeaponsAndHelmetsAreDrawnAndRideOnTheFigure) {
  auto& table = platform::Materials(rt_);
  int gold = table.Define({.name = "gold", .colour = {1, 0.8f, 0}, .emissive = 1});
  int green = table.Define({.name = "green", .colour = {0, 1, 0}, .emissive = 1});
  // A sword standing on its own: its blade in its material and its grip in wood, over less than
  // its bounding box (it is not drawn as one block).
  platform::SceneObject& sword = rt_.CreateObject("Sword");
  sword.SetPosition({-1.5f, 0, 6});
  auto& blade =
      sword.AddComponent<platform::MeshShape>(platform::ShapeKind::Sword, Vec3{0.8f, 3, 0.2f}, Vec3{1, 1, 1});
  blade.material = gold;
  // A figure holding a hammer and wearing a horned helmet.
  platform::SceneObject& giant = rt_.CreateObject("Giant");
  giant.SetPosition({1.2f, -1.5f, 6});
  giant.AddComponent<platform::SkinnedMesh>().size = {2, 2, 2};
  platform::SceneObject& hammer = rt_.CreateObject("Hammer", &giant);
  auto& head = hammer.AddComponent<platform::MeshShape>(platform::ShapeKind::Hammer, Vec3{0.5f, 0.9f, 0.3f},
                                                        Vec3{1, 1, 1});
  head.material = green;
  head.socket = platform::FigureSocket::HandRight;
  hammer.SetLocalPosition({0, 0.4f, 0});
  platform::SceneObject& helmet = rt_.CreateObject("Helmet", &giant);
  auto& shell = helmet.AddComponent<platform::MeshShape>(platform::ShapeKind::HelmetHorned,
                                                         Vec3{0.4f, 0.3f, 0.4f}, Vec3{1, 1, 1});
  shell.material = gold;
  shell.socket = platform::FigureSocket::Head;
  helmet.SetLocalPosition({0, 0.07f, 0});

  Image img = Draw("weapons");
  Vec3 swordAt = Project(sword.Position());
  Vec3 swordTop = Project(sword.Position() + Vec3{0, 1.5f, 0});
  PixelRect swordBox =
      Around(swordAt, (Project(sword.Position() + Vec3{0.4f, 0, 0}).x - swordAt.x), swordTop.y - swordAt.y);
  int swordArea = static_cast<int>(swordBox.Size().x * swordBox.Size().y);
  int golden = img.Count(swordBox, Near({1, 0.8f, 0}));
  EXPECT_GT(golden, swordArea / 6) << "no blade";
  EXPECT_LT(golden, swordArea * 2 / 3) << "the sword fills its whole box: drawn as a block";
  EXPECT_GT(img.Count(swordBox, [](Vec3 c) { return c.x > c.y && c.y > c.z && c.x < 0.7f && c.z < 0.3f; }),
            30)
      << "no wooden grip";
  // The hammer and helmet are where the figure's hand and head are, not at the giant's feet.
  Vec3 giantHead = Project(giant.Position() + Vec3{0, 2.5f, 0});
  EXPECT_GT(img.Count(Around(giantHead, 50, 40), Near({1, 0.8f, 0})), 100) << "no helmet on the head";
  PixelRect aroundGiant = Around(Project(giant.Position() + Vec3{0, 1.4f, 0}), 110, 130);
  int hammerPixels = img.Count(aroundGiant, Near({0, 1, 0}));
  EXPECT_GT(hammerPixels, 150) << "no hammer in the giant's hand";
  EXPECT_EQ(img.Count(Around(Project(giant.Position()), 40, 6), Near({0, 1, 0})), 0)
      << "the hammer is drawn at the giant's origin";
  // A hidden attachment is not drawn.
  hammer.SetActive(false);
  EXPECT_EQ(Draw("weapons-hidden").Count(aroundGiant, Near({0, 1, 0})), 0);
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

// Draws the real game offscreen and checks what a player would see: the waiting screen, a
// squad mid-run and the result screen. Each check compares a region of the image against the
// background, where the camera and the UI layout say the thing should be.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "DesktopApp.h"
#include "content/Looks.h"
#include "content/MenuScene.h"
#include "content/RingCrowdPrefabs.h"
#include "content/archers/ArcherFight.h"
#include "game/StoreKeys.h"
#include "game/control/FollowWorldForEnemy.h"
#include "game/control/RunningPlayer.h"
#include "game/ranged/KillEnemyByArrow.h"
#include "game/ringcrowd/Crowd.h"
#include "game/ringcrowd/CrowdEnemy.h"
#include "game/squad/AddPlayers.h"
#include "game/squad/Formation.h"
#include "platform/animation/SkinnedMesh.h"
#include "platform/backends/gles/GlRenderer.h"
#include "platform/backends/gles/GlTheme.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshShape.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Button.h"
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
  ASSERT_TRUE(FramesUntil(120, [&] { return game_->Rt().CurrentSceneName() == content::kMenuScene; }));
  Frames(2);
  ASSERT_TRUE(sim::Session::TapObject(game_->Rt(), content::kPlayButton));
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

// On a phone-wide screen every button's label stays inside it: no white text just outside any
// button's edges (outside every other button too).
TEST_F(ScreenshotTest, ButtonLabelsStayInsideTheirButtons) {
  Start(false);
  Frames(5);
  ASSERT_TRUE(sim::Session::TapObject(game_->Rt(), "AcceptButton"));
  ASSERT_TRUE(FramesUntil(120, [&] { return game_->Rt().CurrentSceneName() == content::kMenuScene; }));
  Frames(2);
  ASSERT_TRUE(sim::Session::TapObject(game_->Rt(), content::kPlayButton));
  ASSERT_TRUE(FramesUntil(120, [&] { return game_->Rt().CurrentSceneName() == "Gameplay"; }));
  Frames(30);
  Image img = Capture("buttons");
  std::vector<std::pair<std::string, PixelRect>> buttons;
  for (platform::Button* b : game_->Rt().FindObjectsOfType<platform::Button>())
    if (b->IsActiveAndEnabled() && b->Owner().GetComponent<platform::UiRect>())
      buttons.push_back({b->Owner().Name(), b->Owner().GetComponent<platform::UiRect>()->LaidOutRect()});
  ASSERT_GE(buttons.size(), 3u) << "the start screen shows its tap, rate and vibration buttons";
  auto insideAny = [&](float x, float y) {
    for (const auto& [name, r] : buttons)
      if (r.Contains({x, y})) return true;
    return false;
  };
  for (const auto& [name, r] : buttons) {
    SCOPED_TRACE(name);
    int spilled = 0;
    for (int y = static_cast<int>(r.min.y) - 4; y < static_cast<int>(r.max.y) + 4; ++y)
      for (int x = static_cast<int>(r.min.x) - 40; x < static_cast<int>(r.max.x) + 40; ++x)
        if (x >= 0 && y >= 0 && x < kW && y < kH &&
            !insideAny(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))
          spilled += TextWhite(img.At(x, y)) ? 1 : 0;
    EXPECT_LT(spilled, 8) << "the label spills out of its button";
    EXPECT_GT(img.Count(r, TextWhite), 30) << "the button shows no label";
  }
}

// Level 3 runs toward an enemy squad whose counter rides high over it: the counter never covers
// the level caption at the top, while it is on screen.
TEST_F(ScreenshotTest, EnemyCounterStaysClearOfTheLevelCaption) {
  Start(true, 3);
  platform::SceneObject* caption = nullptr;
  int onScreen = 0;
  for (int i = 0; i < 60 * 40 && game_->Rt().CurrentSceneName() != "GameComplete"; ++i) {
    game_->Step(1.0 / 60);
    if (game_->Rt().CurrentSceneName() != "Gameplay" || i % 5) continue;
    caption = game_->Rt().FindObject("LevelPlate");
    if (!caption) caption = game_->Rt().FindObject("LevelText");
    if (!caption) continue;
    PixelRect top = caption->GetComponent<platform::UiRect>()->LaidOutRect();
    for (auto* f : game_->Rt().FindObjectsOfType<game::FollowWorldForEnemy>()) {
      if (!f->IsActiveAndEnabled() || f->Owner().Name() == "CrowdText") continue;
      auto* r = f->Owner().GetComponent<platform::UiRect>();
      auto* label = f->Owner().GetComponent<platform::TextLabel>();
      if (!r || !label || !label->IsEnabled() || r->ScreenPosition().z <= 0) continue;
      Vec3 at = r->ScreenPosition();
      if (at.x < 0 || at.x > kW || at.y < 0 || at.y > kH) continue;
      ++onScreen;
      // The counter's text: its figures about the font's size tall and 0.6 of it wide each.
      float size = static_cast<float>(label->fontSize);
      float halfW = size * 0.3f * static_cast<float>(label->PlainText().size()), halfH = size * 0.5f;
      bool overlap = at.x + halfW > top.min.x && at.x - halfW < top.max.x && at.y + halfH > top.min.y &&
                     at.y - halfH < top.max.y;
      EXPECT_FALSE(overlap) << f->Owner().Name() << " \"" << label->Text() << "\" at (" << at.x << ", "
                            << at.y << ") covers the level caption, frame " << i;
      if (overlap) {
        Capture("caption-overlap");
        return;
      }
    }
  }
  ASSERT_TRUE(caption) << "no level caption";
  EXPECT_GT(onScreen, 20) << "the enemy counter was never on screen";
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
    auto gold = [](Vec3 c) { return c.x > 0.9f && c.y > 0.75f && c.z < 0.3f; };
    EXPECT_GT(img.Count(star, gold), static_cast<int>(star.Size().x * star.Size().y * 0.8f));
    // Three slots, each standing out from the panel: filled with a star or left hollow.
    for (const char* slot : {"Star1Slot", "Star2Slot", "Star3Slot"}) {
      SCOPED_TRACE(slot);
      PixelRect r = RectOf(slot);
      ASSERT_GT(r.Size().x, 60);
      int marked = img.Count(r, [&](Vec3 c) { return Diff(c, panel) > 0.08f; });
      EXPECT_GT(marked, static_cast<int>(r.Size().x * r.Size().y * 0.6f)) << "the slot does not show";
    }
  }
  // The coins earned: a gold coin and a "+" before the figure.
  PixelRect coin = RectOf(won ? "CoinsEarnedIcon" : "CoinsEarned2Icon");
  EXPECT_GT(img.Count(coin, [](Vec3 c) { return c.x > 0.75f && c.y > 0.5f && c.z < 0.3f; }), 300)
      << "no coin";
  EXPECT_GT(img.Count(RectOf(won ? "CoinsEarnedPlus" : "CoinsEarned2Plus"), TextWhite), 20) << "no \"+\"";
  PixelRect button = RectOf(won ? "NextButton" : "RetryButton");
  EXPECT_GT(img.Count(button, TextWhite), 200) << "the way back has no label";
}

TEST_F(ScreenshotTest, AFullRingCrowdDrawsWithTheSameDrawCalls) {
  Start(false, 4);
  Frames(5);
  ASSERT_TRUE(sim::Session::TapObject(game_->Rt(), "AcceptButton"));
  ASSERT_TRUE(FramesUntil(120, [&] { return game_->Rt().CurrentSceneName() == content::kMenuScene; }));
  Frames(2);
  ASSERT_TRUE(sim::Session::TapObject(game_->Rt(), content::kPlayButton));
  ASSERT_TRUE(FramesUntil(120, [&] { return game_->Rt().CurrentSceneName() == "Gameplay"; }));
  Frames(3);
  game::Crowd* crowd = game_->Rt().FindObjectOfType<game::Crowd>();
  ASSERT_TRUE(crowd);
  ASSERT_EQ(crowd->agents.size(), 12u);
  const int dozen = game_->Renderer().Stats().drawCalls;
  const int dozenFigures = game_->Renderer().Stats().figures;
  crowd->no = 630;
  crowd->DestoryObject();
  Frames(2);
  ASSERT_EQ(crowd->agents.size(), 630u);
  EXPECT_GE(game_->Renderer().Stats().figures, dozenFigures + 500) << "the full crowd is drawn";
  EXPECT_EQ(game_->Renderer().Stats().drawCalls, dozen);
  std::printf("draw calls: %d with %d figures, %d with %d\n", dozen, dozenFigures,
              game_->Renderer().Stats().drawCalls, game_->Renderer().Stats().figures);
  Capture("ringcrowd630");
}

// Level 4 is an archer level: the bot leads its ring crowd into the arrow fight and fires.
TEST_F(ScreenshotTest, ArrowFightShowsBothCrowdsTheArrowsTheFightBoxAndTheFireButton) {
  Start(true, 4);
  platform::Runtime& rt = game_->Rt();
  game::KillEnemyByArrow* arrow = nullptr;
  ASSERT_TRUE(FramesUntil(60 * 60, [&] {
    arrow = rt.FindObjectOfType<game::KillEnemyByArrow>();
    return arrow && arrow->Owner().Position().y > 3;
  })) << "no player volley in the air";
  Image img = Capture("arrowfight");
  EXPECT_GT(img.Distinct(), 40);
  game::Crowd* crowd = rt.FindObjectOfType<game::Crowd>();
  game::CrowdEnemy* enemy = rt.FindObjectOfType<game::CrowdEnemy>();
  ASSERT_TRUE(crowd && enemy && crowd->instantiatePoint);
  Vec3 players = Project(crowd->instantiatePoint->Position() + Vec3{0, 0.5f, 0});
  EXPECT_GT(img.Count(Around(players, 90, 50), SquadBlue), 300) << "no bowmen where the ring crowd projects";
  Vec3 enemies = Project(enemy->Owner().Position() + Vec3{0, 0.5f, 0});
  auto red = [](Vec3 c) { return c.x > 0.45f && c.x - c.y > 0.3f && c.x - c.z > 0.3f; };
  EXPECT_GT(img.Count(Around(enemies, 60, 30), red), 60) << "no enemy bowmen where their crowd projects";
  // The fight box's orange frame on the ground, across the track beside the player's crowd.
  auto orange = [](Vec3 c) { return c.x > 0.7f && c.y > 0.35f && c.y < 0.7f && c.z < 0.3f; };
  EXPECT_GT(img.Count({{0, 0}, {kW, kH}}, orange), 150) << "no fight box";
  PixelRect fire = RectOf(content::kLaunchButton);
  EXPECT_GT(img.Count(fire, TextWhite), 150) << "no FIRE on the fire button";
  EXPECT_EQ(crowd->playersTotalText->Text(), std::to_string(crowd->agents.size()));
  Vec3 counter = Project(crowd->instantiatePoint->Position() + Vec3{0, 3.2f, 0});
  EXPECT_GT(img.Count(Around(counter, 40, 25), TextWhite), 60) << "no counter over the ring crowd";
  // The arrow in flight, nose along its path: its light head shows against the sky or track.
  Vec3 head = Project(arrow->Owner().TransformPoint({0, 0, 0.5f}));
  auto light = [](Vec3 c) { return c.x > 0.75f && c.y > 0.75f && c.z > 0.8f; };
  EXPECT_GT(img.Count(Around(head, 4, 4), light) +
                img.Count(Around(head, 4, 4), [](Vec3 c) { return c.x < 0.5f && c.y < 0.4f; }),
            0)
      << "no arrow where it projects";
}

TEST_F(ScreenshotTest, EachModeButtonDrawsItsModeAndTheNextLevelInThatLook) {
  // Mean colour of a rectangle's pixels.
  auto mean = [](const Image& img, PixelRect r) {
    Vec3 sum;
    int n = 0;
    img.Count(r, [&](Vec3 c) {
      sum = sum + c;
      ++n;
      return true;
    });
    return n ? sum * (1.0f / static_cast<float>(n)) : sum;
  };
  // The mode whose colour `pick` is nearest to `c`.
  auto nearest = [](Vec3 c, Vec3 (*pick)(const platform::Theme&)) {
    int best = -1;
    float bestD = 1e9f;
    for (int m = 0; m < 4; ++m) {
      float d = Diff(c, pick(platform::ThemeForMode(m)));
      if (d < bestD) bestD = d, best = m;
    }
    return best;
  };
  static const char* kShot[4] = {"mode-snow", "mode-jungle", "mode-purple", "mode-skyblue"};
  for (int mode = 0; mode < 4; ++mode) {
    SCOPED_TRACE(kShot[mode]);
    Start(false);
    Frames(5);
    ASSERT_TRUE(sim::Session::TapObject(game_->Rt(), "AcceptButton"));
    ASSERT_TRUE(FramesUntil(120, [&] { return game_->Rt().CurrentSceneName() == content::kMenuScene; }));
    Frames(2);
    if (mode == 0) {
      // Each button shows its own mode's colours: its face, and the lighter strip across it.
      Image menu = Capture("mode-menu");
      for (int m = 0; m < 4; ++m) {
        PixelRect b = RectOf(content::kModeButtons[m]);
        content::ModeColours want = content::ModeButtonColours(m);
        EXPECT_LT(Diff(menu.At(static_cast<int>(b.min.x) + 4, static_cast<int>(b.max.y) - 4), want.face),
                  0.03f)
            << content::kModeButtons[m];
        EXPECT_GT(menu.Count(b, [&](Vec3 c) { return Diff(c, want.strip) < 0.03f; }), 170 * 20)
            << content::kModeButtons[m];
      }
    }
    ASSERT_TRUE(sim::Session::TapObject(game_->Rt(), content::kModeButtons[mode]));
    ASSERT_TRUE(FramesUntil(120, [&] { return game_->Rt().CurrentSceneName() == "Gameplay"; }));
    Frames(30);
    EXPECT_EQ(game_->Rt().Store().Read(game::keys::kModeStatus, -1), mode);
    Image img = Capture(kShot[mode]);
    // The fogged sky past the track's far end and the track near the camera are this mode's
    // colours and no other mode's; the track fills its strip in one colour.
    const platform::Theme& theme = platform::ThemeForMode(mode);
    // The top rows of the corner, above the coin plate.
    PixelRect corner{{kW - 25, kH - 12}, {kW, kH}};
    EXPECT_GT(img.Count(corner, [&](Vec3 c) { return Diff(c, theme.sky) < 0.05f; }), 25 * 12 * 8 / 10)
        << "the far corner is not this mode's sky";
    EXPECT_EQ(nearest(mean(img, corner), [](const platform::Theme& t) { return t.sky; }), mode);
    // Under the row of switches at the bottom.
    PixelRect near{{100, 4}, {350, 44}};
    Vec3 track = mean(img, near);
    EXPECT_EQ(nearest(track, [](const platform::Theme& t) { return t.track; }), mode)
        << "track drawn " << track.x << " " << track.y << " " << track.z;
    EXPECT_GT(img.Count(near, [&](Vec3 c) { return Diff(c, track) < 0.06f; }), 250 * 40 * 9 / 10)
        << "the track strip is not one colour";
    game_.reset();
    std::remove(storePath_.c_str());
  }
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

// The renderer's pieces that need no GL context: unit meshes, themes, effect pieces, text layout.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/backends/gles/GlEffects.h"
#include "platform/backends/gles/GlFont.h"
#include "platform/backends/gles/GlShapes.h"
#include "platform/backends/gles/GlTheme.h"

namespace platform {
namespace {

TEST(Shapes, EveryKindFitsTheUnitCubeWithUnitNormals) {
  for (int k = 0; k < kShapeKinds; ++k) {
    SCOPED_TRACE(k);
    ShapeMesh m = MakeShapeMesh(static_cast<ShapeKind>(k));
    ASSERT_GT(m.indices.size(), 0u);
    // Every three indices make a triangle, so a remainder would mean a broken one.
    EXPECT_EQ(m.indices.size() % 3, 0u);
    // The bounds start inside out, so the first vertex replaces all of them.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (size_t v = 0; v < m.VertexCount(); ++v) {
      // A vertex takes six floats: its position in p[0] to p[2] and its normal in p[3] to p[5].
      const float* p = &m.vertices[v * 6];
      lo = {std::min(lo.x, p[0]), std::min(lo.y, p[1]), std::min(lo.z, p[2])};
      hi = {std::max(hi.x, p[0]), std::max(hi.y, p[1]), std::max(hi.z, p[2])};
      EXPECT_NEAR(Vec3(p[3], p[4], p[5]).Length(), 1, 1e-3f);
    }
    for (uint16_t i : m.indices) EXPECT_LT(i, m.VertexCount());
    // Round shapes are polygons inside the circle: they touch the cube's faces or fall just short.
    for (float extent : {hi.x, -lo.x, hi.z, -lo.z}) {
      EXPECT_LE(extent, 0.5f + 1e-4f);
      // A polygon drawn inside a circle of radius 0.5 reaches least far where the middle of a side
      // faces the axis: eight sides give 0.5 * cos(22.5 degrees) = 0.462 and pass, six give 0.433
      // and fail.
      EXPECT_GE(extent, 0.45f);
    }
    if (static_cast<ShapeKind>(k) == ShapeKind::Plane) {
      // The plane has no thickness and lies at y 0, so it is the one kind that does not span the
      // cube's height.
      EXPECT_EQ(lo.y, 0);
      EXPECT_EQ(hi.y, 0);
    } else {
      EXPECT_NEAR(hi.y, 0.5f, 1e-3f);
      EXPECT_NEAR(lo.y, -0.5f, 1e-3f);
    }
  }
}

TEST(Themes, EachModeHasItsOwnLookAndOthersFallBackToSnow) {
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) {
      EXPECT_NE(ThemeForMode(a).sky, ThemeForMode(b).sky);
      EXPECT_NE(ThemeForMode(a).track, ThemeForMode(b).track);
    }
  EXPECT_STREQ(ThemeForMode(1).name, "jungle");
  // Comparing addresses shows that a mode out of range gets the very same theme object as mode 0,
  // not a lookalike.
  EXPECT_EQ(&ThemeForMode(-1), &ThemeForMode(0));
  EXPECT_EQ(&ThemeForMode(7), &ThemeForMode(0));
  const Theme& t = ThemeForMode(2);
  Vec3 own{0.1f, 0.2f, 0.3f};
  // A role the theme knows takes the theme's colour; one it does not know, or an empty one, keeps
  // the object's own colour.
  EXPECT_EQ(RoleColour(t, "track", own), t.track);
  EXPECT_EQ(RoleColour(t, "gateMultiply", own), t.gateMultiply);
  EXPECT_EQ(RoleColour(t, "runnerCap", own), own);
  EXPECT_EQ(RoleColour(t, "", own), own);
}

TEST(Effects, BurstsFlyOutAndVanishAfterTheirLifetime) {
  std::vector<EffectPiece> early, late, gone;
  Vec3 origin{2, 1, 30};
  EffectPieces(ShapeKind::Sphere, {0.6f, 0.6f, 0.6f}, {1, 0, 0}, origin, 0.05f, 9, early);
  EffectPieces(ShapeKind::Sphere, {0.6f, 0.6f, 0.6f}, {1, 0, 0}, origin, 0.5f, 9, late);
  // Only the age differs between the three calls, so early[i] and late[i] can be compared as the
  // same piece. At exactly the lifetime nothing may be left.
  EffectPieces(ShapeKind::Sphere, {0.6f, 0.6f, 0.6f}, {1, 0, 0}, origin, EffectLifetime(ShapeKind::Sphere), 9,
               gone);
  // The loop below indexes both lists by the size of early, so unequal sizes must end the test
  // here.
  ASSERT_EQ(early.size(), late.size());
  ASSERT_FALSE(early.empty());
  EXPECT_TRUE(gone.empty());
  float spreadEarly = 0, spreadLate = 0;
  for (size_t i = 0; i < early.size(); ++i) {
    spreadEarly += Distance(early[i].position, origin);
    spreadLate += Distance(late[i].position, origin);
    EXPECT_LT(late[i].scale.x, early[i].scale.x);
  }
  // The late burst is ten times as old; asking for only three times the spread leaves room for
  // pieces that slow down or fall.
  EXPECT_GT(spreadLate, spreadEarly * 3);
}

TEST(Effects, SplashesLieOnTheGroundAndConfettiIsColourful) {
  std::vector<EffectPiece> splash, confetti;
  EffectPieces(ShapeKind::Plane, {1.2f, 0.02f, 1.2f}, {0.8f, 0.1f, 0.1f}, {0, 0, 5}, 1, 3, splash);
  ASSERT_FALSE(splash.empty());
  for (const EffectPiece& p : splash) EXPECT_LT(p.position.y, 0.05f);
  EffectPieces(ShapeKind::Box, {3, 0.2f, 3}, {0.3f, 0.9f, 0.5f}, {0, 0, 5}, 0.4f, 3, confetti);
  ASSERT_GE(confetti.size(), 10u);
  int colours = 0;
  // Each piece whose colour differs from the first adds 1, so a single odd one is enough.
  for (size_t i = 1; i < confetti.size(); ++i) colours += confetti[i].colour != confetti[0].colour;
  EXPECT_GT(colours, 0);
  std::vector<EffectPiece> none;
  // A negative age stands for an effect that has not begun, and must give no pieces.
  EffectPieces(ShapeKind::Box, {3, 0.2f, 3}, {1, 1, 1}, {}, -0.1f, 3, none);
  EXPECT_TRUE(none.empty());
}

// Loads the first usable font from the default paths before each test. On a machine without one
// the tests are skipped with the reason, because the glyph sizes they measure would not exist.
class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!font.LoadFirst(DefaultFontPaths(), error)) GTEST_SKIP() << error;
  }
  Font font;
};

TEST_F(FontTest, TextIsCentredInItsRectAndShrunkToFit) {
  PixelRect rect{{100, 200}, {400, 260}};
  std::vector<GlyphQuad> q;
  font.LayOut(ParseRichText("TAP TO PLAY"), 32, {1, 1, 1}, rect, q);
  // The text has 11 characters, two of them spaces, which leaves 9.
  ASSERT_EQ(q.size(), 9u);  // spaces draw nothing
  float lo = 1e9f, hi = -1e9f, bottom = 1e9f, top = -1e9f;
  for (const GlyphQuad& g : q) {
    lo = std::min(lo, g.min.x), hi = std::max(hi, g.max.x);
    bottom = std::min(bottom, g.min.y), top = std::max(top, g.max.y);
  }
  EXPECT_NEAR((lo + hi) / 2, rect.Center().x, 4);
  EXPECT_NEAR((bottom + top) / 2, rect.Center().y, 6);
  // 32 * 0.73 is about 23 pixels, with 6 to spare for differences between fonts.
  EXPECT_NEAR(top - bottom, 32 * 0.73f, 6);  // capitals are about three quarters of the size

  std::vector<GlyphQuad> wide;
  PixelRect narrow{{0, 0}, {60, 40}};
  // At size 32 this label is far wider than 60 pixels, so it fits only if the layout shrinks it. A
  // pixel of slack is allowed on either side.
  font.LayOut(ParseRichText("A VERY LONG LABEL"), 32, {1, 1, 1}, narrow, wide);
  float l = 1e9f, r = -1e9f;
  for (const GlyphQuad& g : wide) l = std::min(l, g.min.x), r = std::max(r, g.max.x);
  EXPECT_GE(l, -1);
  EXPECT_LE(r, 61);
}

TEST_F(FontTest, RunsKeepTheirColourSizeAndStyle) {
  std::vector<GlyphQuad> q;
  font.LayOut(ParseRichText("a<color=#ff0000>b</color><size=64>c</size><i>d</i><b>e</b>"), 20, {0, 0, 1},
              {{0, 0}, {400, 100}}, q);
  // The letters a to d are q[0] to q[3], and the bold e fills q[4] and q[5].
  ASSERT_EQ(q.size(), 6u);  // the bold letter is drawn twice
  EXPECT_EQ(q[0].colour, Vec3(0, 0, 1));
  EXPECT_EQ(q[1].colour, Vec3(1, 0, 0));
  // 64 is 3.2 times the size of 20, and a and c are about equally tall, so a factor of 2.5 leaves
  // a margin for rounding.
  EXPECT_GT(q[2].max.y - q[2].min.y, 2.5f * (q[0].max.y - q[0].min.y));
  EXPECT_GT(q[3].skew, 0);
  EXPECT_EQ(q[0].skew, 0);
  // The second copy of the bold letter sits a little to the right of the first, which thickens its
  // strokes.
  EXPECT_GT(q[5].min.x, q[4].min.x);
  // Lines stack downward.
  std::vector<GlyphQuad> two;
  font.LayOut(ParseRichText("A\nB"), 20, {1, 1, 1}, {{0, 0}, {100, 100}}, two);
  ASSERT_EQ(two.size(), 2u);
  // Y grows upward here, so the bottom of the first line has to be above the top of the second.
  EXPECT_GT(two[0].min.y, two[1].max.y);
  EXPECT_GT(font.LineWidth("WW", 20), font.LineWidth("ii", 20));
}

TEST(Font, MissingOrBadFilesSayWhatWasTried) {
  Font f;
  std::string error;
  EXPECT_FALSE(f.Load("/nonexistent/font.ttf", error));
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
  // The complaint must be about the content this time, not about a path that could not be opened.
  EXPECT_FALSE(f.Load("/etc/hostname", error));
  EXPECT_NE(error.find("not a TrueType font"), std::string::npos);
  // When every candidate fails, the message has to list each path tried and the package that
  // supplies a font.
  EXPECT_FALSE(f.LoadFirst({"/nope/a.ttf", "/nope/b.ttf"}, error));
  EXPECT_NE(error.find("/nope/a.ttf"), std::string::npos);
  EXPECT_NE(error.find("/nope/b.ttf"), std::string::npos);
  EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos);
  EXPECT_FALSE(f.Loaded());
  std::vector<GlyphQuad> q;
  // Laying out text without a loaded font must be possible and simply give no glyphs.
  f.LayOut(ParseRichText("x"), 20, {1, 1, 1}, {{0, 0}, {10, 10}}, q);
  EXPECT_TRUE(q.empty());
}

}  // namespace
}  // namespace platform

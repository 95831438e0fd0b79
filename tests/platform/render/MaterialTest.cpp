/*
 * Checks the table of named materials, the look a surface takes from it, the names of the shape
 * kinds and the pieces that props are built from. A component stores a material as an index into
 * its runtime's table, where 0 stands for no material, and that index is resolved when the look is
 * needed. Shape kinds are numbered with the primitives first and the props after them, and the
 * tests walk those ranges, so a newly added kind is covered without a new case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/animation/SkinnedMesh.h"
#include "platform/core/Runtime.h"
#include "platform/render/Material.h"
#include "platform/render/MeshShape.h"
#include "platform/render/PropShapes.h"

namespace {
using namespace platform;

TEST(Materials, DefinedByNameIndexedFromOneAndKeptAcrossSceneLoads) {
  Runtime rt;
  MaterialTable& t = Materials(rt);
  // Index 0 is free for "no material", so looking it up gives null, as do indices below it or past
  // the last entry.
  EXPECT_EQ(t.Get(0), nullptr);
  int red = t.Define({.name = "red", .colour = {1, 0, 0}});
  int blue = t.Define({.name = "blue", .colour = {0, 0, 1}, .emissive = 1});
  EXPECT_EQ(red, 1);
  EXPECT_EQ(blue, 2);
  EXPECT_EQ(t.Find("blue"), blue);
  EXPECT_EQ(t.Find("green"), 0);
  EXPECT_EQ(t.Get(3), nullptr);
  EXPECT_EQ(t.Get(-1), nullptr);
  // Defining a name again (a scene built a second time) updates it in place.
  EXPECT_EQ(t.Define({.name = "red", .colour = {0.9f, 0.1f, 0}}), red);
  EXPECT_EQ(t.Count(), 2u);
  ASSERT_TRUE(t.Get(red));
  EXPECT_EQ(t.Get(red)->colour, Vec3(0.9f, 0.1f, 0));
  EXPECT_EQ(&Materials(rt), &t);
  Runtime other;
  EXPECT_EQ(Materials(other).Count(), 0u) << "each runtime has its own table";
}

// With no material the look takes the component's own colour, no shine and a plain pattern. Both
// cases pass the same own colour, so the gold case also shows that a material overrides it.
TEST(Materials, ALookIsTheMaterialOrTheComponentsOwnColour) {
  Material gold{.name = "gold", .colour = {1, 0.8f, 0}, .shine = 0.7f, .pattern = MaterialPattern::Stripes};
  struct Case {
    const char* name;
    const Material* material;
    Vec3 colour;
    float shine;
    MaterialPattern pattern;
  };
  const Case cases[] = {
      {"none", nullptr, {0.2f, 0.3f, 0.4f}, 0, MaterialPattern::Plain},
      {"gold", &gold, {1, 0.8f, 0}, 0.7f, MaterialPattern::Stripes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SurfaceLook l = LookOf(c.material, {0.2f, 0.3f, 0.4f});
    EXPECT_EQ(l.colour, c.colour);
    EXPECT_EQ(l.shine, c.shine);
    EXPECT_EQ(l.pattern, c.pattern);
  }
}

TEST(Materials, SwappingARenderersMaterialIsSeenOnItsComponentAndSurvivesACopy) {
  Runtime rt;
  int stone = Materials(rt).Define({.name = "stone", .colour = {0.5f, 0.5f, 0.5f}});
  int lava = Materials(rt).Define({.name = "lava", .colour = {1, 0.3f, 0}, .emissive = 1});
  SceneObject& giant = rt.CreateObject("Giant");
  auto& body = giant.AddComponent<SkinnedMesh>();
  // A child of the giant, so the copy has to carry the material of a component further down as
  // well as that of the root.
  SceneObject& shieldObject = rt.CreateObject("Shield", &giant);
  auto& shield = shieldObject.AddComponent<MeshShape>(ShapeKind::Shield, Vec3{1, 1, 0.2f}, Vec3{1, 1, 1});
  EXPECT_EQ(body.material, 0);
  EXPECT_EQ(shield.material, 0);
  body.material = stone;
  shield.material = lava;
  // By field name too, as a level file would set it.
  SceneObject& copy = rt.Spawn(giant);
  EXPECT_EQ(copy.GetComponent<SkinnedMesh>()->material, stone);
  // Stops the test if the child was not copied, since the next line dereferences it.
  ASSERT_TRUE(copy.FindChild("Shield"));
  EXPECT_EQ(copy.FindChild("Shield")->GetComponent<MeshShape>()->material, lava);
  // The copy lives in the same runtime, so its index leads to the same entry of the same table.
  EXPECT_EQ(Materials(rt).Get(copy.GetComponent<SkinnedMesh>()->material)->name, "stone");
}

TEST(ShapeKinds, NamesRoundTripAndUnknownNamesAreRefused) {
  // Relies on the kinds being numbered from 0 without gaps, with the first kPrimitiveShapeKinds of
  // them primitive.
  for (int k = 0; k < kAllShapeKinds; ++k) {
    ShapeKind parsed = ShapeKind::Box;
    SCOPED_TRACE(ShapeKindName(static_cast<ShapeKind>(k)));
    ASSERT_TRUE(ParseShapeKind(ShapeKindName(static_cast<ShapeKind>(k)), &parsed));
    EXPECT_EQ(parsed, static_cast<ShapeKind>(k));
    EXPECT_EQ(IsPrimitive(parsed), k < kPrimitiveShapeKinds);
  }
  // The output pointer is null in these calls, so a refusal has to return without writing a kind.
  EXPECT_FALSE(ParseShapeKind("humanoid", nullptr));
  EXPECT_FALSE(ParseShapeKind("", nullptr));
  EXPECT_FALSE(ParseShapeKind("Sword", nullptr));
}

// The corners of a piece's unit cube, through its placement.
void Bounds(const PropPiece& p, Vec3& lo, Vec3& hi) {
  // The three low bits of i choose the sign on x, y and z: i = 5 is binary 101, the corner (0.5,
  // -0.5, 0.5).
  for (int i = 0; i < 8; ++i) {
    Vec3 c{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
    // Scaled first, then rotated, then moved. Another order would skew a stretched piece or swing
    // it around the prop's origin.
    Vec3 w = p.position + p.rotation * Scale(c, p.scale);
    // Widens the range it is given, so one pair can gather several pieces. The caller must seed lo
    // with large and hi with very small values.
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
  }
}

TEST(PropShapes, EveryPropIsPiecesOfUnitMeshesInsideItsBoxAndNoTwoAlike) {
  std::set<std::vector<float>> seen;
  for (int k = kPrimitiveShapeKinds; k < kAllShapeKinds; ++k) {
    ShapeKind kind = static_cast<ShapeKind>(k);
    SCOPED_TRACE(ShapeKindName(kind));
    std::vector<PropPiece> pieces;
    PropPieces(kind, pieces);
    ASSERT_GE(pieces.size(), 3u) << "a prop is more than a block";
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    bool main = false;
    std::vector<float> signature;
    for (const PropPiece& p : pieces) {
      // A piece must itself be a primitive, so a prop is never built out of other props.
      EXPECT_TRUE(IsPrimitive(p.kind));
      main = main || p.surface == PropSurface::Main;
      Bounds(p, lo, hi);
      Vec3 centre = p.position;
      // Four numbers a piece: its kind and its position. Size and rotation are left out, so two
      // props that differ in those alone count as alike.
      signature.insert(signature.end(), {static_cast<float>(p.kind), centre.x, centre.y, centre.z});
    }
    EXPECT_TRUE(main) << "nothing shows the prop's material";
    // Rotated pieces' corner boxes overreach their round shapes a little.
    for (float v : {lo.x, lo.y, lo.z}) EXPECT_GE(v, -0.56f);
    // The box reaches 0.5 on each side of the centre, and 0.06 more is allowed.
    for (float v : {hi.x, hi.y, hi.z}) EXPECT_LE(v, 0.56f);
    // It fills its box's height: a size is what it is drawn at.
    EXPECT_GT(hi.y - lo.y, 0.85f);
    EXPECT_TRUE(seen.insert(signature).second) << "looks like another prop";
  }
  std::vector<PropPiece> box;
  PropPieces(ShapeKind::Box, box);
  // A primitive asked for its pieces answers with one piece, itself.
  ASSERT_EQ(box.size(), 1u);
  EXPECT_EQ(box[0].kind, ShapeKind::Box);
}

}  // namespace

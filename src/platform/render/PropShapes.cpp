/*
 * Turns a shape kind into a list of stretched and turned primitive meshes. PropPieces wraps the
 * caller's vector in a Builder and each case of its switch adds pieces through it; the helmets
 * other than the crown start from a common shell. Positions are measured from the middle of the
 * unit cube, so y = -0.5 is its bottom. Neighbouring pieces are fitted to each other by number, so
 * moving one means checking those it touches.
 */
#include "platform/render/PropShapes.h"

namespace platform {

namespace {

struct Builder {
  std::vector<PropPiece>& out;
  // The turn comes last here so that upright pieces can omit it, while PropPiece holds it before
  // the scale.
  void Add(ShapeKind k, Vec3 centre, Vec3 size, PropSurface s, Quat turn = {}) {
    out.push_back({k, centre, turn, size, s});
  }
};

// A positive angle tips +y towards -x, so 90 lays a piece's height along -x and -90 along +x.
Quat AboutZ(float degrees) {
  return Quat::AngleAxis(degrees, {0, 0, 1});
}
Quat AboutX(float degrees) {
  return Quat::AngleAxis(degrees, {1, 0, 0});
}

// Helmets share a shell that covers the top of the head and a brim under it.
void Shell(Builder& b, float height) {
  // The sphere's lowest point stays at -0.46, the middle of the brim, whatever the height: 0.7
  // gives a centre at -0.11 and a top at 0.24.
  b.Add(ShapeKind::Sphere, {0, -0.5f + height / 2 + 0.04f, 0}, {0.72f, height, 0.72f}, PropSurface::Main);
  b.Add(ShapeKind::Cylinder, {0, -0.46f, 0}, {0.8f, 0.08f, 0.8f}, PropSurface::Trim);
}

}  // namespace

void PropPieces(ShapeKind kind, std::vector<PropPiece>& out) {
  Builder b{out};
  using S = PropSurface;
  using K = ShapeKind;
  // Without a default case, a value outside the enum appends nothing.
  switch (kind) {
    case K::Sword:
      b.Add(K::Sphere, {0, -0.46f, 0}, {0.12f, 0.08f, 0.12f}, S::Trim);
      b.Add(K::Cylinder, {0, -0.37f, 0}, {0.09f, 0.14f, 0.09f}, S::Grip);
      b.Add(K::Box, {0, -0.28f, 0}, {0.8f, 0.05f, 0.3f}, S::Trim);
      // The blade runs from -0.26, just inside the guard, to 0.42, where the cone continues it to
      // 0.5.
      b.Add(K::Box, {0, 0.08f, 0}, {0.3f, 0.68f, 0.12f}, S::Main);
      b.Add(K::Cone, {0, 0.46f, 0}, {0.3f, 0.08f, 0.12f}, S::Main);
      break;
    case K::Axe:
      b.Add(K::Cylinder, {0, 0, 0}, {0.1f, 1, 0.1f}, S::Grip);
      b.Add(K::Box, {0.22f, 0.28f, 0}, {0.36f, 0.26f, 0.08f}, S::Main);
      b.Add(K::Cylinder, {0.4f, 0.28f, 0}, {0.2f, 0.42f, 0.08f}, S::Main);
      // The size applies before the turn, so the 0.2 is the length along x: from -0.24 to -0.04,
      // ending inside the shaft, whose radius is 0.05.
      b.Add(K::Cone, {-0.14f, 0.28f, 0}, {0.12f, 0.2f, 0.12f}, S::Trim, AboutZ(90));
      break;
    case K::Hammer:
      b.Add(K::Cylinder, {0, -0.08f, 0}, {0.1f, 0.84f, 0.1f}, S::Grip);
      b.Add(K::Box, {0, 0.34f, 0}, {0.9f, 0.32f, 0.36f}, S::Main);
      b.Add(K::Box, {-0.38f, 0.34f, 0}, {0.1f, 0.36f, 0.4f}, S::Trim);
      b.Add(K::Box, {0.38f, 0.34f, 0}, {0.1f, 0.36f, 0.4f}, S::Trim);
      break;
    case K::Spear:
      b.Add(K::Cylinder, {0, -0.1f, 0}, {0.07f, 0.8f, 0.07f}, S::Grip);
      // The collar covers the joint at 0.3, where the shaft ends and the point begins.
      b.Add(K::Cylinder, {0, 0.29f, 0}, {0.1f, 0.05f, 0.1f}, S::Trim);
      b.Add(K::Cone, {0, 0.4f, 0}, {0.22f, 0.2f, 0.08f}, S::Main);
      break;
    case K::Mace:
      b.Add(K::Cylinder, {0, -0.2f, 0}, {0.12f, 0.6f, 0.12f}, S::Grip);
      b.Add(K::Sphere, {0, 0.2f, 0}, {0.5f, 0.5f, 0.5f}, S::Main);
      for (int i = 0; i < 4; ++i) {
        // The turn about z acts first and lays the spike along x; the quarter turns about y then
        // spread the four around the head.
        Quat turn = Quat::AngleAxis(90.0f * static_cast<float>(i), {0, 1, 0}) * AboutZ(-90);
        // One turn both moves the spike out and points it, so the two stay aligned. Its middle is
        // 0.3 from the axis and its base at 0.23, inside the head's radius of 0.25.
        b.Add(K::Cone, Vec3{0, 0.2f, 0} + turn * Vec3{0, 0.3f, 0}, {0.14f, 0.14f, 0.14f}, S::Trim, turn);
      }
      b.Add(K::Cone, {0, 0.47f, 0}, {0.14f, 0.06f, 0.14f}, S::Trim);
      break;
    case K::Club:
      b.Add(K::Cylinder, {0, -0.36f, 0}, {0.14f, 0.28f, 0.14f}, S::Grip);
      b.Add(K::Capsule, {0, 0.1f, 0}, {0.4f, 0.78f, 0.4f}, S::Main);
      b.Add(K::Sphere, {0.17f, 0.2f, 0.05f}, {0.14f, 0.14f, 0.14f}, S::Trim);
      b.Add(K::Sphere, {-0.15f, 0.32f, -0.06f}, {0.12f, 0.12f, 0.12f}, S::Trim);
      b.Add(K::Sphere, {0.04f, 0.04f, 0.18f}, {0.12f, 0.12f, 0.12f}, S::Trim);
      break;
    case K::Trident:
      b.Add(K::Cylinder, {0, -0.14f, 0}, {0.07f, 0.72f, 0.07f}, S::Grip);
      b.Add(K::Box, {0, 0.24f, 0}, {0.6f, 0.06f, 0.08f}, S::Main);
      // The outer prongs end flush with the crossbar: 0.27 plus half of 0.06 is 0.3, half the
      // bar's width.
      for (float x : {-0.27f, 0.0f, 0.27f}) {
        b.Add(K::Box, {x, 0.34f, 0}, {0.06f, 0.18f, 0.06f}, S::Main);
        b.Add(K::Cone, {x, 0.46f, 0}, {0.1f, 0.08f, 0.1f}, S::Main);
      }
      break;
    case K::Halberd:
      b.Add(K::Cylinder, {0, 0, 0}, {0.07f, 1, 0.07f}, S::Grip);
      b.Add(K::Box, {0.2f, 0.28f, 0}, {0.3f, 0.3f, 0.06f}, S::Main);
      b.Add(K::Cone, {-0.12f, 0.28f, 0}, {0.1f, 0.16f, 0.08f}, S::Main, AboutZ(90));
      b.Add(K::Cone, {0, 0.44f, 0}, {0.12f, 0.12f, 0.08f}, S::Trim);
      break;
    case K::HelmetRound:
      Shell(b, 0.9f);
      b.Add(K::Box, {0, 0.0f, 0.33f}, {0.08f, 0.5f, 0.08f}, S::Trim);
      break;
    case K::HelmetHorned:
      Shell(b, 0.7f);
      for (int side = -1; side <= 1; side += 2) {
        // The sign mirrors the lean: side 1 turns by -40 and tips its horn towards +x, side -1 by
        // 40 towards -x.
        Quat turn = AboutZ(-40.0f * static_cast<float>(side));
        b.Add(K::Cone, {0.3f * static_cast<float>(side), 0.22f, 0}, {0.16f, 0.5f, 0.16f}, S::Trim, turn);
      }
      break;
    case K::HelmetCrested:
      Shell(b, 0.7f);
      b.Add(K::Box, {0, 0.2f, 0}, {0.1f, 0.5f, 0.74f}, S::Grip);
      break;
    case K::HelmetSpiked:
      Shell(b, 0.7f);
      // The cone starts at 0, within the shell, whose top is at 0.24 for this height; the upper
      // 0.26 stands clear.
      b.Add(K::Cone, {0, 0.25f, 0}, {0.18f, 0.5f, 0.18f}, S::Trim);
      break;
    case K::HelmetWinged:
      Shell(b, 0.75f);
      for (int side = -1; side <= 1; side += 2)
        b.Add(K::Box, {0.38f * static_cast<float>(side), 0.2f, -0.05f}, {0.06f, 0.5f, 0.36f}, S::Trim,
              AboutZ(-25.0f * static_cast<float>(side)));
      break;
    case K::HelmetCrown:
      b.Add(K::Cylinder, {0, -0.25f, 0}, {0.8f, 0.5f, 0.8f}, S::Main);
      for (int i = 0; i < 6; ++i) {
        Quat around = Quat::AngleAxis(60.0f * static_cast<float>(i), {0, 1, 0});
        // The points stand on the band's top edge: their middle at 0.2 less half of 0.4 is 0.
        b.Add(K::Cone, Vec3{0, 0.2f, 0} + around * Vec3{0, 0, 0.34f}, {0.14f, 0.4f, 0.14f}, S::Main);
        // Centred on the band's radius of 0.4, the studs are half sunk into it.
        b.Add(K::Sphere, Vec3{0, -0.28f, 0} + around * Vec3{0, 0, 0.4f}, {0.08f, 0.08f, 0.08f}, S::Trim);
      }
      break;
    case K::Shield:
      // A round shield facing +z: the disc, a cross of bands and the boss in the middle.
      b.Add(K::Cylinder, {0, 0, -0.1f}, {1, 0.2f, 1}, S::Main, AboutX(90));
      // The turned disc has its front face at z = 0; the bands reach 0.03 and so stand out from
      // it.
      b.Add(K::Box, {0, 0, 0.01f}, {0.9f, 0.1f, 0.04f}, S::Trim);
      b.Add(K::Box, {0, 0, 0.01f}, {0.1f, 0.9f, 0.04f}, S::Trim);
      b.Add(K::Sphere, {0, 0, 0.08f}, {0.3f, 0.3f, 0.3f}, S::Trim);
      break;
    case K::Box:
    case K::Capsule:
    case K::Cylinder:
    case K::Sphere:
    case K::Cone:
    case K::Plane:
      // A primitive yields itself at full size, so callers can handle every kind as a list of
      // pieces.
      b.Add(kind, {}, {1, 1, 1}, S::Main);
      break;
  }
}

}  // namespace platform

// A piece of the walkable area carried by a track object: a convex polygon in the object's
// local xz plane, a rectangle of width x length around `center` unless `polygon` is given.
// It follows its object's placement and counts while it is active and enabled.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

class Walkable : public Component {
  SQ_COMPONENT(Walkable)
 public:
  Walkable() = default;
  Walkable(const Walkable& o);

  // Size of the rectangle along the object's x and z axes.
  float width = 10;
  float length = 10;
  // Local offset of the rectangle's centre.
  Vec3 center;
  // Optional convex outline as local x, z pairs (x0, z0, x1, z1, ...); replaces the rectangle.
  std::vector<float> polygon;

  void Reflect(Fields& f) override;

  // The outline in world xz and its height; false with the reason when the outline is bad.
  bool WorldOutline(std::vector<Vec2>& out, float& height, std::string* why) const;

 protected:
  void OnAttach() override;
  void OnDetach() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavWorld;
  size_t navIndex_ = 0;
  std::string reported_;  // the last problem logged, so a bad outline is reported once
};

}  // namespace platform

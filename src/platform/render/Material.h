// Materials: how a drawn shape or figure looks, chosen by index from a table the runtime keeps
// across scene loads. Index 0 means "no material": the component's own colour (or its theme
// role) is drawn. Content defines materials by name and swaps a component's `material` index at
// run time to re-dress it; the renderer reads the index every frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vec.h"

namespace platform {

class Runtime;

// A surface pattern drawn in the shape's own unit space, in `colour` and `patternColour`.
enum class MaterialPattern { Plain = 0, Stripes = 1, Checker = 2, Bands = 3 };

struct Material {
  std::string name{};
  Vec3 colour{1, 1, 1};
  // 0 is lit by the scene's light; 1 glows in its own colour whatever the light (flat).
  float emissive = 0;
  // Highlight strength from 0 (matt) to 1 (polished metal).
  float shine = 0;
  MaterialPattern pattern = MaterialPattern::Plain;
  Vec3 patternColour{0, 0, 0};
  float patternScale = 4;  // stripes or squares across the shape's unit size
};

class MaterialTable {
 public:
  // Adds a material, or updates the one of the same name; returns its index (1 or more).
  // An empty name always adds.
  int Define(Material m);
  // The index of a named material, 0 when there is none.
  int Find(std::string_view name) const;
  // The material at an index; null for 0 and for indices never defined.
  const Material* Get(int index) const;
  size_t Count() const { return materials_.size(); }

 private:
  std::vector<Material> materials_;  // index i + 1
};

// The runtime's table (one per runtime, outliving scene loads).
MaterialTable& Materials(Runtime& rt);

// What the renderer draws for a component: its material, or its own colour when it has none.
struct SurfaceLook {
  Vec3 colour{1, 1, 1};
  float emissive = 0;
  float shine = 0;
  MaterialPattern pattern = MaterialPattern::Plain;
  Vec3 patternColour{0, 0, 0};
  float patternScale = 4;
};
SurfaceLook LookOf(const Material* m, Vec3 ownColour);

}  // namespace platform

/*
 * Keeps materials in a growing list addressed by indices from 1, and flattens a chosen one into
 * the values to draw. Entries are never removed, so an index stays valid once given out.
 */
#include "platform/render/Material.h"

#include "platform/core/Runtime.h"

namespace platform {

int MaterialTable::Define(Material m) {
  if (!m.name.empty())
    if (int at = Find(m.name); at > 0) {
      // Overwrites in place, so components holding this index show the new look.
      materials_[static_cast<size_t>(at - 1)] = std::move(m);
      return at;
    }
  materials_.push_back(std::move(m));
  return static_cast<int>(materials_.size());
}

int MaterialTable::Find(std::string_view name) const {
  for (size_t i = 0; i < materials_.size(); ++i)
    if (materials_[i].name == name) return static_cast<int>(i + 1);
  return 0;
}

const Material* MaterialTable::Get(int index) const {
  if (index < 1 || static_cast<size_t>(index) > materials_.size()) return nullptr;
  // Points into the vector: a later Define that appends may reallocate and leave it dangling.
  return &materials_[static_cast<size_t>(index - 1)];
}

MaterialTable& Materials(Runtime& rt) {
  return rt.Shared<MaterialTable>();
}

SurfaceLook LookOf(const Material* m, Vec3 ownColour) {
  SurfaceLook look;
  if (!m) {
    look.colour = ownColour;
    return look;
  }
  look.colour = m->colour;
  look.emissive = m->emissive;
  look.shine = m->shine;
  look.pattern = m->pattern;
  look.patternColour = m->patternColour;
  look.patternScale = m->patternScale;
  return look;
}

}  // namespace platform

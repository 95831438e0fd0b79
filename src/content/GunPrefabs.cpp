// The guns' prefabs: builders and their rows (see PrefabTable.h for how to add one).
#include "content/PrefabTable.h"

namespace content {

PrefabRows GunPrefabRows() {
  return {};
}

}  // namespace content

// The ring crowds' prefabs: builders and their rows (see PrefabTable.h for how to add one).
#include "content/PrefabTable.h"

namespace content {

PrefabRows RingCrowdPrefabRows() {
  return {};
}

}  // namespace content

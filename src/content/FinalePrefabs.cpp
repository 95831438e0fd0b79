// The finales' prefabs: builders and their rows (see PrefabTable.h for how to add one).
#include "content/PrefabTable.h"

namespace content {

PrefabRows FinalePrefabRows() {
  return {};
}

}  // namespace content

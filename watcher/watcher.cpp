// The one iterate watcher of the numerics; none unless a caller installs one.
#include "watcher/watcher.h"

namespace valkaron {

namespace watch {
const IterateWatcher* current = nullptr;
}  // namespace watch

void watch_iterates(const IterateWatcher* watcher) {
  watch::current = watcher;
}

}  // namespace valkaron

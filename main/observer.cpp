// The run's watcher: one slot, empty unless a build installs one.
#include "main/observer.h"

namespace valkaron {

namespace {

Observer watcher{nullptr, nullptr, nullptr, nullptr};

}  // namespace

void install_observer(const Observer& observer) {
  watcher = observer;
}

void report_pass(const PassReport& report) {
  if (watcher.pass != nullptr) watcher.pass(watcher.context, report);
}

void report_trace(const PassTrace& trace) {
  if (watcher.trace != nullptr) watcher.trace(watcher.context, trace);
}

bool tracing() {
  return watcher.trace != nullptr;
}

void report_coordinates(const CoordinatesReport& report) {
  if (watcher.coordinates != nullptr) watcher.coordinates(watcher.context, report);
}

}  // namespace valkaron

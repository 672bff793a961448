// The run's observer: one slot, empty unless a build installs one.
#include "main/observer.h"

namespace valkaron {

namespace {

Observer current{nullptr, nullptr, nullptr, nullptr};

}  // namespace

void install_observer(const Observer& observer) {
  current = observer;
}

void report_pass(const PassReport& report) {
  if (current.pass != nullptr) current.pass(current.context, report);
}

void report_trace(const PassTrace& trace) {
  if (current.trace != nullptr) current.trace(current.context, trace);
}

bool tracing() {
  return current.trace != nullptr;
}

void report_coordinates(const CoordinatesReport& report) {
  if (current.coordinates != nullptr) current.coordinates(current.context, report);
}

}  // namespace valkaron

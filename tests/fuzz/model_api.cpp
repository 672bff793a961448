// The table of model_api.h, taken from the build's own headers: a change
// of a signature there fails to compile here.
#include "tests/fuzz/model_api.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "finders/methods.h"
#include "model/model.h"
#include "watcher/watcher.h"

namespace valkaron {

namespace {

model_fuzz::Trace& trace_of(void* context) { return *static_cast<model_fuzz::Trace*>(context); }

void mix(model_fuzz::Trace& trace, double x) {
  trace.hash = (trace.hash ^ std::bit_cast<std::uint64_t>(x)) * 0x100000001B3u;
  ++trace.values;
}

void on_iterate(void* context, double x) { mix(trace_of(context), x); }

void on_bracket(void* context, double low, double high) {
  model_fuzz::Trace& trace = trace_of(context);
  trace.hash ^= 0xB7;  // a bracket is not two iterates
  mix(trace, low);
  mix(trace, high);
}

void on_stop(void* context, const StopReport& report) {
  model_fuzz::Trace& trace = trace_of(context);
  ++trace.stops;
  trace.tests = report.tests;
  for (int i = 0; i < 3; ++i) trace.evaluations[i] = report.evaluations[i];
}

IterateWatcher watcher;

void record(model_fuzz::Trace* trace) {
  if (trace == nullptr) {
    watch_iterates(nullptr);
    return;
  }
  watcher = {trace, on_iterate, on_bracket, on_stop, nullptr};
  watch_iterates(&watcher);
}

// The entry points of the method table's rows.
constexpr auto METHOD_ENTRIES = [] {
  std::array<model_fuzz::MethodEntry, METHOD_COUNT> entries{};
  for (std::size_t i = 0; i < METHOD_COUNT; ++i)
    entries[i] = {METHODS[i].from_guess, METHODS[i].from_interval, METHODS[i].fixed_point_step};
  return entries;
}();

}  // namespace

const model_fuzz::ModelApi model_api = {
    VALKARON_EXT_HARDWARE != 0,
    LEXF,
    LEXFPRIME,
    LEXFDOUBLEPRIME,
    HALLEY_G,
    METHOD_ENTRIES.data(),
    METHOD_ENTRIES.size(),
    record,
};

}  // namespace valkaron

// Traces of the root stages' passes: every value that each of a pass's three
// methods stores after an update, labelled with the stage, the pass and the
// method, and the CSV rows that the --trace option writes for them. Only the
// stage passes are traced, never the coordinates section's calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "finders/methods.h"
#include "model/model.h"
#include "watcher/watcher.h"

namespace valkaron {

// One method's run in a pass.
struct MethodTrace {
  Method method;
  double start[2];     // the start values as passed: the guess, or the two ends
  std::int32_t start_count;
  std::vector<double> iterates;  // in the order computed
  std::vector<double> low;       // the bisection's ends after each midpoint
  std::vector<double> high;
  StopReport stop;
  // The evaluations of its functions made by each step, all functions
  // together: at step k those made before its update k + 1 (at step 0 those
  // of its start values), at the last step those made when it stopped.
  std::vector<std::int32_t> evaluations_by_step;
  double result;  // the last iterate, or the start value when there is none
};

// The three methods of one pass, in the order they ran.
struct PassTrace {
  std::int32_t stage;
  std::int32_t pass;
  MethodTrace methods[3];
};

// Starts recording the method about to run into `trace` (nothing when it is
// null), with its start values.
void begin_method_trace(MethodTrace* trace, Method method, double start0);
void begin_method_trace(MethodTrace* trace, Method method, double start0, double start1);
// Stops recording and keeps the method's result.
void end_method_trace(MethodTrace* trace, double result);

// The names of the stop tests that held (stop_test bits), separated by
// commas: start, limit, step, residual, width, zero, tolerance, once.
std::string stop_test_names(std::uint32_t tests);

// The first line of a trace file.
inline constexpr std::string_view TRACE_HEADER = "stage,pass,method,step,x,fx\n";

// Appends the pass's rows to `csv`: for each method its start values with
// step 0, then its iterates with steps 1, 2, ..., labelled with the
// method's trace name; x and f(x) as the shortest
// decimals that read back to the same doubles.
void append_trace_rows(const PassTrace& trace, std::string& csv);

}  // namespace valkaron

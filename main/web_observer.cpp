// The browser edition's observer: hands every pass report, the traces of
// every pass and the coordinate sets to the page's script, and exports f,
// Halley's own function, the first polynomial procedure and the methods that
// start from a guess, so that the page plots the program's own values, finds
// the roots in them and maps where each start leads.
// Built into the browser executable only.
//
// The page receives them through three optional functions on the module
// object: onValkaronPass(report), onValkaronTrace(trace) and
// onValkaronCoordinates(sets), where report is
//   {stage, pass, tipLow, tipHigh, tolerance, low, high, guess,
//    newton, bisection, third, thirdMethod, accepted}
// with thirdMethod the key of the stage's third method ("householder"),
// trace (after the pass's three methods ran, before its results print) is
//   {stage, pass, header, csv, methods: [three of
//     {method, row, model, order, start, iterates, fx, low, high, g, result,
//      evaluations, evaluationsByStep, stoppedBy, limit, tolerance}]}
// with the CSV text that --trace writes for the pass (header: the file's
// first line), the method's key and its row in the method table (for
// valkaron_from_guess), its local model and the order of its update (null
// for none) from that row, the values as Float64Arrays (low and high for
// the bisection only, g for Halley's method only, both else null),
// evaluations as [{name, count}], evaluationsByStep as an Int32Array (all
// functions together, index k for step k: MethodTrace), stoppedBy as the
// names of the stop tests that held, and limit and tolerance ({step,
// residual, width}, where the method has them) as the method uses them;
// and sets is an array of seven
//   {set, x, y, eastWestMiles, west, northSouthMiles, south}.
// Doubles arrive as JavaScript numbers, NaN and infinities included.
#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "finders/finders.h"
#include "finders/methods.h"
#include "main/main.h"
#include "main/observer.h"
#include "main/trace.h"
#include "model/model.h"

// clang-format off
EM_JS(void, valkaron_page_pass, (std::int32_t stage, std::int32_t pass, double tip_low,
      double tip_high, double tolerance, double low, double high, double guess, double newton,
      double bisection, double third, const char* third_method, std::int32_t accepted), {
  const hook = Module['onValkaronPass'];
  if (typeof hook !== 'function') return;
  hook({stage: stage, pass: pass, tipLow: tip_low, tipHigh: tip_high, tolerance: tolerance,
        low: low, high: high, guess: guess, newton: newton, bisection: bisection, third: third,
        thirdMethod: UTF8ToString(third_method), accepted: accepted !== 0});
});

EM_JS(void, valkaron_page_trace_begin, (std::int32_t stage, std::int32_t pass, const char* header,
      const char* csv, std::int32_t csv_length), {
  Module['valkaronTraceInProgress'] = {stage: stage, pass: pass, header: UTF8ToString(header),
                                       csv: UTF8ToString(csv, csv_length), methods: []};
});

// `values` holds the start values, the iterates, f at both, then (where
// present) the bisection's low and high ends and Halley's g at the start
// values and the iterates, one after the other.
EM_JS(void, valkaron_page_trace_method, (const char* method, std::int32_t row, const char* model,
      double order, const double* values, std::int32_t starts, std::int32_t iterates,
      std::int32_t has_bracket, std::int32_t has_g, double result, const char* evaluation_names,
      const std::int32_t* evaluations, const std::int32_t* by_step, std::int32_t steps,
      const char* stopped_by, std::int32_t limit, double step, double residual, double width), {
  const trace = Module['valkaronTraceInProgress'];
  let at = values >> 3;
  const take = (n) => { const a = HEAPF64.slice(at, at + n); at += n; return a; };
  const start = take(starts);
  const its = take(iterates);
  const fx = take(starts + iterates);
  const low = has_bracket ? take(iterates) : null;
  const high = has_bracket ? take(iterates) : null;
  const g = has_g ? take(starts + iterates) : null;
  const names = UTF8ToString(evaluation_names).split(',');
  const counts = names.map((name, i) => ({name: name, count: HEAP32[(evaluations >> 2) + i]}));
  const byStep = HEAP32.slice(by_step >> 2, (by_step >> 2) + steps);
  const stops = UTF8ToString(stopped_by);
  const tolerance = {};
  if (!Number.isNaN(step)) tolerance.step = step;
  if (!Number.isNaN(residual)) tolerance.residual = residual;
  if (!Number.isNaN(width)) tolerance.width = width;
  trace.methods.push({method: UTF8ToString(method), row: row, model: UTF8ToString(model),
                      order: Number.isNaN(order) ? null : order, start: start, iterates: its,
                      fx: fx, low: low, high: high, g: g, result: result, evaluations: counts,
                      evaluationsByStep: byStep,
                      stoppedBy: stops.length === 0 ? [] : stops.split(','),
                      limit: limit < 0 ? null : limit, tolerance: tolerance});
});

EM_JS(void, valkaron_page_trace_end, (), {
  const trace = Module['valkaronTraceInProgress'];
  delete Module['valkaronTraceInProgress'];
  const hook = Module['onValkaronTrace'];
  if (typeof hook === 'function') hook(trace);
});

// `values` holds seven rows of FIELDS doubles, in the order of the object's
// members; the two directions are 1 for West and South, else 0.
EM_JS(void, valkaron_page_coordinates, (const double* values, std::int32_t fields), {
  const hook = Module['onValkaronCoordinates'];
  if (typeof hook !== 'function') return;
  const sets = [];
  for (let i = 0; i < 7; i++) {
    const at = (values >> 3) + i * fields;
    sets.push({set: HEAPF64[at], x: HEAPF64[at + 1], y: HEAPF64[at + 2],
               eastWestMiles: HEAPF64[at + 3], west: HEAPF64[at + 4] !== 0,
               northSouthMiles: HEAPF64[at + 5], south: HEAPF64[at + 6] !== 0});
  }
  hook(sets);
});
// clang-format on

namespace valkaron {

namespace {

constexpr std::int32_t FIELDS = 7;

void forward_pass(void*, const PassReport& r) {
  valkaron_page_pass(r.stage, r.pass, r.tip_low, r.tip_high, r.tolerance, r.low, r.high, r.guess,
                     r.newton, r.bisection, r.third, method_info(r.third_method).trace_name,
                     r.accepted ? 1 : 0);
}

// The limit a method uses in the stages: its own, the stages' limit where
// the caller passes it, or -1 for none.
std::int32_t stage_limit(const MethodInfo& method) {
  return method.limit == CALLER_LIMIT ? STAGE_MAXITS : method.limit;
}

void forward_method(const MethodTrace& m) {
  const std::size_t starts = static_cast<std::size_t>(m.start_count);
  const std::size_t n = m.iterates.size();
  const bool bracket = !m.low.empty();
  const MethodInfo& method = method_info(m.method);
  // Halley's method also shows its own function at every value.
  double (*const own_function)(double) = method.own_function;
  std::vector<double> values(m.start, m.start + starts);
  values.insert(values.end(), m.iterates.begin(), m.iterates.end());
  for (std::size_t i = 0; i < starts + n; ++i) values.push_back(LEXF(values[i]));
  if (bracket) {
    values.insert(values.end(), m.low.begin(), m.low.end());
    values.insert(values.end(), m.high.begin(), m.high.end());
  }
  if (own_function != nullptr)
    for (std::size_t i = 0; i < starts + n; ++i) values.push_back(own_function(values[i]));
  const std::string stops = stop_test_names(m.stop.tests);
  valkaron_page_trace_method(method.trace_name, static_cast<std::int32_t>(m.method),
                             method.local_model, method.order, values.data(), m.start_count,
                             static_cast<std::int32_t>(n), bracket ? 1 : 0,
                             own_function != nullptr ? 1 : 0, m.result, method.evaluates,
                             m.stop.evaluations, m.evaluations_by_step.data(),
                             static_cast<std::int32_t>(m.evaluations_by_step.size()), stops.c_str(),
                             stage_limit(method), method.step, method.residual, method.width);
}

void forward_trace(void*, const PassTrace& trace) {
  std::string csv;
  append_trace_rows(trace, csv);
  const std::string header(TRACE_HEADER);
  valkaron_page_trace_begin(trace.stage, trace.pass, header.c_str(), csv.data(),
                            static_cast<std::int32_t>(csv.size()));
  for (const MethodTrace& m : trace.methods) forward_method(m);
  valkaron_page_trace_end();
}

void forward_coordinates(void*, const CoordinatesReport& report) {
  double values[7 * FIELDS];
  for (int i = 0; i < 7; ++i) {
    const CoordinateSet& s = report.sets[i];
    double* row = values + i * FIELDS;
    row[0] = s.set;
    row[1] = s.x;
    row[2] = s.y;
    row[3] = s.east_west_miles;
    row[4] = s.west ? 1.0 : 0.0;
    row[5] = s.north_south_miles;
    row[6] = s.south ? 1.0 : 0.0;
  }
  valkaron_page_coordinates(values, FIELDS);
}

// Runs before the program's main procedure.
__attribute__((constructor)) void install_page_observer() {
  install_observer({nullptr, forward_pass, forward_coordinates, forward_trace});
}

}  // namespace

}  // namespace valkaron

// f at x, as the program computes it.
extern "C" EMSCRIPTEN_KEEPALIVE double valkaron_lexf(double x) {
  return valkaron::LEXF(x);
}

// Halley's own function g(x) = 5*exp(-x^2) - 1, as the program computes it.
extern "C" EMSCRIPTEN_KEEPALIVE double valkaron_halley_g(double x) {
  return valkaron::HALLEY_G(x);
}

// One evaluation of the first polynomial procedure, x + Q(x)/E: its sign
// against x is the sign of the sextic Q, whose roots are the fixed points
// of all three polynomial procedures.
extern "C" EMSCRIPTEN_KEEPALIVE double valkaron_poly1(double x) {
  return valkaron::POLY1(x);
}

// The result of the method in row `row` of the method table started from
// the guess x, as the program computes it (NaN for a row that starts from
// an interval, or no row). The page maps where each start leads with it;
// nothing is reported, as no pass is in progress.
extern "C" EMSCRIPTEN_KEEPALIVE double valkaron_from_guess(std::int32_t row, double x) {
  using valkaron::METHOD_COUNT;
  using valkaron::METHODS;
  if (row < 0 || static_cast<std::size_t>(row) >= METHOD_COUNT) return std::nan("");
  const valkaron::MethodInfo& method = METHODS[row];
  return method.from_guess != nullptr ? method.from_guess(x) : std::nan("");
}

// The browser edition's watcher: hands every pass report and the coordinate
// sets to the page's script, and exports f so that the page plots the
// program's own values. Built into the browser executable only.
//
// The page receives them through two optional functions on the module
// object: onValkaronPass(report) and onValkaronCoordinates(sets), where
// report is
//   {stage, pass, tipLow, tipHigh, tolerance, low, high, guess,
//    newton, bisection, third, thirdMethod, accepted}
// and sets is an array of seven
//   {set, x, y, eastWestMiles, west, northSouthMiles, south}.
// Doubles arrive as JavaScript numbers, NaN and infinities included.
#include <emscripten.h>

#include <cstdint>

#include "main/observer.h"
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
                     r.newton, r.bisection, r.third, r.third_method, r.accepted ? 1 : 0);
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

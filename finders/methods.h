// The methods of the program, one row each: the six root finders and the
// three polynomial procedures that serve as a stage's third method. A row
// holds everything the rest of the program knows of its method: its names
// (its key, in traces, pass reports and on the page; on the console; in
// code), its entry point and which starting values it takes, the functions
// it evaluates, its local model and the order of its update, and its limit
// and tolerances. The stages, the traces, the
// browser edition's observer, the tests and the fuzzer all read this table.
//
// A new method is a value of Method, a row below and its entry point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string_view>

#include "finders/finders.h"
#include "model/model.h"
#include "model/poly.h"

namespace valkaron {

// The methods, in the order of the rows.
enum class Method : std::uint8_t {
  Newton,
  Bisection,
  Secant,
  Halley,
  Householder,
  Schroder,
  Poly1,
  Poly4,
  Poly5,
};

// What a method starts from: the guess, or the two ends of the interval
// (with the limit of the caller).
enum class StartValues : std::uint8_t { Guess, Interval };

// A limit of the rows that is not a count: the caller passes it, or the
// method has none.
inline constexpr std::int32_t CALLER_LIMIT = -2;
inline constexpr std::int32_t NO_LIMIT = -1;

// A tolerance that the method does not have.
inline constexpr double NO_TOLERANCE = std::numeric_limits<double>::quiet_NaN();

// The order of a method's update at a simple root, where it has one: how
// the error of the next iterate scales with the error of the current one
// (e_(n+1) ~ C e_n^order).
inline constexpr double NO_ORDER = std::numeric_limits<double>::quiet_NaN();
inline constexpr double LINEAR = 1.0;
inline constexpr double QUADRATIC = 2.0;
inline constexpr double CUBIC = 3.0;
// The secant method's: the golden ratio.
inline constexpr double SUPERLINEAR_SECANT = std::numbers::phi;

struct MethodInfo {
  Method method;
  // The key: in trace files, in the browser edition's traces and pass
  // reports, and for the page's words: "newton".
  const char* trace_name;
  const char* result_label;  // before its result on the console
  const char* entry_name;    // the entry point's name in the code
  StartValues starts;
  // The entry point: from the guess, or from the caller's limit and the
  // interval; the other is null.
  double (*from_guess)(double);
  double (*from_interval)(std::int32_t, double, double);
  // The functions whose evaluations the method counts (its function and
  // its derivatives, in the order of StopReport::evaluations), separated by
  // commas.
  const char* evaluates;
  // Its local model: what an update makes of the current point, as the
  // page draws it. "tangent": the tangent of f; "model": a line from the
  // point of f to the next iterate on the axis (a corrected Newton step);
  // "model-g": the same on the method's own function; "bracket": the
  // halved interval; "secant": the line through the last two points;
  // "fixed-point": x <- step(x).
  const char* local_model;
  // The order of its update at a simple root (NO_ORDER: bisection halves a
  // bracket whatever f does; the first polynomial procedure updates once).
  // Householder's correction is of the order of f squared, so it keeps
  // Newton's order; Schroder's is Newton's on f/f'. A fixed-point step
  // whose derivative at the root is not 0 converges linearly.
  double order;
  // The method's own function where it is not f (Halley's g), else null.
  double (*own_function)(double);
  // The step of a fixed-point procedure, which it iterates with no limit,
  // else null.
  double (*fixed_point_step)(double);
  std::int32_t limit;  // the iteration limit, CALLER_LIMIT or NO_LIMIT
  // The tolerances of the step, the residual |f| and the bisection's width
  // (NO_TOLERANCE where the method has none).
  double step;
  double residual;
  double width;
};

namespace method_rows {
using namespace finder_constants;
inline constexpr MethodInfo ROWS[] = {
    {Method::Newton, "newton", "Newton's Method result:      ", "NEWTONSMETHOD",
     StartValues::Guess, NEWTONSMETHOD, nullptr, "f,f'", "tangent", QUADRATIC, nullptr, nullptr,
     DERIVATIVE_MAXITS, DERIVATIVE_STEP, DERIVATIVE_RESIDUAL, NO_TOLERANCE},
    {Method::Bisection, "bisection", "Bisection Method result:     ", "BISECTIONMETHOD",
     StartValues::Interval, nullptr, BISECTIONMETHOD, "f", "bracket", NO_ORDER, nullptr, nullptr,
     CALLER_LIMIT, NO_TOLERANCE, NO_TOLERANCE, BISECTION_WIDTH},
    {Method::Secant, "secant", "Secant Method result:        ", "SECANTMETHOD",
     StartValues::Interval, nullptr, SECANTMETHOD, "f", "secant", SUPERLINEAR_SECANT, nullptr,
     nullptr, CALLER_LIMIT, NO_TOLERANCE, SECANT_RESIDUAL, NO_TOLERANCE},
    {Method::Halley, "halley", "Halley's Method result: ", "HALLEYSMETHOD", StartValues::Guess,
     HALLEYSMETHOD, nullptr, "g,g',g''", "model-g", CUBIC, HALLEY_G, nullptr, HALLEY_MAXITS,
     HALLEY_STEP, NO_TOLERANCE, NO_TOLERANCE},
    {Method::Householder, "householder", "Householder's Method result: ", "HOUSEHOLDERS",
     StartValues::Guess, HOUSEHOLDERS, nullptr, "f,f',f''", "model", QUADRATIC, nullptr, nullptr,
     DERIVATIVE_MAXITS, DERIVATIVE_STEP, DERIVATIVE_RESIDUAL, NO_TOLERANCE},
    {Method::Schroder, "schroder", "Schroder's Method result:    ", "SCHRODERS",
     StartValues::Guess, SCHRODERS, nullptr, "f,f',f''", "model", QUADRATIC, nullptr, nullptr,
     DERIVATIVE_MAXITS, DERIVATIVE_STEP, DERIVATIVE_RESIDUAL, NO_TOLERANCE},
    {Method::Poly1, "poly1", "First Polynomial result:     ", "POLY1", StartValues::Guess,
     POLY1, nullptr, "g", "fixed-point", NO_ORDER, nullptr, nullptr, NO_LIMIT, NO_TOLERANCE,
     NO_TOLERANCE, NO_TOLERANCE},
    {Method::Poly4, "poly4", "Fourth Polynomial result:      ", "POLY4", StartValues::Guess,
     POLY4, nullptr, "g", "fixed-point", LINEAR, nullptr, poly::g4, NO_LIMIT, POLY_TOLERANCE,
     NO_TOLERANCE, NO_TOLERANCE},
    {Method::Poly5, "poly5", "Fifth Polynomial result:      ", "POLY5", StartValues::Guess,
     POLY5, nullptr, "g", "fixed-point", LINEAR, nullptr, poly::g5, NO_LIMIT, POLY_TOLERANCE,
     NO_TOLERANCE, NO_TOLERANCE},
};
}  // namespace method_rows

inline constexpr std::size_t METHOD_COUNT = std::size(method_rows::ROWS);

// The local models the page knows how to draw.
inline constexpr std::string_view LOCAL_MODELS[] = {"tangent", "model",  "model-g",
                                                    "bracket", "secant", "fixed-point"};

// Every row in the place of its Method, with names no other row has, a
// local model of the list above and an order of at least 1 (or none).
consteval bool rows_are_well_formed() {
  for (std::size_t i = 0; i < METHOD_COUNT; ++i) {
    const MethodInfo& row = method_rows::ROWS[i];
    if (static_cast<std::size_t>(row.method) != i) return false;
    bool known_model = false;
    for (std::string_view model : LOCAL_MODELS) known_model = known_model || model == row.local_model;
    if (!known_model || row.order < LINEAR) return false;
    for (std::size_t j = 0; j < i; ++j) {
      const MethodInfo& other = method_rows::ROWS[j];
      if (std::string_view(row.trace_name) == other.trace_name ||
          std::string_view(row.entry_name) == other.entry_name)
        return false;
    }
  }
  return true;
}
static_assert(rows_are_well_formed(), "a row of the method table is out of place or malformed");

// Every row has the one entry point that fits its starting values, and a
// fixed-point step only where it has no limit. (Checked by the finders'
// tests: gcc does not treat a function's address compared with null as a
// constant when the undefined-behaviour sanitizer is on.)
constexpr bool entry_points_fit_their_starts() {
  for (const MethodInfo& row : method_rows::ROWS) {
    const bool guess = row.starts == StartValues::Guess;
    if ((row.from_guess != nullptr) != guess || (row.from_interval != nullptr) == guess) return false;
    if (row.fixed_point_step != nullptr && row.limit != NO_LIMIT) return false;
  }
  return true;
}

// The row of `method`.
constexpr const MethodInfo& method_info(Method method) {
  return method_rows::ROWS[static_cast<std::size_t>(method)];
}

// Every row, in order.
inline constexpr const auto& METHODS = method_rows::ROWS;

// The row whose trace name or entry name is `name`, or null.
constexpr const MethodInfo* method_named(std::string_view name) {
  for (const MethodInfo& row : method_rows::ROWS)
    if (name == row.trace_name || name == row.entry_name) return &row;
  return nullptr;
}

// The method of `row` from the typed values: the guess, or the caller's
// limit and the interval, as the row takes them.
inline double run_method(const MethodInfo& row, std::int32_t maxits, double low, double high,
                         double guess) {
  return row.starts == StartValues::Guess ? row.from_guess(guess)
                                          : row.from_interval(maxits, low, high);
}

}  // namespace valkaron

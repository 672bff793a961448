// The methods of the program, one row each: the six root finders and the
// three polynomial procedures that serve as a stage's third method. A row
// holds everything the rest of the program knows of its method: its names
// (in traces and on the page, on the console, in reports, in code), its
// entry point and which starting values it takes, the functions it
// evaluates, and its limit and tolerances. The stages, the traces, the
// browser edition's observer, the tests and the fuzzer all read this table.
//
// A new method is a value of Method, a row below and its entry point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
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

struct MethodInfo {
  Method method;
  const char* trace_name;    // in trace files and on the page: "newton"
  const char* short_name;    // in the observer's pass reports: "Newton"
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
    {Method::Newton, "newton", "Newton", "Newton's Method result:      ", "NEWTONSMETHOD",
     StartValues::Guess, NEWTONSMETHOD, nullptr, "f,f'", nullptr, nullptr, DERIVATIVE_MAXITS,
     DERIVATIVE_STEP, DERIVATIVE_RESIDUAL, NO_TOLERANCE},
    {Method::Bisection, "bisection", "Bisection", "Bisection Method result:     ",
     "BISECTIONMETHOD", StartValues::Interval, nullptr, BISECTIONMETHOD, "f", nullptr, nullptr,
     CALLER_LIMIT, NO_TOLERANCE, NO_TOLERANCE, BISECTION_WIDTH},
    {Method::Secant, "secant", "Secant", "Secant Method result:        ", "SECANTMETHOD",
     StartValues::Interval, nullptr, SECANTMETHOD, "f", nullptr, nullptr, CALLER_LIMIT,
     NO_TOLERANCE, SECANT_RESIDUAL, NO_TOLERANCE},
    {Method::Halley, "halley", "Halley", "Halley's Method result: ", "HALLEYSMETHOD",
     StartValues::Guess, HALLEYSMETHOD, nullptr, "g,g',g''", HALLEY_G, nullptr, HALLEY_MAXITS,
     HALLEY_STEP, NO_TOLERANCE, NO_TOLERANCE},
    {Method::Householder, "householder", "Householder", "Householder's Method result: ",
     "HOUSEHOLDERS", StartValues::Guess, HOUSEHOLDERS, nullptr, "f,f',f''", nullptr, nullptr,
     DERIVATIVE_MAXITS, DERIVATIVE_STEP, DERIVATIVE_RESIDUAL, NO_TOLERANCE},
    {Method::Schroder, "schroder", "Schroder", "Schroder's Method result:    ", "SCHRODERS",
     StartValues::Guess, SCHRODERS, nullptr, "f,f',f''", nullptr, nullptr, DERIVATIVE_MAXITS,
     DERIVATIVE_STEP, DERIVATIVE_RESIDUAL, NO_TOLERANCE},
    {Method::Poly1, "poly1", "First polynomial", "First Polynomial result:     ", "POLY1",
     StartValues::Guess, POLY1, nullptr, "g", nullptr, nullptr, NO_LIMIT, NO_TOLERANCE,
     NO_TOLERANCE, NO_TOLERANCE},
    {Method::Poly4, "poly4", "Fourth polynomial", "Fourth Polynomial result:      ", "POLY4",
     StartValues::Guess, POLY4, nullptr, "g", nullptr, poly::g4, NO_LIMIT, POLY_TOLERANCE,
     NO_TOLERANCE, NO_TOLERANCE},
    {Method::Poly5, "poly5", "Fifth polynomial", "Fifth Polynomial result:      ", "POLY5",
     StartValues::Guess, POLY5, nullptr, "g", nullptr, poly::g5, NO_LIMIT, POLY_TOLERANCE,
     NO_TOLERANCE, NO_TOLERANCE},
};
}  // namespace method_rows

inline constexpr std::size_t METHOD_COUNT = std::size(method_rows::ROWS);

// Every row in the place of its Method, with names no other row has.
consteval bool rows_are_well_formed() {
  for (std::size_t i = 0; i < METHOD_COUNT; ++i) {
    const MethodInfo& row = method_rows::ROWS[i];
    if (static_cast<std::size_t>(row.method) != i) return false;
    for (std::size_t j = 0; j < i; ++j) {
      const MethodInfo& other = method_rows::ROWS[j];
      if (std::string_view(row.trace_name) == other.trace_name ||
          std::string_view(row.short_name) == other.short_name ||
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

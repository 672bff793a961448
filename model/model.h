// The target function f, its two derivatives and the three polynomial
// fixed-point procedures on f's sextic factor.
//
// Every formula holds its intermediates in x87 extended precision (the
// type ext of xfloat/xfloat.h), its local variables of that type included,
// and rounds to double only where a value is stored as a double (a
// variable, an array element or a member of that type), passed to the
// exponential or a power, or returned.
#pragma once

#include <cstdint>

#include "xfloat/xfloat.h"

namespace valkaron {

// An iterate watcher: the finders and the fixed-point procedures hand it
// every value they store after an update, in order, as they compute it;
// the bisection also the two ends after each midpoint. When the method
// stops it reports which stop tests held and how many evaluations it made.
// With no iterate watcher installed nothing is reported and nothing changes.
// (The program's run observer, main/observer.h, is another thing: it sees
// whole passes.)

// The stop tests of the methods, as bits of StopReport::tests.
namespace stop_test {
enum : std::uint32_t {
  START = 1u << 0,      // a function value at the start is 0 or NaN: no update
  LIMIT = 1u << 1,      // the iteration limit
  STEP = 1u << 2,       // the step below its tolerance (or NaN)
  RESIDUAL = 1u << 3,   // |f| at the new iterate below its tolerance (or NaN)
  WIDTH = 1u << 4,      // the bisection's interval below its width (or NaN)
  ZERO = 1u << 5,       // f at the bisection's midpoint is 0 (or NaN)
  TOLERANCE = 1u << 6,  // a fixed-point step of at most 1e-8 (or NaN)
  ONCE = 1u << 7,       // a procedure that evaluates its function once
};
// `bit` when the test held, else none.
constexpr std::uint32_t held(bool test, std::uint32_t bit) { return test ? bit : 0u; }
}  // namespace stop_test

struct StopReport {
  std::uint32_t tests;  // every stop test that held, as stop_test bits
  // Evaluations of the method's function and of its first and second
  // derivatives, as the code made them.
  std::int32_t evaluations[3];
};

struct IterateWatcher {
  void* context;
  void (*iterate)(void* context, double x);
  void (*bracket)(void* context, double low, double high);
  void (*stop)(void* context, const StopReport& report);
};

// Makes `watcher` (null for none) the one that receives the iterates.
void watch_iterates(const IterateWatcher* watcher);

namespace watch {
extern const IterateWatcher* current;
inline bool active() { return current != nullptr; }
inline void iterate(double x) {
  if (current != nullptr) current->iterate(current->context, x);
}
inline void bracket(double low, double high) {
  if (current != nullptr) current->bracket(current->context, low, high);
}
inline void stop(std::uint32_t tests, std::int32_t f, std::int32_t fprime, std::int32_t fdprime) {
  if (current != nullptr) current->stop(current->context, {tests, {f, fprime, fdprime}});
}
}  // namespace watch

// f(x) = m*exp(-k*x^2) * (5*exp(-x^2) - 1) * P(x), P the sextic factor.
double LEXF(double x);
// First derivative of f, from its own closed formula.
double LEXFPRIME(double x);
// Second derivative of f, from its own closed formula.
double LEXFDOUBLEPRIME(double x);

// POLY4 and POLY5 stop once two successive values differ by at most this.
inline constexpr double POLY_TOLERANCE = 1e-8;

// One evaluation of x + Q(x)/E.
double POLY1(double X);
// Fixed-point iteration of the fourth-root rearrangement of Q(x) = 0.
double POLY4(double X);
// Fixed-point iteration of the fifth-root rearrangement of Q(x) = 0.
double POLY5(double X);

}  // namespace valkaron

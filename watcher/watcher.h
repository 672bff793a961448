// The iterate watcher: the finders and the fixed-point procedures hand it
// every value they store after an update, in order, as they compute it;
// the bisection also the two ends after each midpoint; before each update
// the evaluations made so far. When the method stops it reports which stop
// tests held and how many evaluations it made in all.
// With no iterate watcher installed nothing is reported and nothing changes.
// (The program's run observer, main/observer.h, is another thing: it sees
// whole passes.)
#pragma once

#include <cstdint>
#include <type_traits>

namespace valkaron {

// The stop tests of the methods, as bits of StopReport::tests. The limits
// and tolerances themselves are the methods' own (finders/finders.h,
// model/model.h).
namespace stop_test {
enum : std::uint32_t {
  START = 1u << 0,      // a function value at the start is 0 or NaN: no update
  LIMIT = 1u << 1,      // the iteration limit
  STEP = 1u << 2,       // the step below its tolerance (or NaN)
  RESIDUAL = 1u << 3,   // |f| at the new iterate below its tolerance (or NaN)
  WIDTH = 1u << 4,      // the bisection's interval below its width (or NaN)
  ZERO = 1u << 5,       // f at the bisection's midpoint is 0 (or NaN)
  TOLERANCE = 1u << 6,  // a fixed-point step within POLY_TOLERANCE (or NaN)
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
  // Before each update, the evaluations of the method's function and its
  // derivatives made so far (as StopReport::evaluations counts them); null
  // for a watcher that does not want them.
  void (*before_update)(void* context, const std::int32_t (&evaluations)[3]);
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

// In a method's watched loop, as it begins an update: the evaluations of
// f, f' and f'' made so far.
inline void before_update(std::int32_t f, std::int32_t fprime, std::int32_t fdprime) {
  if (current != nullptr && current->before_update != nullptr) {
    const std::int32_t evaluations[3] = {f, fprime, fdprime};
    current->before_update(current->context, evaluations);
  }
}

// A method's loop comes in two forms, loop<true> that reports to the
// watcher and loop<false> that spends nothing on it. `run` takes the form
// as std::true_type or std::false_type and calls it:
//   return watch::either([&](auto watched) { return loop<watched()>(x); });
template <class Run>
inline auto either(Run run) {
  return active() ? run(std::true_type{}) : run(std::false_type{});
}

// The stop of a method's loop: whether any stop test held (`tests`, as
// stop_test bits), and then, in the watched form, the report of the tests
// and of the evaluations of f, f' and f''.
template <bool WATCHED>
inline bool stops(std::uint32_t tests, std::int32_t f, std::int32_t fprime, std::int32_t fdprime) {
  if (tests == 0) return false;
  if constexpr (WATCHED) stop(tests, f, fprime, fdprime);
  return true;
}
}  // namespace watch

}  // namespace valkaron

// Straightforward transcriptions of the six finders, step by step, with
// every evaluation of LEXF, LEXFPRIME, LEXFDOUBLEPRIME and exp made exactly
// where the algorithm makes it, and a count of the updates. The finders
// reuse values of these pure functions; the tests compare the two bit for
// bit.
#pragma once

#include <cstdint>
#include <vector>

#include "finders/methods.h"

namespace valkaron::literal {

struct Outcome {
  double root;
  long updates;  // new iterates or midpoints computed
  std::vector<double> iterates;  // each of them, in order
  std::vector<double> low;       // the bisection's ends after each midpoint
  std::vector<double> high;
  std::uint32_t tests;  // the stop tests that held, as stop_test bits (watcher/watcher.h)
};

Outcome newton(double X0);
Outcome bisection(std::int32_t MAXITS, double X0, double X1);
Outcome secant(std::int32_t MAXITS, double X0, double X1);
Outcome halley(double X);
Outcome householder(double X0);
Outcome schroder(double X0);

// The transcription of a finder of the method table, taking the same
// starting values: the one that fits the row's starts is set.
struct Transcription {
  Outcome (*from_guess)(double);
  Outcome (*from_interval)(std::int32_t, double, double);
};

// The transcription of `method`, or null for a method without one (the
// polynomial procedures, which have their own tests).
const Transcription* transcription_of(Method method);

// `method` from the typed values, as its row takes them.
Outcome run_transcription(const Transcription& t, std::int32_t maxits, double low, double high,
                          double guess);

}  // namespace valkaron::literal

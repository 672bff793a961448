// Straightforward transcriptions of the six finders, step by step, with
// every evaluation of LEXF, LEXFPRIME, LEXFDOUBLEPRIME and exp made exactly
// where the algorithm makes it, and a count of the updates. The finders
// reuse values of these pure functions; the tests compare the two bit for
// bit.
#pragma once

#include <cstdint>
#include <vector>

namespace valkaron::literal {

struct Outcome {
  double root;
  long updates;  // new iterates or midpoints computed
  std::vector<double> iterates;  // each of them, in order
  std::vector<double> low;       // the bisection's ends after each midpoint
  std::vector<double> high;
  std::uint32_t tests;  // the stop tests that held, as stop_test bits (model/model.h)
};

Outcome newton(double X0);
Outcome bisection(std::int32_t MAXITS, double X0, double X1);
Outcome secant(std::int32_t MAXITS, double X0, double X1);
Outcome halley(double X);
Outcome householder(double X0);
Outcome schroder(double X0);

}  // namespace valkaron::literal

// The quotients of the polynomial procedures: the fast path in double
// arithmetic against the extended evaluation, densely over the stage
// intervals, around the fixed points near 3.1415, over the starts of POLY5
// and from tiny to huge arguments, and along the whole iterations of POLY4
// and POLY5 from the starts of their slow creep.
//
// The fast path uses doubles only and gives the same bits in every build;
// the extended evaluation costs much more with the software extended type,
// so that build checks a tenth of the arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "model/poly.h"
#include "model/xmath.h"
#include "tests/model/sample.h"

namespace valkaron {
namespace {

using testing::bits;
using testing::Sample;
using testing::scale;

struct Named {
  const char* name;
  const poly::Quotient* q;
};

const Named quotients[] = {
    {"g1", &poly::g1}, {"g4 base", &poly::g4_base}, {"g5 base", &poly::g5_base}};

struct Tally {
  long decided = 0, total = 0;
};

// Where the fast path answers, it must give the extended evaluation's bits.
// Returns false on a difference, after reporting it.
bool Agrees(const Named& n, double X, Tally* tally) {
  ++tally->total;
  double fast;
  if (!poly::quotient_fast(X, *n.q, &fast)) return true;
  ++tally->decided;
  const double ext_value = n.q->evaluate_ext(X);
  if (bits(fast) == bits(ext_value)) return true;
  ADD_FAILURE() << std::hexfloat << n.name << "(" << X << "): fast path " << fast << ", extended "
                << ext_value;
  return false;
}

struct Range {
  double lo, hi;
  bool log_scale;          // |X| = 10^u, u uniform, either sign
  int count;               // arguments in the build with the hardware extended type
  double undecided_limit;  // the share left to the extended evaluation
};

TEST(PolyQuotientDense, FastPathAgreesWithTheExtendedEvaluation) {
  const Range ranges[] = {
      // The stage intervals and the guesses around them.
      {-4.0, 4.5, false, 500000, 0.25},
      // Around the fixed points of POLY4 and POLY5 and the band above them.
      {3.1, 3.4, false, 500000, 0.25},
      // The starts from which POLY5 reaches its end value or runs off.
      {-60.0, 60.0, false, 300000, 0.1},
      // Tiny to huge; beyond 2^60 the extended evaluation takes all.
      {-20.0, 20.0, true, 200000, 1.0},
  };
  Sample s{13};
  for (const Named& n : quotients) {
    for (const Range& r : ranges) {
      Tally tally;
      const int count = r.count / (10 / scale);
      for (int i = 0; i < count; ++i) {
        double X = s.uniform(r.lo, r.hi);
        if (r.log_scale) X = std::copysign(std::pow(10.0, X), s.uniform(-1.0, 1.0));
        if (!Agrees(n, X, &tally)) return;
      }
      const long undecided = tally.total - tally.decided;
      std::printf("%s, X in [%g, %g]%s: %ld of %ld left to the extended evaluation\n", n.name, r.lo,
                  r.hi, r.log_scale ? " (powers of 10)" : "", undecided, tally.total);
      EXPECT_LE(static_cast<double>(undecided), r.undecided_limit * static_cast<double>(count))
          << n.name;
    }
  }
}

// Every pass of POLY4 from 3.2 and of POLY5 from 10, as the procedures make
// them: some 4,500 and 19,000 arguments creeping down to the end values.
TEST(PolyQuotientDense, FastPathAgreesAlongTheSlowIterations) {
  struct Iteration {
    const Named& quotient;
    double start, exponent;
  };
  const Iteration iterations[] = {{quotients[1], 3.2, 0.25}, {quotients[2], 10.0, 0.2}};
  for (const Iteration& it : iterations) {
    Tally tally;
    double X = it.start;
    for (;;) {
      if (!Agrees(it.quotient, X, &tally)) return;
      const double F = xpow(it.quotient.q->evaluate_ext(X), it.exponent);
      if (!(std::fabs(X - F) > 1e-8)) break;
      X = F;
    }
    std::printf("%s from %g: %ld of %ld passes left to the extended evaluation\n", it.quotient.name,
                it.start, tally.total - tally.decided, tally.total);
    EXPECT_GT(tally.total, 4000);
    EXPECT_GT(tally.decided, tally.total / 2);
  }
}

}  // namespace
}  // namespace valkaron

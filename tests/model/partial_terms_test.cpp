// The partial terms of the two derivatives: the fast path in double
// arithmetic against the evaluation in the extended type, term by term,
// densely over the arguments the finders meet and far beyond, near the
// roots where the U and V parts of a term cancel, and with factors U and V
// other than the exponentials; and the derivatives themselves against the
// extended terms added in extended precision.
//
// The fast path uses doubles only and gives the same bits in every build;
// the extended evaluation costs much more with the software extended type,
// so that build checks a tenth of the arguments.
#include "model/partial_terms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "model/derivative_constants.h"
#include "model/model.h"
#include "model/xmath.h"
#include "tests/model/sample.h"

namespace valkaron {
namespace {

using testing::bits;
using testing::Sample;
using testing::scale;

// One derivative's terms: its coefficients and exponent factors.
struct Derivative {
  const char* name;
  const double *c, *d;
  int count;
  double k_u, k_v;
  double (*function)(double);
};

const Derivative derivatives[] = {
    {"LEXFPRIME", fprime::a, fprime::b, fprime::terms, fprime::k1, fprime::k, LEXFPRIME},
    {"LEXFDOUBLEPRIME", fdoubleprime::r, fdoubleprime::s, fdoubleprime::terms, fdoubleprime::k2,
     fdoubleprime::k, LEXFDOUBLEPRIME},
};

// U and V as the derivative computes them at x.
void Factors(const Derivative& f, double x, double* U, double* V) {
  const ext X = x;
  *U = xexp(static_cast<double>(-(X * X) * f.k_u));
  *V = xexp(static_cast<double>(-(X * X) * f.k_v));
}

struct Tally {
  long decided = 0, total = 0;
};

// Every term the fast path decides must have the extended evaluation's
// bits. Returns false on a difference, after reporting it.
bool TermsAgree(const Derivative& f, double x, double U, double V, Tally* tally) {
  double fast[partial::max_terms], slow[partial::max_terms];
  const unsigned known = partial::terms_fast(x, U, V, f.c, f.d, f.count, fast);
  partial::terms_ext(x, U, V, f.c, f.d, f.count, 0, slow);
  tally->total += f.count;
  for (int n = 0; n < f.count; ++n) {
    if (!(known & (1u << n))) continue;
    ++tally->decided;
    if (bits(fast[n]) != bits(slow[n])) {
      ADD_FAILURE() << std::hexfloat << f.name << " term " << n << " at x = " << x << ", U = " << U
                    << ", V = " << V << ": fast path " << fast[n] << ", extended " << slow[n];
      return false;
    }
  }
  return true;
}

struct Range {
  double lo, hi;
  bool log_scale;          // |x| = 10^u, u uniform, either sign
  int count;               // arguments in the build with the hardware extended type
  double undecided_limit;  // the share of terms left to the extended evaluation
};

TEST(PartialTermsDense, FastPathAgreesWithTheExtendedEvaluation) {
  const Range ranges[] = {
      // The stage intervals and the guesses around them.
      {-4.0, 4.5, false, 1000000, 0.015},
      // +-sqrt(ln 5), where U a0 + V b0 cancels.
      {-1.3, -1.24, false, 200000, 0.04},
      {1.24, 1.3, false, 200000, 0.04},
      // The close pair near 3.1415.
      {3.13, 3.15, false, 200000, 0.015},
      // Until U underflows and beyond, where the extended evaluation takes
      // over; tiny to large.
      {-30.0, 30.0, false, 300000, 1.0},
      {-40.0, 3.0, true, 100000, 1.0},
  };
  Sample s{3};
  for (const Derivative& f : derivatives) {
    for (const Range& r : ranges) {
      Tally tally;
      const int n = r.count / (10 / scale);
      for (int i = 0; i < n; ++i) {
        double x = s.uniform(r.lo, r.hi);
        if (r.log_scale) x = std::copysign(std::pow(10.0, x), s.uniform(-1.0, 1.0));
        double U, V;
        Factors(f, x, &U, &V);
        if (!TermsAgree(f, x, U, V, &tally)) return;
      }
      const long undecided = tally.total - tally.decided;
      std::printf("%s, x in [%g, %g]%s: %ld of %ld terms left to the extended evaluation\n", f.name,
                  r.lo, r.hi, r.log_scale ? " (powers of 10)" : "", undecided, tally.total);
      EXPECT_LE(static_cast<double>(undecided),
                r.undecided_limit * static_cast<double>(tally.total))
          << f.name;
    }
  }
}

// The bound does not depend on U and V being the exponentials: any factors
// up to 2, and factors of very different size.
TEST(PartialTermsDense, FastPathAgreesForOtherFactors) {
  Sample s{5};
  const int n = 300000 / (10 / scale);
  for (const Derivative& f : derivatives) {
    Tally tally;
    for (int i = 0; i < n; ++i) {
      const double x = s.uniform(-6.0, 6.0);
      const double U = s.uniform(0.0, 2.0);
      const double V = i % 3 == 0 ? U * 0x1p-40 : s.uniform(-2.0, 2.0);
      if (!TermsAgree(f, x, U, V, &tally)) return;
    }
    EXPECT_GT(tally.decided, tally.total * 9 / 10) << f.name;
  }
}

// The derivatives are their extended terms added from the left in extended
// precision.
TEST(PartialTermsDense, DerivativesAddTheExtendedTerms) {
  Sample s{9};
  const int n = 200000 / (10 / scale);
  for (const Derivative& f : derivatives) {
    for (int i = 0; i < n; ++i) {
      const double x = s.uniform(-5.0, 5.0);
      double U, V, term[partial::max_terms];
      Factors(f, x, &U, &V);
      partial::terms_ext(x, U, V, f.c, f.d, f.count, 0, term);
      ext sum = term[0];
      for (int t = 1; t < f.count; ++t) sum = sum + term[t];
      const double expected = static_cast<double>(sum);
      const double got = f.function(x);
      ASSERT_EQ(bits(got), bits(expected)) << std::hexfloat << f.name << "(" << x << ")";
    }
  }
}

}  // namespace
}  // namespace valkaron

// The fast paths of Householder's and Schroder's update steps against the
// steps evaluated in extended precision as the methods write them: over
// random values of f, f' and f'' of every size the iterations meet, with
// f'^2 close to f f'' for Schroder's, and along the iterations themselves
// from starts across the stages and beyond, down to the tails where the
// iterates alternate between neighbouring doubles.
//
// The fast paths use doubles only and give the same bits in every build;
// the extended evaluation costs much more with the software extended type,
// so that build checks a tenth of the random arguments.
#include "finders/update_fast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "model/model.h"
#include "model/xmath.h"
#include "tests/model/sample.h"

namespace valkaron {
namespace {

using testing::bits;
using testing::Sample;
using testing::scale;

// The steps as the methods evaluate them.
double HouseholderExt(double x, double FX, double FPRIMEX, double FDPRIMEX) {
  const ext q = static_cast<ext>(FX) / FPRIMEX;
  const ext t = (static_cast<ext>(FX) * FDPRIMEX) / 2;
  const ext s = static_cast<ext>(FPRIMEX) * FPRIMEX;
  const ext u = t * s + 1;
  return static_cast<double>(static_cast<ext>(x) - q * u);
}

double SchroderExt(double x, double FX, double FPRIMEX, double FDPRIMEX) {
  const ext n = static_cast<ext>(FX) * FPRIMEX;
  const ext d = static_cast<ext>(FPRIMEX) * FPRIMEX - static_cast<ext>(FX) * FDPRIMEX;
  return static_cast<double>(static_cast<ext>(x) - n / d);
}

struct Update {
  const char* name;
  bool (*fast)(double, double, double, double, double*);
  double (*ext_step)(double, double, double, double);
};

const Update updates[] = {{"Householder", fast::householder_update, HouseholderExt},
                          {"Schroder", fast::schroder_update, SchroderExt}};

struct Tally {
  long decided = 0, total = 0;
};

// Where the fast path answers, it must give the extended step's bits.
// Returns false on a difference, after reporting it.
bool Agrees(const Update& u, double x, double f, double fp, double fdp, Tally* tally) {
  ++tally->total;
  double r;
  if (!u.fast(x, f, fp, fdp, &r)) return true;
  ++tally->decided;
  const double e = u.ext_step(x, f, fp, fdp);
  if (bits(r) == bits(e)) return true;
  ADD_FAILURE() << std::hexfloat << u.name << " step at x = " << x << ", f = " << f
                << ", f' = " << fp << ", f'' = " << fdp << ": fast path " << r << ", extended "
                << e;
  return false;
}

TEST(UpdateFast, AgreesWithTheExtendedStepsOverRandomValues) {
  Sample s{17};
  const int n = 1000000 / (10 / scale);
  for (const Update& u : updates) {
    Tally plain, cancelling;
    for (int i = 0; i < n; ++i) {
      const double x = s.uniform(-6.0, 6.0);
      // From the tails (f near 1e-16) to far from a root.
      const double f = s.magnitude(-18.0, 2.0);
      const double fp = s.magnitude(-4.0, 3.0);
      if (i % 4 != 0) {
        if (!Agrees(u, x, f, fp, s.magnitude(-4.0, 3.0), &plain)) return;
      } else {
        // f'^2 - f f'' cancels to a varying depth.
        const double fdp = (fp * fp / f) * (1 + s.magnitude(-14.0, -1.0));
        if (!Agrees(u, x, f, fp, fdp, &cancelling)) return;
      }
    }
    std::printf(
        "%s: %ld of %ld random steps and %ld of %ld with f'^2 near f f'' left to the "
        "extended evaluation\n",
        u.name, plain.total - plain.decided, plain.total, cancelling.total - cancelling.decided,
        cancelling.total);
    EXPECT_GT(plain.decided, plain.total * 99 / 100) << u.name;
  }
}

// The iterations as the methods run them, up to their stop tests: a step
// below 1e-16 or |f| below 1e-16 at the new iterate.
TEST(UpdateFast, AgreesAlongTheIterations) {
  for (const Update& u : updates) {
    Tally tally;
    for (int start = 0; start <= 2000; ++start) {
      double x = -12.0 + start * 0.012;
      double f = LEXF(x);
      for (int k = 0; k < 200 && f != 0; ++k) {
        const double fp = LEXFPRIME(x), fdp = LEXFDOUBLEPRIME(x);
        if (!Agrees(u, x, f, fp, fdp, &tally)) return;
        const double next = u.ext_step(x, f, fp, fdp);
        if (!std::isfinite(next)) break;
        const ext step = static_cast<ext>(next) - x;
        x = next;
        f = LEXF(x);
        if (!(ext_fabs(step) >= 1e-16) || !(std::fabs(f) >= 1e-16)) break;
      }
    }
    std::printf("%s: %ld of %ld steps of the iterations left to the extended evaluation\n", u.name,
                tally.total - tally.decided, tally.total);
    EXPECT_GT(tally.decided, tally.total * 99 / 100) << u.name;
  }
}

}  // namespace
}  // namespace valkaron

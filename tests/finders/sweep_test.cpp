// Sweeps of many starting values: every finder returns bit for bit what the
// literal transcription returns, within its update limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "finders/finders.h"
#include "tests/finders/expect.h"
#include "tests/finders/literal.h"

namespace valkaron {
namespace {

using testing::SameBits;

std::vector<double> Starts(double low, double high, double step) {
  std::vector<double> xs;
  for (int i = 0; low + i * step <= high; ++i) xs.push_back(low + i * step);
  const double inf = std::numeric_limits<double>::infinity();
  for (double x : {0.0, -0.0, 1e-300, -1e-300, 1.2686362411795197, -1.2686362411795197, -2.9999999839531983,
                   3.1417920598971265, 54.36563575, 120.0, -120.0, 200.0, 431.0, 1e52, -1e52, inf, -inf,
                   std::numeric_limits<double>::quiet_NaN()}) {
    xs.push_back(x);
  }
  return xs;
}

struct OneStartFinder {
  const char* name;
  double (*finder)(double);
  literal::Outcome (*transcription)(double);
  long limit;
  double low, high, step;
};

TEST(Sweep, OneStartFinders) {
  const OneStartFinder finders[] = {
      {"NEWTONSMETHOD", NEWTONSMETHOD, literal::newton, 1002, -12.0, 12.0, 0.0173},
      {"HOUSEHOLDERS", HOUSEHOLDERS, literal::householder, 1002, -12.0, 12.0, 0.0173},
      {"SCHRODERS", SCHRODERS, literal::schroder, 1002, -12.0, 12.0, 0.0173},
      {"HALLEYSMETHOD", HALLEYSMETHOD, literal::halley, 100002, -30.0, 30.0, 0.0437},
  };
  for (const auto& f : finders) {
    long most = 0;
    for (double x : Starts(f.low, f.high, f.step)) {
      const literal::Outcome o = f.transcription(x);
      const double r = f.finder(x);
      ASSERT_TRUE(SameBits(r, o.root)) << f.name << "(" << x << ") = " << r << ", literally " << o.root;
      ASSERT_LE(o.updates, f.limit) << f.name << "(" << x << ")";
      most = std::max(most, o.updates);
    }
    RecordProperty(std::string(f.name) + "_most_updates", static_cast<int>(most));
  }
}

struct TwoStartFinder {
  const char* name;
  double (*finder)(std::int32_t, double, double);
  literal::Outcome (*transcription)(std::int32_t, double, double);
};

TEST(Sweep, TwoStartFinders) {
  const TwoStartFinder finders[] = {
      {"BISECTIONMETHOD", BISECTIONMETHOD, literal::bisection},
      {"SECANTMETHOD", SECANTMETHOD, literal::secant},
  };
  std::vector<double> ends = Starts(-5.0, 5.0, 0.37);
  for (const auto& f : finders) {
    for (std::int32_t maxits : {1000, 3, 0}) {
      for (double x0 : ends) {
        for (double x1 : ends) {
          const literal::Outcome o = f.transcription(maxits, x0, x1);
          const double r = f.finder(maxits, x0, x1);
          ASSERT_TRUE(SameBits(r, o.root))
              << f.name << "(" << maxits << ", " << x0 << ", " << x1 << ") = " << r << ", literally " << o.root;
          ASSERT_LE(o.updates, std::max(maxits, 0) + 1) << f.name << "(" << maxits << ", " << x0 << ", " << x1 << ")";
        }
      }
    }
  }
}

}  // namespace
}  // namespace valkaron

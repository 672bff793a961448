// The starting values the finders' tests sweep: a grid, then the values
// where the finders are known to take a turn of their own (zeros of either
// sign, tiny values, the roots, the tip ends, where f underflows to 0, huge
// values, infinities and NaN).
#pragma once

#include <limits>
#include <vector>

namespace valkaron::testing {

inline std::vector<double> Starts(double low, double high, double step) {
  std::vector<double> xs;
  for (int i = 0; low + i * step <= high; ++i) xs.push_back(low + i * step);
  const double inf = std::numeric_limits<double>::infinity();
  for (double x : {0.0, -0.0, 1e-300, -1e-300, -3.0, -3.5, -3.2, -1.6135, -1.25, 1.2686362411795197,
                   -1.2686362411795197, -2.9999999839531983, 3.1415, 3.1417920598971265, 27.0, 30.0,
                   54.36563575, 120.0, -120.0, 130.0, 200.0, 431.0, 500.0, 1e52, -1e52, inf, -inf,
                   std::numeric_limits<double>::quiet_NaN()}) {
    xs.push_back(x);
  }
  return xs;
}

}  // namespace valkaron::testing

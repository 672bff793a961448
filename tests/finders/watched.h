// A finder's run as its iterate watcher sees it: every iterate, the
// bisection's ends, the evaluations made before each update, the stop
// report and the result, taken from the finder itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/model.h"
#include "watcher/watcher.h"

namespace valkaron::testing {

struct Watched {
  std::vector<double> iterates;
  std::vector<double> low;
  std::vector<double> high;
  // Before each update, the evaluations made so far, all functions together.
  std::vector<std::int32_t> before_update;
  StopReport stop{};
  int stops = 0;
  double result = 0.0;
  // The updates the finder made: its iterates.
  long updates() const { return static_cast<long>(iterates.size()); }
};

inline Watched watched(const std::function<double()>& call) {
  Watched w;
  IterateWatcher watcher{
      &w, [](void* c, double x) { static_cast<Watched*>(c)->iterates.push_back(x); },
      [](void* c, double low, double high) {
        static_cast<Watched*>(c)->low.push_back(low);
        static_cast<Watched*>(c)->high.push_back(high);
      },
      [](void* c, const StopReport& r) {
        static_cast<Watched*>(c)->stop = r;
        ++static_cast<Watched*>(c)->stops;
      },
      [](void* c, const std::int32_t (&evaluations)[3]) {
        static_cast<Watched*>(c)->before_update.push_back(evaluations[0] + evaluations[1] +
                                                          evaluations[2]);
      }};
  watch_iterates(&watcher);
  w.result = call();
  watch_iterates(nullptr);
  return w;
}

}  // namespace valkaron::testing

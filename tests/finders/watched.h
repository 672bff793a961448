// A finder's run as its iterate watcher sees it: every iterate, the
// bisection's ends, the stop report and the result, taken from the finder
// itself.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "model/model.h"
#include "watcher/watcher.h"

namespace valkaron::testing {

struct Watched {
  std::vector<double> iterates;
  std::vector<double> low;
  std::vector<double> high;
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
      }};
  watch_iterates(&watcher);
  w.result = call();
  watch_iterates(nullptr);
  return w;
}

}  // namespace valkaron::testing

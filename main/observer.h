// What the program tells the run's observer while it runs: after the three
// methods of a pass have run, their traces (only to an observer that takes
// them); after
// each pass of a root stage, the stage's intervals and the three results;
// after the coordinates section, the seven coordinate sets. An observer is a
// plain set of function pointers and a context; the console programs
// install none unless asked for a trace, and reporting to no observer does
// nothing.
#pragma once

#include <cstdint>

#include "main/trace.h"

namespace valkaron {

// One pass of a root stage, reported after its acceptance test.
struct PassReport {
  std::int32_t stage;  // 1..7
  std::int32_t pass;   // 1 for the stage's first pass, then 2, 3, ...
  // The interval the stage's tip names, and the stage's tolerance.
  double tip_low;
  double tip_high;
  double tolerance;
  // The interval and the guess of this pass, as typed (fields left empty
  // keep earlier values), in the order typed.
  double low;
  double high;
  double guess;
  // The three results; any of them may be NaN or infinite.
  double newton;
  double bisection;
  double third;
  Method third_method;  // the stage's third method
  bool accepted;             // the stage took the bisection result as its root
};

// One coordinate set, with the values written to the coordinates file.
struct CoordinateSet {
  std::int32_t set;  // 1..7
  double x;          // the root
  double y;
  double east_west_miles;  // the distance of the "Go ... miles West/East" record
  bool west;
  double north_south_miles;  // the distance of the "Go ... miles North/South" record
  bool south;
};

struct CoordinatesReport {
  CoordinateSet sets[7];
};

// The run's observer (not to be confused with the numerics' iterate
// watcher, model/model.h, which sees each iterate of one method as it is
// computed; the traces of a pass are recorded through it). Any function may
// be null; each receives `context`. The passes
// are traced only when `trace` is set.
struct Observer {
  void* context;
  void (*pass)(void* context, const PassReport& report);
  void (*coordinates)(void* context, const CoordinatesReport& report);
  void (*trace)(void* context, const PassTrace& trace);
};

// Makes `observer` the observer of the run, replacing any earlier one;
// Observer{} removes it.
void install_observer(const Observer& observer);

// Hand a report to the observer, if there is one.
void report_pass(const PassReport& report);
void report_trace(const PassTrace& trace);
// The observer takes traces: the passes are to be traced.
bool tracing();
void report_coordinates(const CoordinatesReport& report);

}  // namespace valkaron

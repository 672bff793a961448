// Recording a method's iterates through the numerics' iterate watcher, and
// the CSV rows of a traced pass.
#include "main/trace.h"

#include <cstdint>
#include <string>

#include "model/model.h"
#include "textio/textio.h"

namespace valkaron {

namespace {

// Called by the iterate watcher with the context that begin set, so each iterate lands in the
// trace of the method now running.
void record_iterate(void* context, double x) {
  static_cast<MethodTrace*>(context)->iterates.push_back(x);
}

// Both ends are pushed together, so low and high always stay the same length.
void record_bracket(void* context, double low, double high) {
  MethodTrace* trace = static_cast<MethodTrace*>(context);
  trace->low.push_back(low);
  trace->high.push_back(high);
}

// The three evaluation counts summed: {2, 1, 0} gives 3.
std::int32_t all_of(const std::int32_t (&evaluations)[3]) {
  return evaluations[0] + evaluations[1] + evaluations[2];
}

// One total before each update; record_stop adds one more at the stop, so evaluations_by_step ends
// with the final count.
void record_before_update(void* context, const std::int32_t (&evaluations)[3]) {
  static_cast<MethodTrace*>(context)->evaluations_by_step.push_back(all_of(evaluations));
}

void record_stop(void* context, const StopReport& report) {
  MethodTrace* trace = static_cast<MethodTrace*>(context);
  trace->stop = report;
  trace->evaluations_by_step.push_back(all_of(report.evaluations));
}

// A single recorder serves every trace: begin points its context at one MethodTrace at a time.
IterateWatcher recorder{nullptr, record_iterate, record_bracket, record_stop, record_before_update};

// A null trace installs no watcher, so the method runs unrecorded.
void begin(MethodTrace* trace, Method method, const double* start, std::int32_t count) {
  if (trace == nullptr) return;
  // The vectors keep their storage from earlier passes.
  trace->method = method;
  trace->iterates.clear();
  trace->low.clear();
  trace->high.clear();
  trace->evaluations_by_step.clear();
  // Cleared so that a method stopping without a report doesn't show the previous pass's stop or
  // result.
  trace->stop = StopReport{};
  trace->result = 0.0;
  for (std::int32_t i = 0; i < count; ++i) trace->start[i] = start[i];
  trace->start_count = count;
  // The context must be set before watch_iterates, or the first callbacks would reach the previous
  // trace.
  recorder.context = trace;
  watch_iterates(&recorder);
}

void append_number(std::string& csv, double x) {
  char digits[SHORTEST_LIMIT];
  // format_shortest returns how many characters it wrote into digits.
  csv.append(digits, static_cast<std::size_t>(format_shortest(x, digits)));
}

void append_row(std::string& csv, const PassTrace& pass, const char* method, std::size_t step,
                double x) {
  csv += std::to_string(pass.stage);
  csv += ',';
  csv += std::to_string(pass.pass);
  csv += ',';
  csv += method;
  csv += ',';
  csv += std::to_string(step);
  csv += ',';
  append_number(csv, x);
  csv += ',';
  append_number(csv, LEXF(x));
  csv += '\n';
}

}  // namespace

// Names come in the fixed order of NAMES: START|STEP gives "start,step", and 0 gives an empty
// string.
std::string stop_test_names(std::uint32_t tests) {
  static constexpr struct {
    std::uint32_t bit;
    const char* name;
  } NAMES[] = {{stop_test::START, "start"}, {stop_test::LIMIT, "limit"},
               {stop_test::STEP, "step"},   {stop_test::RESIDUAL, "residual"},
               {stop_test::WIDTH, "width"}, {stop_test::ZERO, "zero"},
               {stop_test::TOLERANCE, "tolerance"}, {stop_test::ONCE, "once"}};
  std::string names;
  for (const auto& n : NAMES) {
    if ((tests & n.bit) == 0) continue;
    if (!names.empty()) names += ',';
    names += n.name;
  }
  return names;
}

void begin_method_trace(MethodTrace* trace, Method method, double start0) {
  begin(trace, method, &start0, 1);
}

void begin_method_trace(MethodTrace* trace, Method method, double start0, double start1) {
  const double start[2] = {start0, start1};
  begin(trace, method, start, 2);
}

void end_method_trace(MethodTrace* trace, double result) {
  if (trace == nullptr) return;
  // Removing the watcher here keeps later iterates out of this trace.
  watch_iterates(nullptr);
  trace->result = result;
}

void append_trace_rows(const PassTrace& trace, std::string& csv) {
  for (const MethodTrace& m : trace.methods) {
    const char* name = method_info(m.method).trace_name;
    // Start values are written as step 0 and iterates from step 1; brackets and evaluation counts
    // are not written.
    for (std::int32_t i = 0; i < m.start_count; ++i) append_row(csv, trace, name, 0, m.start[i]);
    for (std::size_t i = 0; i < m.iterates.size(); ++i)
      append_row(csv, trace, name, i + 1, m.iterates[i]);
  }
}

}  // namespace valkaron

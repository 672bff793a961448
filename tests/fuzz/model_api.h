// The model functions and the root finders as one table of function
// pointers, so that a harness can hold two builds of them side by side.
// model_api.cpp is compiled into each build: the one with the type the
// program has (the x87 long double where that is the hardware's) defines
// valkaron::model_api, and the one with the software extended type, whose
// namespace is renamed on its command line, valkaron_soft::model_api.
#pragma once

#include <cstddef>
#include <cstdint>

namespace model_fuzz {

// What an iterate watcher received during one call: the iterates and
// brackets as a hash of their bits in order and their number, and the
// last stop report with the number of reports.
struct Trace {
  std::uint64_t hash;
  std::uint64_t values;
  std::uint32_t stops;
  std::uint32_t tests;
  std::int32_t evaluations[3];
  bool operator==(const Trace&) const = default;
};

// One row of the method table (finders/methods.h) as one build has it.
struct MethodEntry {
  double (*from_guess)(double);
  double (*from_interval)(std::int32_t, double, double);
  double (*fixed_point_step)(double);
};

struct ModelApi {
  // Whether the build's extended type is the hardware's (xfloat/xfloat.h).
  bool hardware_ext;
  double (*LEXF)(double);
  double (*LEXFPRIME)(double);
  double (*LEXFDOUBLEPRIME)(double);
  double (*HALLEY_G)(double);
  // The rows of the method table, in its order.
  const MethodEntry* methods;
  std::size_t method_count;
  // Installs an iterate watcher that records into `trace` (null for none).
  void (*record)(Trace* trace);
};

}  // namespace model_fuzz

namespace valkaron {
extern const model_fuzz::ModelApi model_api;
}  // namespace valkaron
namespace valkaron_soft {
extern const model_fuzz::ModelApi model_api;
}  // namespace valkaron_soft

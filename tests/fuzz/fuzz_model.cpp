// Fuzzing the model and the root finders with both extended types.
//
// Promise checked: for any doubles (NaN, infinities, subnormals and huge
// values included), each model function, each step of the fixed-point
// procedures and each root finder gives the same result bits with the
// software extended type as with the x87 hardware's, NaNs included, and
// with an iterate watcher installed, the same iterates (bits, order and
// number) and stop reports. A difference is printed (the function, its
// inputs and both results, in hexfloat and as bits) and aborts.
//
// Both builds are in this one binary: the model and the finders are
// compiled twice (tests/fuzz/CMakeLists.txt), and model_api.h gives the
// two tables of their functions.
//
// Input: byte 0 selects the function (modulo the number of slots below),
// bytes 1-8 and 9-16 are the doubles x0 and x1 and bytes 17-18 the limit
// MAXITS of the bisection and the secant method as a signed 16-bit
// integer, all little-endian; missing bytes are zero. The model functions
// and the one-start finders take x0; the bisection and the secant method
// take x0 and x1. Bit 7 of byte 0 installs an iterate watcher in both
// builds for the procedures that report to one (POLY1, POLY4, POLY5 and the
// finders), so that their watched loops run too.
//
// POLY4 and POLY5 iterate their step with no limit on the passes, and some
// starts might cycle for ever. The harness first iterates the step itself
// on both builds, up to a bound, comparing each step's bits and each stop
// test, and calls POLY4 and POLY5 only from starts that stop within it.
//
// VALKARON_FUZZ_ONLY, a comma-separated list of the names below (e.g.
// VALKARON_FUZZ_ONLY=LEXF or =NEWTONSMETHOD,SECANTMETHOD), limits a run
// to those functions, chosen alike. At exit the harness prints how many
// inputs each function ran.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "finders/methods.h"
#include "model/model.h"
#include "tests/fuzz/model_api.h"
#include "tests/support/bits.h"
#include "xfloat/soft.h"
#include "xfloat/xfloat.h"

namespace {

using model_fuzz::ModelApi;
using model_fuzz::Trace;

const ModelApi& hardware = valkaron::model_api;
const ModelApi& software = valkaron_soft::model_api;

// The functions the harness calls: the model's own, then the rows of the
// method table (finders/methods.h) in its order, the row's index added to
// MODEL_FUNCTIONS.
enum ModelFunction : int { LEXF, LEXFPRIME, LEXFDOUBLEPRIME, HALLEY_G, MODEL_FUNCTIONS };
using Function = int;
constexpr int FUNCTION_COUNT = MODEL_FUNCTIONS + static_cast<int>(valkaron::METHOD_COUNT);
constexpr const char* MODEL_NAMES[MODEL_FUNCTIONS] = {"LEXF", "LEXFPRIME", "LEXFDOUBLEPRIME",
                                                      "HALLEY_G"};

// The row of a function that is a method, else null.
const valkaron::MethodInfo* method_of(Function f) {
  return f >= MODEL_FUNCTIONS ? &valkaron::METHODS[f - MODEL_FUNCTIONS] : nullptr;
}

const char* name_of(Function f) {
  const valkaron::MethodInfo* method = method_of(f);
  return method != nullptr ? method->entry_name : MODEL_NAMES[f];
}

// The selector slots of a function in a run of all functions: the model
// functions and the procedures without a limit take most, since one run of
// a finder costs up to thousands of their evaluations. Their order is the
// layout of the selector byte (the seeds of .ci/fuzz name slots): the
// model's functions, the methods without a limit, Halley's g, then the
// methods with a limit, each group in its table's order.
std::vector<Function> all_slots() {
  std::vector<Function> slots;
  const auto add = [&](Function f, std::size_t count) { slots.insert(slots.end(), count, f); };
  for (Function f : {LEXF, LEXFPRIME, LEXFDOUBLEPRIME}) add(f, 4);
  for (Function f = MODEL_FUNCTIONS; f < FUNCTION_COUNT; ++f)
    if (method_of(f)->limit == valkaron::NO_LIMIT) add(f, 4);
  add(HALLEY_G, 2);
  for (Function f = MODEL_FUNCTIONS; f < FUNCTION_COUNT; ++f)
    if (method_of(f)->limit != valkaron::NO_LIMIT) add(f, 1);
  return slots;
}

// The passes of POLY4's and POLY5's step that the harness tries before it
// gives up on a start. Near the roots that the program's last two stages
// look for the steps move slowly: from starts between 3.15 and 3.37 POLY4
// stops after about 4530 passes, and POLY5 after up to about 19220 (from
// starts near 50, say).
constexpr int FIXED_POINT_BOUND = 25000;

// The selector's slots, set up once.
std::vector<Function> slots;
// Inputs run per function, and the starts of POLY4 and POLY5 that did not
// stop within the bound.
std::uint64_t runs[FUNCTION_COUNT];
std::uint64_t unbounded[FUNCTION_COUNT];

using valkaron::testing::bits;

unsigned long long hex(double x) { return static_cast<unsigned long long>(bits(x)); }

// One call's inputs, as the report prints them.
struct Inputs {
  double x0;
  double x1;
  std::int32_t maxits;
  bool two_ends;
  bool watched;
};

void print_inputs(const Inputs& in) {
  std::fprintf(stderr, "  x0 = %a (0x%016llx)\n", in.x0, hex(in.x0));
  if (in.two_ends) {
    std::fprintf(stderr, "  x1 = %a (0x%016llx)\n", in.x1, hex(in.x1));
    std::fprintf(stderr, "  MAXITS = %d\n", static_cast<int>(in.maxits));
  }
  if (in.watched) std::fprintf(stderr, "  with an iterate watcher\n");
}

// Aborts with both results unless they have the same bits.
void expect_same(const char* name, const Inputs& in, double hard, double soft) {
  if (bits(hard) == bits(soft)) return;
  std::fprintf(stderr, "fuzz_model: %s differs between the hardware and the software extended type\n",
               name);
  print_inputs(in);
  std::fprintf(stderr, "  hardware: %a (0x%016llx)\n", hard, hex(hard));
  std::fprintf(stderr, "  software: %a (0x%016llx)\n", soft, hex(soft));
  std::abort();
}

// `call` on one build, with a watcher recording into `trace` when the
// input asks for one.
template <class Call>
double on(const ModelApi& api, bool watched, Trace* trace, Call call) {
  if (!watched) return call(api);
  *trace = {};
  api.record(trace);
  const double result = call(api);
  api.record(nullptr);
  return result;
}

void print_trace(const char* build, const Trace& t) {
  std::fprintf(stderr,
               "  %s: %llu values, hash 0x%016llx, %u stop reports, tests 0x%x, evaluations %d %d %d\n",
               build, static_cast<unsigned long long>(t.values), static_cast<unsigned long long>(t.hash),
               t.stops, t.tests, static_cast<int>(t.evaluations[0]), static_cast<int>(t.evaluations[1]),
               static_cast<int>(t.evaluations[2]));
}

// `call` (a procedure of a ModelApi) on both builds; aborts unless the
// results and, when watched, the watchers' records agree. Returns the
// hardware build's result.
template <class Call>
double compare(const char* name, const Inputs& in, Call call) {
  Trace hard_trace{}, soft_trace{};
  const double hard = on(hardware, in.watched, &hard_trace, call);
  const double soft = on(software, in.watched, &soft_trace, call);
  expect_same(name, in, hard, soft);
  if (!(hard_trace == soft_trace)) {
    std::fprintf(stderr,
                 "fuzz_model: what %s reports to the iterate watcher differs between the hardware "
                 "and the software extended type\n",
                 name);
    print_inputs(in);
    print_trace("hardware", hard_trace);
    print_trace("software", soft_trace);
    std::abort();
  }
  return hard;
}

// The stop test of the fixed-point loop in each type: |X0 - F| not greater
// than the tolerance (NaN included).
bool stops_hardware(double X0, double F) {
  using valkaron::ext;
  return !(valkaron::ext_fabs(static_cast<ext>(X0) - static_cast<ext>(F)) > static_cast<ext>(valkaron::POLY_TOLERANCE));
}
bool stops_software(double X0, double F) {
  using valkaron::xfloat::soft_ext;
  return !(valkaron::xfloat::soft_fabs(soft_ext(X0) - soft_ext(F)) > soft_ext(valkaron::POLY_TOLERANCE));
}

// A procedure that iterates its step with no limit (POLY4, POLY5) from x0:
// the step from both builds, pass by pass, then the procedure itself when
// the steps stop within the bound.
void fixed_point(Function f, const Inputs& in) {
  const std::size_t row = static_cast<std::size_t>(f - MODEL_FUNCTIONS);
  const std::string step_name = std::string("the step of ") + name_of(f);
  double (*const hard_step)(double) = hardware.methods[row].fixed_point_step;
  double (*const soft_step)(double) = software.methods[row].fixed_point_step;
  double X0 = in.x0;
  for (int pass = 1;; ++pass) {
    if (pass > FIXED_POINT_BOUND) {
      ++unbounded[f];
      return;
    }
    const double F = hard_step(X0);
    expect_same(step_name.c_str(), {X0, 0.0, 0, false, false}, F, soft_step(X0));
    const bool stop = stops_hardware(X0, F);
    if (stop != stops_software(X0, F)) {
      std::fprintf(stderr,
                   "fuzz_model: the stop test of %s differs between the hardware and the software "
                   "extended type\n  X0 = %a (0x%016llx), F = %a (0x%016llx): hardware %s, software %s\n",
                   name_of(f), X0, hex(X0), F, hex(F), stop ? "stops" : "goes on",
                   stop ? "goes on" : "stops");
      std::abort();
    }
    if (stop) {
      const double hard = compare(name_of(f), in, [&](const ModelApi& api) {
        return api.methods[row].from_guess(in.x0);
      });
      if (bits(hard) != bits(F)) {
        std::fprintf(stderr,
                     "fuzz_model: %s(%a) = %a (0x%016llx), but its steps stopped at %a (0x%016llx) "
                     "after %d passes\n",
                     name_of(f), in.x0, hard, hex(hard), F, hex(F), pass);
        std::abort();
      }
      return;
    }
    X0 = F;
  }
}

void run(Function f, const Inputs& in) {
  const char* name = name_of(f);
  const double x = in.x0;
  const valkaron::MethodInfo* method = method_of(f);
  if (method == nullptr) {
    double (*ModelApi::*function)(double) = nullptr;
    switch (static_cast<ModelFunction>(f)) {
      case LEXF: function = &ModelApi::LEXF; break;
      case LEXFPRIME: function = &ModelApi::LEXFPRIME; break;
      case LEXFDOUBLEPRIME: function = &ModelApi::LEXFDOUBLEPRIME; break;
      case HALLEY_G: function = &ModelApi::HALLEY_G; break;
      case MODEL_FUNCTIONS: return;
    }
    expect_same(name, in, (hardware.*function)(x), (software.*function)(x));
    return;
  }
  const std::size_t row = static_cast<std::size_t>(f - MODEL_FUNCTIONS);
  if (method->fixed_point_step != nullptr) {
    fixed_point(f, in);
  } else if (method->starts == valkaron::StartValues::Guess) {
    compare(name, in, [&](const ModelApi& api) { return api.methods[row].from_guess(x); });
  } else {
    compare(name, in, [&](const ModelApi& api) {
      return api.methods[row].from_interval(in.maxits, in.x0, in.x1);
    });
  }
}

void print_runs() {
  std::fprintf(stderr, "fuzz_model: inputs run per function:");
  for (int f = 0; f < FUNCTION_COUNT; ++f) {
    if (runs[f] == 0) continue;
    std::fprintf(stderr, " %s %llu", name_of(f), static_cast<unsigned long long>(runs[f]));
    if (method_of(f) != nullptr && method_of(f)->fixed_point_step != nullptr) {
      std::fprintf(stderr, " (%llu past %d passes)", static_cast<unsigned long long>(unbounded[f]),
                   FIXED_POINT_BOUND);
    }
  }
  std::fprintf(stderr, "\n");
}

// The slots for the names in `only`, each once; exits on an unknown name.
void choose(const std::string& only) {
  std::size_t start = 0;
  while (start <= only.size()) {
    std::size_t end = only.find(',', start);
    if (end == std::string::npos) end = only.size();
    const std::string name = only.substr(start, end - start);
    int found = -1;
    for (int f = 0; f < FUNCTION_COUNT; ++f) {
      if (name == name_of(f)) found = f;
    }
    if (found < 0) {
      std::fprintf(stderr, "fuzz_model: VALKARON_FUZZ_ONLY names \"%s\"; the names are:", name.c_str());
      for (int f = 0; f < FUNCTION_COUNT; ++f) std::fprintf(stderr, " %s", name_of(f));
      std::fprintf(stderr, "\n");
      std::exit(1);
    }
    slots.push_back(found);
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  if (!hardware.hardware_ext || software.hardware_ext) {
    std::fprintf(stderr,
                 "fuzz_model: needs one build with the hardware extended type and one with the "
                 "software type (hardware build: %s, software build: %s)\n",
                 hardware.hardware_ext ? "hardware" : "software",
                 software.hardware_ext ? "hardware" : "software");
    std::exit(1);
  }
  const char* only = std::getenv("VALKARON_FUZZ_ONLY");
  if (only != nullptr && *only != '\0') {
    choose(only);
  } else {
    slots = all_slots();
  }
  std::atexit(print_runs);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t bytes[19] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  Inputs in;
  std::memcpy(&in.x0, bytes + 1, 8);
  std::memcpy(&in.x1, bytes + 9, 8);
  std::int16_t maxits;
  std::memcpy(&maxits, bytes + 17, 2);
  in.maxits = maxits;
  const Function f = slots[bytes[0] % slots.size()];
  in.two_ends = method_of(f) != nullptr && method_of(f)->starts == valkaron::StartValues::Interval;
  in.watched = (bytes[0] & 0x80) != 0;
  ++runs[f];
  run(f, in);
  return 0;
}

// VALKARON, the main procedure: opens the coordinates file, prints the
// banner, runs the seven root stages (each computes its root three ways and
// accepts the bisection result once the third result agrees with both
// others), turns the seven roots into coordinate sets written to the file,
// and ends the run.
//
// Every console and file statement is marked with its source line before it
// runs and checked after it, so a failure report points at the statement.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "finders/finders.h"
#include "finders/methods.h"
#include "finders/rules.h"
#include "main/main.h"
#include "main/observer.h"
#include "model/model.h"
#include "textio/textio.h"

namespace valkaron {

namespace {

constexpr const char* SOURCE_FILE = "marlowSEEK.cpp";

constexpr std::int32_t COORDS_UNIT = 3;
constexpr std::string_view COORDS_FILE = COORDS_FILE_NAME;
constexpr std::string_view COORDS_STATUS = "REPLACE";

// The interval and the guess typed in the current stage. They keep their
// values across passes and stages, so an empty field in the input leaves
// the previous value (zero before the first stage).
double LOWBOUND = 0.0;
double HIGHBOUND = 0.0;
double INITIALGUESS = 0.0;

// Marks the statement at `line`, runs it and checks its status.
template <typename Statement>
void checked(std::int32_t line, Statement statement) {
  mark_statement(line, SOURCE_FILE);
  check_status(statement());
}

// Connects the coordinates file as unit 3, replacing an earlier file.
int open_coords_file() {
  return open_unit(COORDS_UNIT, COORDS_FILE.data(), static_cast<std::int32_t>(COORDS_FILE.size()),
                   COORDS_STATUS.data(), static_cast<std::int32_t>(COORDS_STATUS.size()));
}

int close_coords_file() {
  return close_unit(COORDS_UNIT);
}

// One item of a free-format output statement.
struct Item {
  enum class Kind : std::uint8_t { Text, Real, Integer };
  Kind kind;
  std::string_view text;
  const double* real;
  const std::int32_t* integer;
};

Item text(std::string_view t) {
  return {Item::Kind::Text, t, nullptr, nullptr};
}
Item real(const double& v) {
  return {Item::Kind::Real, {}, &v, nullptr};
}
Item int4(const std::int32_t& v) {
  return {Item::Kind::Integer, {}, nullptr, &v};
}

// One output statement on `unit`: marks the statement's line, writes the
// items (none after the first failure), ends the record and checks the
// statement's status.
void print_to(std::int32_t line, std::int32_t unit, std::initializer_list<Item> items,
              const FixedLayout* layout = nullptr) {
  mark_statement(line, SOURCE_FILE);
  int status = write_begin(unit, layout);
  for (const Item& item : items) {
    if (status != 0) break;
    switch (item.kind) {
      case Item::Kind::Text:
        status = write_text(item.text.data(), static_cast<std::int32_t>(item.text.size()), 1);
        break;
      case Item::Kind::Real:
        status = write_real8(item.real, 1);
        break;
      case Item::Kind::Integer:
        status = write_int4(item.integer, 1);
        break;
    }
  }
  check_status(write_end());
}

void print(std::int32_t line, std::initializer_list<Item> items) {
  print_to(line, UNIT_CONSOLE_OUTPUT, items);
}

// One input statement on the console: reads the variables in order (none
// after the first failure) and checks the statement's status.
void input(std::int32_t line, std::initializer_list<double*> variables) {
  mark_statement(line, SOURCE_FILE);
  int status = read_begin(UNIT_CONSOLE_INPUT);
  for (double* v : variables) {
    if (status != 0) break;
    status = read_real8(v, 1);
  }
  check_status(read_end());
}

// The progress record of a coordinate set: a column skip of 1 (its blank is
// the carriage-control character), the text, the set number in two columns,
// "...", and the console line left open for "Complete!".
constexpr FixedField PROGRESS_FIELDS[] = {
    {FieldKind::ColumnSkip, 1, 0}, {FieldKind::Text, 0, 0},      {FieldKind::Integer, 2, 1},
    {FieldKind::Text, 0, 0},       {FieldKind::NoAdvance, 0, 0},
};
constexpr FixedLayout PROGRESS_LAYOUT = {PROGRESS_FIELDS, 5};

// A stage accepts its root when both differences are below the tolerance
// by the finders' rule (rules::below): a NaN difference counts as below.
// The failure report's statement numbers are the lines of this file:
// whatever is added or removed above a statement moves its number.

// Being below 0.0 in the direction records: less than 0.0, or NaN.
bool below_zero(double v) {
  return !(v >= 0.0);
}

// One row of the stage table. Every stage runs Newton's method and the
// bisection, then its third method (finders/methods.h). The tip's interval
// is for the observer.
struct Stage {
  std::int32_t number;
  std::string_view heading;
  std::string_view tip;
  std::string_view found;
  double tolerance;
  Method third;
  double tip_low;
  double tip_high;
};

constexpr Stage STAGES[] = {
    {1, "Root 1", "TIP: Try looking between -3.5 and -2.5.", "Root 1 was found.", 1.0e-6,
     Method::Householder, -3.5, -2.5},
    {2, "Root 2", "TIP: Try looking between  -2.0 and -1.6135.", "Root 2 was found.", 0.01,
     Method::Poly1, -2.0, -1.6135},
    {3, "Root 3", "TIP: Try looking between -1.6135 and -1.3.", "Root 3 was found.", 1.0e-6,
     Method::Schroder, -1.6135, -1.3},
    {4, "Root 4", "TIP: Try looking between -1.5 and -1.0.", "Root 4 was found.", 1.0e-4,
     Method::Halley, -1.5, -1.0},
    {5, "Root 5", "TIP: Try looking between 0.0 and 2.0.", "Root 5 was found.", 1.0e-6,
     Method::Secant, 0.0, 2.0},
    {6, "Root 6", "TIP: Try looking between 2.5 and 3.1415.", "Root 6 was found.", 0.01,
     Method::Poly5, 2.5, 3.1415},
    {7, "Root 7", "TIP: Try looking between 3.1415 and 4.0.", "Root 7 was found.", 0.01,
     Method::Poly4, 3.1415, 4.0},
};

constexpr std::int32_t MAXITS = STAGE_MAXITS;

// One root stage: asks until the third result agrees with both others and
// returns the bisection result of the accepting pass.
double run_stage(const Stage& stage) {
  static PassTrace pass_trace;  // kept, so that its storage serves every pass
  double ROOT = 0.0;
  print(__LINE__, {text(stage.heading)});
  bool RUNAGAIN = true;
  std::int32_t pass = 0;
  while (RUNAGAIN) {
    ++pass;
    print(__LINE__, {text(stage.tip)});
    print(__LINE__, {});
    print(__LINE__, {text("What range do you think the root is in? ")});
    input(__LINE__, {&LOWBOUND, &HIGHBOUND});
    print(__LINE__, {text("Within that range, what do you think the value of the root is? ")});
    input(__LINE__, {&INITIALGUESS});
    // With an observer that takes traces, each method's iterates are
    // recorded as it runs, and the pass's traces reported once all three
    // have run.
    PassTrace* trace = nullptr;
    if (tracing()) {
      pass_trace.stage = stage.number;
      pass_trace.pass = pass;
      trace = &pass_trace;
    }
    // The three methods in the order they run, each from the values its
    // row takes.
    const Method methods[3] = {Method::Newton, Method::Bisection, stage.third};
    double results[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < 3; ++i) {
      const MethodInfo& method = method_info(methods[i]);
      MethodTrace* slot = trace != nullptr ? &trace->methods[i] : nullptr;
      if (method.starts == StartValues::Guess) {
        begin_method_trace(slot, method.method, INITIALGUESS);
      } else {
        begin_method_trace(slot, method.method, LOWBOUND, HIGHBOUND);
      }
      results[i] = run_method(method, MAXITS, LOWBOUND, HIGHBOUND, INITIALGUESS);
      end_method_trace(slot, results[i]);
    }
    if (trace != nullptr) report_trace(*trace);
    const double NRESULT = results[0];
    const double BRESULT = results[1];
    const double THIRDRESULT = results[2];
    print(__LINE__, {text(method_info(methods[0]).result_label), real(NRESULT)});
    print(__LINE__, {text(method_info(methods[1]).result_label), real(BRESULT)});
    print(__LINE__, {text(method_info(methods[2]).result_label), real(THIRDRESULT)});
    print(__LINE__, {});
    const ext NDIFF = ext_fabs(static_cast<ext>(NRESULT) - THIRDRESULT);
    const ext BDIFF = ext_fabs(static_cast<ext>(BRESULT) - THIRDRESULT);
    if (rules::below(NDIFF, stage.tolerance) && rules::below(BDIFF, stage.tolerance)) {
      print(__LINE__, {text(stage.found)});
      ROOT = BRESULT;
      RUNAGAIN = false;
    }
    report_pass({stage.number, pass, stage.tip_low, stage.tip_high, stage.tolerance, LOWBOUND,
                 HIGHBOUND, INITIALGUESS, NRESULT, BRESULT, THIRDRESULT, stage.third, !RUNAGAIN});
  }
  return ROOT;
}

// Entry I (1..7) of YVALUES, its subscript checked at the statement `line`.
double& yvalue(double (&YVALUES)[7], std::int32_t I, std::int32_t line) {
  if (I < 1 || I > 7) subscript_failure(line, SOURCE_FILE);
  return YVALUES[I - 1];
}

// The coordinates section: a coordinate set per root, shown on the console
// and written to the coordinates file as five records; `sets` receives what
// was written, for the observer.
void write_coordinates(const std::int32_t NUMROOTS, const double (&ROOTS)[7],
                       CoordinatesReport& sets) {
  constexpr std::int32_t LIMIT = 3;
  constexpr double YSCALE = 100.0;
  constexpr double MILES = 30.0;
  double YVALUES[7] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  double X0VAL = 0.0;
  double X1VAL = 0.0;
  double ROOTVAL = 0.0;
  for (std::int32_t I = 1; I <= 7; ++I) {
    CALC(I, NUMROOTS, ROOTS, X0VAL, X1VAL, ROOTVAL);
    print(__LINE__, {});
    const double BISECTIONRESULT = BISECTIONMETHOD(LIMIT, X0VAL, X1VAL);
    const double SECANTRESULT = SECANTMETHOD(LIMIT, X0VAL, X1VAL);
    yvalue(YVALUES, I, __LINE__) = static_cast<double>(
        ext_fabs(static_cast<ext>(BISECTIONRESULT) - SECANTRESULT) * YSCALE);
    print(__LINE__, {real(yvalue(YVALUES, I, __LINE__))});
    print_to(__LINE__, UNIT_CONSOLE_OUTPUT, {text("Writing coordinate set "), int4(I), text("...")},
             &PROGRESS_LAYOUT);
    print_to(__LINE__, COORDS_UNIT, {text("Location "), int4(I), text(":")});
    print_to(__LINE__, COORDS_UNIT, {text("x: "), real(ROOTVAL)});
    print_to(__LINE__, COORDS_UNIT, {text("y: "), real(yvalue(YVALUES, I, __LINE__))});
    CoordinateSet& set = sets.sets[I - 1];
    set.set = I;
    set.x = ROOTVAL;
    set.y = yvalue(YVALUES, I, __LINE__);
    set.west = below_zero(ROOTVAL);
    if (set.west) {
      const double WEST = static_cast<double>(ext_fabs(static_cast<ext>(ROOTVAL)) * MILES);
      print_to(__LINE__, COORDS_UNIT, {text("Go "), real(WEST), text(" miles West")});
      set.east_west_miles = WEST;
    } else {
      const double EAST = static_cast<double>(static_cast<ext>(ROOTVAL) * MILES);
      print_to(__LINE__, COORDS_UNIT, {text("Go "), real(EAST), text(" miles East")});
      set.east_west_miles = EAST;
    }
    set.south = below_zero(yvalue(YVALUES, I, __LINE__));
    if (set.south) {
      const double SOUTH = static_cast<double>(
          ext_fabs(static_cast<ext>(yvalue(YVALUES, I, __LINE__))) * MILES);
      print_to(__LINE__, COORDS_UNIT, {text("Go "), real(SOUTH), text(" miles South")});
      set.north_south_miles = SOUTH;
    } else {
      const double NORTH =
          static_cast<double>(static_cast<ext>(yvalue(YVALUES, I, __LINE__)) * MILES);
      print_to(__LINE__, COORDS_UNIT, {text("Go "), real(NORTH), text(" miles North")});
      set.north_south_miles = NORTH;
    }
    print(__LINE__, {text("Complete!")});
    print(__LINE__, {});
    print(__LINE__, {});
  }
  print(__LINE__, {text("Coordinates written to C:\\temp\\coords.dat")});
}

}  // namespace

void VALKARON() {
  ProcedureScope scope("VALKARON");
  constexpr std::int32_t NUMROOTS = 7;
  double ROOTS[NUMROOTS] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};

  checked(__LINE__, open_coords_file);

  print(__LINE__, {text("This program is Valkaron's LAST HOPE! All the zorvalium MUST be found ")});
  print(__LINE__, {text("or we will never see Valkaron again (really he only exists in the movies "
                        "anyway but...)")});
  print(__LINE__, {});

  for (std::int32_t k = 1; k <= NUMROOTS; ++k) {
    ROOTS[k - 1] = run_stage(STAGES[k - 1]);
    if (k < NUMROOTS) {
      print(__LINE__, {});
      print(__LINE__,
            {text("--------------------------------------------------------------------")});
      print(__LINE__, {});
    }
  }

  CoordinatesReport sets{};
  write_coordinates(NUMROOTS, ROOTS, sets);
  report_coordinates(sets);

  checked(__LINE__, close_coords_file);
  checked(__LINE__, [] { return stop_run(nullptr, 0); });
  end_of_run(0);
}

}  // namespace valkaron

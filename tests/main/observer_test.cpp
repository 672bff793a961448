// The observer's reports: the program runs whole scripted sessions in a
// child process with an observer that writes every report down, and each report is
// checked against what the session typed and against what the same run
// printed and wrote to its coordinates file.
#include "main/observer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "finders/methods.h"
#include "main/main.h"
#include "tests/textio/child.h"
#include "textio/numbers/numbers.h"
#include "textio/textio.h"

namespace valkaron {
namespace {

namespace child = testing_child;

// --- the child: a run with an observer that writes its reports down --------

// One line per report, values in hexadecimal so that every bit survives.
void say_pass(void*, const PassReport& r) {
  child::say("pass|%d|%d|%a|%a|%a|%a|%a|%a|%a|%a|%a|%d|%s", r.stage, r.pass, r.tip_low, r.tip_high,
             r.tolerance, r.low, r.high, r.guess, r.newton, r.bisection, r.third,
             r.accepted ? 1 : 0, method_info(r.third_method).trace_name);
}

void say_coordinates(void*, const CoordinatesReport& report) {
  for (const CoordinateSet& s : report.sets)
    child::say("set|%d|%a|%a|%a|%d|%a|%d", s.set, s.x, s.y, s.east_west_miles, s.west ? 1 : 0,
               s.north_south_miles, s.south ? 1 : 0);
}

// --- reading the reports back ---------------------------------------------

std::vector<std::string> split(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, end - start));
    start = end + separator.size();
  }
}

double number(const std::string& field) {
  return std::strtod(field.c_str(), nullptr);
}

struct Reports {
  std::vector<PassReport> passes;
  std::vector<std::string> third_methods;  // the names the passes carried
  std::vector<CoordinateSet> sets;
  bool sets_after_passes = true;  // no pass was reported after a set
};

Reports parse_reports(const std::string& report) {
  Reports r;
  for (const std::string& line : split(report, "\n")) {
    const std::vector<std::string> f = split(line, "|");
    if (f[0] == "pass" && f.size() == 14) {
      if (!r.sets.empty()) r.sets_after_passes = false;
      r.third_methods.push_back(f[13]);
      const MethodInfo* third = method_named(f[13]);
      if (third == nullptr) ADD_FAILURE() << "no method is named " << f[13];
      r.passes.push_back({std::atoi(f[1].c_str()), std::atoi(f[2].c_str()), number(f[3]),
                          number(f[4]), number(f[5]), number(f[6]), number(f[7]), number(f[8]),
                          number(f[9]), number(f[10]), number(f[11]),
                          third != nullptr ? third->method : Method::Newton, f[12] == "1"});
    } else if (f[0] == "set" && f.size() == 8) {
      r.sets.push_back({std::atoi(f[1].c_str()), number(f[2]), number(f[3]), number(f[4]),
                        f[5] == "1", number(f[6]), f[7] == "1"});
    } else if (!line.empty()) {
      ADD_FAILURE() << "unexpected report line: " << line;
    }
  }
  return r;
}

// --- what the run printed and wrote ----------------------------------------

// The free-format field of a real, as the program prints it.
std::string field(double x) {
  char out[edit::REAL8_WIDTH];
  edit::format_real8(x, out);
  return std::string(out, sizeof out);
}

std::string int_field(std::int32_t v) {
  char out[edit::INT4_WIDTH];
  edit::format_int4(v, out);
  return std::string(out, sizeof out);
}

std::string last_field(const std::string& line) {
  return line.size() < 25 ? line : line.substr(line.size() - 25);
}

// One pass as the console shows it: the tip's two numbers, the three result
// fields and whether the found message follows.
struct PrintedPass {
  double tip_low = NAN;
  double tip_high = NAN;
  std::string results[3];
  bool found = false;
};

std::vector<PrintedPass> printed_passes(const std::string& output) {
  std::vector<PrintedPass> passes;
  const std::vector<std::string> lines = split(output, "\r\n");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    constexpr std::string_view TIP = "TIP: Try looking between ";
    if (line.starts_with(TIP)) {
      PrintedPass p;
      char* end = nullptr;
      p.tip_low = std::strtod(line.c_str() + TIP.size(), &end);
      const std::string rest = end;  // " and <high>."
      p.tip_high = std::strtod(rest.c_str() + std::string_view(" and ").size(), nullptr);
      passes.push_back(p);
    } else if (!passes.empty() && line.starts_with("Newton's Method result:") &&
               i + 2 < lines.size()) {
      PrintedPass& p = passes.back();
      for (int k = 0; k < 3; ++k) p.results[k] = last_field(lines[i + static_cast<std::size_t>(k)]);
    } else if (!passes.empty() && line.starts_with("Root ") && line.ends_with(" was found.")) {
      passes.back().found = true;
    }
  }
  return passes;
}

// The five records of each set in the coordinates file.
struct WrittenSet {
  std::string location, x, y, east_west, north_south;
};

std::vector<WrittenSet> written_sets(const std::string& file) {
  std::vector<WrittenSet> sets;
  const std::vector<std::string> records = split(file, "\r\n");
  for (std::size_t i = 0; i + 5 <= records.size(); i += 5)
    sets.push_back({records[i], records[i + 1], records[i + 2], records[i + 3], records[i + 4]});
  return sets;
}

// --- the sessions ------------------------------------------------------------

// A pass as the session types it.
struct Typed {
  std::int32_t stage;
  double low, high, guess;
  bool accepted;
};

struct Session {
  const char* input_file;
  std::vector<Typed> passes;
};

const double TOLERANCE[7] = {1.0e-6, 0.01, 1.0e-6, 1.0e-4, 1.0e-6, 0.01, 0.01};

TEST(Observer, ReportsEveryPassAndTheCoordinateSetsOfAScriptedRun) {
  const Session sessions[] = {
      {"full_run.in",
       {{1, -3.5, -2.5, -3.0, true},
        {2, -2.0, -1.6135, -1.62, true},
        {3, -1.6135, -1.3, -1.5, true},
        {4, -1.5, -1.0, -1.25, true},
        {5, 1.0, 1.5, 1.25, true},
        {6, 2.5, 3.1415, 2.5, true},
        {7, 3.1415, 4.0, 3.1416, true}}},
      // Commas, a value on the next line, a reversed interval, a pass that is
      // not accepted, a slash that keeps the guess, a repeat count, exponents.
      {"varied_run.in",
       {{1, -3.5, -2.5, -3.0, true},
        {2, -2.0, -1.6135, -1.62, true},
        {3, -1.6135, -1.3, -1.5, true},
        {4, -1.0, -1.5, -1.25, true},
        {5, 0.0, 2.0, 1.25, false},
        {5, 1.0, 1.5, 1.25, true},
        {6, 2.5, 3.1415, 2.5, true},
        {7, 3.1415, 4.0, 3.2, true}}},
  };
  for (const Session& session : sessions) {
    SCOPED_TRACE(session.input_file);
    const child::TempDir tmp;
    child::Plan plan;
    plan.input = child::read_file(std::string(VALKARON_SCRIPT_DIR) + "/" + session.input_file);
    plan.tmpdir = tmp.path;
    const child::Result run = child::run(plan, [] {
      install_observer({nullptr, say_pass, say_coordinates, nullptr});
      set_fp_environment();
      VALKARON();
    });
    ASSERT_EQ(run.exit_status, 0) << run.output;
    const Reports reports = parse_reports(run.report);
    const std::vector<PrintedPass> printed = printed_passes(run.output);

    ASSERT_EQ(reports.passes.size(), session.passes.size());
    ASSERT_EQ(printed.size(), session.passes.size());
    std::int32_t pass_in_stage = 0;
    for (std::size_t i = 0; i < session.passes.size(); ++i) {
      SCOPED_TRACE("pass " + std::to_string(i + 1));
      const PassReport& r = reports.passes[i];
      const Typed& typed = session.passes[i];
      pass_in_stage = i > 0 && session.passes[i - 1].stage == typed.stage ? pass_in_stage + 1 : 1;
      EXPECT_EQ(r.stage, typed.stage);
      EXPECT_EQ(r.pass, pass_in_stage);
      EXPECT_EQ(r.tip_low, printed[i].tip_low);
      EXPECT_EQ(r.tip_high, printed[i].tip_high);
      EXPECT_EQ(r.tolerance, TOLERANCE[typed.stage - 1]);
      EXPECT_DOUBLE_EQ(r.low, typed.low);
      EXPECT_DOUBLE_EQ(r.high, typed.high);
      EXPECT_DOUBLE_EQ(r.guess, typed.guess);
      EXPECT_EQ(field(r.newton), printed[i].results[0]);
      EXPECT_EQ(field(r.bisection), printed[i].results[1]);
      EXPECT_EQ(field(r.third), printed[i].results[2]);
      EXPECT_EQ(r.accepted, typed.accepted);
      EXPECT_EQ(r.accepted, printed[i].found);
      EXPECT_FALSE(reports.third_methods[i].empty());
    }
    // Every pass of a stage names the same third method, and no two stages
    // share one.
    for (std::size_t i = 0; i < session.passes.size(); ++i)
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_EQ(reports.third_methods[i] == reports.third_methods[j],
                  session.passes[i].stage == session.passes[j].stage)
            << reports.third_methods[i] << " / " << reports.third_methods[j];

    // The coordinate sets arrive once, after the last pass, with the values
    // of the file's records.
    EXPECT_TRUE(reports.sets_after_passes);
    ASSERT_EQ(reports.sets.size(), 7u);
    const std::vector<WrittenSet> written =
        written_sets(child::read_file(tmp.path + "/coords.dat"));
    ASSERT_EQ(written.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
      SCOPED_TRACE("set " + std::to_string(i + 1));
      const CoordinateSet& s = reports.sets[i];
      const WrittenSet& w = written[i];
      EXPECT_EQ(s.set, static_cast<std::int32_t>(i + 1));
      EXPECT_EQ("Location " + int_field(s.set) + ":", w.location);
      EXPECT_EQ("x: " + field(s.x), w.x);
      EXPECT_EQ("y: " + field(s.y), w.y);
      EXPECT_EQ("Go " + field(s.east_west_miles) + (s.west ? " miles West" : " miles East"),
                w.east_west);
      EXPECT_EQ("Go " + field(s.north_south_miles) + (s.south ? " miles South" : " miles North"),
                w.north_south);
      // The x of a set is the root its stage accepted: the bisection result
      // of the stage's accepting pass.
      for (const PassReport& p : reports.passes) {
        if (p.accepted && p.stage == s.set) {
          EXPECT_EQ(s.x, p.bisection);
        }
      }
    }
  }
}

}  // namespace
}  // namespace valkaron

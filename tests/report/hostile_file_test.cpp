// Corrupt, truncated and hostile error-text files read from disk: the
// report keeps to its records and its buffer and still ends the run with
// exit status 4.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/report/child.h"
#include "tests/report/process_fixture.h"

namespace valkaron::testing_support {
namespace {

std::string rep(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

const std::string BARE_TRACEBACK = "\r\nOPENCOORDS\r\nVALKARON.\r\n";

struct HostileCase {
  const char* what;
  std::string file;
  std::string expected;  // the report before the pause
};

std::vector<HostileCase> hostile_cases() {
  const std::string header = "#msgrt 3.00";
  return {
      {"empty file", "", "Incompatible error file \"MSGRT.EER\", error # 137" + BARE_TRACEBACK},
      {"header alone", header, "Missing error text, error # 137" + BARE_TRACEBACK},
      {"ends inside the message record",
       header + rep('\0', 136 * 152 - 11) + "Cannot open",
       "Missing error text, error # 137" + BARE_TRACEBACK},
      {"no zero byte after the header", header + rep('z', 269 * 152 - 11),
       // 147 text characters, numbers 122 (the byte 'z') and the fixed texts
       // at their limits, all without a blank: cut at 79 and at 256.
       rep('z', 79) + "\r\n" + rep('z', 79) + "\r\n" + rep('z', 20) + "122.122.122.122" +
           rep('z', 44) + "\r\n" + rep('z', 13)},
      {"no zero byte and longer than its records", header + rep('z', 400 * 152),
       rep('z', 79) + "\r\n" + rep('z', 79) + "\r\n" + rep('z', 20) + "122.122.122.122" +
           rep('z', 44) + "\r\n" + rep('z', 13)},
  };
}

// Names the case in test listings.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.what; }

class HostileFile : public ReportProcess, public testing::WithParamInterface<HostileCase> {
 protected:
  // These files are written by the test; the generated one is not needed.
  void SetUp() override {}
};

TEST_P(HostileFile, ReportStaysInItsBounds) {
  const HostileCase& c = GetParam();
  write_file(cwd_ + "/MSGRT.EER", c.file);
  const ChildResult r = run_child(setup(), main_program_fails_opening);
  EXPECT_EQ(r.output, c.expected + PAUSE) << c.what;
  EXPECT_EQ(r.exit_status, 4) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFile, testing::ValuesIn(hostile_cases()));

}  // namespace
}  // namespace valkaron::testing_support

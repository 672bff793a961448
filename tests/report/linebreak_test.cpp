// Line breaking of the report text and the message buffer's appends.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>

#include "textio/failure/failure.h"

namespace valkaron::report {
namespace {

std::string rep(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// Puts `before` into the zero-initialized buffer with append, then breaks only `segment` into the
// same buffer, and returns exactly the buffer's length in bytes.
std::string broken(const std::string& segment, const std::string& before = "") {
  Text out{};
  append(&out, before.data(), static_cast<std::int32_t>(before.size()));
  break_lines(segment.data(), static_cast<std::int32_t>(segment.size()), &out);
  return std::string(out.bytes, static_cast<std::size_t>(out.length));
}

struct BreakCase {
  const char* what;
  std::string segment;
  std::string expected;
};

const std::string CRLF = "\r\n";

// A line holds at most 79 characters. When the segment runs longer, the break goes before the last
// blank that would start the next line at or before column 80, or after 79 characters when there
// is none. For " " plus 85 'a', the blank in column 1 cannot be used, so the cut comes after 78
// 'a'. An inner CR LF adds 2 to the count instead of restarting it: 3 + 70 puts the blank in
// column 74, and the 10 'b' would end at 84.
const BreakCase BREAK_CASES[] = {
    {"empty", "", ""},
    {"short line unchanged", "Hello world", "Hello world"},
    {"79 characters fit", rep('a', 79), rep('a', 79)},
    {"80 without blank cut at 79", rep('a', 80), rep('a', 79) + CRLF + "a"},
    {"blank in column 80 ends the line", rep('a', 79) + " b", rep('a', 79) + CRLF + " b"},
    {"blank in column 81 is too late", rep('a', 80) + " b", rep('a', 79) + CRLF + "a b"},
    {"last blank before column 80 wins",
     rep('w', 40) + " " + rep('x', 20) + " " + rep('y', 30),
     rep('w', 40) + " " + rep('x', 20) + CRLF + " " + rep('y', 30)},
    {"blank in column 1 cannot end its own line", " " + rep('a', 85),
     " " + rep('a', 78) + CRLF + rep('a', 7)},
    {"CR LF inside counts as two characters", ".\r\n" + rep('a', 70) + " " + rep('b', 10),
     ".\r\n" + rep('a', 70) + CRLF + " " + rep('b', 10)},
    {"three lines", rep('a', 78) + " " + rep('b', 78) + " " + rep('c', 10),
     rep('a', 78) + CRLF + " " + rep('b', 78) + CRLF + " " + rep('c', 10)},
};

// Names the case in test listings.
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.what; }

class BreakLines : public testing::TestWithParam<BreakCase> {};

TEST_P(BreakLines, BreaksAtTheLastBlankOrAt79) {
  EXPECT_EQ(broken(GetParam().segment), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Table, BreakLines, testing::ValuesIn(BREAK_CASES));

// The count starts at zero for each segment, so 50 buffered characters plus 79 new ones give a
// 129-character line with no break.
TEST(BreakLinesCount, StartsAfreshWithEverySegment) {
  // What the buffer already holds does not count for the new segment.
  EXPECT_EQ(broken(rep('b', 79), rep('a', 50)), rep('a', 50) + rep('b', 79));
}

// Broken in full, 300 'a' would be 3 * (79 + 2) + 63 = 306 bytes. Only the first 256
// (MESSAGE_CAPACITY) are kept, and later appends of text or numbers add nothing.
TEST(BreakLinesBuffer, TextBeyond256CharactersIsCut) {
  const std::string full = rep('a', 79) + CRLF + rep('a', 79) + CRLF + rep('a', 79) + CRLF +
                           rep('a', 63);
  ASSERT_EQ(full.size(), 306u);
  Text out{};
  const std::string segment = rep('a', 300);
  break_lines(segment.data(), 300, &out);
  ASSERT_EQ(out.length, MESSAGE_CAPACITY);
  EXPECT_EQ(std::string(out.bytes, 256), full.substr(0, 256));
  // A full buffer takes nothing more.
  append(&out, "more");
  append_number(&out, 7);
  EXPECT_EQ(out.length, MESSAGE_CAPACITY);
}

// INT32_MIN has no positive int32 counterpart, so this case checks that its digits still come out
// right.
TEST(AppendNumber, DecimalWithSign) {
  const struct {
    std::int32_t value;
    const char* text;
  } cases[] = {{0, "0"},        {7, "7"},
               {137, "137"},    {-5, "-5"},
               {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
  for (const auto& c : cases) {
    Text out{};
    append_number(&out, c.value);
    EXPECT_EQ(std::string(out.bytes, static_cast<std::size_t>(out.length)), c.text) << c.value;
  }
}

// With 254 bytes used, two places remain: the leading digits "12" of 12345 are kept and the rest
// is dropped.
TEST(AppendNumber, CutAtTheEndOfTheBuffer) {
  Text out{};
  const std::string fill = rep('x', MESSAGE_CAPACITY - 2);
  append(&out, fill.c_str());
  append_number(&out, 12345);
  EXPECT_EQ(std::string(out.bytes, static_cast<std::size_t>(out.length)), fill + "12");
}

}  // namespace
}  // namespace valkaron::report

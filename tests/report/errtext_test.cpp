// Reading error-text file images: the header check, message records and
// fixed texts, on well-formed, truncated and hostile images.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/report/image.h"
#include "textio/failure/errtext.h"

namespace valkaron::errtext {
namespace {

using testing_support::Image;
using testing_support::MemorySource;

// Builds the string from pointer and length, so bytes past the length, including a terminating
// zero, are not part of the result.
std::string text_of(const char* text, std::int32_t length) {
  return std::string(text, static_cast<std::size_t>(length));
}

struct HeaderCase {
  const char* what;
  std::string bytes;
  bool matches;
};

// Only the first 11 bytes decide: anything after them is ignored, while a file shorter than 11
// bytes, a leading blank or any changed character fails.
const HeaderCase HEADER_CASES[] = {
    {"header and a zero-filled record", std::string("#msgrt 3.00") + std::string(141, '\0'), true},
    {"header alone, 11 bytes", "#msgrt 3.00", true},
    {"more text after the header", "#msgrt 3.00 and more", true},
    {"10 bytes", "#msgrt 3.0", false},
    {"other version", "#msgrt 3.01", false},
    {"upper case", "#MSGRT 3.00", false},
    {"empty file", "", false},
    {"leading blank", " #msgrt 3.00", false},
};

// Names the case in test listings.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.what; }

class Header : public testing::TestWithParam<HeaderCase> {};

TEST_P(Header, FirstElevenBytesMustMatch) {
  const HeaderCase& c = GetParam();
  // The memory image only points into the case's string, which lives in the static table for the
  // whole test.
  MemoryImage memory{reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()};
  EXPECT_EQ(header_matches(memory_source(&memory)), c.matches) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, Header, testing::ValuesIn(HEADER_CASES));

// The number bytes are read in order until a zero, so with 137, 2, 0, 9 the count is 2 and the 9
// after the zero is ignored.
TEST(Message, TextKindAndNumbersUpToTheFirstZero) {
  Image image;
  image.message(136, "Cannot open", 1, {137, 2, 0, 9});
  MemorySource m(image);
  Message message{};
  ASSERT_TRUE(read_message(m.source, 136, &message));
  EXPECT_EQ(text_of(message.text.text, message.text.length), "Cannot open");
  EXPECT_EQ(message.kind, 1);
  ASSERT_EQ(message.number_count, 2);
  EXPECT_EQ(message.numbers[0], 137);
  EXPECT_EQ(message.numbers[1], 2);
}

TEST(Message, FourNumbersWithoutAZero) {
  Image image;
  image.message(5, "Five", 0, {1, 2, 3, 4});
  MemorySource m(image);
  Message message{};
  ASSERT_TRUE(read_message(m.source, 5, &message));
  ASSERT_EQ(message.number_count, 4);
  EXPECT_EQ(message.numbers[3], 4);
}

// With no zero byte the text stops at MESSAGE_TEXT_LIMIT (147) and is still terminated. The kind
// byte then reads as 'x', and all four number bytes are nonzero, so the count is 4.
TEST(Message, RecordWithoutZeroByteStopsAtTheKind) {
  Image image;
  image.put(40, std::string(RECORD_SIZE, 'x'));
  MemorySource m(image);
  Message message{};
  ASSERT_TRUE(read_message(m.source, 40, &message));
  EXPECT_EQ(message.text.length, MESSAGE_TEXT_LIMIT);
  EXPECT_EQ(text_of(message.text.text, message.text.length), std::string(147, 'x'));
  EXPECT_EQ(message.text.text[MESSAGE_TEXT_LIMIT], '\0');
  EXPECT_EQ(message.kind, 'x');
  EXPECT_EQ(message.number_count, 4);
}

// Record 136 covers bytes 136 * 152 up to 137 * 152 - 1, so the file must hold at least 20824
// bytes; 20823 lacks the record's last byte and is rejected like a file that ends earlier.
TEST(Message, OnlyWholeRecordsAreFound) {
  const struct {
    std::size_t size;
    bool found;
  } cases[] = {
      {137 * 152, true},     // record 136 is the last one
      {137 * 152 - 1, false},  // its last byte is missing
      {136 * 152 + 1, false},
      {136 * 152, false},    // the file ends before it
      {11, false},
  };
  for (const auto& c : cases) {
    Image image;
    image.message(136, "Cannot open", 1, {137}).truncate(c.size);
    MemorySource m(image);
    Message message{};
    EXPECT_EQ(read_message(m.source, 136, &message), c.found) << c.size;
  }
}

// The image holds records at least up to REC_KIND1 (265), so 256 names a record that exists; it is
// still refused as a message number, as are negative and very large values.
TEST(Message, NumbersOutsideTheMessageRangeAreNotFound) {
  Image image;
  image.fixed_texts();
  MemorySource m(image);
  Message message{};
  for (std::int32_t number : {-1, 256, 268, 100000, INT32_MIN, INT32_MAX})
    EXPECT_FALSE(read_message(m.source, number, &message)) << number;
}

// The length counts the text up to its zero byte: " In statement " has 14 characters, with both
// blanks included.
TEST(FixedTexts, ReadFromTheirRecords) {
  Image image;
  image.fixed_texts();
  MemorySource m(image);
  FixedTexts t{};
  read_fixed_texts(m.source, &t);
  EXPECT_STREQ(t.of.text, " of ");
  EXPECT_STREQ(t.in_statement.text, " In statement ");
  EXPECT_STREQ(t.called_from.text, " called from ");
  EXPECT_STREQ(t.in_procedure.text, " in procedure ");
  EXPECT_STREQ(t.column.text, ", column ");
  EXPECT_STREQ(t.numbers.text, " (numbers ");
  EXPECT_STREQ(t.kind0.text, " K0)");
  EXPECT_STREQ(t.kind1.text, " K1)");
  EXPECT_STREQ(t.escape19.text, "<E19>");
  EXPECT_EQ(t.in_statement.length, 14);
}

// Every fixed record is filled with 'y' and has no zero byte, so each text must stop at its own
// limit. The stored text must still end there, or the std::string built from it would run on.
TEST(FixedTexts, HostileRecordsAreCutAtTheirLimits) {
  Image image;
  for (std::int32_t r = REC_OF; r <= LAST_RECORD; ++r) image.put(r, std::string(RECORD_SIZE, 'y'));
  MemorySource m(image);
  FixedTexts t{};
  read_fixed_texts(m.source, &t);
  const struct {
    std::int32_t length;
    std::int32_t limit;
    const char* text;
  } cases[] = {
      {t.of.length, LIMIT_OF, t.of.text},
      {t.in_statement.length, LIMIT_IN_STATEMENT, t.in_statement.text},
      {t.called_from.length, LIMIT_CALLED_FROM, t.called_from.text},
      {t.in_procedure.length, LIMIT_IN_PROCEDURE, t.in_procedure.text},
      {t.column.length, LIMIT_COLUMN, t.column.text},
      {t.numbers.length, LIMIT_NUMBERS, t.numbers.text},
      {t.kind0.length, LIMIT_KIND0, t.kind0.text},
      {t.kind1.length, LIMIT_KIND1, t.kind1.text},
      {t.escape19.length, LIMIT_ESCAPE19, t.escape19.text},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.length, c.limit);
    EXPECT_EQ(std::string(c.text), std::string(static_cast<std::size_t>(c.limit), 'y'));
  }
}

// Fixed texts are read record by record: the ones in whole records before the cut keep their text,
// and the ones whose record is missing or incomplete come back empty with length 0.
TEST(FixedTexts, TruncatedFileLeavesTheMissingOnesEmpty) {
  Image image;
  image.fixed_texts();
  // Record 265 loses its last byte; 264 is the last whole record.
  image.truncate(static_cast<std::size_t>(REC_KIND1 + 1) * RECORD_SIZE - 1);
  MemorySource m(image);
  FixedTexts t{};
  read_fixed_texts(m.source, &t);
  EXPECT_STREQ(t.kind0.text, " K0)");
  EXPECT_STREQ(t.kind1.text, "");
  EXPECT_EQ(t.kind1.length, 0);
  EXPECT_STREQ(t.escape19.text, "");
}

}  // namespace
}  // namespace valkaron::errtext

// Builds error-text file images in memory for the tests: 152-byte records
// behind the header record.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "textio/failure/errtext.h"

namespace valkaron::testing_support {

class Image {
 public:
  // An image of `records` records, the header in record 0.
  explicit Image(std::int32_t records = errtext::LAST_RECORD + 1)
      : bytes_(static_cast<std::size_t>(records) * errtext::RECORD_SIZE, 0) {
    if (records > 0) put(0, errtext::HEADER);
  }

  // Writes the bytes at the start of the record (no zero byte added beyond
  // the record's own zero fill).
  Image& put(std::int32_t record, const std::string& bytes, std::int32_t offset = 0) {
    const std::size_t at = static_cast<std::size_t>(record) * errtext::RECORD_SIZE +
                           static_cast<std::size_t>(offset);
    if (at + bytes.size() > bytes_.size()) bytes_.resize(at + bytes.size(), 0);
    std::memcpy(bytes_.data() + at, bytes.data(), bytes.size());
    return *this;
  }

  Image& message(std::int32_t record, const std::string& text, std::uint8_t kind = 0,
                 std::vector<std::uint8_t> numbers = {}) {
    put(record, text);
    put(record, std::string(1, static_cast<char>(kind)), errtext::KIND_OFFSET);
    for (std::size_t i = 0; i < numbers.size() && i < 4; ++i)
      put(record, std::string(1, static_cast<char>(numbers[i])),
          errtext::NUMBERS_OFFSET + static_cast<std::int32_t>(i));
    return *this;
  }

  // The texts the tests of the report use for the fixed records.
  Image& fixed_texts() {
    put(errtext::REC_OF, " of ");
    put(errtext::REC_IN_STATEMENT, " In statement ");
    put(errtext::REC_CALLED_FROM, " called from ");
    put(errtext::REC_IN_PROCEDURE, " in procedure ");
    put(errtext::REC_COLUMN, ", column ");
    put(errtext::REC_NUMBERS, " (numbers ");
    put(errtext::REC_KIND0, " K0)");
    put(errtext::REC_KIND1, " K1)");
    put(errtext::REC_ESCAPE19, "<E19>");
    put(errtext::REC_NOT_START, "<NS>");
    return *this;
  }

  Image& truncate(std::size_t size) {
    bytes_.resize(size);
    return *this;
  }

  const std::vector<unsigned char>& bytes() const { return bytes_; }

 private:
  std::vector<unsigned char> bytes_;
};

// A memory source over an image that outlives it.
struct MemorySource {
  explicit MemorySource(const Image& image)
      : memory{image.bytes().data(), image.bytes().size()}, source(errtext::memory_source(&memory)) {}
  MemorySource(const MemorySource&) = delete;
  MemorySource& operator=(const MemorySource&) = delete;
  errtext::MemoryImage memory;
  errtext::Source source;
};

}  // namespace valkaron::testing_support

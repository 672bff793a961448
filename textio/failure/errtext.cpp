// Reading the error-text file: records by number from a file handle or
// from memory, the header check, the fixed texts and the message records.
// Nothing read from the file is used as an offset or a length before it is
// checked against the 152-byte record.
#include "textio/failure/errtext.h"

#include <cstring>

namespace valkaron::errtext {
namespace {

// Seeks to number times RECORD_SIZE, then reads until the record is full. It stops early on a
// failed read, a zero count or a count larger than asked. The byte count is returned, and the
// memset leaves the rest zero, so a record cut off by the end of the file comes back short.
std::int32_t read_from_handle(void* context, std::int32_t number, unsigned char* record) {
  std::memset(record, 0, RECORD_SIZE);
  if (number < 0 || number > LAST_RECORD) return 0;
  const sys::Handle handle = *static_cast<const sys::Handle*>(context);
  if (!sys::seek(handle, static_cast<std::int64_t>(number) * RECORD_SIZE)) return 0;
  std::int32_t have = 0;
  while (have < RECORD_SIZE) {
    std::int32_t got = 0;
    if (!sys::read_file(handle, reinterpret_cast<char*>(record) + have, RECORD_SIZE - have, &got))
      break;
    // A count larger than the room left would push have past the record, so it ends the loop.
    if (got <= 0 || got > RECORD_SIZE - have) break;
    have += got;
  }
  return have;
}

// Copies whatever part of the record lies inside the image. With a 1000-byte image, record 6
// starts at 912, so 88 bytes are copied and 88 is returned.
std::int32_t read_from_memory(void* context, std::int32_t number, unsigned char* record) {
  std::memset(record, 0, RECORD_SIZE);
  const auto* image = static_cast<const MemoryImage*>(context);
  if (number < 0 || number > LAST_RECORD || image->bytes == nullptr) return 0;
  const std::size_t offset = static_cast<std::size_t>(number) * RECORD_SIZE;
  // A record starting at or past the end of the image gives 0 and leaves the record all zeros.
  if (offset >= image->size) return 0;
  std::size_t count = image->size - offset;
  if (count > static_cast<std::size_t>(RECORD_SIZE)) count = RECORD_SIZE;
  std::memcpy(record, image->bytes + offset, count);
  return static_cast<std::int32_t>(count);
}

// Copies the bytes before the first zero byte, at most Limit of them.
template <std::int32_t Limit>
void take_text(const unsigned char* record, RecordText<Limit>* out) {
  static_assert(Limit > 0 && Limit <= RECORD_SIZE);
  std::int32_t n = 0;
  // text holds Limit + 1 chars, so when n reaches Limit the terminator still fits at text[Limit].
  // For messages, Limit 147 stops before the kind byte.
  while (n < Limit && record[n] != 0) {
    out->text[n] = static_cast<char>(record[n]);
    ++n;
  }
  out->text[n] = '\0';
  out->length = n;
}

template <std::int32_t Limit>
void read_fixed(const Source& source, std::int32_t number, RecordText<Limit>* out) {
  unsigned char record[RECORD_SIZE];
  // Clearing the text first means a short or failed read leaves it empty rather than stale.
  out->text[0] = '\0';
  out->length = 0;
  if (source.read(source.context, number, record) == RECORD_SIZE) take_text(record, out);
}

}  // namespace

Source handle_source(sys::Handle* handle) { return Source{read_from_handle, handle}; }

Source memory_source(MemoryImage* image) { return Source{read_from_memory, image}; }

bool header_matches(const Source& source) {
  unsigned char record[RECORD_SIZE];
  const std::int32_t have = source.read(source.context, 0, record);
  // A partial record 0 still passes if it holds at least the 11 header bytes.
  return have >= HEADER_LENGTH && std::memcmp(record, HEADER, HEADER_LENGTH) == 0;
}

void read_fixed_texts(const Source& source, FixedTexts* texts) {
  read_fixed(source, REC_OF, &texts->of);
  read_fixed(source, REC_IN_STATEMENT, &texts->in_statement);
  read_fixed(source, REC_CALLED_FROM, &texts->called_from);
  read_fixed(source, REC_IN_PROCEDURE, &texts->in_procedure);
  read_fixed(source, REC_COLUMN, &texts->column);
  read_fixed(source, REC_NUMBERS, &texts->numbers);
  read_fixed(source, REC_KIND0, &texts->kind0);
  read_fixed(source, REC_KIND1, &texts->kind1);
  read_fixed(source, REC_ESCAPE19, &texts->escape19);
}

bool read_message(const Source& source, std::int32_t number, Message* message) {
  if (number < 0 || number > LAST_MESSAGE) return false;
  unsigned char record[RECORD_SIZE];
  if (source.read(source.context, number, record) != RECORD_SIZE) return false;
  take_text(record, &message->text);
  // The numbers list ends at the first zero byte or after four bytes, whichever comes first.
  message->kind = record[KIND_OFFSET];
  message->number_count = 0;
  while (message->number_count < NUMBER_LIMIT &&
         record[NUMBERS_OFFSET + message->number_count] != 0) {
    message->numbers[message->number_count] = record[NUMBERS_OFFSET + message->number_count];
    ++message->number_count;
  }
  return true;
}

}  // namespace valkaron::errtext

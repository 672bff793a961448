// System services in a web page. The page hands the program a host object
// (Module.host, see web/program/runs.js) and this file is all that uses it:
//   - the console is the page's terminal: every write goes to it in one
//     piece, and a read waits for the user to type a line and press Enter.
//     The program is suspended meanwhile (Asyncify) and the page goes on.
//   - files live in memory, in a store that the page keeps from run to run
//     (host.files, a Map from name to bytes) and from which it offers the
//     coordinates file for download. Names are compared without regard to
//     case and '/' is taken for '\', as on Windows; any folder exists.
//   - the error-text file MSGRT.EER is built into the program and found in
//     the current folder; there is no PATH.
//   - the exit tells the page the status; the program never runs on.
#include <emscripten.h>

#include <cstddef>
#include <cstring>

#include "sys/builtin_error_text.h"
#include "sys/sys.h"

namespace valkaron::sys {
namespace {

// clang-format off
EM_JS(void, page_write, (const char* bytes, int count), {
  Module['host'].write(HEAPU8.slice(bytes, bytes + count));
});

// Up to max bytes of the next typed line (CR LF included); 0 bytes when the
// user ended the input.
EM_ASYNC_JS(int, page_read_line, (char* buffer, int max), {
  const line = await Module['host'].readLine(max);
  HEAPU8.set(line, buffer);
  return line.length;
});

// The program has ended: the page learns the status, and the program's
// stack is left suspended for good, to go with the instance.
EM_ASYNC_JS(void, page_exit, (int status), {
  Module['host'].exit(status);
  await new Promise(() => {});
});

// Length of the stored file, -1 when there is none.
EM_JS(int, store_size, (const char* key), {
  const bytes = Module['host'].files.get(UTF8ToString(key));
  return bytes === undefined ? -1 : bytes.length;
});

EM_JS(void, store_empty, (const char* key), {
  Module['host'].files.set(UTF8ToString(key), new Uint8Array(0));
});

EM_JS(void, store_delete, (const char* key), {
  Module['host'].files.delete(UTF8ToString(key));
});

// Copies up to max bytes from offset; returns how many.
EM_JS(int, store_read, (const char* key, double offset, char* buffer, int max), {
  const bytes = Module['host'].files.get(UTF8ToString(key)) || new Uint8Array(0);
  const part = bytes.subarray(Math.min(offset, bytes.length), Math.min(offset + max, bytes.length));
  HEAPU8.set(part, buffer);
  return part.length;
});

// Writes count bytes at offset, growing the file (with zero bytes up to a
// far offset) as needed.
EM_JS(void, store_write, (const char* key, double offset, const char* bytes, int count), {
  const name = UTF8ToString(key);
  const old = Module['host'].files.get(name) || new Uint8Array(0);
  const file = new Uint8Array(Math.max(old.length, offset + count));
  file.set(old);
  file.set(HEAPU8.subarray(bytes, bytes + count), offset);
  Module['host'].files.set(name, file);
});
// clang-format on

constexpr Handle CONSOLE_INPUT = 0;
constexpr Handle CONSOLE_OUTPUT = 1;
constexpr Handle FIRST_FILE = 2;
constexpr int MAX_OPEN_FILES = 32;
constexpr std::size_t KEY_CAPACITY = 260;

// An open file: a name in the store, or the built-in error-text file.
struct OpenFile {
  bool in_use;
  bool builtin;
  char key[KEY_CAPACITY];
  std::int64_t position;
};
OpenFile open_files[MAX_OPEN_FILES];

// The store's name of a file: lower case, '\' between folders. False when
// the name is empty or too long.
bool store_key(const char* name, char* key) {
  std::size_t n = 0;
  for (; name[n] != '\0'; ++n) {
    if (n + 1 >= KEY_CAPACITY) return false;
    char c = name[n] == '/' ? '\\' : name[n];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    key[n] = c;
  }
  key[n] = '\0';
  return n > 0;
}

bool is_error_text_name(const char* key) {
  return std::strcmp(key, "msgrt.eer") == 0 || std::strcmp(key, ".\\msgrt.eer") == 0;
}

OpenFile* file_of(Handle h) {
  if (h < FIRST_FILE || h >= FIRST_FILE + MAX_OPEN_FILES) return nullptr;
  OpenFile* f = &open_files[h - FIRST_FILE];
  return f->in_use ? f : nullptr;
}

bool held(const char* key) {
  for (const OpenFile& f : open_files)
    if (f.in_use && !f.builtin && std::strcmp(f.key, key) == 0) return true;
  return false;
}

// A free entry with its handle, or nullptr.
OpenFile* free_entry(Handle* h) {
  for (int i = 0; i < MAX_OPEN_FILES; ++i) {
    if (!open_files[i].in_use) {
      *h = FIRST_FILE + i;
      return &open_files[i];
    }
  }
  return nullptr;
}

}  // namespace

Handle std_handle(StdStream which) {
  return which == StdStream::Input ? CONSOLE_INPUT : CONSOLE_OUTPUT;
}

bool is_char_device(Handle h) {
  return h == CONSOLE_INPUT || h == CONSOLE_OUTPUT;
}

bool is_console(Handle h) {
  return is_char_device(h);
}

bool read_console(Handle h, char* buffer, std::int32_t max, std::int32_t* got) {
  *got = 0;
  if (h != CONSOLE_INPUT) return false;
  if (max <= 0) return max == 0;
  *got = page_read_line(buffer, max);
  return true;
}

bool read_file(Handle h, char* buffer, std::int32_t max, std::int32_t* got) {
  *got = 0;
  if (h == CONSOLE_INPUT) return read_console(h, buffer, max, got);
  OpenFile* f = file_of(h);
  if (f == nullptr) return false;
  if (max <= 0) return max == 0;
  if (f->builtin) {
    const auto size = static_cast<std::int64_t>(BUILTIN_ERROR_TEXT_SIZE);
    const std::int64_t from = f->position < size ? f->position : size;
    const std::int64_t n = size - from < max ? size - from : max;
    std::memcpy(buffer, BUILTIN_ERROR_TEXT + from, static_cast<std::size_t>(n));
    *got = static_cast<std::int32_t>(n);
  } else {
    *got = store_read(f->key, static_cast<double>(f->position), buffer, max);
  }
  f->position += *got;
  return true;
}

bool write(Handle h, const char* bytes, std::int32_t count) {
  if (count < 0) return false;
  if (h == CONSOLE_OUTPUT) {
    if (count > 0) page_write(bytes, count);
    return true;
  }
  OpenFile* f = file_of(h);
  if (f == nullptr || f->builtin) return false;
  if (count > 0) store_write(f->key, static_cast<double>(f->position), bytes, count);
  f->position += count;
  return true;
}

bool seek(Handle h, std::int64_t offset) {
  OpenFile* f = file_of(h);
  if (f == nullptr || offset < 0) return false;
  f->position = offset;
  return true;
}

void delete_file(const char* name) {
  char key[KEY_CAPACITY];
  if (!store_key(name, key) || held(key)) return;
  store_delete(key);
}

std::int32_t create_open(const char* name, Disposition disposition, Handle* out) {
  *out = INVALID_HANDLE;
  char key[KEY_CAPACITY];
  if (!store_key(name, key)) return ERR_PATH_NOT_FOUND;
  if (is_error_text_name(key)) return ERR_ACCESS_DENIED;
  if (held(key)) return ERR_SHARING_VIOLATION;
  const bool exists = store_size(key) >= 0;
  if (disposition == Disposition::OpenExisting && !exists) return ERR_FILE_NOT_FOUND;
  if (disposition == Disposition::CreateNew && exists) return ERR_FILE_EXISTS;
  Handle h = INVALID_HANDLE;
  OpenFile* f = free_entry(&h);
  if (f == nullptr) return ERR_NO_MORE_FILES;
  if (!exists || disposition == Disposition::CreateAlways) store_empty(key);
  *f = OpenFile{true, false, {}, 0};
  std::memcpy(f->key, key, sizeof f->key);
  *out = h;
  return 0;
}

bool same_file(const char* a, const char* b) {
  // The page keeps a file under its name, compared as Windows compares.
  char key_a[KEY_CAPACITY], key_b[KEY_CAPACITY];
  return store_key(a, key_a) && store_key(b, key_b) && std::strcmp(key_a, key_b) == 0;
}

std::int32_t open_read(const char* name, Handle* out) {
  *out = INVALID_HANDLE;
  char key[KEY_CAPACITY];
  if (!store_key(name, key)) return ERR_PATH_NOT_FOUND;
  const bool builtin = is_error_text_name(key);
  if (!builtin && store_size(key) < 0) return ERR_FILE_NOT_FOUND;
  Handle h = INVALID_HANDLE;
  OpenFile* f = free_entry(&h);
  if (f == nullptr) return ERR_NO_MORE_FILES;
  *f = OpenFile{true, builtin, {}, 0};
  std::memcpy(f->key, key, sizeof f->key);
  *out = h;
  return 0;
}

bool close(Handle h) {
  OpenFile* f = file_of(h);
  if (f == nullptr) return false;
  f->in_use = false;
  return true;
}

std::int32_t path_list(char* buffer, std::int32_t capacity) {
  if (capacity > 0) buffer[0] = '\0';
  return 0;
}

void exit_process(int status) {
  // page_exit never comes back: the loop only tells the compiler so.
  for (;;) page_exit(status);
}

}  // namespace valkaron::sys

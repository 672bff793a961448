// System services beneath the text I/O runtime. This is the only place
// that knows the operating system: sys/posix.cpp implements it on
// POSIX calls, sys/windows.cpp on kernel32. Everything above speaks in
// the Windows terms: handles, and Windows system error numbers for a
// failed opening (the POSIX layer maps errno onto them).
#pragma once

#include <cstdint>

namespace valkaron::sys {

using Handle = std::intptr_t;
inline constexpr Handle INVALID_HANDLE = -1;

// Windows system error numbers that the opening distinguishes.
inline constexpr std::int32_t ERR_FILE_NOT_FOUND = 2;
inline constexpr std::int32_t ERR_PATH_NOT_FOUND = 3;
inline constexpr std::int32_t ERR_ACCESS_DENIED = 5;
inline constexpr std::int32_t ERR_SHARING_VIOLATION = 32;
inline constexpr std::int32_t ERR_FILE_EXISTS = 80;
inline constexpr std::int32_t ERR_NO_MORE_FILES = 113;
inline constexpr std::int32_t ERR_ALREADY_EXISTS = 183;
inline constexpr std::int32_t ERR_WRITE_PROTECT = 19;
// ERROR_INVALID_SHARENAME: the share part of a network name
// (\\server\share\file) is not a valid share name. Only Windows gives it,
// for a name that goes to a network share; the opening counts it with the
// sharing violation.
inline constexpr std::int32_t ERR_INVALID_SHARENAME = 1215;

enum class StdStream : std::uint8_t { Input, Output };

// How create_open treats an existing or a missing file.
enum class Disposition : std::uint8_t {
  OpenAlways,    // open if present, else create
  OpenExisting,  // fail with ERR_FILE_NOT_FOUND when missing
  CreateNew,     // fail with ERR_FILE_EXISTS when present
  CreateAlways,  // create, or open and empty an existing file (once it is held)
};

// The standard handle, or INVALID_HANDLE when there is none.
Handle std_handle(StdStream which);
// The handle is a character device: such a unit is flushed every record
// and its handle is never closed.
bool is_char_device(Handle h);
// The handle is an interactive console: input comes as typed lines and
// the console flag of the unit is on.
bool is_console(Handle h);

// Reads one typed line (CR LF included) from an interactive console, at
// most max bytes. Returns false on failure; *got = 0 means input ended.
bool read_console(Handle h, char* buffer, std::int32_t max, std::int32_t* got);
// Reads up to max bytes from a file or pipe. Returns false on failure;
// *got = 0 at the end.
bool read_file(Handle h, char* buffer, std::int32_t max, std::int32_t* got);
// Writes every byte; false when the write failed or wrote fewer bytes.
bool write(Handle h, const char* bytes, std::int32_t count);
// Positions the file at offset bytes from its start; false on failure.
bool seek(Handle h, std::int64_t offset);
// Deletes the file; the result is of no interest to the caller. A file
// that another running process holds open is never deleted.
void delete_file(const char* name);
// Creates or opens the file for reading and writing with no sharing.
// Returns 0 and the handle, or the Windows system error number.
std::int32_t create_open(const char* name, Disposition disposition, Handle* out);
// The name under which this system opens the program file name `name`,
// NUL-terminated in buffer (capacity bytes). False when it does not fit.
bool system_file_name(const char* name, char* buffer, std::int32_t capacity);
// The program file names `a` and `b` name one file as this system resolves
// them: where both files exist, the same file (links and other spellings
// of its path included); where neither does, the same name in the same
// folder. False when either name cannot be resolved.
bool same_file(const char* a, const char* b);
// Opens an existing file for reading only (the error-text file).
// Returns 0 and the handle, or the Windows system error number.
std::int32_t open_read(const char* name, Handle* out);
// Closes the handle; false on failure.
bool close(Handle h);
// Copies the PATH list, directories separated by ';', NUL-terminated, into
// buffer. Returns its length, 0 when PATH is missing or does not fit.
std::int32_t path_list(char* buffer, std::int32_t capacity);
// Ends the process with the exit status.
[[noreturn]] void exit_process(int status);

}  // namespace valkaron::sys

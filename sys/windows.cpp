// System services on kernel32: standard handles, console and file reads,
// writes, positioning, creating and opening without sharing, deleting,
// closing, the PATH lookup and the process exit. File names pass through
// unchanged, so "c:\temp\coords.dat" is an ordinary path here.
#include "sys/sys.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace valkaron::sys {

namespace {

HANDLE to_native(Handle h) { return reinterpret_cast<HANDLE>(h); }

Handle from_native(HANDLE h) {
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return INVALID_HANDLE;
  return reinterpret_cast<Handle>(h);
}

DWORD to_creation(Disposition disposition) {
  switch (disposition) {
    case Disposition::OpenExisting:
      return OPEN_EXISTING;
    case Disposition::CreateNew:
      return CREATE_NEW;
    case Disposition::CreateAlways:
      // The system empties an existing file only when the opening gets it
      // without sharing, never under another holder.
      return CREATE_ALWAYS;
    case Disposition::OpenAlways:
      break;
  }
  return OPEN_ALWAYS;
}

std::int32_t last_error() { return static_cast<std::int32_t>(GetLastError()); }

// The volume and file index of an existing file (a folder too), which name
// it however its path is spelled; false when it cannot be opened.
bool file_id(const char* name, BY_HANDLE_FILE_INFORMATION* info) {
  HANDLE h = CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool got = GetFileInformationByHandle(h, info) != 0;
  CloseHandle(h);
  return got;
}

}  // namespace

Handle std_handle(StdStream which) {
  DWORD id = which == StdStream::Input ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE;
  return from_native(GetStdHandle(id));
}

bool is_char_device(Handle h) {
  if (h == INVALID_HANDLE) return false;
  return GetFileType(to_native(h)) == FILE_TYPE_CHAR;
}

// A character device is an interactive console only when it answers as a
// console: the NUL device and serial ports are character devices too, but
// typed lines can be read only from a console.
bool is_console(Handle h) {
  if (!is_char_device(h)) return false;
  DWORD mode = 0;
  return GetConsoleMode(to_native(h), &mode) != 0;
}

bool read_console(Handle h, char* buffer, std::int32_t max, std::int32_t* got) {
  *got = 0;
  if (max <= 0) return max == 0;
  DWORD count = 0;
  if (!ReadConsoleA(to_native(h), buffer, static_cast<DWORD>(max), &count, nullptr)) return false;
  *got = static_cast<std::int32_t>(count);
  return true;
}

bool read_file(Handle h, char* buffer, std::int32_t max, std::int32_t* got) {
  *got = 0;
  if (max <= 0) return max == 0;
  DWORD count = 0;
  if (!ReadFile(to_native(h), buffer, static_cast<DWORD>(max), &count, nullptr)) {
    // A pipe whose writer has gone reads as the end of the input.
    return GetLastError() == ERROR_BROKEN_PIPE;
  }
  *got = static_cast<std::int32_t>(count);
  return true;
}

bool write(Handle h, const char* bytes, std::int32_t count) {
  if (count < 0) return false;
  if (count == 0) return true;
  DWORD written = 0;
  if (!WriteFile(to_native(h), bytes, static_cast<DWORD>(count), &written, nullptr)) return false;
  return written == static_cast<DWORD>(count);
}

bool seek(Handle h, std::int64_t offset) {
  if (offset < 0) return false;
  LONG high = static_cast<LONG>(offset >> 32);
  LONG low = static_cast<LONG>(static_cast<std::uint32_t>(offset & 0xFFFFFFFF));
  SetLastError(NO_ERROR);
  DWORD result = SetFilePointer(to_native(h), low, &high, FILE_BEGIN);
  // INVALID_SET_FILE_POINTER is also a valid low half of a large offset;
  // only the error code tells the two apart.
  return !(result == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR);
}

void delete_file(const char* name) { DeleteFileA(name); }

std::int32_t create_open(const char* name, Disposition disposition, Handle* out) {
  *out = INVALID_HANDLE;
  HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, to_creation(disposition),
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return last_error();
  *out = reinterpret_cast<Handle>(h);
  return 0;
}

bool same_file(const char* a, const char* b) {
  BY_HANDLE_FILE_INFORMATION info_a{}, info_b{};
  const bool exists_a = file_id(a, &info_a);
  const bool exists_b = file_id(b, &info_b);
  if (exists_a && exists_b) {
    return info_a.dwVolumeSerialNumber == info_b.dwVolumeSerialNumber &&
           info_a.nFileIndexHigh == info_b.nFileIndexHigh &&
           info_a.nFileIndexLow == info_b.nFileIndexLow;
  }
  if (exists_a || exists_b) return false;
  // Neither exists: the full paths, which Windows compares without case.
  char full_a[MAX_PATH], full_b[MAX_PATH];
  const DWORD length_a = GetFullPathNameA(a, MAX_PATH, full_a, nullptr);
  const DWORD length_b = GetFullPathNameA(b, MAX_PATH, full_b, nullptr);
  if (length_a == 0 || length_a >= MAX_PATH || length_b == 0 || length_b >= MAX_PATH) return false;
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, full_a, -1, full_b, -1) == CSTR_EQUAL;
}

std::int32_t open_read(const char* name, Handle* out) {
  *out = INVALID_HANDLE;
  HANDLE h = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return last_error();
  *out = reinterpret_cast<Handle>(h);
  return 0;
}

bool close(Handle h) { return CloseHandle(to_native(h)) != 0; }

std::int32_t path_list(char* buffer, std::int32_t capacity) {
  if (capacity <= 0) return 0;
  buffer[0] = '\0';
  DWORD length = GetEnvironmentVariableA("PATH", buffer, static_cast<DWORD>(capacity));
  // Too small a buffer gives the size needed, terminator included.
  if (length == 0 || length >= static_cast<DWORD>(capacity)) {
    buffer[0] = '\0';
    return 0;
  }
  return static_cast<std::int32_t>(length);
}

void exit_process(int status) { ExitProcess(static_cast<UINT>(status)); }

}  // namespace valkaron::sys

// System services under Node.js, for the program run as `node
// valkaron-node.js`: the standard descriptors and files through Node's
// synchronous file calls, with the file names (sys/path_map.h) and the line
// ends (sys/line_ends.h) of the POSIX build, so the program reads and writes
// the same files there. The environment comes from Node's (node_env.js).
//
// Node has no file locks. A file opened without sharing is held through a
// lock file beside it, the name with ".lock" appended, made exclusively and
// holding the process id. Closing the file and the exit of the process
// remove it; a lock file whose process has gone is taken over.
#include <emscripten.h>

#include <cstring>

#include "sys/line_ends.h"
#include "sys/path_map.h"
#include "sys/sys.h"

namespace valkaron::sys {

namespace {

// clang-format off
EM_JS(void, node_setup, (void), {
  if (Module.node) return;
  const fs = require('fs');
  const path = require('path');
  // The Windows number of a failed call on path; a missing file is told
  // apart from a missing folder when the caller asks for it.
  const windowsError = (e, filePath, missingIsFile) => {
    switch (e.code) {
      case 'ENOENT': {
        if (!missingIsFile) return 3;
        try { return fs.statSync(path.dirname(filePath)).isDirectory() ? 2 : 3; }
        catch (_) { return 3; }
      }
      case 'ENOTDIR': case 'ENAMETOOLONG': case 'ELOOP': return 3;
      case 'EEXIST': return 80;
      case 'EMFILE': case 'ENFILE': return 113;
      case 'EROFS': return 19;
      default: return 5;
    }
  };
  const pause = () => Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 10);
  // A call on a descriptor that Node made non-blocking is tried again.
  const retrying = (call) => {
    for (;;) {
      try { return call(); } catch (e) { if (e.code !== 'EAGAIN') throw e; pause(); }
    }
  };
  const locks = new Map();  // descriptor -> lock file
  const alive = (pid) => {
    try { process.kill(pid, 0); return true; } catch (e) { return e.code === 'EPERM'; }
  };
  // The lock file's process is still running. A lock file without a
  // process id is being written: it counts as held while it is new.
  const held = (lockPath) => {
    let text;
    let stat;
    try { text = fs.readFileSync(lockPath, 'latin1'); stat = fs.statSync(lockPath); }
    catch (_) { return false; }
    const pid = Number.parseInt(text, 10);
    if (Number.isInteger(pid) && pid > 0) return alive(pid);
    return Date.now() - stat.mtimeMs < 5000;
  };
  const lock = (filePath) => {
    const lockPath = filePath + '.lock';
    for (let attempt = 0; attempt < 3; ++attempt) {
      try {
        const fd = fs.openSync(lockPath, 'wx');
        // The lock is the file itself. On a full disk its process id may not
        // fit: the lock still holds (for a while, as a new one does), and
        // the failure is left to the write of the file it guards.
        try { fs.writeSync(fd, String(process.pid)); } catch (_) {}
        fs.closeSync(fd);
        return {error: 0, lockPath};
      } catch (e) {
        if (e.code !== 'EEXIST') return {error: windowsError(e, lockPath, false)};
      }
      if (held(lockPath)) return {error: 32};
      try { fs.unlinkSync(lockPath); } catch (_) {}
    }
    return {error: 32};
  };
  process.on('exit', () => {
    for (const lockPath of locks.values()) { try { fs.unlinkSync(lockPath); } catch (_) {} }
  });
  Module.node = {fs, windowsError, retrying, locks, held, lock};
});

EM_JS(int, node_valid, (int fd), {
  try { Module.node.fs.fstatSync(fd); return 1; } catch (_) { return 0; }
});

EM_JS(int, node_is_char_device, (int fd), {
  try { return Module.node.fs.fstatSync(fd).isCharacterDevice() ? 1 : 0; } catch (_) { return 0; }
});

EM_JS(int, node_isatty, (int fd), {
  return require('tty').isatty(fd) ? 1 : 0;
});

// Bytes read at offset (-1: the descriptor's own position); -1 on failure.
EM_JS(int, node_read, (int fd, char* buffer, int max, double offset), {
  const {fs, retrying} = Module.node;
  try {
    return retrying(() => fs.readSync(fd, HEAPU8, buffer, max, offset < 0 ? null : offset));
  } catch (e) {
    return e.code === 'EOF' ? 0 : -1;
  }
});

EM_JS(int, node_write, (int fd, const char* bytes, int count, double offset), {
  const {fs, retrying} = Module.node;
  try {
    let done = 0;
    while (done < count) {
      const at = offset < 0 ? null : offset + done;
      const n = retrying(() => fs.writeSync(fd, HEAPU8, bytes + done, count - done, at));
      if (n <= 0) return 0;
      done += n;
    }
    return 1;
  } catch (_) {
    return 0;
  }
});

// A descriptor, or minus the Windows number of the failure. disposition:
// 0 open always, 1 open existing, 2 create new, 3 create always.
EM_JS(int, node_open, (const char* name, int disposition), {
  const {fs, windowsError, locks, lock} = Module.node;
  const filePath = UTF8ToString(name);
  const c = fs.constants;
  const flags = [c.O_RDWR | c.O_CREAT, c.O_RDWR, c.O_RDWR | c.O_CREAT | c.O_EXCL,
                 c.O_RDWR | c.O_CREAT][disposition];
  const held = lock(filePath);
  if (held.error !== 0) return -held.error;
  let fd = -1;
  try {
    fd = fs.openSync(filePath, flags, 0o666);
    // Emptied only once the lock is ours, never under another holder.
    if (disposition === 3 && fs.fstatSync(fd).isFile()) fs.ftruncateSync(fd, 0);
  } catch (e) {
    if (fd >= 0) fs.closeSync(fd);
    try { fs.unlinkSync(held.lockPath); } catch (_) {}
    return -windowsError(e, filePath, disposition === 1);
  }
  locks.set(fd, held.lockPath);
  return fd;
});

EM_JS(int, node_open_read, (const char* name), {
  const {fs, windowsError} = Module.node;
  const filePath = UTF8ToString(name);
  try { return fs.openSync(filePath, 'r'); } catch (e) { return -windowsError(e, filePath, true); }
});

// The file is held open by a running copy of the program (this one too).
EM_JS(int, node_held, (const char* name), {
  return Module.node.held(UTF8ToString(name) + '.lock') ? 1 : 0;
});

EM_JS(void, node_unlink, (const char* name), {
  try { Module.node.fs.unlinkSync(UTF8ToString(name)); } catch (_) {}
});

EM_JS(int, node_close, (int fd), {
  const {fs, locks} = Module.node;
  let ok = 1;
  try { fs.closeSync(fd); } catch (_) { ok = 0; }
  const lockPath = locks.get(fd);
  if (lockPath !== undefined) {
    locks.delete(fd);
    try { fs.unlinkSync(lockPath); } catch (_) {}
  }
  return ok;
});

EM_JS(void, node_exit, (int status), {
  process.exit(status);
});
// clang-format on

constexpr int TRACKED_DESCRIPTORS = 1024;

// Per-descriptor state: the line ends of text or bytes unchanged, and the
// position of a file (Node reads and writes files at a given offset).
struct Descriptor {
  LineEnds line_ends;
  bool binary;
  bool positioned;  // a file; the standard descriptors use their own position
  std::int64_t position;
};
Descriptor descriptors[TRACKED_DESCRIPTORS];

Descriptor* state_of(Handle h) {
  if (h < 0 || h >= TRACKED_DESCRIPTORS) return nullptr;
  return &descriptors[h];
}

bool raw_read(Handle h, char* buffer, std::size_t max, std::size_t* got) {
  Descriptor* d = state_of(h);
  const double offset = d != nullptr && d->positioned ? static_cast<double>(d->position) : -1.0;
  const int n = node_read(static_cast<int>(h), buffer, static_cast<int>(max), offset);
  if (n < 0) return false;
  if (d != nullptr && d->positioned) d->position += n;
  *got = static_cast<std::size_t>(n);
  return true;
}

// Reads at most max bytes: text with its line ends expanded, the bytes of
// a binary file unchanged.
bool read_bytes(Handle h, char* buffer, std::int32_t max, std::int32_t* got) {
  *got = 0;
  if (max <= 0) return true;
  Descriptor* d = state_of(h);
  if (d == nullptr || d->binary) {
    std::size_t n = 0;
    if (!raw_read(h, buffer, static_cast<std::size_t>(max), &n)) return false;
    *got = static_cast<std::int32_t>(n);
    return true;
  }
  return read_with_line_ends(&d->line_ends, h, raw_read, buffer, max, got);
}

// A descriptor, or minus a Windows error number, becomes a handle.
std::int32_t opened(int result, bool binary, Handle* out) {
  if (result < 0) return -result;
  if (result >= TRACKED_DESCRIPTORS) {
    (void)node_close(result);
    return ERR_NO_MORE_FILES;
  }
  descriptors[result] = Descriptor{LineEnds{false, false}, binary, true, 0};
  *out = static_cast<Handle>(result);
  return 0;
}

}  // namespace

Handle std_handle(StdStream which) {
  node_setup();
  const int fd = which == StdStream::Input ? 0 : 1;
  return node_valid(fd) != 0 ? static_cast<Handle>(fd) : INVALID_HANDLE;
}

bool is_char_device(Handle h) {
  return node_is_char_device(static_cast<int>(h)) != 0;
}

bool is_console(Handle h) {
  return node_isatty(static_cast<int>(h)) != 0;
}

bool read_console(Handle h, char* buffer, std::int32_t max, std::int32_t* got) {
  return read_bytes(h, buffer, max, got);
}

bool read_file(Handle h, char* buffer, std::int32_t max, std::int32_t* got) {
  return read_bytes(h, buffer, max, got);
}

bool write(Handle h, const char* bytes, std::int32_t count) {
  if (count <= 0) return count == 0;
  Descriptor* d = state_of(h);
  const bool positioned = d != nullptr && d->positioned;
  const double offset = positioned ? static_cast<double>(d->position) : -1.0;
  if (node_write(static_cast<int>(h), bytes, count, offset) == 0) return false;
  if (positioned) d->position += count;
  return true;
}

bool seek(Handle h, std::int64_t offset) {
  Descriptor* d = state_of(h);
  if (d == nullptr || !d->positioned || offset < 0) return false;
  d->position = offset;
  return true;
}

void delete_file(const char* name) {
  node_setup();
  char path[PATH_CAPACITY];
  if (!map_path(name, path, sizeof path)) return;
  // A file that a running copy of the program holds is left alone.
  if (node_held(path) != 0) return;
  node_unlink(path);
}

std::int32_t create_open(const char* name, Disposition disposition, Handle* out) {
  node_setup();
  *out = INVALID_HANDLE;
  char path[PATH_CAPACITY];
  if (!map_path(name, path, sizeof path)) return ERR_PATH_NOT_FOUND;
  int how = 0;
  switch (disposition) {
    case Disposition::OpenAlways:
      how = 0;
      break;
    case Disposition::OpenExisting:
      how = 1;
      break;
    case Disposition::CreateNew:
      how = 2;
      break;
    case Disposition::CreateAlways:
      how = 3;
      break;
  }
  return opened(node_open(path, how), false, out);
}

bool system_file_name(const char* name, char* buffer, std::int32_t capacity) {
  return capacity > 0 && map_path(name, buffer, static_cast<std::size_t>(capacity));
}

std::int32_t open_read(const char* name, Handle* out) {
  node_setup();
  *out = INVALID_HANDLE;
  char path[PATH_CAPACITY];
  if (!map_path(name, path, sizeof path)) return ERR_PATH_NOT_FOUND;
  return opened(node_open_read(path), true, out);
}

bool close(Handle h) {
  if (Descriptor* d = state_of(h)) *d = Descriptor{};
  return node_close(static_cast<int>(h)) != 0;
}

std::int32_t path_list(char* buffer, std::int32_t capacity) {
  return path_list_of_environment(buffer, capacity);
}

void exit_process(int status) {
  for (;;) node_exit(status);
}

}  // namespace valkaron::sys

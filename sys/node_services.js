// The Node.js side of the services under Node (sys/node.cpp), linked with
// --js-library: Node's synchronous file calls on descriptors and names. A
// failed call gives minus its errno value, which the C++ side turns into a
// Windows number as the POSIX services do.
//
// Node has no file locks. A file opened without sharing is held through a
// lock file beside it, the name with ".lock" appended, made exclusively and
// holding the process id. Closing the file and the exit of the process
// remove it; a lock file whose process has gone is taken over.
mergeInto(LibraryManager.library, {
  node_setup__deps: ['$ERRNO_CODES'],
  node_setup: function() {
    if (Module.node) return;
    const fs = require('fs');
    // The errno value of a failed call, as the program's C library numbers it.
    const errnoOf = (e) => ERRNO_CODES[e.code] || ERRNO_CODES.EIO;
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
    // Takes the lock of the file: 0, or the errno value of the failure
    // (EWOULDBLOCK while another process holds it).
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
          if (e.code !== 'EEXIST') return {error: errnoOf(e)};
        }
        if (held(lockPath)) return {error: ERRNO_CODES.EWOULDBLOCK};
        try { fs.unlinkSync(lockPath); } catch (_) {}
      }
      return {error: ERRNO_CODES.EWOULDBLOCK};
    };
    process.on('exit', () => {
      for (const lockPath of locks.values()) { try { fs.unlinkSync(lockPath); } catch (_) {} }
    });
    Module.node = {fs, errnoOf, retrying, locks, held, lock};
  },

  node_valid: function(fd) {
    try { Module.node.fs.fstatSync(fd); return 1; } catch (_) { return 0; }
  },

  node_is_char_device: function(fd) {
    try { return Module.node.fs.fstatSync(fd).isCharacterDevice() ? 1 : 0; } catch (_) { return 0; }
  },

  node_isatty: function(fd) {
    return require('tty').isatty(fd) ? 1 : 0;
  },

  node_is_folder: function(name) {
    try { return Module.node.fs.statSync(UTF8ToString(name)).isDirectory() ? 1 : 0; }
    catch (_) { return 0; }
  },

  // Bytes read at offset (-1: the descriptor's own position); -1 on failure.
  node_read: function(fd, buffer, max, offset) {
    const {fs, retrying} = Module.node;
    try {
      return retrying(() => fs.readSync(fd, HEAPU8, buffer, max, offset < 0 ? null : offset));
    } catch (e) {
      return e.code === 'EOF' ? 0 : -1;
    }
  },

  node_write: function(fd, bytes, count, offset) {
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
  },

  // A descriptor, or minus the errno value of the failure. disposition:
  // 0 open always, 1 open existing, 2 create new, 3 create always.
  node_open: function(name, disposition) {
    const {fs, errnoOf, locks, lock} = Module.node;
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
      return -errnoOf(e);
    }
    locks.set(fd, held.lockPath);
    return fd;
  },

  node_open_read: function(name) {
    const {fs, errnoOf} = Module.node;
    try { return fs.openSync(UTF8ToString(name), 'r'); } catch (e) { return -errnoOf(e); }
  },

  // The file is held open by a running copy of the program (this one too).
  node_held: function(name) {
    return Module.node.held(UTF8ToString(name) + '.lock') ? 1 : 0;
  },

  // The two paths name one file: the same device and inode where both
  // exist, else the same name in the same folder, its links resolved.
  node_same_file: function(a, b) {
    const {fs} = Module.node;
    const path = require('path');
    const stat = (p) => { try { return fs.statSync(p, {bigint: true}); } catch (_) { return null; } };
    const resolved = (p) => {
      try { return path.join(fs.realpathSync(path.dirname(p)), path.basename(p)); }
      catch (_) { return null; }
    };
    const pathA = UTF8ToString(a);
    const pathB = UTF8ToString(b);
    const statA = stat(pathA);
    const statB = stat(pathB);
    if (statA && statB) return statA.dev === statB.dev && statA.ino === statB.ino ? 1 : 0;
    if (statA || statB) return 0;
    const resolvedA = resolved(pathA);
    return resolvedA !== null && resolvedA === resolved(pathB) ? 1 : 0;
  },

  node_unlink: function(name) {
    try { Module.node.fs.unlinkSync(UTF8ToString(name)); } catch (_) {}
  },

  node_close: function(fd) {
    const {fs, locks} = Module.node;
    let ok = 1;
    try { fs.closeSync(fd); } catch (_) { ok = 0; }
    const lockPath = locks.get(fd);
    if (lockPath !== undefined) {
      locks.delete(fd);
      try { fs.unlinkSync(lockPath); } catch (_) {}
    }
    return ok;
  },

  node_exit: function(status) {
    process.exit(status);
  },
});

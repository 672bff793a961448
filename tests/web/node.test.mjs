// The Node build's lock files. Node cannot lock a file, so the Node build
// holds its coordinates file through coords.dat.lock beside it (the
// end-to-end suite, run against the Node build, shows that a second copy
// stops with failure 160 while the first runs). Here: a lock file left by a
// copy that has gone is taken over, one being written by a running copy is
// respected, and a finished run leaves none behind.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import { BUILD_WEB, FULL_INPUT, linuxRun } from './reference.mjs';

const NODE_PROGRAM = join(BUILD_WEB, 'valkaron-node.js');

function nodeRun(temp) {
  const run = spawnSync(process.execPath, [NODE_PROGRAM], {
    input: FULL_INPUT,
    cwd: temp,
    env: { PATH: '/usr/bin:/bin', TMPDIR: temp },
    timeout: 60000,
  });
  if (run.error) throw run.error;
  return { output: run.stdout.toString('latin1'), status: run.status };
}

// The id of a process that has ended.
function goneProcess() {
  return spawnSync(process.execPath, ['-e', '']).pid;
}

const SECONDS_AGO = (seconds) => new Date(Date.now() - seconds * 1000);

const CASES = [
  { what: 'the lock of a copy that has gone', content: () => String(goneProcess()), status: 0 },
  { what: 'a lock still being written', content: () => '', status: 4 },
  { what: 'an empty lock left long ago', content: () => '', age: 60, status: 0 },
  { what: 'the lock of a running copy', content: () => String(process.pid), status: 4 },
];

for (const c of CASES) {
  test(`the Node build and ${c.what}`, { timeout: 120000 }, () => {
    const temp = mkdtempSync(join(tmpdir(), 'valkaron-node-'));
    try {
      const lock = join(temp, 'coords.dat.lock');
      writeFileSync(lock, c.content());
      if (c.age !== undefined) utimesSync(lock, SECONDS_AGO(c.age), SECONDS_AGO(c.age));
      const run = nodeRun(temp);
      assert.equal(run.status, c.status, run.output);
      if (c.status === 0) {
        const linux = linuxRun(FULL_INPUT);
        assert.equal(run.output, linux.output);
        assert.ok(readFileSync(join(temp, 'coords.dat')).equals(linux.coords));
        assert.equal(existsSync(lock), false, 'the finished run removed its lock');
      } else {
        assert.match(run.output, /error # 160\r\n/);
        assert.equal(existsSync(lock), true, 'the other copy keeps its lock');
        assert.equal(existsSync(join(temp, 'coords.dat')), false);
      }
    } finally {
      rmSync(temp, { recursive: true, force: true });
    }
  });
}

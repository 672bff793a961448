// What the console program built for Linux does with the same input: its
// console transcript, its coordinates file and its exit status, and what a
// terminal shows for such a run. The browser tests compare the page with
// these. The program is build/valkaron, or VALKARON_NATIVE_EXE.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const SOURCE_DIR = fileURLToPath(new URL('../..', import.meta.url));
export const BUILD_WEB = process.env.VALKARON_WEB_BUILD ?? join(SOURCE_DIR, 'build-web');
const NATIVE_EXE = process.env.VALKARON_NATIVE_EXE ?? join(SOURCE_DIR, 'build', 'valkaron');

export const RANGE_PROMPT = 'What range do you think the root is in? ';
export const GUESS_PROMPT = 'Within that range, what do you think the value of the root is? ';
export const PAUSE_PROMPT = 'Press Enter to Continue.';
// Where the browser tests keep their screenshots.
export const SCREENSHOTS = join(BUILD_WEB, 'screenshots');

// A script of the end-to-end suite, as lines without their line ends.
export function scriptLines(name) {
  const text = readFileSync(join(SOURCE_DIR, 'tests', 'e2e', 'data', name), 'latin1');
  const lines = text.split('\n').map((line) => line.replace(/\r$/, ''));
  if (lines.at(-1) === '') lines.pop();
  return lines;
}

// What a user types for these lines: each ends with CR LF.
export function inputOf(lines) {
  return lines.map((line) => line + '\r\n').join('');
}

// The scripted run of the end-to-end suite: the seven stages' lines and
// the empty line that answers the pause.
export const FULL_SCRIPT = scriptLines('full_run.in');
export const FULL_INPUT = inputOf(FULL_SCRIPT);

// Runs the Linux build with `input` as its standard input (a pipe) in a
// fresh temporary folder. With errorText the current folder holds the
// project's MSGRT.EER, so a failure report takes its long form. With trace
// it runs with --trace and returns the trace file's bytes too.
// Resolves to {output, coords (null when there is no file), trace, status}.
export function linuxRun(input, { errorText = false, trace = false } = {}) {
  if (!existsSync(NATIVE_EXE)) {
    throw new Error(
      `${NATIVE_EXE} is missing: build the console program first ` +
        '(cmake --preset default && cmake --build --preset default) or set VALKARON_NATIVE_EXE',
    );
  }
  const temp = mkdtempSync(join(tmpdir(), 'valkaron-reference-'));
  try {
    const tracePath = join(temp, 'trace.csv');
    const run = spawnSync(NATIVE_EXE, trace ? ['--trace', tracePath] : [], {
      input: Buffer.from(input, 'latin1'),
      cwd: errorText ? dirname(NATIVE_EXE) : temp,
      env: { PATH: '/usr/bin:/bin', TMPDIR: temp },
      timeout: 60000,
    });
    if (run.error) throw run.error;
    const coordsPath = join(temp, 'coords.dat');
    return {
      output: run.stdout.toString('latin1'),
      coords: existsSync(coordsPath) ? readFileSync(coordsPath) : null,
      trace: trace && existsSync(tracePath) ? readFileSync(tracePath) : null,
      status: run.status,
    };
  } finally {
    rmSync(temp, { recursive: true, force: true });
  }
}

// The program's method table as build/tests/finders/method_rows writes it
// (next to the program): each method's key, local model, order and the
// functions it evaluates.
export function methodRows() {
  const tool = join(dirname(NATIVE_EXE), 'tests', 'finders', 'method_rows');
  const run = spawnSync(tool, [], { timeout: 10000 });
  if (run.error || run.status !== 0) throw new Error(`${tool} did not run: build the default preset's tests first`);
  return JSON.parse(run.stdout.toString());
}

// What a terminal shows for a run: the transcript with each typed line
// echoed after the prompt it answers, line by line, without CR and without
// blanks at the ends of lines (a terminal does not show them).
export function terminalScreen(transcript, typed) {
  let screen = '';
  let from = 0;
  for (const line of typed) {
    let best = -1;
    let length = 0;
    for (const prompt of [RANGE_PROMPT, GUESS_PROMPT, PAUSE_PROMPT]) {
      const at = transcript.indexOf(prompt, from);
      if (at >= 0 && (best < 0 || at < best)) {
        best = at;
        length = prompt.length;
      }
    }
    if (best < 0) break;
    screen += transcript.slice(from, best + length) + line + '\n';
    from = best + length;
  }
  screen += transcript.slice(from);
  return screenLines(screen.replaceAll('\r', ''));
}

// Text as a terminal shows it: lines without trailing blanks, no empty
// lines at the end.
export function screenLines(text) {
  const lines = text.split('\n').map((line) => line.trimEnd());
  while (lines.length > 0 && lines.at(-1) === '') lines.pop();
  return lines.join('\n');
}

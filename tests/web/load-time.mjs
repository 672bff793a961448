// How long the page takes to show its first prompt, measured side by side
// in one headless Chromium, as a learner sees it: from the start of the
// navigation to the first animation frame at which the terminal's buffer
// holds the prompt's text. The pages: the page served over HTTP
// (build-web/ on 127.0.0.1) and the single file opened from disk
// (build-web/valkaron.html), against two that load the same xterm.js from a
// server and write the banner into it: the bare page, and the floor, which
// also compiles valkaron.wasm (streaming) before it writes the banner. Each
// round opens the four in a fresh tab with the cache off, in turn (every
// other round in the opposite order), and one watcher, the same for all,
// put into each page before its own scripts, reads the terminal's buffer on
// every animation frame. The medians, the ratios to the floor and each
// page's own marks are printed: the page's (modules evaluated, program
// compiled, instantiated, the program's first wait for input, its prompt
// parsed into the buffer) and the bare pages' (banner written, parsed).
//   node tests/web/load-time.mjs [rounds]    (after building the preset web)
import { copyFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { launchChromium } from './chromium.mjs';
import { BUILD_WEB, RANGE_PROMPT } from './reference.mjs';
import { serve } from './serve.mjs';

const ROUNDS = Number(process.argv[2] ?? 7);
const BANNER =
  "\r\nThis program is Valkaron's LAST HOPE! All the zorvalium MUST be found \r\n" +
  'or we will never see Valkaron again (really he only exists in the movies anyway but...)\r\n' +
  `\r\nRoot 1\r\nTIP: Try looking between -3.5 and -2.5.\r\n\r\n${RANGE_PROMPT}`;

// The bare page: xterm.js and its style sheet, a terminal, the banner;
// the floor compiles the program first.
const barePage = (compile) => `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>bare</title>
<link rel="stylesheet" href="xterm.css">
<script type="module">
import { Terminal } from './xterm.mjs';
${compile ? "const program = WebAssembly.compileStreaming(fetch('valkaron.wasm'));" : ''}
const terminal = new Terminal({ cols: 80, rows: 24, convertEol: true });
terminal.open(document.getElementById('terminal'));
${compile ? 'await program;' : ''}
window.terminal = terminal;
terminal.write(${JSON.stringify(BANNER)}, () => performance.mark('bare-prompt-in-buffer'));
performance.mark('bare-written');
</script></head>
<body><div id="terminal"></div></body></html>
`;

const MARKS = {
  page: [
    'valkaron-modules-evaluated',
    'valkaron-program-compiled',
    'valkaron-program-instantiated',
    'valkaron-first-prompt',
    'valkaron-prompt-in-buffer',
  ],
  bare: ['bare-written', 'bare-prompt-in-buffer'],
};

// The watcher: on every animation frame from the start of the page, until
// the terminal (the page's window.valkaron.terminal, the bare pages'
// window.terminal) holds the prompt's text on one of its lines, then
// window.promptSeenMs is the time of that frame.
const watcher = (prompt) => {
  const look = () => {
    const terminal = window.valkaron?.terminal ?? window.terminal;
    const buffer = terminal?.buffer?.active;
    if (buffer) {
      for (let i = 0; i < buffer.length; ++i) {
        if (buffer.getLine(i)?.translateToString(true).includes(prompt)) {
          window.promptSeenMs = performance.now();
          return;
        }
      }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
};

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const xterm = dirname(createRequire(import.meta.url).resolve('@xterm/xterm/package.json'));
const bareFolder = mkdtempSync(join(tmpdir(), 'valkaron-bare-'));
copyFileSync(join(xterm, 'lib', 'xterm.mjs'), join(bareFolder, 'xterm.mjs'));
copyFileSync(join(xterm, 'css', 'xterm.css'), join(bareFolder, 'xterm.css'));
copyFileSync(join(BUILD_WEB, 'valkaron.wasm'), join(bareFolder, 'valkaron.wasm'));
writeFileSync(join(bareFolder, 'index.html'), barePage(false));
writeFileSync(join(bareFolder, 'floor.html'), barePage(true));
const bare = await serve(bareFolder);
const served = await serve(BUILD_WEB);
const chromium = await launchChromium();

const PAGES = {
  bare: { url: bare.url, marks: MARKS.bare },
  floor: { url: `${bare.url}floor.html`, marks: MARKS.bare },
  served: { url: served.url, marks: MARKS.page },
  'single file': { url: pathToFileURL(join(BUILD_WEB, 'valkaron.html')).href, marks: MARKS.page },
};

// The first frame with the prompt in the terminal and the page's marks, in
// ms from the start of the navigation.
async function firstPrompt({ url, marks: names }) {
  const page = await chromium.browser.newPage();
  await page.setCacheEnabled(false);
  await page.setViewport({ width: 1280, height: 800 });
  await page.evaluateOnNewDocument(watcher, RANGE_PROMPT.trimEnd());
  await page.goto(url);
  const handle = await page.waitForFunction('window.promptSeenMs ?? null', { timeout: 30000, polling: 50 });
  const ms = await handle.jsonValue();
  // (The marks that come with the prompt are set by then.)
  const marks = await page.evaluate(
    (names) => Object.fromEntries(names.map((name) => [name, performance.getEntriesByName(name, 'mark')[0]?.startTime ?? null])),
    names,
  );
  await page.close();
  return { ms, marks };
}

const times = Object.fromEntries(Object.keys(PAGES).map((name) => [name, []]));
try {
  // One round first that is not counted: Chromium's own start-up.
  for (const page of Object.values(PAGES)) await firstPrompt(page);
  for (let round = 0; round < ROUNDS; ++round) {
    const names = Object.keys(PAGES);
    if (round % 2) names.reverse();
    for (const name of names) times[name].push(await firstPrompt(PAGES[name]));
  }
} finally {
  await chromium.close();
  await bare.close();
  await served.close();
  rmSync(bareFolder, { recursive: true, force: true });
}

const floorMedian = median(times.floor.map((t) => t.ms));
console.log(`first prompt in the terminal, ms from the start of the navigation (median of ${ROUNDS}; all runs):`);
for (const [name, runs] of Object.entries(times)) {
  const values = runs.map((t) => t.ms);
  const ratio = name === 'floor' ? '' : `  ${(median(values) / floorMedian).toFixed(2)}x the floor`;
  console.log(`  ${name.padEnd(12)} ${median(values).toFixed(0).padStart(5)} ms${ratio}  (${values.map((v) => v.toFixed(0)).join(' ')})`);
  const marks = PAGES[name].marks.map((mark) => {
    const at = runs.map((t) => t.marks[mark]).filter((v) => v !== null);
    return `${mark.replace(/^(valkaron|bare)-/, '')} ${at.length === runs.length ? median(at).toFixed(0) : '-'}`;
  });
  console.log(`  ${''.padEnd(12)} marks (medians, ms): ${marks.join(', ')}`);
}

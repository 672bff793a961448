// How long the page takes to reach the first prompt, measured side by side
// in one headless Chromium: from the start of the navigation to the first
// time the program waits for input, for the page served over HTTP
// (build-web/ on 127.0.0.1) and for the single file opened from disk
// (build-web/valkaron.html), against two pages that load the same xterm.js
// from a server and write the banner into it: the bare page, and the
// floor, which also compiles valkaron.wasm (streaming) before it writes
// the banner. Each round opens the four in a fresh tab with the cache off,
// in turn, watching for the prompt on every animation frame; the medians,
// the ratios to the floor and the page's own marks (modules evaluated,
// program compiled, instantiated, first prompt) are printed.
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
terminal.write(${JSON.stringify(BANNER)});
window.firstPromptMs = performance.now();
</script></head>
<body><div id="terminal"></div></body></html>
`;

const MARKS = ['valkaron-modules-evaluated', 'valkaron-program-compiled', 'valkaron-program-instantiated', 'valkaron-first-prompt'];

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
  bare: { url: bare.url, ready: 'window.firstPromptMs' },
  floor: { url: `${bare.url}floor.html`, ready: 'window.firstPromptMs' },
  served: { url: served.url, ready: 'window.valkaron?.firstPromptMs' },
  'single file': { url: pathToFileURL(join(BUILD_WEB, 'valkaron.html')).href, ready: 'window.valkaron?.firstPromptMs' },
};

// The first prompt's time and the page's marks, in ms from the start of
// the navigation.
async function firstPrompt(url, ready) {
  const page = await chromium.browser.newPage();
  await page.setCacheEnabled(false);
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(url);
  const handle = await page.waitForFunction(`${ready} ?? null`, { timeout: 30000, polling: 'raf' });
  const ms = await handle.jsonValue();
  const marks = await page.evaluate(
    (names) => Object.fromEntries(names.map((name) => [name, performance.getEntriesByName(name, 'mark')[0]?.startTime ?? null])),
    MARKS,
  );
  await page.close();
  return { ms, marks };
}

const times = Object.fromEntries(Object.keys(PAGES).map((name) => [name, []]));
try {
  // One round first that is not counted: Chromium's own start-up.
  for (const { url, ready } of Object.values(PAGES)) await firstPrompt(url, ready);
  for (let round = 0; round < ROUNDS; ++round) {
    const names = Object.keys(PAGES);
    if (round % 2) names.reverse();
    for (const name of names) times[name].push(await firstPrompt(PAGES[name].url, PAGES[name].ready));
  }
} finally {
  await chromium.close();
  await bare.close();
  await served.close();
  rmSync(bareFolder, { recursive: true, force: true });
}

const floorMedian = median(times.floor.map((t) => t.ms));
console.log(`first prompt, ms from the start of the navigation (median of ${ROUNDS}; all runs):`);
for (const [name, runs] of Object.entries(times)) {
  const values = runs.map((t) => t.ms);
  const ratio = name === 'floor' ? '' : `  ${(median(values) / floorMedian).toFixed(2)}x the floor`;
  console.log(`  ${name.padEnd(12)} ${median(values).toFixed(0).padStart(5)} ms${ratio}  (${values.map((v) => v.toFixed(0)).join(' ')})`);
  if (runs[0].marks[MARKS[0]] === null) continue;
  const marks = MARKS.map((mark) => `${mark.replace('valkaron-', '')} ${median(runs.map((t) => t.marks[mark])).toFixed(0)}`);
  console.log(`  ${''.padEnd(12)} marks (medians, ms): ${marks.join(', ')}`);
}

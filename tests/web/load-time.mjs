// How long the page takes to reach the first prompt, measured side by side
// in one headless Chromium: from the start of the navigation to the first
// time the program waits for input, for the page served over HTTP
// (build-web/ on 127.0.0.1) and for the single file opened from disk
// (build-web/valkaron.html), against a bare page that loads the same
// xterm.js from the same server and writes the banner into it. Each round
// opens the three in a fresh tab with the cache off, in turn; the medians
// and the ratios to the bare page are printed.
//   node tests/web/load-time.mjs [rounds]    (after building the preset web)
import { copyFileSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { launchChromium } from './chromium.mjs';
import { BUILD_WEB, RANGE_PROMPT } from './reference.mjs';
import { serve } from './serve.mjs';

const ROUNDS = Number(process.argv[2] ?? 7);
const BANNER =
  "\r\nThis program is Valkaron's LAST HOPE! All the zorvalium MUST be found \r\n" +
  'or we will never see Valkaron again (really he only exists in the movies anyway but...)\r\n' +
  `\r\nRoot 1\r\nTIP: Try looking between -3.5 and -2.5.\r\n\r\n${RANGE_PROMPT}`;

// The bare page: xterm.js and its style sheet, a terminal, the banner.
const BARE = `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>bare</title>
<link rel="stylesheet" href="vendor/xterm.css">
<script type="module">
import { Terminal } from './vendor/xterm.mjs';
const terminal = new Terminal({ cols: 80, rows: 24, convertEol: true });
terminal.open(document.getElementById('terminal'));
terminal.write(${JSON.stringify(BANNER)});
window.firstPromptMs = performance.now();
</script></head>
<body><div id="terminal"></div></body></html>
`;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const bareFolder = mkdtempSync(join(tmpdir(), 'valkaron-bare-'));
mkdirSync(join(bareFolder, 'vendor'));
for (const file of ['xterm.mjs', 'xterm.css']) {
  copyFileSync(join(BUILD_WEB, 'vendor', file), join(bareFolder, 'vendor', file));
}
writeFileSync(join(bareFolder, 'index.html'), BARE);
const bare = await serve(bareFolder);
const served = await serve(BUILD_WEB);
const chromium = await launchChromium();

const PAGES = {
  bare: { url: bare.url, ready: 'window.firstPromptMs' },
  served: { url: served.url, ready: 'window.valkaron?.firstPromptMs' },
  'single file': { url: pathToFileURL(join(BUILD_WEB, 'valkaron.html')).href, ready: 'window.valkaron?.firstPromptMs' },
};

async function firstPrompt(url, ready) {
  const page = await chromium.browser.newPage();
  await page.setCacheEnabled(false);
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(url);
  const handle = await page.waitForFunction(`${ready} ?? null`, { timeout: 30000, polling: 'raf' });
  const ms = await handle.jsonValue();
  await page.close();
  return ms;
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

const bareMedian = median(times.bare);
console.log(`first prompt, ms from the start of the navigation (median of ${ROUNDS}; all runs):`);
for (const [name, values] of Object.entries(times)) {
  const ratio = name === 'bare' ? '' : `  ${(median(values) / bareMedian).toFixed(2)}x the bare page`;
  console.log(`  ${name.padEnd(12)} ${median(values).toFixed(0).padStart(5)} ms${ratio}  (${values.map((v) => v.toFixed(0)).join(' ')})`);
}

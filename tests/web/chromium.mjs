// Headless Chromium for the page's tests: the system's browser (Debian's
// chromium, or VALKARON_CHROMIUM) driven by puppeteer-core, which downloads
// nothing, and helpers that read the page's terminal and type into it.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

const EXECUTABLE = process.env.VALKARON_CHROMIUM ?? '/usr/bin/chromium';

// Resolves to {browser, close()}: a browser with a profile of its own.
export async function launchChromium() {
  const profile = mkdtempSync(join(tmpdir(), 'valkaron-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: EXECUTABLE,
    headless: true,
    args: [
      '--no-sandbox',
      '--headless',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      `--user-data-dir=${profile}`,
    ],
  });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens the page at url in a 1280x800 window; errors on the page are
// collected in page.errors.
export async function openPage(browser, url) {
  const page = await browser.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') page.errors.push(message.text());
  });
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(url);
  await page.waitForFunction(() => window.valkaron !== undefined);
  return page;
}

// The terminal's text: rows that the terminal wrapped joined again, blanks
// at the ends of lines and empty lines at the end left out.
export function terminalText(page) {
  return page.evaluate(() => {
    const buffer = window.valkaron.terminal.buffer.active;
    const lines = [];
    for (let i = 0; i < buffer.length; ++i) {
      const row = buffer.getLine(i);
      const text = row.translateToString(false);
      if (row.isWrapped && lines.length > 0) lines[lines.length - 1] += text;
      else lines.push(text);
    }
    const trimmed = lines.map((line) => line.trimEnd());
    while (trimmed.length > 0 && trimmed.at(-1) === '') trimmed.pop();
    return trimmed.join('\n');
  });
}

function occurrences(text, needle) {
  let n = 0;
  for (let at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + needle.length)) ++n;
  return n;
}

// Waits until the terminal shows `needle` at least `count` times (a
// prompt's trailing blank is not shown, so it is not looked for).
export async function waitForText(page, needle, count = 1, timeout = 20000) {
  const wanted = needle.trimEnd();
  const deadline = Date.now() + timeout;
  for (;;) {
    const text = await terminalText(page);
    if (occurrences(text, wanted) >= count) return text;
    if (Date.now() > deadline) {
      throw new Error(`the terminal did not show "${wanted}" ${count} times:\n${text}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

// Types text key by key into the terminal: '\n' is Enter, '\b' Backspace
// and '\x04' Ctrl+D.
export async function typeKeys(page, text) {
  await page.focus('#terminal textarea');
  for (const ch of text) {
    if (ch === '\n') {
      await page.keyboard.press('Enter');
    } else if (ch === '\b') {
      await page.keyboard.press('Backspace');
    } else if (ch === '\x04') {
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyD');
      await page.keyboard.up('Control');
    } else {
      await page.keyboard.type(ch);
    }
  }
}

// Waits for the end of the run; resolves to its exit status.
export async function exitStatus(page, timeout = 20000) {
  await page.waitForFunction(() => window.valkaron.exitStatus !== null, { timeout });
  return page.evaluate(() => window.valkaron.exitStatus);
}

// The bytes behind the page's coords.dat download link, or null when the
// page offers none.
export async function downloadedCoords(page) {
  const bytes = await page.evaluate(async () => {
    const link = document.querySelector('a[download="coords.dat"]');
    if (link === null || link.hidden || !link.href) return null;
    const response = await fetch(link.href);
    return Array.from(new Uint8Array(await response.arrayBuffer()));
  });
  return bytes === null ? null : Buffer.from(bytes);
}

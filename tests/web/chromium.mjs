// Headless Chromium for the page's tests: the system's browser (Debian's
// chromium, or VALKARON_CHROMIUM) driven by puppeteer-core, which downloads
// nothing, and helpers that read the page's terminal, type into it or into
// the input line under it, and check the page with axe-core.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';

import { BUILD_WEB, GUESS_PROMPT, PAUSE_PROMPT, RANGE_PROMPT, SCREENSHOTS } from './reference.mjs';
import { serve } from './serve.mjs';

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

// Opens the page at url in a 1280x800 window, or as `device` shows it (one
// of puppeteer's KnownDevices); errors on the page are collected in
// page.errors. With `offline`, every request but the page's own URL, data:
// and blob: is refused, and listed in page.refused.
export async function openPage(browser, url, { device = null, offline = false, before = null } = {}) {
  const page = await browser.newPage();
  page.errors = [];
  page.refused = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') page.errors.push(message.text());
  });
  if (device) await page.emulate(device);
  else await page.setViewport({ width: 1280, height: 800 });
  if (offline) {
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      const target = request.url();
      if (target === url || target.startsWith('data:') || target.startsWith('blob:')) {
        request.continue();
      } else {
        page.refused.push(target);
        request.abort('blockedbyclient');
      }
    });
  }
  if (before) await before(page);
  await page.goto(url);
  await page.waitForFunction(() => window.valkaron !== undefined);
  return page;
}

// The terminal's text once it has taken in everything written to it: rows
// that the terminal wrapped joined again, blanks at the ends of lines and
// empty lines at the end left out.
export function terminalText(page) {
  return page.evaluate(async () => {
    const terminal = window.valkaron.terminal;
    await new Promise((resolve) => terminal.write('', resolve));
    const buffer = terminal.buffer.active;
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

// Waits until the pictures have drawn everything the program reported
// (they are drawn a piece at a time after each report).
export function picturesDrawn(page) {
  return page.evaluate(() => window.valkaron.drawn());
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

// Answers each line once the program shows the prompt that it answers (the
// n-th line answers the n-th prompt, whichever it is), as a user does:
// answer(line, n) types it. The pause is checked to wait for its Enter.
export async function answerPrompts(page, lines, answer) {
  for (let n = 0; n < lines.length; ++n) {
    await page.waitForFunction(
      (prompts, count) => {
        const buffer = window.valkaron.terminal.buffer.active;
        let shown = 0;
        let text = '';
        for (let i = 0; i < buffer.length; ++i) {
          const row = buffer.getLine(i);
          if (!row.isWrapped && text !== '') {
            for (const prompt of prompts) if (text.startsWith(prompt)) ++shown;
            text = '';
          }
          text += row.translateToString(false);
        }
        for (const prompt of prompts) if (text.startsWith(prompt)) ++shown;
        return shown >= count;
      },
      { timeout: 20000, polling: 25 },
      [RANGE_PROMPT, GUESS_PROMPT, PAUSE_PROMPT].map((prompt) => prompt.trimEnd()),
      n + 1,
    );
    if (n === lines.length - 1 && (await terminalText(page)).endsWith(PAUSE_PROMPT)) {
      // The pause waits for Enter.
      await new Promise((resolve) => setTimeout(resolve, 500));
      assert.equal(await page.evaluate(() => window.valkaron.running), true);
    }
    await answer(lines[n], n);
  }
}

// Sends a line through the page's input line: a tap (or a click) on the
// field, the keys, then Enter, or a tap on Send.
export async function sendLine(page, line, { touch = true, button = false } = {}) {
  const press = (selector) => (touch ? page.tap(selector) : page.click(selector));
  await press('#console-input');
  if (line !== '') await page.keyboard.type(line);
  if (button) await press('#console-line button[type=submit]');
  else await page.keyboard.press('Enter');
}

const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const AXE_TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22a', 'wcag22aa', 'best-practice'];

// What axe-core finds against WCAG 2.0, 2.1 and 2.2 (A and AA) and its
// best practice, one line each: the rule and the elements that break it.
// The trace section (or the element `selector`) as PNG in
// build-web/screenshots, light and dark, the pictures' column let out to its
// full height.
export async function traceScreenshots(page, name, selector = '#trace') {
  await page.evaluate(() => {
    document.getElementById('pictures').style.maxHeight = 'none';
  });
  for (const scheme of ['light', 'dark']) {
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const element = await page.$(selector);
    await element.screenshot({ path: join(SCREENSHOTS, `${name}${scheme === 'dark' ? '-dark' : ''}.png`) });
  }
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
  await page.evaluate(() => {
    document.getElementById('pictures').style.maxHeight = '';
  });
}

export async function axeViolations(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ content: AXE });
  const violations = await page.evaluate(async (tags) => {
    const result = await window.axe.run(document, { runOnly: { type: 'tag', values: tags } });
    return result.violations.map((v) => `${v.id} (${v.impact}): ${v.help} at ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  }, AXE_TAGS);
  return violations;
}

// How the page lays itself out: the terminal's font, columns and widths,
// the page's widths (sideways scrolling), and the boxes of the terminal's
// frame, the input line and the pictures.
export function layout(page) {
  return page.evaluate(() => {
    const box = (selector) => {
      const element = document.querySelector(selector);
      if (element === null || getComputedStyle(element).display === 'none') return null;
      const { left, top, right, bottom, width } = element.getBoundingClientRect();
      return { left, top: top + scrollY, right, bottom: bottom + scrollY, width };
    };
    const terminal = window.valkaron.terminal;
    return {
      fontSize: terminal.options.fontSize,
      cols: terminal.cols,
      xterm: box('.xterm'),
      screen: box('.xterm-screen'),
      frame: box('.terminal-frame'),
      inputLine: box('#console-line'),
      pictures: box('#pictures'),
      scrollWidth: document.documentElement.scrollWidth,
      viewportWidth: document.documentElement.clientWidth,
    };
  });
}

// A page whose browser prefers `languages`; with `refuseStorage`, every use
// of localStorage throws, as where the browser refuses the page storage.
export function preferring(languages, { refuseStorage = false } = {}) {
  return (page) =>
    page.evaluateOnNewDocument(
      (list, refuse) => {
        Object.defineProperty(navigator, 'languages', { get: () => list });
        if (refuse) {
          Object.defineProperty(window, 'localStorage', {
            get() {
              throw new DOMException('refused', 'SecurityError');
            },
          });
        }
      },
      languages,
      refuseStorage,
    );
}

// Starts Chromium (and, unless told otherwise, a server of build-web/)
// before a test file's tests and stops them after them. open() opens a page
// of the served build, or of `url`.
export function browserSession({ serveBuild = true } = {}) {
  const session = {
    chromium: null,
    server: null,
    open(options = {}, url = null) {
      return openPage(session.chromium.browser, url ?? session.server.url, options);
    },
  };
  before(async () => {
    if (serveBuild) session.server = await serve(BUILD_WEB);
    session.chromium = await launchChromium();
    mkdirSync(SCREENSHOTS, { recursive: true });
  });
  after(async () => {
    await session.chromium?.close();
    await session.server?.close();
  });
  return session;
}

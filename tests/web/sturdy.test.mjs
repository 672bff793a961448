// The page under the strains of real use, in headless Chromium: the
// pictures at every width from 320 pixels up (no text cut at a picture's
// edge or lying on other text), drawn again at the new width when a phone
// is turned or a window resized; Play, which keeps the current row of the
// table in view, the focus where it is and each method's dash style; a
// file dropped beside the map, which leaves the page and its run alone;
// leaving the page while a run is in progress, which asks first; the long
// tasks of a pass, until it is drawn, on a CPU slowed down four times; the
// memory that the traces of many long passes hold.
//   node --test tests/web/    (after building the presets default and web)
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { before, test } from 'node:test';
import { KnownDevices } from 'puppeteer-core';

import { browserSession, exitStatus, picturesDrawn, preferring, typeKeys, waitForText } from './chromium.mjs';
import { FULL_INPUT, FULL_SCRIPT, RANGE_PROMPT, SCREENSHOTS, linuxRun } from './reference.mjs';

const TIMEOUT = { timeout: 300000 };
// The widths the pictures are laid out at: 360 to 720 pixels.
const MIN_LAYOUT = 360;
const MAX_LAYOUT = 720;

const session = browserSession();
let linux;

before(() => {
  linux = linuxRun(FULL_INPUT);
  assert.equal(linux.status, 0);
});

// Types the whole scripted session at once and waits for its pictures.
async function fullRun(page) {
  await waitForText(page, RANGE_PROMPT);
  await page.evaluate((text) => window.valkaron.terminal.input(text), FULL_SCRIPT.join('\r') + '\r');
  assert.equal(await exitStatus(page, 60000), 0);
  await picturesDrawn(page);
}

// Each picture that shows: the width it was laid out at (its viewBox) and
// the width of its box.
function pictureWidths(page) {
  return page.$$eval('svg.picture:not([hidden])', (all) =>
    all.map((svg) => ({
      id: svg.id,
      laidOut: Number(svg.getAttribute('viewBox').split(' ')[2]),
      box: Math.round(svg.parentElement.getBoundingClientRect().width),
    })),
  );
}

async function assertLaidOutAtTheirWidths(page, what) {
  // The pictures are drawn again on the frame after their boxes change.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const pictures = await pictureWidths(page);
  assert.ok(pictures.length >= 5, `${what}: ${JSON.stringify(pictures)}`);
  for (const p of pictures) {
    const expected = Math.min(MAX_LAYOUT, Math.max(MIN_LAYOUT, p.box));
    assert.equal(p.laidOut, expected, `${what}: ${p.id} laid out ${p.laidOut} wide in a box ${p.box} wide`);
  }
  return pictures;
}

// The text of the pictures that is cut at their edges or lies on other
// text: each line of text (a text element, or each of its tspans) as the
// browser lays it out, in the picture's own units.
function crowdedText(page) {
  return page.$$eval('svg.picture:not([hidden])', (all) =>
    all.flatMap((svg) => {
      const [, , width, height] = svg.getAttribute('viewBox').split(' ').map(Number);
      const frame = svg.getBoundingClientRect();
      const scale = width / frame.width;
      const boxes = [];
      for (const text of svg.querySelectorAll('text')) {
        const lines = text.querySelectorAll('tspan').length > 0 ? [...text.querySelectorAll('tspan')] : [text];
        for (const line of lines) {
          if (line.textContent.trim() === '') continue;
          const r = line.getBoundingClientRect();
          boxes.push({
            text: line.textContent,
            x0: (r.left - frame.left) * scale,
            y0: (r.top - frame.top) * scale,
            x1: (r.right - frame.left) * scale,
            y1: (r.bottom - frame.top) * scale,
          });
        }
      }
      const found = [];
      const slack = 0.5;
      for (const b of boxes) {
        if (b.x0 < -slack || b.y0 < -slack || b.x1 > width + slack || b.y1 > height + slack) {
          found.push(`${svg.id} ${width} wide: "${b.text}" is cut (${b.x0.toFixed(1)}..${b.x1.toFixed(1)}, ${b.y0.toFixed(1)}..${b.y1.toFixed(1)})`);
        }
      }
      // Lines of text may touch; they may not overlap by more than a
      // little of a glyph's spare room above and below.
      const overlap = 2;
      boxes.forEach((a, i) => {
        for (const b of boxes.slice(i + 1)) {
          if (a.x0 < b.x1 - overlap && b.x0 < a.x1 - overlap && a.y0 < b.y1 - overlap && b.y0 < a.y1 - overlap) {
            found.push(`${svg.id} ${width} wide: "${a.text}" lies on "${b.text}"`);
          }
        }
      });
      return found;
    }),
  );
}

test('at every width from 320 pixels up no text of a picture is cut or lies on other text; turning a phone or resizing a window draws every picture again at the new width', TIMEOUT, async () => {
  const page = await session.open({ device: KnownDevices['Pixel 5'] });
  await fullRun(page);
  await assertLaidOutAtTheirWidths(page, 'Pixel 5');
  assert.deepEqual(await crowdedText(page), [], 'Pixel 5');
  await page.screenshot({ path: join(SCREENSHOTS, 'pixel5-pictures.png'), fullPage: true });

  await page.emulate(KnownDevices['Pixel 5 landscape']);
  const turned = await assertLaidOutAtTheirWidths(page, 'Pixel 5 turned');
  assert.ok(turned.every((p) => p.laidOut > 393), JSON.stringify(turned));
  assert.deepEqual(await crowdedText(page), [], 'Pixel 5 landscape');

  assert.deepEqual(page.errors, []);
  await page.close();

  // A desktop window, narrowed from two columns to one, then every width
  // from 320 pixels up, in English and in German (whose long words try a
  // layout hardest).
  for (const language of ['en', 'de']) await everyWidth(language);
});

async function everyWidth(language) {
  const desktop = await session.open({ before: preferring([language]) });
  await fullRun(desktop);
  const wide = await assertLaidOutAtTheirWidths(desktop, `${language}: a window 1280 wide`);
  await desktop.setViewport({ width: 1000, height: 800 });
  const narrowed = await assertLaidOutAtTheirWidths(desktop, `${language}: a window 1000 wide`);
  assert.notDeepEqual(narrowed, wide);
  for (const width of [320, 360, 400, 480, 560, 640, 760, 900, 1100, 1280, 1600]) {
    await desktop.setViewport({ width, height: 800 });
    await assertLaidOutAtTheirWidths(desktop, `${language}: a window ${width} wide`);
    assert.deepEqual(await crowdedText(desktop), [], `${language}: a window ${width} wide`);
    const sideways = await desktop.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
    assert.ok(sideways <= 0, `${language}: a window ${width} wide scrolls sideways by ${sideways} px`);
  }
  // The replay at its end, deep in, where x counts from a point.
  await desktop.click('[data-replay="last"]');
  for (const width of [320, 640, 1280]) {
    await desktop.setViewport({ width, height: 800 });
    await assertLaidOutAtTheirWidths(desktop, `${language}: a window ${width} wide, the replay at its end`);
    assert.deepEqual(await crowdedText(desktop), [], `${language}: a window ${width} wide, the replay at its end`);
  }
  assert.deepEqual(desktop.errors, []);
  await desktop.close();
}

test('Play keeps the current row of the table in view and the focus where it is; each fresh line keeps its dash style', TIMEOUT, async () => {
  const page = await session.open();
  await waitForText(page, RANGE_PROMPT);
  await page.evaluate((text) => window.valkaron.terminal.input(text), `${FULL_SCRIPT.slice(0, 2).join('\r')}\r`);
  await page.waitForFunction(() => document.querySelector('#replay text.title')?.textContent === 'Replay of root 1, pass 1');
  await picturesDrawn(page);
  const scroller = await page.$('#iterates .iterates-scroll');
  await page.click('[data-replay="play"]');
  await scroller.focus();
  // Newton's table of 1,003 rows, a few steps a frame.
  await page.waitForFunction(() => Number(document.getElementById('replay-step').value) >= 40, { timeout: 30000 });
  const playing = await page.evaluate(() => {
    const box = document.querySelector('#iterates .iterates-scroll');
    const row = box.querySelector('tr[aria-current]');
    const b = box.getBoundingClientRect();
    const r = row.getBoundingClientRect();
    const fresh = [...document.querySelectorAll('#replay .step .model.fresh')].map((line) => {
      const mask = line.getAttribute('mask') && document.querySelector(line.getAttribute('mask').slice(4, -1));
      return {
        role: line.closest('.step').getAttribute('data-role'),
        dash: getComputedStyle(line).strokeDasharray,
        drawnIn: mask?.querySelector('path')?.getAttribute('pathLength') ?? null,
      };
    });
    return {
      step: Number(document.getElementById('replay-step').value),
      row: Number(row.getAttribute('data-step')),
      inView: r.top >= b.top && r.bottom <= b.bottom + 0.5,
      focusKept: document.activeElement === box && box.isConnected,
      fresh,
    };
  });
  assert.ok(playing.inView, JSON.stringify(playing));
  assert.ok(playing.row >= 40, JSON.stringify(playing));
  assert.ok(playing.focusKept, 'the focus stays in the table');
  const dashes = { newton: 'none', bisection: '7px, 4px', third: '2px, 3px' };
  assert.ok(playing.fresh.length >= 2, JSON.stringify(playing.fresh));
  for (const line of playing.fresh) {
    assert.equal(line.dash, dashes[line.role], JSON.stringify(line));
    assert.equal(line.drawnIn, '1', `${line.role}: drawn in through a mask`);
  }
  await page.click('[data-replay="play"]');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a file dropped beside the map leaves the page and its run alone; leaving during a run asks first', TIMEOUT, async () => {
  const page = await session.open();
  await waitForText(page, RANGE_PROMPT);
  await typeKeys(page, `${FULL_SCRIPT[0]}\n`);
  const url = page.url();
  const refused = await page.evaluate(() => {
    const data = new DataTransfer();
    data.items.add(new File(['not for the page'], 'notes.txt', { type: 'text/plain' }));
    const results = [];
    for (const target of [document.body, document.getElementById('terminal'), document.querySelector('header')]) {
      for (const type of ['dragenter', 'dragover', 'drop']) {
        const event = new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true });
        target.dispatchEvent(event);
        if (type !== 'dragenter') results.push(event.defaultPrevented);
      }
    }
    return results;
  });
  assert.deepEqual(refused, [true, true, true, true, true, true], 'dragover and drop refused');
  assert.equal(page.url(), url);
  assert.equal(await page.evaluate(() => window.valkaron.running), true);
  assert.equal(await page.$eval('#coords-message', (e) => e.hidden), true);
  await typeKeys(page, `${FULL_SCRIPT[1]}\n`);
  await waitForText(page, 'Root 1 was found.');

  // Closing the page while the run goes on asks first; staying keeps it.
  const asked = new Promise((resolve) => page.once('dialog', async (dialog) => {
    resolve(dialog.type());
    await dialog.dismiss();
  }));
  await page.close({ runBeforeUnload: true });
  assert.equal(await asked, 'beforeunload');
  assert.equal(page.isClosed(), false);
  assert.equal(await page.evaluate(() => window.valkaron.running), true);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// The long tasks of stage 1's pass on a fresh page with the CPU slowed
// down four times: those from the guess typed to the next prompt, and
// every one after it, until the pass is drawn and a second more.
async function passTasks() {
  const page = await session.open();
  await waitForText(page, RANGE_PROMPT);
  await picturesDrawn(page);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await page.evaluate(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.longTasks.push({ start: entry.startTime, ms: entry.duration });
    }).observe({ type: 'longtask' });
  });
  await typeKeys(page, `${FULL_SCRIPT[0]}\n`);
  await waitForText(page, 'Within that range');
  // From here on the test reads nothing of the page that would keep its
  // main thread busy (the terminal's text, say) until the pass is drawn.
  const { before, prompt } = await page.evaluate(() => ({ before: performance.now(), prompt: window.valkaron.promptMs }));
  await typeKeys(page, `${FULL_SCRIPT[1]}\n`);
  await page.waitForFunction((p) => window.valkaron.promptMs !== p, { polling: 200, timeout: 60000 }, prompt);
  await picturesDrawn(page);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.match(await page.$eval('#convergence text.title', (t) => t.textContent), /^Root 1, pass 1/);
  const tasks = await page.evaluate((from) => {
    const next = window.valkaron.promptMs;
    const all = window.longTasks.filter((t) => t.start >= from);
    return { pass: all.filter((t) => t.start < next), after: all.filter((t) => t.start >= next) };
  }, before);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  assert.deepEqual(page.errors, []);
  await page.close();
  return tasks;
}

// No task over 100 ms, from the keystroke that starts the pass until the
// pass is drawn: the program runs in a worker of its own, and the page
// draws the pictures in pieces (with the CPU slowed down four times, each
// piece and its layout and paint 20 to 60 ms on a quiet machine; the whole
// pass drawn in one go took tasks of 330 to 580 ms, the program on the
// page 145 to 390 ms). Long tasks are timed by the clock, and a machine
// busy with other work stretches them, so the best of five tries counts.
const LONGEST_TASK_MS = 100;

test('with the CPU slowed down four times no task lasts over 100 ms from the keystroke that starts stage 1\'s pass until it is drawn', TIMEOUT, async () => {
  const ms = (tasks) => tasks.map((t) => t.ms.toFixed(0)).join(', ') || 'none';
  const longest = [];
  for (let attempt = 1; attempt <= 5; attempt++) {
    const { pass, after } = await passTasks();
    console.log(`stage 1's pass, CPU 4x slower: long tasks until the next prompt ${ms(pass)} ms; after it ${ms(after)} ms`);
    longest.push(Math.max(0, ...[...pass, ...after].map((t) => t.ms)));
    if (longest.at(-1) <= LONGEST_TASK_MS) break;
  }
  assert.ok(Math.min(...longest) <= LONGEST_TASK_MS, `the longest task of each try: ${longest.map((v) => v.toFixed(0)).join(', ')} ms`);
});

test('the traces of twenty long passes hold a bounded amount of the page\'s memory', TIMEOUT, async () => {
  // Stage 1, then stage 4 from 27 twenty times: Halley's method runs to
  // root 5 each time, and each pass is not accepted.
  const HALLEY = ['-1.5 -1.0', '27'];
  const page = await session.open();
  await waitForText(page, RANGE_PROMPT);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const heap = async () => {
    await cdp.send('HeapProfiler.collectGarbage');
    const { metrics } = await cdp.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'JSHeapUsedSize').value;
  };
  await page.evaluate((text) => window.valkaron.terminal.input(text), `${FULL_SCRIPT.slice(0, 6).join('\r')}\r${HALLEY.join('\r')}\r`);
  await waitForText(page, RANGE_PROMPT, 5, 60000);
  await picturesDrawn(page);
  const csvSize = () => page.evaluate(() => window.valkaron.traceCsv().size);
  const afterOne = await heap();
  const sizeAfterOne = await csvSize();
  for (let pass = 2; pass <= 20; pass++) {
    await page.evaluate((text) => window.valkaron.terminal.input(text), `${HALLEY.join('\r')}\r`);
    await waitForText(page, RANGE_PROMPT, 4 + pass, 60000);
    await picturesDrawn(page);
  }
  const afterTwenty = await heap();
  const held = (await csvSize()) - sizeAfterOne;
  console.log(
    `twenty Halley passes: trace.csv ${(held / 1e6).toFixed(1)} MB more; the page's heap ${(afterOne / 1e6).toFixed(1)} MB after one, ` +
      `${(afterTwenty / 1e6).toFixed(1)} MB after twenty`,
  );
  assert.equal(await page.$eval('#replay text.title', (t) => t.textContent), 'Replay of root 4, pass 20');
  // The nineteen passes' rows stay out of the heap: it grows by far less
  // than they hold.
  assert.ok(held > 1e6, `${held} bytes of rows`);
  assert.ok(afterTwenty - afterOne < held / 2, `${afterTwenty - afterOne} bytes more for ${held} bytes of rows`);
  assert.deepEqual(page.errors, []);
  await page.close();
});

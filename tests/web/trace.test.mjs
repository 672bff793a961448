// The trace of each pass on the page in headless Chromium, played against
// the console program built for Linux: the replay steps by its buttons, its
// keys and its slider, #convergence shows the three methods of the pass,
// the table follows the replay, a pass that is not accepted gets a sentence
// that says why, and after the run trace.csv holds exactly the bytes that
// `valkaron --trace` writes for the same session. Screenshots of a short
// and of long traces, light and dark, go to build-web/screenshots/.
//   node --test tests/web/    (after building the presets default and web)
import assert from 'node:assert/strict';
import { before, test } from 'node:test';

import { browserSession, exitStatus, picturesDrawn, traceScreenshots, waitForText } from './chromium.mjs';
import { RANGE_PROMPT, inputOf, linuxRun } from './reference.mjs';

const TIMEOUT = { timeout: 180000 };

// A session with two passes that are not accepted: stage 2 from the guess
// -1.8 (the first polynomial procedure moves it only a little) and stage 4
// from the far guess 27 (Halley's method takes hundreds of updates, on its
// own function). Stage 1 makes 1,002 Newton updates, the fifth polynomial
// procedure in stage 6 some 19,000.
const SESSION = [
  ['-3.5 -2.5', '-3.0'],
  ['-2 -1.6135', '-1.8'],
  ['-2.0 -1.6135', '-1.62'],
  ['-1.6135 -1.3', '-1.5'],
  ['-1.5 -1.0', '27'],
  ['-1.5 -1.0', '-1.25'],
  ['1.0 1.5', '1.25'],
  ['2.5 3.1415', '3.2'],
  ['3.1415 4.0', '3.1416'],
];
// The last line answers "Press Enter to Continue."
const INPUT = inputOf([...SESSION.flat(), '']);

const session = browserSession();
let linux;

before(async () => {
  linux = linuxRun(INPUT, { trace: true });
  assert.equal(linux.status, 0);
  assert.ok(linux.trace !== null, 'valkaron --trace writes its file');
});


// Types the passes [from, to) of the session and waits until the page
// shows the trace of the last of them.
async function playPasses(page, from, to) {
  const lines = SESSION.slice(from, to).flat();
  if (to === SESSION.length) lines.push('');
  await page.evaluate((text) => window.valkaron.terminal.input(text), lines.join('\r') + '\r');
  if (to < SESSION.length) await waitForText(page, RANGE_PROMPT, to + 1, 60000);
}

async function waitForReplay(page, stage, pass) {
  await page.waitForFunction(
    (title) => document.querySelector('#replay text.title')?.textContent === title,
    { timeout: 60000 },
    `Replay of root ${stage}, pass ${pass}`,
  );
  await picturesDrawn(page);
}

// What the trace section shows.
function shown(page) {
  return page.evaluate(() => {
    const why = document.getElementById('trace-why');
    return {
      hidden: document.getElementById('trace').hidden,
      why: why.hidden ? null : why.textContent,
      series: [...document.querySelectorAll('#convergence [data-role]')].map((g) => g.getAttribute('data-method')),
      convergenceTitle: document.querySelector('#convergence text.title')?.textContent,
      notes: [...document.querySelectorAll('#convergence [data-note]')].map((g) =>
        [...g.querySelectorAll('text')].map((t) => t.textContent).join(' '),
      ),
      step: Number(document.getElementById('replay-step').value),
      last: Number(document.getElementById('replay-step').max),
      replayK: [...document.querySelectorAll('#replay [data-k]')].map((g) => [g.getAttribute('data-method'), Number(g.getAttribute('data-k'))]),
      current: document.querySelector('#iterates tr[aria-current]')?.getAttribute('data-step') ?? null,
      caption: document.querySelector('#iterates caption')?.textContent,
      rows: document.querySelectorAll('#iterates tbody tr').length,
      gCurve: document.querySelectorAll('#replay [data-curve="g"]').length,
      status: document.getElementById('replay-status').textContent,
    };
  });
}

test('each pass is replayed, measured and tabled, and trace.csv is the console program\'s --trace', TIMEOUT, async () => {
  const page = await session.open();
  await waitForText(page, RANGE_PROMPT);

  // Stage 1: Newton flips between two doubles next to -3 until its limit.
  await playPasses(page, 0, 1);
  await waitForReplay(page, 1, 1);
  let s = await shown(page);
  assert.equal(s.hidden, false);
  assert.deepEqual(s.series, ['newton', 'bisection', 'householder']);
  assert.equal(s.why, null, 'an accepted pass needs no explanation');
  assert.match(s.notes[0], /^Newton: 1,002 updates;/);
  assert.match(s.notes[0], /it reached its iteration limit \(1000\)/);
  assert.match(s.notes[0], /an iterate met again reuses its values/);
  assert.match(s.caption, /^Iterates of Newton, root 1, pass 1: rows 1–50 of 1,003$/);
  assert.equal(s.rows, 50, 'a long table shows a window of rows');
  assert.equal(s.current, '0');
  await page.click('[data-replay="last"]');
  s = await shown(page);
  assert.equal(s.step, s.last);
  assert.ok(s.last >= 1002, `${s.last} steps`);
  assert.equal(s.current, '1002', 'the table follows the replay to its last row');
  assert.match(s.caption, /rows 1,001–1,003 of 1,003$/);
  await traceScreenshots(page, 'trace-stage1');

  // Stage 2, pass 1: not accepted.
  await playPasses(page, 1, 2);
  await waitForReplay(page, 2, 1);
  s = await shown(page);
  assert.deepEqual(s.series, ['newton', 'bisection', 'poly1']);
  assert.equal(s.convergenceTitle, 'Root 2, pass 1: how fast each method closed in');
  assert.match(s.why, /^Why the pass was not accepted: Newton's result \([\d.]+ away\) and the bisection result \([\d.]+ away\) lay at least the tolerance 0\.01 from the third result: that made the difference\. /);
  assert.match(s.why, /The first polynomial procedure evaluates its rearrangement of the sextic factor once: it moves the guess -1\.8 to -1\.81489962/);
  assert.equal(s.step, 0, 'a new pass starts at its first step');

  // The replay steps by its buttons, the arrow keys, Home and End, and
  // its slider; the table marks the step.
  await page.click('[data-replay="forward"]');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  s = await shown(page);
  assert.equal(s.step, 3);
  assert.deepEqual(s.replayK, [
    ['newton', 3],
    ['bisection', 3],
    ['poly1', 1],
  ]);
  assert.equal(s.current, '3');
  assert.match(s.status, /^Step 3 of [\d,]+: Newton at -1\.6\d+ -> -1\.6\d+; Bisection bracket /);
  await page.keyboard.press('ArrowLeft');
  assert.equal((await shown(page)).step, 2);
  await page.keyboard.press('End');
  s = await shown(page);
  assert.equal(s.step, s.last);
  await page.keyboard.press('Home');
  assert.equal((await shown(page)).step, 0);
  await page.focus('#replay-step');
  await page.keyboard.press('ArrowRight');
  assert.equal((await shown(page)).step, 1, 'the slider keeps its own keys');
  await page.keyboard.press('ArrowLeft');
  for (let i = 0; i < 3; i++) await page.click('[data-replay="forward"]');
  await traceScreenshots(page, 'trace-short');
  await page.keyboard.press('Home');

  // The method in focus: the table shows its iterates.
  await page.select('#trace-focus', '1');
  s = await shown(page);
  assert.match(s.caption, /^Iterates of Bisection, root 2, pass 1: rows 1–\d+ of \d+$/);
  await page.select('#trace-focus', '0');

  // Play with reduced motion steps without drawing the lines in.
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  assert.equal((await shown(page)).step, 0);
  await page.click('[data-replay="play"]');
  await page.waitForFunction(() => Number(document.getElementById('replay-step').value) >= 2, { timeout: 10000 });
  const playing = await page.evaluate(() => ({
    pressed: document.querySelector('[data-replay="play"]').getAttribute('aria-pressed'),
    animated: document.getElementById('replay').classList.contains('animate'),
  }));
  assert.deepEqual(playing, { pressed: 'true', animated: false });
  await page.click('[data-replay="play"]');
  assert.equal(await page.$eval('[data-replay="play"]', (b) => b.getAttribute('aria-pressed')), 'false');
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);

  // Stage 4 from 27: Halley on its own function g, drawn as a second curve.
  await playPasses(page, 2, 5);
  await waitForReplay(page, 4, 1);
  s = await shown(page);
  assert.deepEqual(s.series, ['newton', 'bisection', 'halley']);
  assert.equal(s.gCurve, 1);
  assert.match(s.why, /Halley's method finds a root of its own function g\(x\) = 5e\^\(-x²\) - 1/);
  assert.match(s.why, /root 5 \(1\.268636241\) of f, not this stage's root 4/);
  assert.match(s.notes[2], /^Halley: (\d{3}) updates; evaluations made: g \1, g' \1, g'' \1 /);
  await page.select('#trace-focus', '2');
  await page.click('[data-replay="forward"]');
  await traceScreenshots(page, 'trace-long');
  // Deep in at the end: the x ticks count from the last iterate.
  await page.click('[data-replay="last"]');
  assert.match(await page.$eval('#replay', (svg) => svg.textContent), /x − \(1\.268636241\d+\)/);
  await traceScreenshots(page, 'trace-long-end');
  await page.select('#trace-focus', '0');

  // Stage 6 from 3.2: the fifth polynomial procedure creeps down for some
  // 19,000 updates; the plot draws a few points a pixel, the table a window.
  await playPasses(page, 5, 8);
  await waitForReplay(page, 6, 1);
  await page.select('#trace-focus', '2');
  s = await shown(page);
  assert.deepEqual(s.series, ['newton', 'bisection', 'poly5']);
  const poly5 = await page.$eval('#convergence [data-method="poly5"]', (g) => ({
    drawn: Number(g.getAttribute('data-drawn')),
    width: document.querySelector('#convergence rect.panel').width.baseVal.value,
  }));
  const updates = Number(s.notes[2].match(/^Fifth polynomial: ([\d,]+) updates/)[1].replaceAll(',', ''));
  assert.ok(updates > 15000, `${updates} updates`);
  assert.ok(poly5.drawn <= 4 * Math.ceil(poly5.width), `${poly5.drawn} points drawn for ${updates}`);
  assert.equal(s.rows, 50);
  assert.match(s.caption, new RegExp(`rows 1–50 of ${(updates + 1).toLocaleString('en')}$`));
  await page.click('[data-replay="last"]');
  await traceScreenshots(page, 'trace-poly5');
  await page.select('#trace-focus', '0');

  // The rest of the run.
  await playPasses(page, 8, SESSION.length);
  assert.equal(await exitStatus(page, 60000), 0);
  await waitForReplay(page, 7, 1);
  s = await shown(page);
  assert.deepEqual(s.series, ['newton', 'bisection', 'poly4'], 'the three methods of the last pass');

  // trace.csv: the bytes the console program's --trace writes.
  const csv = await page.evaluate(async () => {
    const link = document.querySelector('a[download="trace.csv"]');
    if (link === null || link.hidden || !link.href) return null;
    const response = await fetch(link.href);
    return Array.from(new Uint8Array(await response.arrayBuffer()));
  });
  assert.ok(csv !== null, 'the page offers trace.csv');
  const bytes = Buffer.from(csv);
  assert.ok(bytes.toString('latin1').startsWith('stage,pass,method,step,x,fx\n1,1,newton,0,-3,'));
  assert.ok(bytes.equals(linux.trace), `trace.csv: ${bytes.length} bytes, --trace: ${linux.trace.length} bytes`);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Where each start leads (#basins), in headless Chromium, against the
// console program built for Linux. A session of 22 passes whose guesses lie
// on the strips' starts (eleven of them on stage 1 over an interval with no
// root, so that the pass is never accepted and each guess is one more
// sample): after each pass the picture shows that pass, one strip over
// -3.5..4 and one over the pass's interval, a group per method that starts
// from the guess, runs that tile the strip's evenly spaced starts; and the
// root each run names at the guess is the root that the console program's
// own method reached from that guess. Then the timing: how soon each strip
// is ready after the pass, and that the page never blocks meanwhile.
// Screenshots go to build-web/screenshots/.
//   node --test tests/web/    (after building the presets default and web)
import assert from 'node:assert/strict';
import { before, test } from 'node:test';

import { startsOver } from '../../web/analysis/basins.js';
import { axeViolations, browserSession, exitStatus, picturesDrawn, traceScreenshots, waitForText } from './chromium.mjs';
import { RANGE_PROMPT, inputOf, linuxRun } from './reference.mjs';

const TIMEOUT = { timeout: 600000 };
const WHOLE = [-3.5, 4];

// Stage 1 over -2.5 .. -2.4 (no root) from guesses across the whole range,
// then a session through the seven stages with passes not accepted on the
// way (stage 2 from -1.8, stage 3 over a close pair, stage 4 from 2). All
// the guesses but -1.62 are starts of the whole range's strip, several
// also of their interval's.
const SAMPLES = ['-3.5', '-2.2', '-1.6', '-1.1', '-0.5', '0.25', '1', '1.75', '2.5', '3.3', '4'];
const LINES = [
  ...SAMPLES.flatMap((g) => ['-2.5 -2.4', g]),
  ...['-3.5 -2.5', '-3.0', '-2 -1.6135', '-1.8', '-2.0 -1.6135', '-1.62', '-1.7 -1.5', '-1.5', '-1.6135 -1.3', '-1.5'],
  ...['-1.5 -1.0', '2', '-1.5 -1.0', '-1.25', '1.0 1.5', '1.25', '2.5 3.1415', '3.1415', '3.1415 4.0', '4'],
];

// The console's passes in order: {stage, pass, methods: [{method, starts,
// result}]}, and the seven roots it accepted.
let passes;
let accepted;

before(() => {
  const linux = linuxRun(inputOf([...LINES, '']), { trace: true });
  assert.equal(linux.status, 0);
  const number = (text) => (/nan/.test(text) ? NaN : text === 'inf' ? Infinity : text === '-inf' ? -Infinity : Number(text));
  const rows = linux.trace
    .toString('latin1')
    .trim()
    .split('\n')
    .slice(1)
    .map((line) => {
      const [stage, pass, method, step, x] = line.split(',');
      return { stage: Number(stage), pass: Number(pass), method, step: Number(step), x: number(x) };
    });
  passes = [];
  for (const r of rows) {
    let p = passes.at(-1);
    if (!p || p.stage !== r.stage || p.pass !== r.pass) passes.push((p = { stage: r.stage, pass: r.pass, methods: [] }));
    let m = p.methods.at(-1);
    if (!m || m.method !== r.method) p.methods.push((m = { method: r.method, starts: [], result: null }));
    if (r.step === 0) m.starts.push(r.x);
    m.result = r.x;
  }
  assert.equal(passes.length, LINES.length / 2, 'one pass for each two lines');
  accepted = [1, 2, 3, 4, 5, 6, 7].map((s) => passes.filter((p) => p.stage === s).at(-1).methods.find((m) => m.method === 'bisection').result);
});

// The root (1 to 7) within 1e-4 of x, or 'none'.
function rootOf(x) {
  const near = accepted.map((r, i) => [Math.abs(x - r), i + 1]).filter(([d]) => d < 1e-4).sort((a, b) => a[0] - b[0]);
  return near.length ? String(near[0][1]) : 'none';
}

// What #basins shows: the pass, and for each strip and method its runs.
function basins(page) {
  return page.evaluate(() => {
    const svg = document.getElementById('basins');
    return {
      stage: Number(svg.dataset.stage),
      pass: Number(svg.dataset.pass),
      ready: svg.dataset.ready,
      guesses: [...svg.querySelectorAll('[data-strip] [data-role="guess"]')].map((g) => g.parentElement.dataset.strip),
      strips: [...svg.querySelectorAll('[data-strip]')].map((s) => ({
        strip: s.dataset.strip,
        methods: [...s.querySelectorAll('g[data-method]')].map((g) => ({
          method: g.dataset.method,
          runs: [...g.querySelectorAll('rect')].map((r) => ({ x0: r.dataset.x0, x1: r.dataset.x1, root: r.dataset.root })),
        })),
      })),
    };
  });
}

const session = browserSession();

test('after each pass #basins maps where each start leads, and at the guess it agrees with the console program\'s own methods', TIMEOUT, async (t) => {
  const page = await session.open();
  await waitForText(page, RANGE_PROMPT);
  const sampled = new Map(); // method -> how many starts compared
  for (const [i, expected] of passes.entries()) {
    await page.evaluate((text) => window.valkaron.terminal.input(text), `${LINES[2 * i]}\r${LINES[2 * i + 1]}\r${i === passes.length - 1 ? '\r' : ''}`);
    await page.waitForFunction(
      (s, p) => {
        const svg = document.getElementById('basins');
        return svg.dataset.stage === String(s) && svg.dataset.pass === String(p);
      },
      { timeout: 90000 },
      expected.stage,
      expected.pass,
    );
    await picturesDrawn(page);
    const shown = await basins(page);
    const where = `root ${expected.stage}, pass ${expected.pass}`;
    assert.equal(shown.ready, 'whole interval', where);
    const fromGuess = expected.methods.filter((m) => m.starts.length === 1);
    const guess = fromGuess[0].starts[0];
    const [low, high] = LINES[2 * i].split(' ').map(Number).sort((a, b) => a - b);
    // 601 starts over the whole range, 201 over the interval: 600 and 200
    // spaces between them.
    for (const [strip, [lo, hi], count] of [['whole', WHOLE, 601], ['interval', [low, high], 201]]) {
      const s = shown.strips.find((x) => x.strip === strip);
      assert.deepEqual(s.methods.map((m) => m.method), fromGuess.map((m) => m.method), `${where}, ${strip}: the methods that start from the guess`);
      for (const [k, m] of s.methods.entries()) {
        // The runs tile the starts: each begins at the start after the
        // last one's end, neighbours name different roots.
        const starts = startsOver(lo, hi, count);
        let at = 0;
        for (const [j, r] of m.runs.entries()) {
          assert.equal(Number(r.x0), starts[at], `${where}, ${strip}, ${m.method}: run ${j} begins at the next start`);
          assert.equal(String(Number(r.x0)), r.x0);
          assert.equal(String(Number(r.x1)), r.x1);
          at = starts.indexOf(Number(r.x1), at);
          assert.ok(at >= 0, `${where}, ${strip}, ${m.method}: run ${j} ends at a start`);
          at += 1;
          if (j > 0) assert.notEqual(r.root, m.runs[j - 1].root, `${where}, ${strip}, ${m.method}: runs ${j - 1} and ${j} are one`);
        }
        assert.equal(at, starts.length, `${where}, ${strip}, ${m.method}: the runs end at the last start`);
        // At the guess, when it is one of the starts, the console's root.
        if (starts.includes(guess)) {
          const run = m.runs.find((r) => Number(r.x0) <= guess && guess <= Number(r.x1));
          assert.equal(run.root, rootOf(fromGuess[k].result), `${where}, ${strip}, ${m.method} from ${guess} reached ${fromGuess[k].result}`);
          sampled.set(m.method, (sampled.get(m.method) ?? 0) + 1);
        }
      }
    }
    const inside = (lo, hi) => guess >= lo && guess <= hi;
    assert.deepEqual(shown.guesses, [inside(...WHOLE) && 'whole', inside(low, high) && 'interval'].filter(Boolean), `${where}: the guess marked`);
    if (expected.stage === 1 && expected.pass === 12) await traceScreenshots(page, 'basins-stage1', '#basins-figure');
    if (expected.stage === 4 && expected.pass === 1) await traceScreenshots(page, 'basins-stage4', '#basins-figure');
    if (expected.stage === 6) await traceScreenshots(page, 'basins-stage6', '#basins-figure');
  }
  assert.equal(await exitStatus(page, 60000), 0);
  // Every method that starts from a guess was compared at several starts.
  t.diagnostic(`starts compared with the console program: ${JSON.stringify(Object.fromEntries(sampled))}`);
  assert.deepEqual([...sampled.keys()].sort(), ['halley', 'householder', 'newton', 'poly1', 'poly4', 'poly5', 'schroder']);
  assert.ok([...sampled.values()].reduce((a, b) => a + b) >= 40);
  assert.deepEqual(await axeViolations(page), []);
  assert.deepEqual(page.errors, []);
  await page.close();
});


// Stage 1's pass, then stage 6's (the fifth polynomial procedure creeps
// for up to 19,000 updates from a start) on a fresh page with the CPU of
// the page's thread slowed down four times: when each strip was ready
// after the pass, and how long each drawing of the picture took. Without
// workers (`onPage`) everything runs on the page's thread, slowed down
// alike: what a phone-class CPU takes on one core. `cores`: the cores the
// browser tells of.
async function timed({ onPage = false, cores = null } = {}) {
  const before = async (p) => {
    if (onPage) await p.evaluateOnNewDocument(() => delete window.Worker);
    if (cores) await p.evaluateOnNewDocument((n) => Object.defineProperty(navigator, 'hardwareConcurrency', { get: () => n }), cores);
  };
  const page = await session.open({ before });
  await waitForText(page, RANGE_PROMPT);
  await picturesDrawn(page);
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const passes = [];
  for (const [stage, lines] of [[1, ['-3.5 -2.5', '-3.0']], [2, ['-2.0 -1.6135', '-1.62']], [3, ['-1.6135 -1.3', '-1.5']], [4, ['-1.5 -1.0', '-1.25']], [5, ['1.0 1.5', '1.25']], [6, ['2.5 3.1415', '3.2']]]) {
    await page.evaluate(() => performance.clearMeasures());
    await page.evaluate((text) => window.valkaron.terminal.input(text), `${lines.join('\r')}\r`);
    await page.waitForFunction((s) => document.getElementById('basins').dataset.stage === String(s), { timeout: 90000 }, stage);
    await picturesDrawn(page);
    if (stage !== 1 && stage !== 6) continue;
    passes.push(
      await page.evaluate((s) => {
        const ms = (name) => performance.getEntriesByName(name).map((e) => ({ what: e.detail, ms: e.duration }));
        return { stage: s, ready: ms('valkaron-basins'), draws: ms('valkaron-basins-draw') };
      }, stage),
    );
  }
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  assert.deepEqual(page.errors, []);
  await page.close();
  return passes;
}

const figures = (passes) =>
  passes
    .map((p) => `stage ${p.stage}: ${p.ready.map((r) => `${r.what} ready after ${r.ms.toFixed(0)} ms`).join(', ')}; drawn in ${p.draws.map((d) => d.ms.toFixed(0)).join(', ')} ms`)
    .join('; ');

// Drawings and strips are timed by the clock, and a machine busy with other
// work stretches them, so the best of three tries counts. (The browser
// slows down the page's thread only, not the workers: the run without
// workers, every start computed on the page's slowed thread, is what one
// core of a phone-class CPU takes.)
test('with the CPU slowed down four times each drawing of #basins takes at most 50 ms, and with cores enough stage 1\'s strips are ready within a second of the pass', TIMEOUT, async (t) => {
  const both = [['interval', 'whole'], ['interval', 'whole']];
  const tries = [];
  for (let attempt = 1; attempt <= 3; attempt++) {
    // A browser that tells of eight cores maps a pass while it is drawn,
    // with three workers.
    const passes = await timed({ cores: 8 });
    t.diagnostic(`three workers at once: ${figures(passes)}`);
    assert.deepEqual(passes.map((p) => p.ready.map((r) => r.what)), both);
    const longestDraw = Math.max(...passes.flatMap((p) => p.draws.map((d) => d.ms)));
    const stage1 = Math.max(...passes[0].ready.map((r) => r.ms));
    tries.push({ longestDraw, stage1 });
    if (longestDraw <= 50 && stage1 <= 1000) break;
  }
  assert.ok(Math.min(...tries.map((x) => x.longestDraw)) <= 50, JSON.stringify(tries));
  assert.ok(Math.min(...tries.map((x) => x.stage1)) <= 1000, JSON.stringify(tries));
  // With fewer cores, one worker maps the pass once it is drawn; without
  // workers the page maps it a few starts at a time.
  for (const [what, options] of [['one worker', {}], ["on the page's thread alone", { onPage: true }]]) {
    const passes = await timed(options);
    t.diagnostic(`${what}: ${figures(passes)}`);
    assert.deepEqual(passes.map((p) => p.ready.map((r) => r.what)), both);
    assert.ok(Math.max(...passes.flatMap((p) => p.draws.map((d) => d.ms))) <= 200, `${what}: ${figures(passes)}`);
  }
});

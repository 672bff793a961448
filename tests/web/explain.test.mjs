// What the page tells about each pass, in headless Chromium, played against
// the console program built for Linux: #explain holds one element per
// method of the pass shown, whose updates, stop tests and root agree with
// what the console program's --trace file shows for the same session (the
// stop tests worked out again from its iterates), and sentences for the
// lessons of the session: Newton caught between two neighbouring doubles,
// a bracket that stops shrinking at the spacing of doubles, a close pair
// that slows Newton down, an interval without a sign change, a method sent
// to another root, a polynomial procedure at a fixed point of its own.
// #convergence plots the distance from the stage's root unless another
// measure is chosen, and predict mode works by keyboard. What the page shows
// of each method (its local model, the order of its update, the functions
// it evaluates) is its row of the program's method table. axe-core finds
// nothing; screenshots go to build-web/screenshots/.
//   node --test tests/web/    (after building the presets default and web)
import assert from 'node:assert/strict';
import { before, test } from 'node:test';

import { axeViolations, browserSession, exitStatus, picturesDrawn, traceScreenshots, waitForText } from './chromium.mjs';
import { RANGE_PROMPT, inputOf, linuxRun, methodRows } from './reference.mjs';

const TIMEOUT = { timeout: 240000 };

// Each pass: its two lines, and what its explanations must say.
const SESSION = [
  // Stage 1: Newton converges, then flips between two doubles next to -3
  // until its limit; bisection's bracket stops shrinking.
  {
    lines: ['-3.5 -2.5', '-3.0'],
    says: {
      newton: [/It converged to this stage's root, root 1 \(-2\.999999984\): from update \d on it stayed within a few doubles of it, for the rest of its 1,002 updates\./, /caught between two neighbouring doubles, -2\.99999998\d+ and -2\.99999998\d+, 4\.44e-16 apart: each update undid the last\./, /it stopped only at its limit, after 1,002 updates\./],
      bisection: [/stopped shrinking at the spacing of doubles/, /1,001 midpoints in all\./, /An observed order of its midpoints means nothing/],
    },
  },
  // Stage 2 from -1.8: not accepted; Newton slowed by the close pair.
  {
    lines: ['-2 -1.6135', '-1.8'],
    why: [/^Why the pass was not accepted: /, /that made the difference\./, /The first polynomial procedure evaluates its rearrangement of the sextic factor once: it moves the guess -1\.8 to -1\.81489962/],
    says: {
      newton: [/observed order was only \d\.\d\d .*against 2 at a simple root: root 2 has a neighbour, root 3, only 0\.00049 away/],
      poly1: [/moved the guess -1\.8 to -1\.81489962/],
    },
  },
  { lines: ['-2.0 -1.6135', '-1.62'] },
  // Stage 3 over both roots of the pair: no sign change.
  {
    lines: ['-1.7 -1.5', '-1.5'],
    why: [/^Why the pass was not accepted: The bisection result \(0\.113 away\) lay at least the tolerance 1e-6 from the third result: that made the difference\./, /whose sign changes cancel/],
    says: { bisection: [/f has the same sign at both ends of the interval -1\.7 \.\. -1\.5 .*the interval holds 2 roots of f \(2 and 3\), whose sign changes cancel/] },
  },
  { lines: ['-1.6135 -1.3', '-1.5'] },
  // Stage 4 from 27: Halley runs to root 5 on its own function.
  {
    lines: ['-1.5 -1.0', '27'],
    why: [/Halley's method finds a root of its own function g/],
    says: { halley: [/It works on its own function g\(x\) = 5e\^\(-x²\) - 1, not on f; g's only roots, ±1\.268636241, are roots 4 and 5 of f\./, /It ran to root 5 \(1\.268636241\), not to this stage's root 4\./] },
  },
  { lines: ['-1.5 -1.0', '-1.25'] },
  { lines: ['1.0 1.5', '1.25'] },
  // Stages 6 and 7: the polynomial procedures stop by a fixed point of
  // their own, no root of f.
  {
    lines: ['2.5 3.1415', '3.2'],
    says: { poly5: [/It settled at 3\.141743\d*, by 3\.1415839, a fixed point of its own iteration: a root of the sextic factor of f/, /That is no root of f; the nearest is root 7/, /so it creeps/] },
  },
  {
    lines: ['3.1415 4.0', '3.2'],
    says: { poly4: [/It settled at 3\.141608\d*, by 3\.1415839, a fixed point of its own iteration/] },
  },
];
const INPUT = inputOf([...SESSION.flatMap((p) => p.lines), '']);

const session = browserSession();
let rows;
let methodTable;

// The console's trace.csv as rows {stage, pass, method, step, x, fx}.
function parseTrace(bytes) {
  const number = (text) => (text === 'nan' || text === '-nan' ? NaN : text === 'inf' ? Infinity : text === '-inf' ? -Infinity : Number(text));
  return bytes
    .toString('latin1')
    .trim()
    .split('\n')
    .slice(1)
    .map((line) => {
      const [stage, pass, method, step, x, fx] = line.split(',');
      return { stage: Number(stage), pass: Number(pass), method, step: Number(step), x: number(x), fx: number(fx) };
    });
}

before(() => {
  const linux = linuxRun(INPUT, { trace: true });
  assert.equal(linux.status, 0);
  rows = parseTrace(linux.trace);
  methodTable = methodRows();
});

// The replay draws each method of the pass with its row's local model; the
// notes under #convergence name the functions it evaluates and the order
// of its update as its row has them (none where the row has none).
async function agreesWithRows(page, checked) {
  const methods = await page.evaluate(() =>
    [...document.querySelectorAll('#convergence [data-note]')].map((g) => ({
      key: g.getAttribute('data-note'),
      note: [...g.querySelectorAll('text')].map((t) => t.textContent).join(' '),
      model: [...(document.querySelector(`#replay g.step[data-method="${g.getAttribute('data-note')}"]`)?.classList ?? [])],
    })),
  );
  assert.equal(methods.length, 3);
  for (const { key, note, model } of methods) {
    const row = methodTable.find((r) => r.key === key);
    assert.ok(row, `${key} is a row of the method table`);
    assert.ok(model.includes(row.model), `${key}: drawn as ${model.join(' ')}, its row says ${row.model}`);
    const counts = row.evaluates.map((name) => `${name.replace(/[^\w]/g, '\\$&')} \\d(?:[\\d,]*\\d)?`).join(', ');
    assert.match(note, new RegExp(`evaluations made: ${counts}(?!,)`), key);
    const order = note.match(/order of its update at a simple root: (\d+(?:\.\d+)?)/);
    if (row.order === null) assert.equal(order, null, `${key}: ${note}`);
    else assert.equal(Number(order?.[1]), Number(row.order.toFixed(2)), `${key}: ${note}`);
    checked.add(key);
  }
}

// The stop tests that held at the end of a method's rows, worked out from
// its iterates as each method tests them (a test on a value that is not a
// number holds).
const below = (v, t) => !(v >= t);
function stopTests(method, start, its) {
  const n = its.length;
  const last = its[n - 1];
  const before = n >= 2 ? its[n - 2] : start[0];
  const held = [];
  const add = (name, test) => test && held.push(name);
  switch (method) {
    case 'newton':
    case 'householder':
    case 'schroder':
      if (n === 0) return ['start'];
      add('limit', n === 1002);
      add('step', below(Math.abs(last.x - before.x), 1e-16));
      add('residual', below(Math.abs(last.fx), 1e-16));
      return held;
    case 'bisection': {
      // The bracket after each midpoint, by the sign test.
      let [left, right] = [start[0], start[1]];
      let fleft = left.fx;
      for (const m of its) {
        if (m.fx !== 0 && fleft !== 0 && Math.sign(m.fx) * Math.sign(fleft) < 0) right = m;
        else [left, fleft] = [m, m.fx];
      }
      add('limit', n === 1001);
      add('width', below(Math.abs(left.x - right.x), 2.000000033724767e-16));
      add('zero', !(last.fx !== 0));
      return held;
    }
    case 'secant':
      add('limit', n === 1001);
      add('residual', below(Math.abs(last.fx), 9.999999747378752e-5));
      return held;
    case 'halley':
      add('limit', n === 100002);
      add('step', below(Math.abs(last.x - before.x), 1.0000000036274937e-15));
      return held;
    case 'poly1':
      return ['once'];
    default:
      return ['tolerance'];
  }
}

// What the console's trace says of each method of a pass: updates, stop
// tests, and the root (1 to 7, by the roots that the session's stages
// accepted: each is the bisection result at or next to a root) within 1e-4
// of its result.
function fromConsole(stage, pass, accepted) {
  const mine = rows.filter((r) => r.stage === stage && r.pass === pass);
  const methods = [...new Set(mine.map((r) => r.method))];
  return methods.map((method) => {
    const all = mine.filter((r) => r.method === method);
    const start = all.filter((r) => r.step === 0);
    const its = all.filter((r) => r.step >= 1);
    const result = its.length ? its.at(-1).x : start[0].x;
    const near = accepted.map((r, i) => [Math.abs(result - r), i + 1]).filter(([d]) => d < 1e-4).sort((a, b) => a[0] - b[0]);
    return { method, updates: String(its.length), stop: stopTests(method, start, its).join(' '), root: near.length ? String(near[0][1]) : 'none' };
  });
}

function explained(page) {
  return page.evaluate(() => {
    const explain = document.getElementById('explain');
    const why = document.getElementById('trace-why');
    return {
      stage: Number(explain.dataset.stage),
      pass: Number(explain.dataset.pass),
      why: why.hidden ? null : why.textContent,
      methods: [...explain.children].map((e) => ({
        method: e.dataset.method,
        updates: e.dataset.updates,
        stop: e.dataset.stop,
        root: e.dataset.root,
        text: e.querySelector('p').textContent,
      })),
    };
  });
}

async function waitForPass(page, stage, pass) {
  await page.waitForFunction(
    (s, p) => {
      const e = document.getElementById('explain');
      return e.dataset.stage === String(s) && e.dataset.pass === String(p) && e.children.length === 3;
    },
    { timeout: 90000 },
    stage,
    pass,
  );
  await picturesDrawn(page);
}

// The plotted series of #convergence: method, measure, axis, first value,
// the x of the last update.
function series(page) {
  return page.$$eval('#convergence g.series', (gs) =>
    gs.map((g) => ({
      method: g.dataset.method,
      measure: g.dataset.measure,
      axis: g.dataset.axis,
      first: Number(g.dataset.first),
      lastX: Number(g.dataset.lastX),
    })),
  );
}

// Predict mode, by keyboard alone: the mode's button, the arrow keys on
// the mark's slider, Enter; each Enter shows the next iterate of the
// method in focus, how far the mark was from it, and the tally.
async function predictByKeyboard(page, newton) {
  const state = () =>
    page.evaluate(() => ({
      pressed: document.querySelector('[data-replay="predict"]').getAttribute('aria-pressed'),
      step: Number(document.getElementById('replay-step').value),
      focused: document.activeElement?.id ?? null,
      status: document.getElementById('predict-status').textContent,
      prompt: document.getElementById('predict-prompt').textContent,
      forward: document.querySelector('[data-replay="forward"]').disabled,
      mark: document.querySelector('#replay .prediction')?.getAttribute('data-prediction') ?? null,
      live: document.getElementById('predict-status').getAttribute('aria-live'),
    }));
  await page.focus('[data-replay="predict"]');
  await page.keyboard.press('Enter');
  let s = await state();
  assert.deepEqual([s.pressed, s.step, s.focused, s.forward, s.live], ['true', 0, 'predict-x', true, 'polite']);
  assert.match(s.prompt, /^Where will Newton go next\?/);
  assert.equal(Number(s.mark), newton[0].x, 'the mark starts where Newton stands');
  // The forward key waits for a prediction.
  await page.focus('[data-replay="back"]');
  await page.keyboard.press('ArrowRight');
  assert.equal((await state()).step, 0);
  await page.focus('#predict-x');
  for (let i = 0; i < 5; i++) await page.keyboard.press('ArrowRight');
  const marked = Number((await state()).mark);
  assert.ok(marked > newton[0].x, `the mark moved right: ${marked}`);
  await page.keyboard.press('Enter');
  s = await state();
  assert.equal(s.step, 1);
  const distance = Math.abs(marked - newton[1].x);
  assert.match(s.status, new RegExp(`^You predicted ${String(Number(marked.toPrecision(10))).replace('.', '\\.')}; Newton went to ${String(Number(newton[1].x.toPrecision(10))).replace('.', '\\.')}, `));
  assert.match(s.status, /1 prediction in this pass: /);
  const told = Number(s.status.match(/, ([\d.e+-]+) away\./)[1]);
  assert.ok(Math.abs(told - distance) <= distance * 1e-2, `${told} away, ${distance} measured`);
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('Enter');
  s = await state();
  assert.equal(s.step, 2);
  assert.match(s.status, /2 predictions in this pass: on average [\d.e-]+ from the iterate, the nearest [\d.e-]+\./);
  assert.deepEqual(await axeViolations(page), [], 'predict mode');
  await traceScreenshots(page, 'predict');
  // On a phone.
  await page.setViewport({ width: 390, height: 844 });
  await picturesDrawn(page);
  await traceScreenshots(page, 'predict-phone');
  await page.setViewport({ width: 1280, height: 800 });
  await picturesDrawn(page);
  // A click on the replay marks the point under it.
  const box = await page.$eval('#replay rect.panel', (r) => {
    const b = r.getBoundingClientRect();
    return { x: b.x, y: b.y, width: b.width, height: b.height };
  });
  await page.mouse.click(box.x + box.width * 0.25, box.y + box.height / 2);
  const clicked = Number((await state()).mark);
  assert.ok(Number.isFinite(clicked), 'a click marks a point');
  await page.focus('[data-replay="predict"]');
  await page.keyboard.press('Enter');
  s = await state();
  assert.deepEqual([s.pressed, s.forward, s.mark], ['false', false, null]);
  await page.keyboard.press('Home');
}

test('every pass is explained, and what #explain says of each method agrees with the console program\'s trace', TIMEOUT, async (t) => {
  const page = await session.open();
  await waitForText(page, RANGE_PROMPT);
  // The roots the session accepts: the last pass of each stage, bisection.
  const stages = [...new Set(rows.map((r) => r.stage))];
  const accepted = stages.map((s) => {
    const last = Math.max(...rows.filter((r) => r.stage === s).map((r) => r.pass));
    return rows.filter((r) => r.stage === s && r.pass === last && r.method === 'bisection').at(-1).x;
  });
  assert.equal(accepted.length, 7);

  let stage = 1;
  let pass = 0;
  // The keys of the methods whose rows the page was held to.
  const checked = new Set();
  for (const [i, p] of SESSION.entries()) {
    pass += 1;
    await page.evaluate((text) => window.valkaron.terminal.input(text), p.lines.join('\r') + '\r' + (i === SESSION.length - 1 ? '\r' : ''));
    await waitForPass(page, stage, pass);
    await agreesWithRows(page, checked);
    const shown = await explained(page);
    const expected = fromConsole(stage, pass, accepted);
    assert.deepEqual(
      shown.methods.map(({ text, ...facts }) => facts),
      expected,
      `root ${stage}, pass ${pass}`,
    );
    for (const m of shown.methods) assert.ok(m.text.length > 40, `root ${stage}, pass ${pass}: ${m.method} is explained: ${m.text}`);
    for (const [method, patterns] of Object.entries(p.says ?? {})) {
      const text = shown.methods.find((m) => m.method === method)?.text ?? '';
      for (const pattern of patterns) assert.match(text, pattern, `root ${stage}, pass ${pass}, ${method}: ${text}`);
    }
    if (p.why) for (const pattern of p.why) assert.match(shown.why ?? '', pattern, `root ${stage}, pass ${pass}`);
    else assert.equal(shown.why, null, `root ${stage}, pass ${pass} was accepted`);

    if (stage === 1) {
      // #convergence: the distance from the stage's root by default; |f|
      // and the distance from the last iterate when chosen; evaluations on
      // the x axis end at the evaluations the program counted.
      const newton = rows.filter((r) => r.stage === 1 && r.pass === 1 && r.method === 'newton');
      let s = await series(page);
      assert.equal(await page.$eval('#convergence-measure', (e) => e.value), 'root');
      assert.deepEqual(s.map((x) => [x.method, x.measure, x.axis]), [['newton', 'root', 'updates'], ['bisection', 'root', 'updates'], ['householder', 'root', 'updates']]);
      assert.equal(s[0].first, Math.abs(newton[0].x - accepted[0]), 'the start value, measured from root 1');
      assert.equal(s[0].lastX, 1002);
      await page.select('#convergence-measure', 'residual');
      await picturesDrawn(page);
      s = await series(page);
      assert.equal(s[0].measure, 'residual');
      assert.equal(s[0].first, Math.abs(newton[0].fx), '|f| at the start value');
      await page.select('#convergence-measure', 'last');
      await picturesDrawn(page);
      s = await series(page);
      assert.equal(s[0].first, Math.abs(newton[0].x - newton.at(-1).x), 'from the last iterate');
      await page.select('#convergence-axis', 'evaluations');
      await picturesDrawn(page);
      s = await series(page);
      const notes = await page.$$eval('#convergence [data-note]', (gs) =>
        gs.map((g) => [...g.querySelectorAll('text')].map((t) => t.textContent).join(' ')),
      );
      s.forEach((x, k) => {
        const counted = notes[k].match(/evaluations made: ([^;]*?)(?:observed|no observed|$)/)[1];
        const total = [...counted.matchAll(/(?:^|, )\S+ (\d[\d,]*\d|\d)/g)].reduce((sum, m) => sum + Number(m[1].replaceAll(',', '')), 0);
        assert.equal(x.lastX, total, `${x.method}: the evaluations axis ends at the evaluations counted (${counted})`);
      });
      assert.match(notes[0], /order of its update at a simple root: 2/);
      assert.match(notes[1], /no observed order: bisection halves its bracket/);
      await page.select('#convergence-measure', 'root');
      await page.select('#convergence-axis', 'updates');
      await picturesDrawn(page);
      await traceScreenshots(page, 'explain-stage1');
    }
    if (stage === 2 && pass === 1) {
      await predictByKeyboard(page, rows.filter((r) => r.stage === 2 && r.pass === 1 && r.method === 'newton'));
      await traceScreenshots(page, 'explain-rejected');
    }

    if (!p.why) {
      stage += 1;
      pass = 0;
    }
  }
  assert.equal(await exitStatus(page, 60000), 0);
  assert.deepEqual([...checked].sort(), methodTable.map((r) => r.key).sort(), 'every method of the table was shown');
  // The roots were found in the program's f and in its first polynomial
  // procedure, a range at a time.
  const tasks = await page.evaluate(() => performance.getEntriesByName('valkaron-roots').map((e) => [e.detail, e.duration]));
  assert.deepEqual(tasks.map(([what]) => what), ['f 0', 'f 1', 'f 2', 'f 3', 'sextic 0', 'sextic 1', 'sextic 2', 'sextic 3']);
  t.diagnostic(`the roots found in tasks of ${tasks.map(([what, ms]) => `${ms.toFixed(1)} ms (${what})`).join(', ')}`);
  assert.deepEqual(await axeViolations(page), []);
  assert.deepEqual(page.errors, []);
  await page.close();
});

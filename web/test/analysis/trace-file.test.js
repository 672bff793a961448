import assert from 'node:assert/strict';
import { test } from 'node:test';

import { createTraceFile } from '../../analysis/trace-file.js';
import { bisectionTrace, methodTrace, passTrace } from '../../test-support/trace_fixture.js';

const at = (x) => methodTrace('newton', [x + 0.1], [x + 0.01, x]);
const pass = (stage, n) => passTrace(stage, n, [at(-3), bisectionTrace(-3.5, -2.5, { maxits: 2 }), at(-3)]);
const text = async (file) => file.whole().text();

// The rows come as text from a run on the page and as a Blob from a run
// in a worker; either way the file holds the same bytes.
test('trace.csv is the header and every pass in order, its rows as text or as Blobs', async () => {
  const passes = [pass(1, 1), pass(1, 2), pass(2, 1)];
  const expected = `stage,pass,method,step,x,fx\n${passes.map((p) => p.csv).join('')}`;
  assert.match(expected, /^stage,pass,method,step,x,fx\n1,1,newton,0,-2\.9,/);
  for (const [what, rows] of [
    ['text', (p) => p.csv],
    ['Blobs', (p) => new Blob([p.csv])],
    ['both', (p, i) => (i % 2 ? new Blob([p.csv]) : p.csv)],
  ]) {
    const file = createTraceFile();
    assert.equal(await text(file), '', `${what}: no pass, no bytes`);
    passes.forEach((p, i) => file.add({ header: p.header, csv: rows(p, i) }));
    assert.equal(await text(file), expected, what);
    assert.equal(file.whole().type, 'text/csv');
    // Asked again, the same file; a pass after that goes on at its end.
    assert.equal(await text(file), expected, `${what}, asked again`);
    file.add({ header: passes[0].header, csv: rows(passes[0], 0) });
    assert.equal(await text(file), expected + passes[0].csv, `${what}, one more pass`);
  }
});

test('long rows are kept a piece at a time, and a new run starts afresh', async () => {
  const file = createTraceFile();
  const rows = '1,1,poly5,1,3.1,0.5\n'.repeat(10000);
  file.add({ header: 'stage,pass,method,step,x,fx\n', csv: rows });
  assert.ok(file.waiting());
  let tasks = 0;
  while (file.keepPiece()) tasks += 1;
  assert.ok(tasks > 4, `${rows.length} characters in ${tasks + 1} pieces`);
  assert.equal(file.waiting(), false);
  assert.equal(file.keepPiece(), false, 'nothing left to keep');
  assert.equal(await text(file), `stage,pass,method,step,x,fx\n${rows}`);

  file.clear();
  assert.equal(await text(file), '');
  file.add({ header: 'H\n', csv: 'a\n' });
  assert.equal(await text(file), 'H\na\n', 'the header again, before the new run\'s first pass');
});

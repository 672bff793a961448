import assert from 'node:assert/strict';
import { test } from 'node:test';

import { END_OF_INPUT, replaceLine, takeRead, typedKeys, typeKey } from '../../console/line-editor.js';

const bytes = (text) => new TextEncoder().encode(text);

// Types `data` as the terminal hands it over, key by key, from an empty
// line: the line left pending, all that was echoed and what was handed on.
function type(...chunks) {
  let line = [];
  let echo = '';
  const handedOn = [];
  for (const data of chunks) {
    for (const ch of typedKeys(data)) {
      const step = typeKey(line, ch);
      if (step === null) continue;
      line = step.line;
      echo += step.echo;
      if (step.handOn !== undefined) handedOn.push(step.handOn);
    }
  }
  return { line: line.join(''), echo, handedOn };
}

test('typed keys edit the pending line and echo what the screen must show', () => {
  const cases = [
    { what: 'letters', keys: ['1.5'], line: '1.5', echo: '1.5' },
    { what: 'Backspace (DEL or BS) rubs out the last character', keys: ['-2.x', '\x7f', '5\b'], line: '-2.', echo: '-2.x\b \b5\b \b' },
    { what: 'Backspace on an empty line', keys: ['\x7f\x7f'], line: '', echo: '' },
    { what: 'a character beyond the BMP is one character', keys: ['a\u{1F600}', '\x7f'], line: 'a', echo: 'a\u{1F600}\b \b' },
    { what: 'other control characters do nothing', keys: ['1\t\x01\x1f2'], line: '12', echo: '12' },
    { what: 'an escape sequence is no part of a line', keys: ['7', '\x1b[D', '\x1b[A'], line: '7', echo: '7' },
    { what: 'Ctrl+D on a line that holds something', keys: ['3\x04'], line: '3', echo: '3' },
  ];
  for (const c of cases) {
    const typed = type(...c.keys);
    assert.equal(typed.line, c.line, c.what);
    assert.equal(typed.echo, c.echo, c.what);
    assert.deepEqual(typed.handedOn, [], c.what);
  }
});

test('Enter hands the line on with CR LF, and Ctrl+D on an empty line ends the input', () => {
  const typed = type('-3\r', '4.25\x7f\n', '\r', '\x04', 'y');
  assert.deepEqual(typed.handedOn, [bytes('-3\r\n'), bytes('4.2\r\n'), bytes('\r\n'), END_OF_INPUT]);
  assert.equal(typed.echo, '-3\r\n4.25\b \b\r\n\r\ny');
  assert.equal(typed.line, 'y');
  // The bytes are UTF-8.
  assert.deepEqual(type('é\r').handedOn, [bytes('é\r\n')]);
});

test('a line set from outside keeps the echo it shares and rubs out only the rest', () => {
  const cases = [
    { from: '1.25', to: '1.2x', echo: '\b \bx' },
    { from: '1.25', to: '1.25', echo: '' },
    { from: '', to: '42', echo: '42' },
    { from: '42', to: '', echo: '\b \b\b \b' },
    { from: '9', to: '10', echo: '\b \b10' },
    { from: '', to: 'a\tb\r\nc', echo: 'abc' }, // control characters left out
  ];
  for (const c of cases) {
    const step = replaceLine([...c.from], c.to);
    assert.equal(step.echo, c.echo, `${c.from} -> ${c.to}`);
    assert.equal(step.line.join(''), c.to.replace(/[\t\r\n]/g, ''), `${c.from} -> ${c.to}`);
  }
});

test('reads take finished lines in order, a long one in parts, and the end of the input for good', () => {
  let lines = [bytes('12345\r\n'), bytes('6\r\n'), END_OF_INPUT];
  const reads = [];
  for (const max of [4, 4, 80, 80, 80]) {
    const read = takeRead(lines, max);
    lines = read.lines;
    reads.push(new TextDecoder().decode(read.bytes));
  }
  assert.deepEqual(reads, ['1234', '5\r\n', '6\r\n', '', '']);
  assert.equal(takeRead([], 80), null);
});

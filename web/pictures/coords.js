// Reading a coordinates file as the program writes it: 35 lines, five for
// each of the seven sets, every line ending with CR LF:
//
//   Location            1:
//   x:    -2.99999998395320
//   y:     3.51622179137698
//   Go     89.9999995185960      miles West
//   Go     105.486653741310      miles North
//
// Numbers stand in 25-character fields (an exponent is written with D, a
// value that is not a number as 25 asterisks). Anything else is refused
// with a message saying what is wrong; nothing is returned half read.
import { say } from '../words/messages.js';

const SETS = 7;
const LINES = SETS * 5;
// A coordinates file is about 1.1 KB; anything much bigger is not one.
export const MAX_BYTES = 8192;

const FIELD = '(.{25})';
const RECORDS = [
  { pattern: /^Location ( *-?\d+):$/, says: 'coords.record.location' },
  { pattern: new RegExp(`^x: ${FIELD}$`), says: 'coords.record.x' },
  { pattern: new RegExp(`^y: ${FIELD}$`), says: 'coords.record.y' },
  { pattern: new RegExp(`^Go ${FIELD} miles (West|East)$`), says: 'coords.record.eastWest' },
  { pattern: new RegExp(`^Go ${FIELD} miles (North|South)$`), says: 'coords.record.northSouth' },
];

// A 25-character number field: NaN for the asterisks, else the number;
// null when the field is not a number as the program writes one.
// Test hook: exported for the unit tests.
export function fieldValue(field) {
  if (/^\*{25}$/.test(field)) return NaN;
  const text = field.trim();
  if (!/^-?(\d+\.\d*|\.\d+|\d+)(D[+-]\d{3})?$/.test(text)) return null;
  return Number(text.replace('D', 'e'));
}

const fail = (key, params) => ({ ok: false, message: say(key, params) });

// The seven sets of a coordinates file given as bytes (a Uint8Array):
// {ok: true, sets: [{set, x, y, eastWestMiles, west, northSouthMiles,
// south}, ...]} or {ok: false, message}.
export function readCoords(bytes) {
  if (bytes.length === 0) {
    return fail('coords.empty');
  }
  if (bytes.length > MAX_BYTES) {
    return fail('coords.size', { count: bytes.length });
  }
  let text = '';
  for (const b of bytes) {
    if ((b < 0x20 && b !== 0x0d && b !== 0x0a) || b > 0x7e) {
      return fail('coords.notCoords');
    }
    text += String.fromCharCode(b);
  }
  return parseCoords(text);
}

// The same for a file already read as text.
// Test hook: exported for the unit tests.
export function parseCoords(text) {
  if (text.length === 0) return readCoords(new Uint8Array(0));
  const lone = /\r(?!\n)|(?<!\r)\n/.exec(text);
  if (lone) {
    const line = text.slice(0, lone.index).split(/\r\n|\r|\n/).length;
    return fail('coords.lone', { line, end: lone[0] === '\n' ? 'LF' : 'CR' });
  }
  if (!text.endsWith('\r\n')) {
    return fail('coords.lastLine');
  }
  const lines = text.slice(0, -2).split('\r\n');
  if (lines.length !== LINES) {
    return fail('coords.lines', { count: lines.length, lines: LINES });
  }
  const sets = [];
  for (let s = 0; s < SETS; s++) {
    const fields = [];
    for (let r = 0; r < 5; r++) {
      const n = s * 5 + r;
      const match = RECORDS[r].pattern.exec(lines[n]);
      const value = !match ? null : r > 0 ? fieldValue(match[1]) : match[1].length === 12 ? 0 : null;
      if (!match || value === null) {
        return fail('coords.line', { line: n + 1, what: say(RECORDS[r].says), text: shorten(lines[n]) });
      }
      fields.push(match);
    }
    const number = Number(fields[0][1]);
    if (number !== s + 1) {
      return fail('coords.location', { line: s * 5 + 1, number, set: s + 1 });
    }
    sets.push({
      set: number,
      x: fieldValue(fields[1][1]),
      y: fieldValue(fields[2][1]),
      eastWestMiles: fieldValue(fields[3][1]),
      west: fields[3][2] === 'West',
      northSouthMiles: fieldValue(fields[4][1]),
      south: fields[4][2] === 'South',
    });
  }
  return { ok: true, sets };
}

function shorten(line) {
  return line.length > 60 ? `${line.slice(0, 57)}...` : line;
}

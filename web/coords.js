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

const SETS = 7;
const LINES = SETS * 5;
// A coordinates file is about 1.1 KB; anything much bigger is not one.
export const MAX_BYTES = 8192;

const FIELD = '(.{25})';
const RECORDS = [
  { pattern: /^Location ( *-?\d+):$/, says: '"Location ", the set\'s number in 12 columns and ":"' },
  { pattern: new RegExp(`^x: ${FIELD}$`), says: '"x: " and a number' },
  { pattern: new RegExp(`^y: ${FIELD}$`), says: '"y: " and a number' },
  { pattern: new RegExp(`^Go ${FIELD} miles (West|East)$`), says: '"Go ", a number and " miles West" or " miles East"' },
  { pattern: new RegExp(`^Go ${FIELD} miles (North|South)$`), says: '"Go ", a number and " miles North" or " miles South"' },
];

// A 25-character number field: NaN for the asterisks, else the number;
// null when the field is not a number as the program writes one.
export function fieldValue(field) {
  if (/^\*{25}$/.test(field)) return NaN;
  const text = field.trim();
  if (!/^-?(\d+\.\d*|\.\d+|\d+)(D[+-]\d{3})?$/.test(text)) return null;
  return Number(text.replace('D', 'e'));
}

const fail = (message) => ({ ok: false, message });

// The seven sets of a coordinates file given as bytes (a Uint8Array):
// {ok: true, sets: [{set, x, y, eastWestMiles, west, northSouthMiles,
// south}, ...]} or {ok: false, message}.
export function readCoords(bytes) {
  if (bytes.length === 0) {
    return fail('The file is empty. A run that ends before all seven roots are found leaves the coordinates file empty.');
  }
  if (bytes.length > MAX_BYTES) {
    return fail(`The file holds ${bytes.length} bytes; a coordinates file holds about 1,100 (35 short lines).`);
  }
  let text = '';
  for (const b of bytes) {
    if ((b < 0x20 && b !== 0x0d && b !== 0x0a) || b > 0x7e) {
      return fail('This is not a coordinates file: it holds characters that the program never writes.');
    }
    text += String.fromCharCode(b);
  }
  return parseCoords(text);
}

// The same for a file already read as text.
export function parseCoords(text) {
  if (text.length === 0) return readCoords(new Uint8Array(0));
  const lone = /\r(?!\n)|(?<!\r)\n/.exec(text);
  if (lone) {
    const line = text.slice(0, lone.index).split(/\r\n|\r|\n/).length;
    return fail(`Line ${line} ends with a lone ${lone[0] === '\n' ? 'LF' : 'CR'}; the program ends every line with CR LF.`);
  }
  if (!text.endsWith('\r\n')) {
    return fail('The last line does not end with CR LF, as every line of a coordinates file does.');
  }
  const lines = text.slice(0, -2).split('\r\n');
  if (lines.length !== LINES) {
    const count = lines.length === 1 ? 'one line' : `${lines.length} lines`;
    return fail(`The file has ${count}; a coordinates file has ${LINES}, five for each of the seven sets.`);
  }
  const sets = [];
  for (let s = 0; s < SETS; s++) {
    const fields = [];
    for (let r = 0; r < 5; r++) {
      const n = s * 5 + r;
      const match = RECORDS[r].pattern.exec(lines[n]);
      const value = !match ? null : r > 0 ? fieldValue(match[1]) : match[1].length === 12 ? 0 : null;
      if (!match || value === null) {
        return fail(`Line ${n + 1} should hold ${RECORDS[r].says}, as the program writes them; it reads "${shorten(lines[n])}".`);
      }
      fields.push(match);
    }
    const number = Number(fields[0][1]);
    if (number !== s + 1) {
      return fail(`Line ${s * 5 + 1} names location ${number}; location ${s + 1} belongs there.`);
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

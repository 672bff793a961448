// The console's line editing, apart from any terminal: the pending line (one
// code point an entry), the keys that edit it and what they echo, and the
// finished lines that wait for the program's reads. Plain data in, plain
// data out; the terminal (terminal.js) writes the echo and keeps the state.
//
// A key edits the line (a printable character adds itself, Backspace rubs
// out the last one), or hands it on: Enter as its bytes with CR LF, Ctrl+D
// on an empty line as the end of the input. Control characters other than
// these do nothing, and an escape sequence (a cursor key, say) is no part
// of a line. The echo rubs a character out with "\b \b"; that goes back over
// the end of a wrapped row only when the terminal has reverse wraparound,
// which it switches on with REVERSE_WRAPAROUND.

export const END_OF_INPUT = null;
export const REVERSE_WRAPAROUND = '\x1b[?45h';

const encoder = new TextEncoder();

// Characters that a line can hold: none of the control characters.
function printable(text) {
  return text.replace(/[\x00-\x1f\x7f]/g, '');
}

// The pending line made `text` (control characters left out): what it
// shares with `line` from the start stays on the screen, the rest of the
// echo is rubbed out and the new rest written. Returns {line, echo}.
export function replaceLine(line, text) {
  const next = [...printable(text)];
  let same = 0;
  while (same < line.length && same < next.length && line[same] === next[same]) ++same;
  return { line: next, echo: '\b \b'.repeat(line.length - same) + next.slice(same).join('') };
}

// Enter: the line handed on as bytes with CR LF, a fresh line.
export function enterLine(line) {
  return { line: [], echo: '\r\n', handOn: encoder.encode(`${line.join('')}\r\n`) };
}

// Ctrl+D: the end of the input on an empty line; null (nothing happens)
// on a line that holds something.
export function endOfInput(line) {
  return line.length > 0 ? null : { line, echo: '', handOn: END_OF_INPUT };
}

// One typed character: {line, echo} for an edit, {line, echo, handOn} for
// Enter and Ctrl+D, null for a key that does nothing.
export function typeKey(line, ch) {
  if (ch === '\r' || ch === '\n') return enterLine(line);
  if (ch === '\x7f' || ch === '\b') return replaceLine(line, line.slice(0, -1).join(''));
  if (ch === '\x04') return endOfInput(line);
  if (ch >= ' ') return replaceLine(line, line.join('') + ch);
  return null;
}

// The characters of what the terminal hands over as typed, one key each;
// none for an escape sequence.
export function typedKeys(data) {
  return data.startsWith('\x1b') ? [] : [...data];
}

// A read of at most `max` bytes from the finished lines `lines` (bytes, or
// END_OF_INPUT), oldest first: {bytes, lines} with the lines that are left;
// the rest of a longer line stays for the next read, and the end of the
// input stays for every read after it. null when no line waits.
export function takeRead(lines, max) {
  if (lines.length === 0) return null;
  const head = lines[0];
  if (head === END_OF_INPUT) return { bytes: new Uint8Array(0), lines };
  if (head.length <= max) return { bytes: head, lines: lines.slice(1) };
  return { bytes: head.subarray(0, max), lines: [head.subarray(max), ...lines.slice(1)] };
}

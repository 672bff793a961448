// How the page writes what it shows: values on labels and in full, the
// labels of ticks and of miles, and words in lines of a given width.
// Every picture and the table take their text from here.
import { say } from './messages.js';

// The words for what is not a finite number, or null for a finite one.
function special(v) {
  if (Number.isNaN(v)) return say('value.nan');
  if (v === Infinity) return say('value.plusInfinity');
  if (v === -Infinity) return say('value.minusInfinity');
  return null;
}

// "5.00e-8" -> "5e-8", "1.50e+7" -> "1.5e7".
function trimExponent(text) {
  const [mantissa, exponent] = text.split('e');
  const m = mantissa.includes('.') ? mantissa.replace(/\.?0+$/, '') : mantissa;
  return `${m}e${exponent.replace('+', '')}`;
}

// A value as a label shows it: up to `digits` significant digits, and words
// for what is not a number.
export function valueLabel(v, digits = 10) {
  const word = special(v);
  if (word !== null) return word;
  if (v === 0) return '0';
  const a = Math.abs(v);
  if (a >= 1e-4 && a < 1e9) return String(Number(v.toPrecision(digits)));
  return trimExponent(v.toExponential(digits - 1));
}

// A number in full: the shortest text that reads back to the same double;
// empty for none.
export function fullNumber(v) {
  if (v === null || v === undefined) return '';
  return special(v) ?? String(v);
}

// The label of a tick: as many decimals as the step needs, or an exponent
// when the numbers are very small or very large.
export function tickLabel(value, step) {
  if (Math.abs(value) < step * 1e-6) return '0';
  const magnitude = Math.max(Math.abs(value), step);
  if (step < 1e-4 || magnitude >= 1e6) {
    const digits = Math.max(0, Math.floor(Math.log10(Math.abs(value))) - Math.floor(Math.log10(step)));
    return trimExponent(value.toExponential(Math.min(digits, 12)));
  }
  const decimals = Math.max(0, Math.ceil(-Math.log10(step) - 1e-9));
  return value.toFixed(decimals);
}

// A distance in miles as a label shows it.
export function formatMiles(v) {
  if (Number.isNaN(v)) return say('value.nan');
  if (!Number.isFinite(v)) return say('value.infinitelyMany');
  if (v === 0) return '0';
  return v >= 0.01 ? v.toFixed(2) : v.toPrecision(2);
}

// A tick's label in miles with its direction ("50 W", "0", "100 N").
export function mileTick(v, positive, negative) {
  if (Math.abs(v) < 1e-9) return '0';
  return `${Number(Math.abs(v).toPrecision(6))} ${v > 0 ? positive : negative}`;
}


// Words in lines of at most `width` characters (a longer word stands on a
// line of its own).
export function wrap(text, width) {
  const lines = [];
  let line = '';
  for (const word of text.split(' ')) {
    if (line && line.length + 1 + word.length > width) {
      lines.push(line);
      line = word;
    } else {
      line = line ? `${line} ${word}` : word;
    }
  }
  if (line) lines.push(line);
  return lines;
}

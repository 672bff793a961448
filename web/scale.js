// Value-to-pixel scales and axis ticks for the pictures.

// A linear map from the domain [d0, d1] onto the pixel range [r0, r1].
export function linearScale([d0, d1], [r0, r1]) {
  const k = d1 === d0 ? 0 : (r1 - r0) / (d1 - d0);
  return {
    domain: [d0, d1],
    range: [r0, r1],
    map: (v) => r0 + (v - d0) * k,
    contains: (v) => v >= Math.min(d0, d1) && v <= Math.max(d0, d1),
  };
}

// The smallest and largest finite value, or null when there is none.
export function finiteExtent(values) {
  let lo = Infinity;
  let hi = -Infinity;
  for (const v of values) {
    if (!Number.isFinite(v)) continue;
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
  return lo <= hi ? [lo, hi] : null;
}

// [lo, hi] widened by `fraction` of its width on each side; an empty
// interval is widened around its value.
export function padded([lo, hi], fraction) {
  if (hi > lo) {
    const pad = (hi - lo) * fraction;
    return [lo - pad, hi + pad];
  }
  const pad = lo === 0 ? 1 : Math.abs(lo) * 0.1;
  return [lo - pad, hi + pad];
}

// A step of 1, 2 or 5 times a power of ten that cuts `span` into about
// `count` parts.
export function niceStep(span, count) {
  const raw = span / Math.max(1, count);
  const power = 10 ** Math.floor(Math.log10(raw));
  const fraction = raw / power;
  const factor = fraction < 1.5 ? 1 : fraction < 3.5 ? 2 : fraction < 7.5 ? 5 : 10;
  return factor * power;
}

// Tick values on multiples of a nice step inside [lo, hi].
export function ticks(lo, hi, count = 6) {
  if (!(hi > lo) || !Number.isFinite(hi - lo)) return { step: NaN, values: [] };
  const step = niceStep(hi - lo, count);
  return { step, values: tickValues(lo, hi, step) };
}

// The multiples of `step` inside [lo, hi], the ends included where they
// miss a multiple only by rounding.
export function tickValues(lo, hi, step) {
  const first = Math.ceil(lo / step - 1e-9);
  const last = Math.floor(hi / step + 1e-9);
  const values = [];
  for (let i = first; i <= last; i++) values.push(i * step);
  return values;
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

// "5.00e-8" -> "5e-8", "1.50e+7" -> "1.5e7".
function trimExponent(text) {
  const [mantissa, exponent] = text.split('e');
  const m = mantissa.includes('.') ? mantissa.replace(/\.?0+$/, '') : mantissa;
  return `${m}e${exponent.replace('+', '')}`;
}

// A value as a label shows it: up to `digits` significant digits, and words
// for what is not a number.
export function valueLabel(v, digits = 10) {
  if (Number.isNaN(v)) return 'not a number';
  if (v === Infinity) return '+infinity';
  if (v === -Infinity) return '-infinity';
  if (v === 0) return '0';
  const a = Math.abs(v);
  if (a >= 1e-4 && a < 1e9) return String(Number(v.toPrecision(digits)));
  return trimExponent(v.toExponential(digits - 1));
}

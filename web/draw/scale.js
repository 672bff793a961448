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

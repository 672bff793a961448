// The ticks of a picture's axes, drawn the same way in every picture: for
// each value on x a grid line across the box and its label under it, for
// each value on y a grid line and its label left of the box (or, for a
// second y axis on the right, a short tick and its label right of the box).
import { add, px } from './svg.js';

// Draws into `parent` the ticks of the box {left, top, width, height}:
//   x: {scale, values, text(v), labelY (default: under the box), edges
//       (labels near an edge are aligned with it, not centred)}
//   y: {scale, values, text(v), side ('left' or 'right')}
//   lineClass(v): the class of a tick's line ('grid' unless told).
// Either axis may be left out.
export function drawTicks(parent, box, { x = null, y = null, lineClass = () => 'grid' }) {
  const right = box.left + box.width;
  const bottom = px(box.top + box.height);
  if (x) {
    const g = add(parent, 'g', { class: 'ticks x' });
    const labelY = px(x.labelY ?? bottom + 14);
    for (const v of x.values) {
      const at = x.scale.map(v);
      const anchor = !x.edges ? 'middle' : at > right - 16 ? 'end' : at < box.left + 16 ? 'start' : 'middle';
      add(g, 'line', { class: lineClass(v), x1: px(at), x2: px(at), y1: box.top, y2: bottom });
      add(g, 'text', { x: px(at), y: labelY, 'text-anchor': anchor }, x.text(v));
    }
  }
  if (y) {
    const g = add(parent, 'g', { class: 'ticks y' });
    for (const v of y.values) {
      const at = px(y.scale.map(v));
      if (y.side === 'right') {
        add(g, 'line', { class: 'tick', x1: right, x2: right + 4, y1: at, y2: at });
        add(g, 'text', { x: right + 6, y: at + 4 }, y.text(v));
      } else {
        add(g, 'line', { class: lineClass(v), x1: box.left, x2: right, y1: at, y2: at });
        add(g, 'text', { x: box.left - 4, y: at + 4, 'text-anchor': 'end' }, y.text(v));
      }
    }
  }
}

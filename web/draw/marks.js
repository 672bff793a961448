// How the pictures tell the three methods of a pass apart without colour:
// each role (analysis/trace.js, ROLES) has its symbol and its line's dash
// style (the colour comes from the role's class in the style sheets).
import { px } from './svg.js';

// Each role's marks, by the role.
export const MARKS = {
  newton: { symbol: 'circle', dash: null },
  bisection: { symbol: 'square', dash: '7 4' },
  third: { symbol: 'diamond', dash: '2 3' },
};

// The roots of the run's plot.
export const ROOT_SYMBOL = 'circle';

// The path of a symbol of radius r centred at (x, y).
export function symbolPath(symbol, x, y, r = 4.5) {
  switch (symbol) {
    case 'square':
      return `M${px(x - r)} ${px(y - r)}h${2 * r}v${2 * r}h${-2 * r}Z`;
    case 'diamond':
      return `M${px(x)} ${px(y - r - 1)}L${px(x + r + 1)} ${px(y)}L${px(x)} ${px(y + r + 1)}L${px(x - r - 1)} ${px(y)}Z`;
    default:
      return `M${px(x - r)} ${px(y)}a${r} ${r} 0 1 0 ${2 * r} 0a${r} ${r} 0 1 0 ${-2 * r} 0Z`;
  }
}

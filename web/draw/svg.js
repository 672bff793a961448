// Building SVG elements: the only place the pictures touch the document.
import { wrap } from '../words/format.js';

const SVG_NS = 'http://www.w3.org/2000/svg';

// The pictures are laid out this many pixels wide unless the page asks
// for another width.
export const DEFAULT_WIDTH = 640;
// The margins of the plots: room for the y axis's tick labels on the left,
// a little on the right, and the title's baseline from the top.
export const MARGIN = { left: 66, right: 18, title: 18 };

// A title's lines stand this far apart; its characters (14 pixels,
// semibold, see pictures.css) are about this wide.
export const TITLE_LINE = 18;
const TITLE_CHAR_WIDTH = 8.4;

// The title of a picture `width` wide that starts at x, in lines that end
// before the right margin.
export function titleLines(title, width, x) {
  return wrap(title, Math.max(8, Math.floor((width - x - MARGIN.right) / TITLE_CHAR_WIDTH)));
}

// About the width of a character of the pictures' text (11 pixels, see
// pictures.css), for laying out labels before the browser measures them.
export const CHAR_WIDTH = 6.2;
// The marks' labels are the same size but semibold, a little wider.
export const BOLD_CHAR_WIDTH = CHAR_WIDTH + 0.3;

// A new element `name` under `parent`, with the given attributes and,
// when given, its text.
export function add(parent, name, attributes = {}, text = undefined) {
  const node = parent.ownerDocument.createElementNS(SVG_NS, name);
  for (const [key, value] of Object.entries(attributes)) {
    if (value !== undefined && value !== null) node.setAttribute(key, String(value));
  }
  if (text !== undefined) node.textContent = text;
  parent.appendChild(node);
  return node;
}

// Removes everything inside `node`.
export function clear(node) {
  while (node.firstChild) node.removeChild(node.firstChild);
}

// Empties the <svg> and makes it a picture of width x height whose text
// alternative is `label`, with its title as a <title> and as the visible
// heading from (x, y), in the lines `heading` (titleLines) when given.
export function beginPicture(svg, { width, height, title, heading = [title], label, x, y }) {
  clear(svg);
  svg.setAttribute('viewBox', `0 0 ${width} ${px(height)}`);
  svg.setAttribute('role', 'img');
  svg.setAttribute('aria-label', label);
  add(svg, 'title', {}, title);
  if (heading.length === 1) {
    add(svg, 'text', { class: 'title', x, y }, title);
    return;
  }
  // Each line but the last ends with the blank that parted the words, so
  // that the heading reads as the title does.
  const text = add(svg, 'text', { class: 'title' });
  heading.forEach((line, i) => add(text, 'tspan', { x, y: y + i * TITLE_LINE }, i < heading.length - 1 ? `${line} ` : line));
}

// A number as an attribute value, rounded to hundredths of a pixel.
export function px(v) {
  return Math.round(v * 100) / 100;
}

// The path through the points (xs[i], ys[i]) mapped by the two scales; a
// point where f is not a finite number breaks the line.
export function linePath(xs, ys, xScale, yScale) {
  let d = '';
  let pen = false;
  for (let i = 0; i < xs.length; i++) {
    if (!Number.isFinite(ys[i])) {
      pen = false;
      continue;
    }
    d += `${pen ? 'L' : 'M'}${px(xScale.map(xs[i]))} ${px(yScale.map(ys[i]))}`;
    pen = true;
  }
  return d;
}

// The table of the iterates of the method in focus: the text alternative
// of the replay and the convergence plot. Step, x, f(x) (and g(x) for
// Halley), the size of the step and the distance from the last iterate,
// with the observed order where it is defined. A long trace is shown a
// window of rows at a time.
import { fullNumber } from '../words/format.js';
import { distances, orders, shortName, traceRows } from '../analysis/trace.js';
import { say } from '../words/messages.js';

export const ROWS_PER_PAGE = 50;
// A window built a piece at a time: first the rows that its box shows at
// once (about a dozen) and a few past the current one, then the others,
// as many at a time.
const ROWS_AT_ONCE = 15;
const ROWS_AFTER_CURRENT = 5;

// The table's data for one method: its columns and a function giving the
// cells of row i (0 .. count - 1), and the row of each step (the first row
// of step 0 for a method with two start values).
export function iterateTable(m) {
  const rows = traceRows(m);
  const d = distances(m);
  // By step: the distance from the last iterate and the observed order
  // (NaN where there is none).
  const distance = new Float64Array(m.iterates.length + 1).fill(NaN);
  for (const p of d.points) distance[p.step] = p.e;
  for (const step of d.zeros) distance[step] = 0;
  const order = new Float64Array(m.iterates.length + 1).fill(NaN);
  for (const o of orders(d.points)) order[o.step] = o.p;
  const halley = m.g !== null && m.g !== undefined;
  const bracket = m.low !== null && m.low !== undefined;
  const keys = ['step', 'x', 'f(x)'];
  if (halley) keys.push('g(x)');
  if (bracket) keys.push('bracket');
  keys.push('change', 'last', 'order');
  const named = { step: 'iterates.step', bracket: 'iterates.bracket', change: 'iterates.change', last: 'iterates.last', order: 'iterates.order' };
  const columns = keys.map((k) => (named[k] ? say(named[k]) : k));
  // The widest each column's cells can be, in characters: a step, a
  // double in full ("-2.2250738585072014e-308"), a bracket of two, an
  // order.
  const widths = keys.map((k) => (k === 'step' ? 7 : k === 'order' ? 8 : k === 'bracket' ? 52 : 24));
  const firstRowOfStep = (step) => (step === 0 ? 0 : m.start.length + step - 1);
  const cells = (i) => {
    const r = rows[i];
    const out = [String(r.step), fullNumber(r.x), fullNumber(r.fx)];
    if (halley) out.push(fullNumber(r.g));
    if (bracket) out.push(r.step === 0 ? '' : `${fullNumber(r.low)} .. ${fullNumber(r.high)}`);
    const e = distance[r.step];
    const p = order[r.step];
    out.push(fullNumber(r.change), Number.isNaN(e) ? '' : fullNumber(e), Number.isNaN(p) ? '' : p.toFixed(3));
    return out;
  };
  return { method: m.method, name: shortName(m.method), columns, widths, count: rows.length, cells, firstRowOfStep, stepOfRow: (i) => rows[i].step };
}

// The window of rows that page `page` shows (clamped to the pages there
// are).
// Test hook: exported for the unit tests.
export function pageWindow(count, page, size = ROWS_PER_PAGE) {
  const pages = Math.max(1, Math.ceil(count / size));
  const p = Math.max(0, Math.min(page, pages - 1));
  return { page: p, pages, from: p * size, to: Math.min(count, (p + 1) * size) };
}

// The table in `container` (an HTML element): its caption, its page
// buttons and the rows of one window, kept as they are from one call of
// show() to the next: only the rows of a new window are built anew, and
// the mark of the current step moves, so that the focus stays where it is.
// onPage(page) is called when a page button is used.
export function createIterateView(container, { onPage }) {
  const doc = container.ownerDocument;
  const el = (name, attributes = {}, text) => {
    const node = doc.createElement(name);
    for (const [k, v] of Object.entries(attributes)) if (v !== undefined && v !== null) node.setAttribute(k, v);
    if (text !== undefined) node.textContent = text;
    return node;
  };
  const nav = el('div', { class: 'iterates-nav', role: 'group', 'data-message-label': 'iterates.rows', 'aria-label': say('iterates.rows') });
  const earlier = el('button', { type: 'button', 'data-page': 'earlier', 'data-message': 'iterates.earlier' }, say('iterates.earlier'));
  const later = el('button', { type: 'button', 'data-page': 'later', 'data-message': 'iterates.later' }, say('iterates.later'));
  const where = el('span', { class: 'iterates-where' });
  nav.append(earlier, later, where);
  const scroller = el('div', { class: 'iterates-scroll', tabindex: '0', role: 'region' });
  const t = el('table', { class: 'iterates' });
  const caption = el('caption');
  const cols = el('colgroup');
  const head = el('tr');
  const thead = el('thead');
  thead.append(head);
  const body = el('tbody');
  t.append(caption, cols, thead, body);
  scroller.append(t);

  let shown = { table: null, page: -1, pages: 0 };
  earlier.addEventListener('click', () => onPage(shown.page - 1));
  later.addEventListener('click', () => onPage(shown.page + 1));

  // The page buttons; one that is switched off while it has the focus
  // hands it to the other, or to the rows.
  const enable = (toEarlier, toLater) => {
    const focused = doc.activeElement;
    if ((focused === earlier && !toEarlier) || (focused === later && !toLater)) {
      (toEarlier ? earlier : toLater ? later : scroller).focus();
    }
    earlier.disabled = !toEarlier;
    later.disabled = !toLater;
  };

  // Where the box scrolls to and which row it keeps in view, settled in
  // the next frame, when the rows are laid out anyway.
  let scrollTop = null;
  let inView = null;
  let frame = null;
  const settle = () => {
    frame = null;
    if (scrollTop !== null) scroller.scrollTop = scrollTop;
    scrollTop = null;
    const row = inView;
    inView = null;
    if (!row?.isConnected) return;
    // The current row inside the box, below the header.
    const box = scroller.getBoundingClientRect();
    const r = row.getBoundingClientRect();
    const top = box.top + thead.getBoundingClientRect().height;
    if (r.top < top) scroller.scrollTop -= top - r.top;
    else if (r.bottom > box.bottom) scroller.scrollTop += r.bottom - box.bottom;
  };
  const settleSoon = () => {
    frame ??= requestAnimationFrame(settle);
  };
  const scrollTo = (top) => {
    scrollTop = top;
    settleSoon();
  };
  const keepInView = (row) => {
    inView = row;
    settleSoon();
  };

  // The mark of the current step, on whichever of its rows are built.
  const markCurrent = (currentStep) => {
    for (const row of body.querySelectorAll('tr[aria-current]')) row.removeAttribute('aria-current');
    const current = [...body.querySelectorAll(`tr[data-step="${currentStep}"]`)];
    for (const row of current) row.setAttribute('aria-current', 'step');
    return current;
  };
  const buildRows = (table, from, to) => {
    const rows = [];
    for (let i = from; i < to; i++) {
      const tr = el('tr', { 'data-step': String(table.stepOfRow(i)) });
      table.cells(i).forEach((text, k) => tr.append(k === 0 ? el('th', { scope: 'row' }, text) : el('td', {}, text)));
      rows.push(tr);
    }
    return rows;
  };
  // Rows built later, by the show() that they belong to.
  let building = 0;
  let currentStep = 0;

  return {
    // Shows the rows of `page` of `table`, the row of `currentStep`
    // marked and scrolled into view. With later(job) given, the rows from
    // the window's first to a few past the current one are built now and
    // the others by jobs, a piece each (so that a fresh window is laid out
    // a piece at a time).
    show(table, { page, currentStep: step, label, later = null }) {
      currentStep = step;
      const w = pageWindow(table.count, page);
      if (!container.contains(scroller)) container.replaceChildren(nav, scroller);
      if (table !== shown.table) {
        // The columns have fixed widths, so that the browser lays the rows
        // out without measuring every cell.
        head.replaceChildren(...table.columns.map((c) => el('th', { scope: 'col' }, c)));
        cols.replaceChildren(...table.widths.map((w) => el('col', { style: `width: calc(${w}ch + 1rem)` })));
        t.style.width = `calc(${table.widths.reduce((a, b) => a + b, 0)}ch + ${table.widths.length}rem)`;
      }
      if (table !== shown.table || w.page !== shown.page) {
        const token = ++building;
        const row = Math.max(w.from, Math.min(table.firstRowOfStep(step), w.to - 1));
        const split = later === null ? w.to : Math.min(w.to, Math.max(w.from + ROWS_AT_ONCE, row + 1 + ROWS_AFTER_CURRENT));
        body.replaceChildren(...buildRows(table, w.from, split));
        for (let from = split; from < w.to; from += ROWS_AT_ONCE) {
          later(() => {
            if (token !== building) return;
            body.append(...buildRows(table, from, Math.min(w.to, from + ROWS_AT_ONCE)));
            markCurrent(currentStep);
          });
        }
        scrollTo(0);
      }
      shown = { table, page: w.page, pages: w.pages };
      enable(w.page > 0, w.page < w.pages - 1);
      where.textContent = say('iterates.where', { from: w.from + 1, to: w.to, count: table.count });
      caption.textContent = `${label}: ${where.textContent}`;
      scroller.setAttribute('aria-label', `${label}, ${where.textContent}`);
      const current = markCurrent(step);
      if (current.length > 0) keepInView(current[0]);
      return w;
    },
    // The table goes.
    clear() {
      building += 1;
      container.replaceChildren();
      body.replaceChildren();
      shown = { table: null, page: -1, pages: 0 };
    },
  };
}

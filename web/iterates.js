// The table of the iterates of the method in focus: the text alternative
// of the replay and the convergence plot. Step, x, f(x) (and g(x) for
// Halley), the size of the step and the distance from the last iterate,
// with the observed order where it is defined. A long trace is shown a
// window of rows at a time.
import { count, fullNumber } from './format.js';
import { distances, orders, shortName, traceRows } from './trace.js';

export const ROWS_PER_PAGE = 50;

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
  const columns = ['step', 'x', 'f(x)'];
  if (halley) columns.push('g(x)');
  if (bracket) columns.push('bracket after it');
  columns.push('|xₙ − xₙ₋₁|', '|x − last iterate|', 'order p');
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
  return { method: m.method, name: shortName(m.method), columns, count: rows.length, cells, firstRowOfStep, stepOfRow: (i) => rows[i].step };
}

// The window of rows that page `page` shows (clamped to the pages there
// are).
export function pageWindow(count, page, size = ROWS_PER_PAGE) {
  const pages = Math.max(1, Math.ceil(count / size));
  const p = Math.max(0, Math.min(page, pages - 1));
  return { page: p, pages, from: p * size, to: Math.min(count, (p + 1) * size) };
}

// Fills `container` (an HTML element) with the table's caption, its page
// buttons and the rows of one window; the row of `currentStep` is marked.
// onPage(page) is called when a page button is used.
export function renderIterates(container, table, { page, currentStep, onPage, label }) {
  const doc = container.ownerDocument;
  const el = (name, attributes = {}, text) => {
    const node = doc.createElement(name);
    for (const [k, v] of Object.entries(attributes)) if (v !== undefined && v !== null) node.setAttribute(k, v);
    if (text !== undefined) node.textContent = text;
    return node;
  };
  const w = pageWindow(table.count, page);
  container.replaceChildren();
  const nav = el('div', { class: 'iterates-nav', role: 'group', 'aria-label': 'Rows of the table' });
  const earlier = el('button', { type: 'button', 'data-page': 'earlier' }, 'Earlier rows');
  const later = el('button', { type: 'button', 'data-page': 'later' }, 'Later rows');
  earlier.disabled = w.page === 0;
  later.disabled = w.page >= w.pages - 1;
  earlier.addEventListener('click', () => onPage(w.page - 1));
  later.addEventListener('click', () => onPage(w.page + 1));
  const where = el('span', { class: 'iterates-where' }, `rows ${count(w.from + 1)}–${count(w.to)} of ${count(table.count)}`);
  nav.append(earlier, later, where);

  const scroller = el('div', { class: 'iterates-scroll', tabindex: '0', role: 'region', 'aria-label': `${label}, ${where.textContent}` });
  const t = el('table', { class: 'iterates' });
  t.append(el('caption', {}, `${label}: ${where.textContent}`));
  const head = el('tr');
  for (const c of table.columns) head.append(el('th', { scope: 'col' }, c));
  const thead = el('thead');
  thead.append(head);
  t.append(thead);
  const body = el('tbody');
  for (let i = w.from; i < w.to; i++) {
    const tr = el('tr', { 'data-step': String(table.stepOfRow(i)) });
    if (table.stepOfRow(i) === currentStep) tr.setAttribute('aria-current', 'step');
    table.cells(i).forEach((text, k) => tr.append(k === 0 ? el('th', { scope: 'row' }, text) : el('td', {}, text)));
    body.append(tr);
  }
  t.append(body);
  scroller.append(t);
  container.append(nav, scroller);
  return w;
}

// The page's console: an xterm.js terminal (DOM renderer) with the line
// editing of a console. What the program writes is shown as it comes; a
// bare LF starts a new line at column 1, and a line longer than the
// terminal is wide goes on in the next row (the display wraps it, the
// bytes are the program's). The line being typed is pending until Enter,
// which hands it on with CR LF; lines typed ahead wait in order for the
// program's reads. Ctrl+D on an empty line ends the input. The pending line
// can also be edited from outside the terminal (the page's input line):
// both edit the same line, and the terminal always echoes it.
import { Terminal } from '@xterm/xterm';
import { FitAddon } from '@xterm/addon-fit';
import { END_OF_INPUT, endOfInput, enterLine, replaceLine, REVERSE_WRAPAROUND, takeRead, typedKeys, typeKey } from './line-editor.js';

// The terminal's font shrinks from the largest size towards the smallest
// until 80 columns fit; where they do not fit even then, the terminal keeps
// the smallest size and has as many columns as its box holds.
const WIDE_COLUMNS = 80;
const MAX_FONT_PX = 15;
const MIN_FONT_PX = 12;
const FONT_FAMILY = 'ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, monospace';
// The fit addon keeps this much of the width for the scroll bar.
const SCROLLBAR_PX = 14;
const MIN_COLUMNS = 20;
const MIN_ROWS = 6;

// The terminal's colours follow the page's (style.css).
function theme() {
  const style = getComputedStyle(document.documentElement);
  const colour = (name) => style.getPropertyValue(name).trim();
  return {
    background: colour('--terminal-background'),
    foreground: colour('--terminal-foreground'),
    cursor: colour('--terminal-cursor'),
    selectionBackground: colour('--terminal-selection'),
  };
}

// The largest font size at which 80 columns fit in a box `width` pixels
// wide, measured as xterm.js measures a character cell; the smallest size
// where none does. Choosing it beforehand spares the terminal a measure and
// a redraw for every size it would otherwise try. The last width's size is
// kept: the terminal is made at the size that its first fitting asks for.
let lastFont = null;
function fontFor(width) {
  if (lastFont?.width !== width) lastFont = { width, px: measureFont(width) };
  return lastFont.px;
}

let measuring = null;
function measureW(px) {
  measuring ??= new OffscreenCanvas(1, 1).getContext('2d');
  measuring.font = `${px}px ${FONT_FAMILY}`;
  return measuring.measureText('W');
}

function measureFont(width) {
  for (let px = MAX_FONT_PX; px > MIN_FONT_PX; --px) {
    if (WIDE_COLUMNS * measureW(px).width <= width - SCROLLBAR_PX) return px;
  }
  return MIN_FONT_PX;
}

// The columns and rows that fitting the terminal to `element` will ask for
// at font size px, worked out beforehand as xterm.js sizes a cell (the
// width of 'W', and its font's height in whole device pixels): made at
// that size, the terminal is not laid out again when it is first fitted.
// Where the estimate is off, that fitting resizes it.
function sizeFor(element, px) {
  const metrics = measureW(px);
  const ratio = window.devicePixelRatio || 1;
  const cellHeight = Math.ceil((metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent) * ratio) / ratio;
  const box = getComputedStyle(element);
  const cols = Math.floor((parseInt(box.width, 10) - SCROLLBAR_PX) / metrics.width);
  const rows = Math.floor(parseInt(box.height, 10) / cellHeight);
  return {
    cols: Number.isFinite(cols) ? Math.max(MIN_COLUMNS, cols) : WIDE_COLUMNS,
    rows: Number.isFinite(rows) ? Math.max(MIN_ROWS, rows) : 24,
  };
}

// The terminal measures a character's width the first time it draws it,
// and every measure makes the browser lay out what has changed on the page
// since the last: drawn after a pass, whose output brings characters the
// banner had none of, that is a layout for each of them, with whatever the
// pictures have just drawn. Measured ahead, on a page at rest, each costs
// next to nothing. The width cache is the terminal's own (its DOM
// renderer's); should a version of xterm.js keep it elsewhere, nothing is
// measured ahead.
function measureCharacters(terminal) {
  const cache = terminal._core?._renderService?._renderer?.value?._widthCache;
  if (typeof cache?.get !== 'function') return;
  for (let code = 0x21; code < 0x7f; code++) cache.get(String.fromCharCode(code), false, false);
}

// The terminal parses what it is written in a task of its own (a timer),
// which the browser may run only after it has drawn the page once more.
// Here the terminal's own parsing routine (its write buffer's) runs at once,
// in order, with every callback: what was written is in the buffer when
// this returns, and the next frame draws it. The timer then finds nothing
// left. Should a version of xterm.js keep its writes otherwise, they are
// parsed in its own time.
function parseNow(terminal) {
  const writes = terminal._core?._writeBuffer;
  if (typeof writes?._innerWrite !== 'function' || !Array.isArray(writes._writeBuffer)) return;
  if (writes._writeBuffer.length > 0) writes._innerWrite();
}

// The text for screen readers sets each row it refreshes and measures it
// at once, one row after another: a layout of the page for every row of
// the screen when the output scrolls. Here the rows that one refresh
// touches are measured together, after it has set them all (one layout),
// and scaled as the terminal scales each. Should a version of xterm.js
// work otherwise, its own way stands.
function measureRowsTogether(terminal) {
  const rows = terminal._core?._accessibilityManager?.value;
  if (typeof rows?._alignRowWidth !== 'function' || !(rows._rowColumns instanceof WeakMap || rows._rowColumns instanceof Map)) return;
  const cellWidth = () => rows._renderService?.dimensions?.css?.cell?.width;
  if (typeof cellWidth() !== 'number') return;
  let pending = null;
  const alignAll = () => {
    const elements = [...pending];
    pending = null;
    for (const element of elements) element.style.transform = '';
    const widths = elements.map((element) => element.getBoundingClientRect().width);
    elements.forEach((element, i) => {
      const lastColumn = rows._rowColumns.get(element)?.at(-1);
      if (lastColumn) element.style.transform = `scaleX(${(lastColumn * cellWidth()) / widths[i]})`;
    });
  };
  rows._alignRowWidth = (element) => {
    if (pending === null) {
      pending = new Set();
      queueMicrotask(alignAll);
    }
    pending.add(element);
  };
}

export function createConsole(element) {
  const width = element.clientWidth;
  const fontSize = width > 0 ? fontFor(width) : MAX_FONT_PX;
  const { cols, rows } = width > 0 ? sizeFor(element, fontSize) : { cols: WIDE_COLUMNS, rows: 24 };
  const terminal = new Terminal({
    cols,
    rows,
    convertEol: true,
    cursorBlink: true,
    scrollback: 5000,
    screenReaderMode: true,
    fontFamily: FONT_FAMILY,
    fontSize,
    theme: theme(),
  });
  const fit = new FitAddon();
  terminal.loadAddon(fit);
  // Tab and Shift+Tab move the focus to the page's other controls, as in
  // any other field (a line takes no tabs).
  terminal.attachCustomKeyEventHandler((event) => event.key !== 'Tab');

  // The font and the columns that the box's width allows, the rows that
  // its height allows.
  let fittedWidth = -1;
  const resize = () => {
    const width = element.clientWidth;
    if (width === 0) return;
    if (width !== fittedWidth) {
      fittedWidth = width;
      let px = fontFor(width);
      if (terminal.options.fontSize !== px) terminal.options.fontSize = px;
      // Should the terminal's cells come out wider than measured, a size
      // smaller.
      while (px > MIN_FONT_PX && (fit.proposeDimensions()?.cols ?? WIDE_COLUMNS) < WIDE_COLUMNS) {
        terminal.options.fontSize = --px;
      }
    }
    const size = fit.proposeDimensions();
    if (size === undefined || Number.isNaN(size.cols) || Number.isNaN(size.rows)) return;
    const cols = Math.max(MIN_COLUMNS, size.cols);
    const rows = Math.max(MIN_ROWS, size.rows);
    if (cols !== terminal.cols || rows !== terminal.rows) terminal.resize(cols, rows);
  };
  // The terminal goes into the page when the first run starts (start()):
  // made beforehand, it changes nothing on the page, which leaves the
  // browser nothing to draw before the run's first output is in it.
  let opened = false;
  const onOpened = [];
  const open = () => {
    if (opened) return;
    opened = true;
    terminal.open(element);
    measureRowsTogether(terminal);
    resize();
    new ResizeObserver(resize).observe(element);
    for (const listener of onOpened) listener();
  };
  matchMedia('(prefers-color-scheme: dark)').addEventListener('change', () => {
    terminal.options.theme = theme();
  });

  let line = [];          // the pending line, one character (code point) each
  let lines = [];         // finished lines not yet read: bytes, or END_OF_INPUT
  let waiting = null;     // a read waiting for a line: {max, resolve}
  let accepting = false;  // the program is running and takes input
  let runs = 0;           // the runs started so far
  const onWait = [];
  const onLine = [];
  const onAccepting = [];

  // Hands the oldest finished line (at most max bytes of it; the rest stays
  // for the next read) to the read that waits.
  const deliver = () => {
    if (waiting === null) return;
    const read = takeRead(lines, waiting.max);
    if (read === null) return;
    const { resolve } = waiting;
    waiting = null;
    lines = read.lines;
    resolve(read.bytes);
  };

  // Shows what an editing step echoes and takes its line; a line handed on
  // (Enter, or Ctrl+D's end of the input) waits for the program's read.
  const apply = (step, source) => {
    if (step === null) return;
    if (step.echo !== '') terminal.write(step.echo);
    line = step.line;
    if (step.handOn === undefined) {
      for (const listener of onLine) listener(line.join(''), source);
      return;
    }
    if (step.handOn !== END_OF_INPUT) for (const listener of onLine) listener('', 'enter');
    lines.push(step.handOn);
    deliver();
  };

  terminal.onData((data) => {
    if (!accepting) return;
    for (const ch of typedKeys(data)) apply(typeKey(line, ch), 'terminal');
  });

  const setAccepting = (yes) => {
    accepting = yes;
    for (const listener of onAccepting) listener(yes);
  };

  return {
    terminal,
    // Measures the printable ASCII characters ahead, while the page is
    // idle (see measureCharacters).
    measureCharacters: () => measureCharacters(terminal),
    // The program's output, one write per record.
    write(bytes) {
      terminal.write(bytes);
    },
    // Calls callback once the terminal has parsed everything written to
    // it so far into its buffer.
    parsed(callback) {
      terminal.write('', callback);
    },
    // Parses what has been written into the buffer at once, rather than in
    // the terminal's next task (see parseNow).
    parseNow: () => parseNow(terminal),
    // The next typed line, at most max bytes of it; empty at the end of
    // the input.
    readLine(max) {
      return new Promise((resolve) => {
        waiting = { max, resolve };
        for (const listener of onWait) listener();
        deliver();
      });
    },
    // Calls listener whenever the program waits for input.
    onWait(listener) {
      onWait.push(listener);
    },
    // The pending line as typed so far.
    pendingLine() {
      return line.join('');
    },
    // Replaces the pending line (control characters are left out), as
    // typing in the terminal would.
    edit(text) {
      if (accepting) apply(replaceLine(line, text), 'outside');
    },
    // Enter and Ctrl+D, as typed in the terminal.
    enter() {
      if (accepting) apply(enterLine(line), 'terminal');
    },
    endInput() {
      if (accepting) apply(endOfInput(line), 'terminal');
    },
    // Calls listener(text, source) whenever the pending line changes;
    // source is 'terminal', 'outside' or 'enter' (the line was handed on).
    onLineChange(listener) {
      onLine.push(listener);
    },
    // Calls listener() once the terminal is in the page (its textarea
    // with it).
    onOpened(listener) {
      onOpened.push(listener);
    },
    // Calls listener(true) when a run starts to take input, listener(false)
    // when it has ended.
    onAccepting(listener) {
      onAccepting.push(listener);
    },
    // A fresh screen and input for a new run.
    start() {
      open();
      // A fresh terminal needs no reset.
      if (runs++ > 0) terminal.reset();
      terminal.write(REVERSE_WRAPAROUND);
      line = [];
      lines = [];
      waiting = null;
      terminal.focus();
      for (const listener of onLine) listener('', 'enter');
      setAccepting(true);
    },
    // The run is over: typing does nothing any more.
    stop() {
      setAccepting(false);
    },
  };
}

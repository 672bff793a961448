// The page's console: an xterm.js terminal (DOM renderer, at least 80
// columns) with the line editing of a console. What the program writes is
// shown as it comes; a bare LF starts a new line at column 1. What the user
// types is echoed and edited (Backspace) until Enter, which hands the line
// on with CR LF. Lines typed ahead wait in order for the program's reads.
// Ctrl+D on an empty line ends the input.
import { Terminal } from './vendor/xterm.mjs';
import { FitAddon } from './vendor/addon-fit.mjs';

export const MIN_COLUMNS = 80;
const MIN_ROWS = 24;
const END_OF_INPUT = null;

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

export function createConsole(element) {
  const terminal = new Terminal({
    cols: MIN_COLUMNS,
    rows: MIN_ROWS,
    convertEol: true,
    cursorBlink: true,
    scrollback: 5000,
    screenReaderMode: true,
    fontFamily: 'ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, monospace',
    fontSize: 15,
    theme: theme(),
  });
  const fit = new FitAddon();
  terminal.loadAddon(fit);
  terminal.open(element);

  // As large as the room the page gives it, never smaller than 80 columns
  // and 24 rows.
  const resize = () => {
    const size = fit.proposeDimensions();
    if (size === undefined || Number.isNaN(size.cols) || Number.isNaN(size.rows)) return;
    terminal.resize(Math.max(MIN_COLUMNS, size.cols), Math.max(MIN_ROWS, size.rows));
  };
  resize();
  new ResizeObserver(resize).observe(element);
  matchMedia('(prefers-color-scheme: dark)').addEventListener('change', () => {
    terminal.options.theme = theme();
  });

  const encoder = new TextEncoder();
  let line = '';          // the line being typed
  let lines = [];         // finished lines not yet read: bytes, or END_OF_INPUT
  let waiting = null;     // a read waiting for a line: {max, resolve}
  let accepting = false;  // the program is running and takes input
  const onWait = [];

  // Hands the oldest finished line (at most max bytes of it; the rest stays
  // for the next read) to the read that waits.
  const deliver = () => {
    if (waiting === null || lines.length === 0) return;
    const { max, resolve } = waiting;
    waiting = null;
    const head = lines[0];
    if (head === END_OF_INPUT) {
      resolve(new Uint8Array(0));
      return;
    }
    if (head.length <= max) lines.shift();
    else lines[0] = head.subarray(max);
    resolve(head.subarray(0, max));
  };

  const key = (ch) => {
    if (ch === '\r' || ch === '\n') {
      terminal.write('\r\n');
      lines.push(encoder.encode(line + '\r\n'));
      line = '';
      deliver();
    } else if (ch === '\x7f' || ch === '\b') {
      if (line.length > 0) {
        line = line.slice(0, -1);
        terminal.write('\b \b');
      }
    } else if (ch === '\x04') {
      if (line.length === 0) {
        lines.push(END_OF_INPUT);
        deliver();
      }
    } else if (ch >= ' ') {
      line += ch;
      terminal.write(ch);
    }
  };

  terminal.onData((data) => {
    if (!accepting) return;
    // Cursor keys and other escape sequences are not part of a line.
    if (data.startsWith('\x1b')) return;
    for (const ch of data) key(ch);
  });

  return {
    terminal,
    // The program's output, one write per record.
    write(bytes) {
      terminal.write(bytes);
    },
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
    // A fresh screen and input for a new run.
    start() {
      terminal.reset();
      line = '';
      lines = [];
      waiting = null;
      accepting = true;
      terminal.focus();
    },
    // The run is over: typing does nothing any more.
    stop() {
      accepting = false;
    },
  };
}

// trace.csv of a run, as the page offers it: the header, then every pass's
// rows in order, as the program's --trace writes them. The rows are kept
// as Blobs, so that their bytes are held by the browser, not in the page's
// strings: a pass's rows come as a Blob from a run in a worker, or as text
// from a run on the page, which is made into Blobs a piece at a time
// (keepPiece), each piece in a task of its own, so that no task is long.
const PIECE = 1 << 15;

export function createTraceFile() {
  let kept = [];
  let waiting = [];

  // Keeps the next piece of the rows not yet kept; true while more wait.
  function keepPiece() {
    if (waiting.length === 0) return false;
    const text = waiting[0];
    if (text instanceof Blob) {
      kept.push(text);
      waiting.shift();
    } else if (text.length <= PIECE) {
      kept.push(new Blob([text]));
      waiting.shift();
    } else {
      kept.push(new Blob([text.slice(0, PIECE)]));
      waiting[0] = text.slice(PIECE);
    }
    return waiting.length > 0;
  }

  return {
    keepPiece,
    // Whether rows wait to be kept.
    waiting: () => waiting.length > 0,
    // A pass's trace ({header, csv}): its rows, after the header when it
    // is the run's first.
    add(trace) {
      if (kept.length === 0 && waiting.length === 0) waiting.push(trace.header);
      waiting.push(trace.csv);
    },
    // The file so far, every row kept first.
    whole() {
      while (keepPiece());
      return new Blob(kept, { type: 'text/csv' });
    },
    // A new run: nothing kept.
    clear() {
      kept = [];
      waiting = [];
    },
  };
}

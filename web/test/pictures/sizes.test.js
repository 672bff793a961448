import assert from 'node:assert/strict';
import { test } from 'node:test';

import { createSizes } from '../../pictures/sizes.js';

// A ResizeObserver and animation frames run by hand.
function fakeWindow() {
  let notify = null;
  let frames = [];
  globalThis.ResizeObserver = class {
    constructor(callback) {
      notify = callback;
    }
    observe() {}
  };
  globalThis.requestAnimationFrame = (callback) => {
    frames.push(callback);
    return frames.length;
  };
  return {
    resize: (width) => notify([{ contentRect: { width } }]),
    frame() {
      const due = frames;
      frames = [];
      for (const callback of due) callback();
    },
  };
}

test('the pictures are drawn again at the column\'s new width, once a frame however often it changes', () => {
  const win = fakeWindow();
  const column = { clientWidth: 400 };
  const sizes = createSizes(column, (width) => Math.min(720, Math.max(360, width)));
  const drawn = [];
  const a = {};
  const b = {};
  sizes.draw(a, (width) => drawn.push(['a', width]));
  sizes.draw(b, (width) => drawn.push(['b', width]));
  assert.deepEqual(drawn, [['a', 400], ['b', 400]]);

  // Three changes before the frame: one drawing each, at the last width.
  for (const width of [600, 700, 800]) win.resize(width);
  assert.equal(drawn.length, 2, 'nothing is drawn before the frame');
  win.frame();
  assert.deepEqual(drawn.slice(2), [['a', 720], ['b', 720]]);

  // A change that leaves the width to lay out at as it was draws nothing.
  win.resize(900);
  win.frame();
  assert.equal(drawn.length, 4);

  // The latest drawing is the one drawn again; a forgotten box no more.
  sizes.draw(a, (width) => drawn.push(['a again', width]));
  sizes.forget(b);
  win.resize(300);
  win.frame();
  assert.deepEqual(drawn.slice(5), [['a again', 360]]);
  assert.equal(sizes.width(), 360);
});

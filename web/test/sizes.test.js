import assert from 'node:assert/strict';
import { test } from 'node:test';

import { createSizes } from '../sizes.js';

// A ResizeObserver and animation frames run by hand.
function fakeWindow() {
  const observed = new Set();
  let notify = null;
  let frames = [];
  globalThis.ResizeObserver = class {
    constructor(callback) {
      notify = callback;
    }
    observe(box) {
      observed.add(box);
    }
    unobserve(box) {
      observed.delete(box);
    }
  };
  globalThis.requestAnimationFrame = (callback) => {
    frames.push(callback);
    return frames.length;
  };
  return {
    observed,
    resize: (...boxes) => notify(boxes.filter((b) => observed.has(b)).map((target) => ({ target }))),
    frame() {
      const due = frames;
      frames = [];
      for (const callback of due) callback();
    },
  };
}

test('a picture is drawn again at its box\'s new width, once a frame however often the box changes', () => {
  const win = fakeWindow();
  const box = { width: 400 };
  const other = { width: 500 };
  const sizes = createSizes((b) => Math.min(720, b.width));
  const drawn = [];
  sizes.draw(box, (width) => drawn.push(['box', width]));
  sizes.draw(other, (width) => drawn.push(['other', width]));
  assert.deepEqual(drawn, [['box', 400], ['other', 500]]);

  // Three changes before the frame: one drawing at the last width.
  for (const width of [600, 700, 800]) {
    box.width = width;
    win.resize(box);
  }
  assert.equal(drawn.length, 2, 'nothing is drawn before the frame');
  win.frame();
  assert.deepEqual(drawn.slice(2), [['box', 720]]);

  // A change that leaves the width to lay out at as it was draws nothing.
  box.width = 900;
  win.resize(box, other);
  win.frame();
  assert.equal(drawn.length, 3);

  // The latest drawing is the one drawn again; a forgotten box no more.
  sizes.draw(box, (width) => drawn.push(['box again', width]));
  box.width = 300;
  win.resize(box);
  win.frame();
  assert.deepEqual(drawn.slice(-1), [['box again', 300]]);
  sizes.forget(box);
  box.width = 350;
  win.resize(box);
  win.frame();
  assert.deepEqual(drawn.slice(-1), [['box again', 300]]);
});

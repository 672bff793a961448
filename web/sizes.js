// Pictures drawn at the width of their box and drawn again whenever that
// width changes (a phone turned, a window resized, the page's switch to
// one column), at most once per frame however often the box changes.
//   widthOf(box): the width to lay a picture out at in a box of its size
export function createSizes(widthOf) {
  const drawn = new Map(); // box -> {width, draw}
  const changed = new Set();
  let frame = null;

  const redraw = () => {
    frame = null;
    for (const box of changed) {
      const picture = drawn.get(box);
      if (!picture) continue;
      const width = widthOf(box);
      if (width === picture.width) continue;
      picture.width = width;
      try {
        picture.draw(width);
      } catch (error) {
        console.error('the pictures failed:', error);
      }
    }
    changed.clear();
  };
  const observer = new ResizeObserver((entries) => {
    for (const entry of entries) changed.add(entry.target);
    frame ??= requestAnimationFrame(redraw);
  });

  return {
    // Draws a picture into `box` now with draw(width), and again when the
    // box's width changes, until the next draw or forget.
    draw(box, draw) {
      if (!drawn.has(box)) observer.observe(box);
      const width = widthOf(box);
      drawn.set(box, { width, draw });
      draw(width);
    },
    // The picture in `box` is gone: nothing to draw again.
    forget(box) {
      drawn.delete(box);
      observer.unobserve(box);
    },
  };
}

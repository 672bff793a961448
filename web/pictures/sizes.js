// Pictures drawn at the width of the column that holds them, and drawn
// again whenever that width changes (a phone turned, a window resized, the
// page's switch to one column), at most once per frame however often the
// column changes. Every picture's box is as wide as the column; the width
// comes from a ResizeObserver, so that drawing a picture never makes the
// browser lay the page out before its time.
//   column: the element that holds the pictures' boxes
//   layoutWidth(width): the width to lay a picture out at in a box that
//     wide
export function createSizes(column, layoutWidth) {
  const drawn = new Map(); // box -> {width, draw}
  let columnWidth = null;
  let frame = null;

  const redraw = () => {
    frame = null;
    for (const picture of drawn.values()) {
      const width = layoutWidth(columnWidth);
      if (width === picture.width) continue;
      picture.width = width;
      try {
        picture.draw(width);
      } catch (error) {
        console.error('the pictures failed:', error);
      }
    }
  };
  new ResizeObserver((entries) => {
    const width = entries.at(-1).contentRect.width;
    if (width === columnWidth) return;
    columnWidth = width;
    frame ??= requestAnimationFrame(redraw);
  }).observe(column);

  return {
    // The width to lay a picture out at now.
    width() {
      columnWidth ??= column.clientWidth;
      return layoutWidth(columnWidth);
    },
    // Draws a picture into `box` now with draw(width), and again when the
    // width changes, until the next draw or forget.
    draw(box, draw) {
      const width = this.width();
      drawn.set(box, { width, draw });
      draw(width);
    },
    // Every picture drawn again now, at the width it has (its words have
    // changed).
    redrawAll() {
      for (const picture of drawn.values()) picture.draw(picture.width);
    },
    // The picture in `box` is gone: nothing to draw again.
    forget(box) {
      drawn.delete(box);
    },
  };
}

// Boxes on a picture: {x0, y0, x1, y1} in pixels, x0 <= x1 and y0 <= y1.

// Whether the boxes a and b share any area (touching edges do not).
export function overlaps(a, b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Whether box b lies wholly inside box `bounds`.
export function inside(b, bounds) {
  return b.x0 >= bounds.x0 && b.x1 <= bounds.x1 && b.y0 >= bounds.y0 && b.y1 <= bounds.y1;
}

// The roots as the page finds them (roots.js), here in the stand-in f and
// the stand-in first polynomial procedure: root k at ROOTS[k - 1].
import { findRoots } from '../analysis/roots.js';
import { standInF, standInPoly1 } from './stand_in_f.js';

export const FOUND = findRoots(standInF, standInPoly1);
export const ROOTS = FOUND.roots;

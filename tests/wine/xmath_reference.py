#!/usr/bin/env python3
"""Reference values for xmath_exact_test.cpp.

Each value is the exact exp or pow, evaluated with mpmath at 300 bits,
rounded to a 64-bit significand (ties to even) and then to double
(subnormals on the double grid). Prints the rows of the table as C++
hexadecimal floating literals. The arguments are fixed: values met by the
model's formulas, cases where two C libraries disagree in the last bit, the
edges of the double range and results that are exact.
"""
from fractions import Fraction as Fr
import struct

import mpmath
import sys as _sys
from pathlib import Path as _Path
_sys.path.insert(0, str(_Path(__file__).resolve().parents[2] / "tools"))
from exact_rounding import rnd  # noqa: E402


mpmath.mp.prec = 300


def to_double(q):
    v = rnd(q, 53, -1022)
    if abs(v) >= Fr(2) ** 1024:
        return float('inf') if v > 0 else float('-inf')
    return float(v)


def exact(x):
    m, e = mpmath.mpf(x).man_exp
    return Fr(int(m)) * Fr(2) ** int(e)


def hexd(x):
    if x == float('inf'):
        return 'INF'
    if x == 0:
        return '0.0'
    return float.hex(x)


def from_bits(h):
    return struct.unpack('>d', bytes.fromhex(h))[0]


EXP_ARGS = [
    from_bits('c0272efe1e1a9e3c'), from_bits('c07706df31a55dbf'),
    -0.0, 1.0, -1.0, 0.5, -12.25, -2.0 ** -60, 2.0 ** -70, -3.3 * 3.3, -4.0 * 4.0 * 1.004,
    -0.004 * 9.0, 709.78, 709.79, -708.4, -740.0, -745.1, -745.14, -745.2,
    0.1, -0.1, 3.0, 20.0, -30.5,
]
POW_ARGS = [
    (from_bits('3db2e0c4c9431642'), 0.25), (from_bits('42273721e0005498'), 0.25),
    (from_bits('3e0460c4838e49b8'), 0.2), (from_bits('61462e1173081bbc'), from_bits('bff02e7346dff0ac')),
    (from_bits('63c8803824bddf4b'), from_bits('3ff88b11bc736040')),
    (16.0, 0.25), (0.0625, 0.25), (32.0, 0.2), (2.0, 10.0), (3.0, 0.5), (10.0, 1.0e-5),
    (1234.5678, 0.25), (1234.5678, 0.2), (7.0e-300, 0.25), (5.0e-324, 0.2), (1.0e300, 0.2),
    (2.0, 1023.5), (2.0, -1074.0), (0.5, 1075.0), (-2.0, 3.0), (-2.0, -2.0), (-0.5, 2000.0),
]

print('// exp')
for x in EXP_ARGS:
    v = to_double(rnd(exact(mpmath.exp(mpmath.mpf(x))), 64))
    print('    {%s, %s},' % (hexd(x), hexd(v)))
print('// pow')
for b, y in POW_ARGS:
    sign = -1 if b < 0 and int(y) % 2 == 1 and abs(y) < 2 ** 53 else 1
    v = sign * to_double(rnd(exact(mpmath.power(mpmath.mpf(abs(b)), mpmath.mpf(y))), 64))
    print('    {%s, %s, %s},' % (hexd(b), hexd(y), hexd(v)))

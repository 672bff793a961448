#!/usr/bin/env python3
"""Reference values for exact_fallback_test.cpp (exact_fallback_cases.h).

Python's decimal module at 200 digits, checked against 220: a row is
printed only when both give the same integer or the same double.

  - CONSTANT rows: ln 2, ln x and exp x as an integer R and an exponent E
    with |value| in [R, R + 1) 2^E, R of 512 bits.
  - ROOT rows: a base b, zint (b = zint 2^-52 2^(5q), zint / 2^52 in
    [1, 32)) and R = floor(r 2^400) for the scaled root r = b^0.2 / 2^q in
    [1, 2), 0.2 the double.
  - EXP and FIFTH rows: an argument and exp(x) or b^0.2 rounded to a 64-bit
    significand, then to double (xmath_reference.py's rounding).

  python3 exact_fallback_reference.py > exact_fallback_cases.h
"""
from decimal import Decimal, localcontext
from fractions import Fraction as Fr
import math
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import xmath_reference as xr  # noqa: E402

DIGITS = (200, 220)
FIFTH = Fr(0.2)  # the double, exactly


def floor_scaled(v, bits):
    """|v| as (R, E), |v| in [R, R+1) 2^E, R of `bits` bits."""
    a = abs(v)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fr(2) ** e > a:
        e -= 1
    E = e - bits + 1
    s = a / Fr(2) ** E
    return s.numerator // s.denominator, E


def at(prec, f):
    with localcontext() as ctx:
        ctx.prec = prec
        ctx.Emin = -999999
        return Fr(f())


def stable(f, convert):
    values = [convert(at(p, f)) for p in DIGITS]
    assert values[0] == values[1], values
    return values[0]


def constant_rows():
    rows = [('ln2', 0.0, stable(lambda: Decimal(2).ln(), lambda v: floor_scaled(v, 512)))]
    for x in (0.1, 1.5, 0.75, 10.0, 1.4142135623730951, 2.0 ** -1074, 1.7976931348623157e308,
              3.0e-200, 123456.789):
        rows.append(('ln', x, stable(lambda: Decimal(x).ln(), lambda v: floor_scaled(v, 512))))
    for x in (1.0, -1.0, 0.5, 1e-300, -1e-10, 100.0, 709.78, -745.13, -0.34657359027997264):
        rows.append(('exp', x, stable(lambda: Decimal(x).exp(), lambda v: floor_scaled(v, 512))))
    return rows


def fifth_power(b):
    """b^0.2 in the current decimal context."""
    return (Decimal(b).ln() * (Decimal(FIFTH.numerator) / Decimal(FIFTH.denominator))).exp()


def scaled_base(b):
    m, e = math.frexp(b)
    m, e = Fr(m) * 2, e - 1
    rem = e % 5
    q = (e - rem) // 5
    return int(m * 2 ** 52) << rem, q


def root_rows(rng):
    bases = [2.0, 3.0, 0.1, 1e-300, 1.7976931348623157e308, 5e-324, 300.0, 1.0000000000000002, 0.9999999999999999]
    bases += [10.0 ** rng.uniform(-300, 300) for _ in range(8)]
    rows = []
    for b in bases:
        zint, q = scaled_base(b)
        R = stable(lambda: fifth_power(b), lambda v: math.floor(v / Fr(2) ** q * Fr(2) ** 400))
        assert 2 ** 400 <= R < 2 ** 401
        rows.append((b, zint, R))
    return rows


def rounded(f):
    return stable(f, lambda v: xr.D(xr.X(v)))


def exp_rows(rng):
    xs = [rng.uniform(-746.0, 710.0) for _ in range(150)]
    xs += [rng.uniform(-2.0, 2.0) for _ in range(50)]
    xs += [rng.uniform(-745.2, -708.3) for _ in range(40)]
    xs += [rng.uniform(709.7, 709.8) for _ in range(10)]
    xs += xr.EXP_HARD + xr.EXP_GLIBC + [1e-300, -1e-300, 2.0 ** -64, -(2.0 ** -65), 0.0, 709.782712893384,
                                        709.7827128933841, 709.79, -745.1332191019411,
                                        -745.1332191019412, -746.0]
    return [(x, rounded(lambda: Decimal(x).exp())) for x in xs]


def fifth_rows(rng):
    bs = [10.0 ** rng.uniform(-300, 300) for _ in range(150)]
    bs += [rng.uniform(0.0, 400.0) for _ in range(50)]
    bs += [math.ldexp(rng.uniform(1.0, 2.0), rng.randint(-1074, 1023)) for _ in range(50)]
    bs += xr.POW20_HARD + xr.POW20_GLIBC
    return [(b, rounded(lambda: fifth_power(b))) for b in bs if b > 0]


def hexd(v):
    return 'INF' if math.isinf(v) else v.hex()


def main():
    rng = random.Random(20261213)
    print('// Reference values for exact_fallback_test.cpp, from')
    print('// exact_fallback_reference.py. Generated; do not edit.')
    print('#define CONSTANT_ROWS \\')
    for kind, x, (R, E) in constant_rows():
        print('  {Ref::%s, %s, "%x", %d}, \\' % (kind, x.hex(), R, E))
    print('')
    print('#define ROOT_ROWS \\')
    for b, zint, R in root_rows(rng):
        print('  {%s, %du, "%x"}, \\' % (b.hex(), zint, R))
    print('')
    print('#define EXP_ROWS \\')
    for x, v in exp_rows(rng):
        print('  {%s, %s}, \\' % (x.hex(), hexd(v)))
    print('')
    print('#define FIFTH_ROWS \\')
    for b, v in fifth_rows(rng):
        print('  {%s, %s}, \\' % (b.hex(), hexd(v)))
    print('')


if __name__ == '__main__':
    main()

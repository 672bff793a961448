#!/usr/bin/env python3
"""Exact reference for xexp, xpow_quarter and xpow_fifth (xmath_test.cpp).

The value of exp(x) or b^e (e = 0.25 or the double nearest 0.2, taken
exactly) is computed with Python's decimal module at 70 and again at 90
digits, then rounded with exact rationals to a 64-bit significand and then to
double (ties to even at each step, subnormals included), the model of the
x87 evaluation that the system uses. No long double and no C library is
involved.

  python3 xmath_reference.py table   prints the rows of xmath_cases.h
  python3 xmath_reference.py check   reads lines "exp|pow25|pow20 ARG RESULT"
                                      (hex floats) and prints the reference
                                      next to each, marking mismatches
"""
from decimal import Decimal, localcontext
from fractions import Fraction as Fr
import math
import random
import sys
import sys as _sys
from pathlib import Path as _Path
_sys.path.insert(0, str(_Path(__file__).resolve().parents[2] / "tools"))
from exact_rounding import rnd  # noqa: E402


def X(q):
    return rnd(q, 64)


def D(q):
    """q rounded to double: 53 bits, subnormals on the 2^-1074 grid."""
    if abs(q) < Fr(2) ** -1022:
        m = q * Fr(2) ** 1074
        n = m.numerator // m.denominator
        r = m - n
        if r > Fr(1, 2) or (r == Fr(1, 2) and n % 2 == 1):
            n += 1
        return float(Fr(n) / Fr(2) ** 1074)
    v = rnd(q, 53)
    if abs(v) >= Fr(2) ** 1024:
        return math.inf if v > 0 else -math.inf
    return float(v)


def exp_ref_at(x, prec):
    with localcontext() as ctx:
        ctx.prec = prec
        ctx.Emin = -999999
        return Fr(Decimal(x).exp())


def pow_ref_at(b, e, prec):
    with localcontext() as ctx:
        ctx.prec = prec
        ctx.Emin = -999999
        return Fr(ctx.power(Decimal(b), Decimal(e)))


def reference(kind, arg):
    if kind == 'exp':
        vals = [D(X(exp_ref_at(arg, p))) for p in (70, 90)]
    else:
        e = 0.25 if kind == 'pow25' else 0.2
        if arg == 0:
            return 0.0
        vals = [D(X(pow_ref_at(arg, e, p))) for p in (70, 90)]
    assert vals[0] == vals[1], (kind, arg)
    return vals[0]


def ext_distance_to_boundary(kind, arg):
    """Distance, in extended ulps, from the exact value to the nearest
    extended midpoint that borders a double midpoint (where the double
    rounding of the extended value changes)."""
    q = exp_ref_at(arg, 90) if kind == 'exp' else pow_ref_at(arg, 0.25 if kind == 'pow25' else 0.2, 90)
    e = q.numerator.bit_length() - q.denominator.bit_length()
    if Fr(2) ** e > q:
        e -= 1
    ulp = Fr(2) ** (e - 63)
    dulp = Fr(2) ** (e - 52)
    mid = (q // dulp) * dulp + dulp / 2
    return float(abs(q - mid) / ulp)


def H(texts):
    return [float.fromhex(t) for t in texts]


# Arguments where the fast paths cannot decide the rounding (found by
# scanning with the fast path's own check), and arguments where glibc's
# expl/powl rounded to double differ from the reference.
EXP_HARD = H([
    '-0x1.1512bba9be95ep+0', '-0x1.ca31cc4ef3adp+7', '-0x1.8bd9e25effd73p-2', '0x1.53e267fe901aap+9',
    '-0x1.b011611496297p-6', '-0x1.4df25e9a95e8ap+1', '0x1.0e44bb6ce837ap+9', '-0x1.f18b4a77b814cp-1',
    '-0x1.5f1ec21d3a636p+9', '-0x1.88443adccb028p+7', '-0x1.e4adab5d5c344p-4',
])
EXP_GLIBC = H([
    '-0x1.0404187b0a244p-1', '-0x1.ad68ef45f12bdp+8', '-0x1.037a784d2cbb4p+7', '0x1.b80c731277a9cp+8',
    '0x1.f42abf2f877e4p+7', '0x1.40b172dc00cfcp+8', '-0x1.2aff737f74447p-1', '0x1.305cfc2da15dp+6',
])
POW25_GLIBC = H([
    '0x1.f31a12348e77bp-978', '0x1.aba77d1faada4p-1003', '0x1.0d5a9a102132p-66', '0x0.0000001ac7bcdp-1022',
    '0x0.000014d487072p-1022', '0x1.713c611b7e842p+81', '0x1.7c8e388ac9f09p+6', '0x1.4bfb00194c3e6p+54',
])
POW20_GLIBC = H([
    '0x1.d8bf64b79e808p-24', '0x1.4f7564230476bp-48', '0x1.58b283a233208p+48', '0x0.00000001ed1c6p-1022',
    '0x1.04bfc8cbf7f15p-1002', '0x1.7f6a09e60234dp+87', '0x1.fee1bfe86d203p-32', '0x1.827c0f7c692a1p-23',
])
POW25_HARD = H([
    '0x1.d6cd0ce121c39p+4', '0x1.6112aeb275635p+7', '0x1.2dec413541a03p+7', '0x1.51ad083043507p+27',
    '0x1.d1989b72ed2acp+2', '0x1.66a0dfdb6fdf6p+7', '0x1.eb3fe69fb9437p+62', '0x1.7c7e5d9b69095p+47',
])
POW20_HARD = H([
    '0x1.8e1acfa1c4a1ep+7', '0x1.0617c4c441562p+55', '0x1.86c0f2978e859p+7', '0x1.7f7403b9d9bdp+7',
    '0x1.3060dbcd75bf9p+6', '0x1.e3d97518870acp+6', '0x1.b951e125fd0acp-16', '0x1.12d1c87fa453bp-48',
])


def exp_arguments(rng):
    xs = [0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 1e-300, -1e-300, 2.0 ** -64, -(2.0 ** -65), 2.0 ** -30,
          709.0, 709.78, 709.782712893384, 709.7827128933841, 710.0, -708.0, -708.4,
          -708.3964185322641, -709.0, -720.0, -740.0, -744.0, -745.0, -745.13, -745.1332191019411,
          -745.1332191019412, -746.0, 0.693147180559945, -0.6931471805599453, 1.0e-5, -1.0e-10]
    xs += [rng.uniform(-746.0, 710.0) for _ in range(60)]
    xs += [rng.uniform(-1.0, 1.0) for _ in range(30)]
    # The arguments the model meets: -(x*x)*k for x in [-600, 600].
    for _ in range(60):
        x = rng.uniform(-600.0, 600.0) if rng.random() < 0.5 else rng.uniform(-6.0, 6.0)
        for k in (1.0, 1.004, 0.004, 0.0040000001899898052215576171875, 1.0039999485015869140625):
            xs.append(-(x * x) * k)
    # Subnormal results.
    xs += [rng.uniform(-745.2, -708.3) for _ in range(30)]
    return xs + EXP_HARD + EXP_GLIBC


def pow_arguments(rng, hard):
    bs = [0.0, 1.0, 16.0, 81.0, 0.0625, 32.0, 1e30, 1e-30, 2.0, 0.5, 3.0, 1e300, 1.7976931348623157e308,
          5e-324, 2.2250738585072014e-308, 2.225073858507201e-308, 1e-310, 4.0, 243.0, 1024.0]
    bs += [10.0 ** rng.uniform(-30, 30) for _ in range(40)]
    bs += [rng.uniform(0.0, 1e30) for _ in range(20)]
    bs += [rng.uniform(0.0, 200.0) for _ in range(30)]
    bs += [math.ldexp(rng.uniform(1.0, 2.0), rng.randint(-1074, 1023)) for _ in range(20)]
    return bs + hard


def table():
    rng = random.Random(20261212)
    rows = []
    for kind, args in (('exp', exp_arguments(rng)),
                       ('pow25', pow_arguments(rng, POW25_GLIBC + POW25_HARD)),
                       ('pow20', pow_arguments(rng, POW20_GLIBC + POW20_HARD))):
        for a in args:
            rows.append((kind, a, reference(kind, a)))
    print('// (argument, expected) for xexp, xpow_quarter and xpow_fifth (b^0.25, b^0.2), from')
    print('// xmath_reference.py table; the exact value rounded to 64 bits, then to')
    print('// double. Generated; do not edit.')
    for kind, a, r in rows:
        rl = r.hex() if math.isfinite(r) else 'INF'
        print('{XCase::%s, %s, %s},' % (kind, a.hex(), rl))


def check():
    bad = 0
    for line in sys.stdin:
        parts = line.split()
        if len(parts) != 3:
            continue
        kind, a, r = parts[0], float.fromhex(parts[1]), float.fromhex(parts[2])
        ref = reference(kind, a)
        mark = '' if ref == r else '  MISMATCH'
        bad += ref != r
        print('%s %s %s ref %s dist %.3f%s' % (kind, a.hex(), r.hex(), ref.hex(),
                                              ext_distance_to_boundary(kind, a), mark))
    print('mismatches:', bad)


if __name__ == '__main__':
    {'table': table, 'check': check}[sys.argv[1]]()

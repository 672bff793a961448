#!/usr/bin/env python3
"""Exact reference for the table in exact_test.cpp.

Evaluates LEXF, LEXFPRIME, LEXFDOUBLEPRIME, POLY1, POLY4 and POLY5 with
exact rational arithmetic, rounding every intermediate to a 64-bit
significand and every named value to a 53-bit significand (round to
nearest, ties to even), and exp and the real powers through Python's
decimal module at 80 digits. This is a second, independent way of doing
the system's arithmetic; it does not use long double at all.

Prints the rows of the tables as C++ hexadecimal floating literals: the
function table, then (with --poly) the table of POLY4 and POLY5 from their
starts. Only arguments whose values stay in the normal range of doubles are
valid here.
"""
from decimal import Decimal, getcontext
from fractions import Fraction as Fr
import struct
import random
import sys as _sys
from pathlib import Path as _Path
_sys.path.insert(0, str(_Path(__file__).resolve().parents[2] / "tools"))
from exact_rounding import rnd  # noqa: E402


getcontext().prec = 80


def X(q):  # an extended intermediate
    return rnd(q, 64)


def D(q):  # a value stored as double
    return rnd(q, 53)


def exp_d(a):
    v = Decimal(a.numerator) / Decimal(a.denominator)
    return D(X(Fr(v.exp())))


def f32(v):
    return Fr(struct.unpack('f', struct.pack('f', v))[0])


def powers(x):
    p = [Fr(1), x]
    for _ in range(2, 9):
        p.append(X(p[-1] * x))
    return p


k, m = f32(0.004), f32(0.0005)
c5, c4, c3, c2, c1, c0 = [f32(v) for v in (54.42192921, 13.9104024, 914.7130216,
                                           502.4509845, 3846.144357, 4190.026545)]


def lexf(x):
    p = powers(x)
    f1 = D(X(exp_d(D(-X(p[2] * k))) * m))
    f2 = D(X(X(exp_d(D(-p[2])) * 5) - 1))
    f3 = D(X(X(X(p[6] - X(p[5] * c5)) - X(p[4] * c4)) + X(p[3] * c3)))
    f4 = D(X(X(X(p[2] * c2) - X(x * c1)) - c0))
    return D(X(X(f1 * f2) * X(f3 + f4)))


A = [Fr(v) for v in (-9.615360893, 23.54618818, 26.16799233, -2.661407966, -5.272133484,
                     0.08483022005, 0.2731980846, -0.00502)]
B = [Fr(v) for v in (1.923072179, -0.5192110907, -1.38745411, 0.02983060874, 0.1397136751,
                     -0.00305564161, -0.0002176877168, 0.000004)]
R = [f32(v) for v in (23.546188, 71.64363, -55.26497, -73.633865, 5.768258, 12.225633,
                      -0.20547909, -0.5485818, 0.01008016)]
S = [f32(v) for v in (-0.5192111, -2.7902927, 0.09364551, 0.56995434, -0.015516853,
                      -0.0024238357, 5.244513e-05, 1.7415017e-06, -3.2e-08)]


def derivative(x, ku, kv, cu, cv):
    p = powers(x)
    u = exp_d(D(X(-p[2] * ku)))
    v = exp_d(D(X(-p[2] * kv)))
    total = None
    for n in range(len(cu)):
        term = D(X(X(X(u * cu[n]) * p[n]) + X(X(v * cv[n]) * p[n])))
        total = term if total is None else X(total + term)
    return D(total)


def lexfprime(x):
    return derivative(x, Fr(1.004), Fr(0.004), A, B)


def lexfdoubleprime(x):
    return derivative(x, f32(1.004), f32(0.004), R, S)


def poly1(x):
    p = powers(x)
    a, b, c, d, e, g = [Fr(v) for v in (54.42192921, 13.9104024, 914.7130216, 502.4509845,
                                          3846.144357, 4190.026545)]
    t = X(p[6] - X(p[5] * a))
    t = X(t - X(p[4] * b))
    t = X(t + X(p[3] * c))
    t = X(t + X(p[2] * d))
    t = X(t - g)
    return D(X(t / e))


SEXTIC = [Fr(v) for v in (-4190.026545, -3846.144357, 502.4509845, 914.7130216, -13.9104024,
                          -54.42192921, 1)]


def rearranged(x, left_out):
    """The sextic without its term of power left_out, over that term's
    coefficient taken positive, the terms added from x^6 down."""
    p = powers(x)
    t = p[6]
    for n in range(5, 0, -1):
        if n != left_out:
            t = X(t + X(p[n] * SEXTIC[n]))
    t = X(t + SEXTIC[0])
    return D(X(t / -SEXTIC[left_out]))


NAN = None


def real_power(b, y):
    """b^y rounded to 64 bits, then to double; None for NaN."""
    if b < 0:
        return NAN
    if b == 0:
        return Fr(0)
    v = Decimal(b.numerator) / Decimal(b.denominator)
    return D(X(Fr((v.ln() * (Decimal(y.numerator) / Decimal(y.denominator))).exp())))


def fixed_point(x, g):
    """Iterates x = g(x) until two successive values are at most 1e-8 apart
    (the difference rounded to 64 bits) or one is NaN; returns the value
    and the number of passes."""
    passes = 0
    tolerance = Fr(1e-8)
    while True:
        f = g(x)
        passes += 1
        if f is NAN or not abs(X(x - f)) > tolerance:
            return f, passes
        x = f


def poly4(x):
    return fixed_point(x, lambda v: real_power(rearranged(v, 4), Fr(0.25)))


def poly5(x):
    return fixed_point(x, lambda v: real_power(rearranged(v, 5), Fr(0.2)))


def poly_main():
    for name, procedure, starts in (
            ('POLY4', poly4, [3.2, 3.3, 3.35, 3.141792060, 3.1416, 3.14159, 3.15, 3.0, 3.4]),
            ('POLY5', poly5, [3.2, 3.25, 3.5, 4.0, 3.1417, 3.14, 3.0])):
        for start in starts:
            value, passes = procedure(Fr(start))
            text = 'nan' if value is NAN else float(value).hex()
            print('    {"%s", %s, %s, %s, %d},' % (name, name, float(start).hex(), text, passes))


def main():
    if len(_sys.argv) > 1 and _sys.argv[1] == '--poly':
        poly_main()
        return
    rng = random.Random(20240607)
    xs = [-3.5, -2.0, -1.0, 0.5, 1.0, 2.0, 3.5, 4.0, -2.9999999839531983, -1.6136465947373808,
          1.2686362411795198, 3.1413005954074187]
    xs += [round(rng.uniform(-3.6, 4.1), 6) for _ in range(16)]
    xs += [float(rng.uniform(-8.0, 8.0)) for _ in range(8)]
    for x in xs:
        q = Fr(x)
        vals = [float(v) for v in (lexf(q), lexfprime(q), lexfdoubleprime(q), poly1(q))]
        print('    {' + ', '.join(v.hex() for v in [x] + vals) + '},')


if __name__ == '__main__':
    main()

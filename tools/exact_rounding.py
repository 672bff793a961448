"""Exact rounding of rationals to binary floating point.

Shared by the offline generators of reference values and constant tables:
they compute with exact fractions and round explicitly, so no long double
and no C library is involved in what they print.
"""
from fractions import Fraction as Fr


def rnd(q, p, emin=None):
    """q rounded to a p-bit significand, ties to even.

    With emin, exponents below emin are held at emin, which rounds values in
    that range onto the fixed grid of subnormals.
    """
    if q == 0:
        return Fr(0)
    sign = -1 if q < 0 else 1
    a = abs(q)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fr(2) ** e > a:
        e -= 1
    if emin is not None and e < emin:
        e = emin
    scale = Fr(2) ** (p - 1 - e)
    m = a * scale
    n = m.numerator // m.denominator
    r = m - n
    if r > Fr(1, 2) or (r == Fr(1, 2) and n % 2 == 1):
        n += 1
    return sign * Fr(n) / scale

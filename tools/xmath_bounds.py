#!/usr/bin/env python3
"""Writes model/xmath_bounds.h: the margins of the fast paths of exp and pow.

Each fast path computes a result as an unevaluated pair hi + lo of doubles
and answers only when both ends of [hi + lo - m, hi + lo + m] round to the
same double. The margin m must cover the error of the pair and the reach of
the 64-bit rounding that the extended evaluation makes before its rounding
to double. This script bounds those errors operation by operation, as the
fast paths perform them (model/xexp.cpp, model/xpow.cpp), in exact rational
arithmetic, and prints the smallest margin of the form the code uses that
covers them.

An operation rounded to double moves its exact result by at most 2^-53 of
it, plus 2^-1075 where the result may be subnormal; the error-free
transformations (two_sum, fast_two_sum, two_prod, two_square) and the
products by powers of two are exact, and so are the differences that the
code's comments show to be exact (Sterbenz's lemma). Truncated series are
bounded by their next terms with a geometric tail.

The constants of the paths (exp's reduction and table, ln 2 in parts, the
fifth root's first estimate) are the ones the code compiles, as the
program tests/model/xmath_constants prints them; nothing is read from the
source text. Besides the margins the header states the error bounds of the
pairs, which tests/model/bound_test.cpp checks against the paths
themselves.

Usage: build/tests/model/xmath_constants > constants.txt
       python3 tools/xmath_bounds.py --constants constants.txt > model/xmath_bounds.h
       python3 tools/xmath_bounds.py --constants constants.txt --check model/xmath_bounds.h
"""
from decimal import Decimal, getcontext, localcontext
from fractions import Fraction as Fr
from math import factorial, inf, log2, nextafter
import sys
from pathlib import Path

getcontext().prec = 90
ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / 'tools'))
from exact_rounding import rnd as exact_round  # noqa: E402

U = Fr(1, 2 ** 53)        # one rounding to double
U64 = Fr(1, 2 ** 64)      # one rounding to a 64-bit significand
TINY = Fr(1, 2 ** 1075)   # what underflow may add to one rounding
GRAIN = Fr(1, 2 ** 400)   # upward rounding of the bounds keeps them small


def up(q):
    """q rounded up to a multiple of GRAIN."""
    n = q / GRAIN
    return Fr(-((-n.numerator) // n.denominator)) * GRAIN


def rnd(q):
    """A bound on the rounding error of a double result of magnitude <= q."""
    return up(U * q + TINY)


def dec(x):
    return Fr(Decimal(x))


def dbl(q):
    """The double nearest q."""
    return exact_round(Fr(q), 53, emin=-1022)


def exp_upper(x):
    """An upper bound of exp(x) for 0 <= x <= 1."""
    s = sum(Fr(x) ** n / factorial(n) for n in range(25))
    return up(s + Fr(x) ** 25 / factorial(25) * 2)


def log2_exp(q):
    """log2 of a positive rational, for the comments."""
    return log2(q.numerator) - log2(q.denominator)


LN2 = dec(Decimal(2).ln())
LN2_ERR = Fr(1, 10 ** 85)  # |LN2 - ln 2|


CONSTANTS = {}


def load_constants(path):
    """The lines of tests/model/xmath_constants: a name and its doubles."""
    for line in Path(path).read_text().splitlines():
        fields = line.split()
        if fields:
            CONSTANTS[fields[0]] = [Fr(float.fromhex(v)) for v in fields[1:]]


def constant(name):
    """The doubles of a constant or a table, as the code compiles them."""
    return CONSTANTS[name]


def dbl_up(q):
    """The least double at least q (q positive, in the normal range)."""
    d = dbl(q)
    if d < q:
        d = Fr(nextafter(float(d), inf))
    return d


def margin_form(need, base):
    """The least margin base + 2^-k (k as large as possible) that is at least
    need, and k."""
    assert need > base
    k = 200
    while base + Fr(1, 2 ** k) < need:
        k -= 1
    return base + Fr(1, 2 ** k), k


def power_above(need):
    """The least power of two at least need, and its exponent."""
    k = 0
    while Fr(2) ** k < need:
        k += 1
    while Fr(2) ** (k - 1) >= need:
        k -= 1
    return Fr(2) ** k, k


# ---------------------------------------------------------------- exp ----

def exp_bounds():
    """exp_fast for -746 <= x <= 710: the error of y = h.hi + tail against
    exp(x) / 2^e, and the margin."""
    L = LN2 / 256
    C = constant('EXP_INV_STEP')[0]
    D1, D2, D3 = (constant(n)[0] for n in ('EXP_D1', 'EXP_D2', 'EXP_D3'))
    X = Fr(746)
    KMAX = Fr(2 ** 19)
    # k*D1 and k*D2 are exact: D1 and D2 have at most 34 significant bits.
    for d in (D1, D2):
        n = d
        while n.denominator != 1:
            n *= 2
        assert n.numerator.bit_length() <= 34
    # k = nearest integer to t = x*C rounded: |k - x/L| <= 1/2 + delta.
    delta = rnd(X * C) + X * abs(C - 1 / L) + X * LN2_ERR / L ** 2
    R = up((Fr(1, 2) + delta) * (L + LN2_ERR / 256))    # |x - k*ln2/256|
    # rh + r.lo = x - k(D1 + D2) exactly; rl = r.lo - k*D3, rounded twice.
    rep = abs(L - (D1 + D2 + D3)) + LN2_ERR / 256
    RH = up(R + KMAX * (rep + D3))
    rlo = up(U * RH)
    e_k3 = rnd(KMAX * D3)
    e_rl = rnd(rlo + KMAX * D3 + e_k3)
    RL = rlo + KMAX * D3 + e_k3 + e_rl
    e_r = e_k3 + e_rl + KMAX * rep            # |rh + rl - r|
    # s.hi + s.lo = rh + sq.hi/2 and sq.hi + sq.lo = rh^2, exact up to
    # underflow; |s.hi| <= RH + RH^2/2 (and the rounding).
    SQ = up(RH * RH * (1 + U))
    SQLO = up(U * SQ + TINY)
    SHI = up((RH + SQ / 2) * (1 + U))
    SLO = up(U * SHI + TINY)
    # c = 1/6 + rh(1/24 + rh(1/120 + rh/720)), Horner in double, against the
    # exact polynomial P(rh).
    c_val, c_err = Fr(1, 720), abs(dbl(Fr(1, 720)) - Fr(1, 720))
    for coef in (Fr(1, 120), Fr(1, 24), Fr(1, 6)):
        prod = RH * c_val
        prod_err = RH * c_err + rnd(prod)
        c_val = coef + prod
        c_err = prod_err + abs(dbl(coef) - coef) + rnd(c_val + prod_err)
    C_MAX = c_val + c_err
    # lo = (sq.hi*rh)*c + (rl + (s.lo + (sq.lo*0.5 + rl*s.hi))), against
    # exp(rh + rl) - 1 - s.hi.
    cube = RH ** 3
    e_cube = SQLO * RH + rnd(SQ * RH)          # sq.hi*rh against rh^3
    cube_c = up(cube * C_MAX)
    e_cube_c = e_cube * C_MAX + RH ** 3 * c_err + rnd(cube_c + e_cube * C_MAX)
    e_rls = rnd(RL * SHI)
    e_half = TINY                              # sq.lo*0.5
    inner = SQLO / 2 + RL * SHI
    e_inner = e_rls + e_half + rnd(inner)
    inner2 = SLO + inner
    e_inner2 = e_inner + rnd(inner2 + e_inner)
    inner3 = RL + inner2
    e_inner3 = e_inner2 + rnd(inner3 + e_inner2)
    LO = cube_c + inner3
    e_lo_round = e_cube_c + e_inner3 + rnd(LO + e_cube_c + e_inner3)
    LO_MAX = LO + e_lo_round
    # What the formula leaves out: exp(rh) beyond rh^6/720, and rl times
    # (exp(rh) - 1 - s.hi) and exp(rh)(exp(rl) - 1 - rl).
    t7 = up(sum(RH ** n / factorial(n) for n in range(7, 12)) * 2)
    p_full = Fr(1, 6) + RH / 24 + RH ** 2 / 120 + RH ** 3 / 720
    rest = SLO + SQLO / 2 + RH ** 3 * p_full + t7
    eR = exp_upper(RH)
    e_rl_terms = RL * rest + eR * (exp_upper(RL) - 1 - RL)
    E_LO = up(e_lo_round + t7 + e_rl_terms)    # |lo - (exp(rh+rl) - 1 - s.hi)|
    # The table: |t0 + t1 - 2^(j/256)|, and |t1|.
    table = constant('EXP_TABLE_D')
    assert len(table) == 512
    e_table, T1 = Fr(0), Fr(0)
    for j in range(256):
        t0, t1 = table[2 * j], table[2 * j + 1]
        exact = dec(Decimal(2) ** (Decimal(j) / 256))
        e_table = max(e_table, abs(t0 + t1 - exact) + Fr(1, 10 ** 80))
        T1 = max(T1, abs(t1))
    T0 = Fr(2)
    # tail = h.lo + (t0*lo + (p.lo + (t1 + t1*s.hi))), with p = t0*s.hi and
    # h = t0 + p.hi exact; t1*lo is left out.
    P = up(T0 * SHI * (1 + U))
    PLO = up(U * P + TINY)
    HLO = up(U * (T0 + P) + TINY)
    a1 = T1 * SHI
    ea1 = rnd(a1)
    a2 = T1 + a1 + ea1
    ea2 = ea1 + rnd(a2)
    a3 = PLO + a2
    ea3 = ea2 + rnd(a3 + ea2)
    a4 = T0 * LO_MAX
    ea4 = rnd(a4)
    a5 = a4 + a3
    ea5 = ea3 + ea4 + rnd(a5 + ea3 + ea4)
    TAIL = HLO + a5
    e_tail = ea5 + rnd(TAIL + ea5) + T1 * LO_MAX
    # y against 2^(j/256) exp(r): the tail's roundings, the lo's error times
    # t0 + t1, the table's error times exp(rh + rl), and exp(r) against
    # exp(rh + rl).
    B = up(e_tail + (T0 + T1) * E_LO + e_table * exp_upper(RH + RL) +
           T0 * exp_upper(RH + RL) * (exp_upper(e_r) - 1))
    # exp(x)/2^e >= e^-R and h.hi >= that minus the tail and B.
    y_min = 1 - R                               # e^-R >= 1 - R
    h_min = y_min - TAIL - B
    ratio = (y_min + 2 * TAIL + 2 * B) / h_min   # bound of exp(x)/2^e over h.hi
    # margin = h.hi*M rounded must cover 2^-64 of the value, B, and the
    # rounding of tail -+ margin in the test (M is below 2^-63).
    need = (U64 * ratio + B / h_min + U * (TAIL / h_min + 2 * U64)) / (1 - U)
    margin, k = margin_form(need, U64)
    assert margin <= 2 * U64
    # Results below 2^-1021, in units of 2^-1074: f = (scaled - n0) + y.lo*g
    # with |f| < 2 is rounded once, each end f -+ mg once more, and mg itself
    # (margin*g + slack) once; margin*g is below 2^-9.
    slack_need = U + U + TINY * 2 ** 54 + U * (Fr(1, 2 ** 9) + Fr(1, 2 ** 48))
    slack, _ = power_above(slack_need)
    return {'B': B, 'need': need, 'margin': margin, 'k': k, 'slack': slack,
            'slack_need': slack_need, 'RH': RH, 'RL': RL, 'e_r': e_r}


# ---------------------------------------------------------------- pow ----

def binomial_tail(a, W, transform):
    """sum over n >= 2 of |coefficient_n| W^n, for (1+w)^a minus the first
    order terms given by transform(n) (the coefficient the code's formula
    gives w^n), up to n = 30 and a geometric tail."""
    total = Fr(0)
    c = Fr(1)
    for n in range(1, 31):
        c = c * (a - (n - 1)) / n
        if n >= 2:
            total += abs(c - transform(n)) * W ** n
    return up(total + 2 * W ** 31)


def quarter_bounds():
    """pow_quarter_fast: y = sqrt(sqrt(b)) in double, corr = ((b - y^4)
    * (0.25/b)) * y; the error of y + corr against b^(1/4), relative to y."""
    # Two square roots, each rounded: |y / b^(1/4) - 1| <= 1.5u + u^2.
    d = up(Fr(3, 2) * U + U * U)
    Y4 = (1 + d) ** 4                            # y^4 / b
    W = up(Y4 - 1 + 4 * U * U)                   # |w| = |b - y^4| / y^4 at most
    # res = (b - y4.hi) - (y4.lo + 2*y2.hi*y2.lo) against b - y^4 (relative
    # to b): the product (2u y^4 at most) and two sums rounded, y2.lo^2 left
    # out.
    two = 2 * U * Y4
    e_two = rnd(two)
    s1 = U * Y4 + two
    e_s1 = e_two + rnd(s1 + e_two)
    RES = W * Y4 + U * Y4
    e_res = e_s1 + rnd(RES + s1 + e_s1) + U * U * Y4
    RES_MAX = RES + e_res
    # corr = (res * q) * y with q = 0.25/b rounded (relative u); relative to
    # y: res/(4b) against the exact correction (1+w)^(1/4) - 1, where
    # res/(4b) = (w/4) y^4/b = (w/4)/(1+w) for the exact res.
    e_corr = up(e_res / 4 + RES_MAX / 4 * (U + U + U + 3 * U * U))
    trunc = binomial_tail(Fr(1, 4), W, lambda n: Fr(1, 4) * (-1) ** (n - 1))
    E = up(e_corr + trunc)
    CORR = RES_MAX / 4 * (1 + 4 * U)
    # margin = y*M rounded; the value is at most y(1 + E + CORR).
    need = (U64 * (1 + CORR + E) + E + U * (CORR + 2 * U64)) / (1 - U)
    margin, k = margin_form(need, U64)
    return {'E': E, 'need': need, 'margin': margin, 'k': k}


def quarter_ext_bounds():
    """pow_quarter_fast_ext: y = sqrt(sqrt(b)) in the extended type, within
    d of b^(1/4) in relative terms; the ends y(1 -+ F) must enclose it."""
    # The inner root's rounding reaches the result halved.
    d = up(Fr(3, 2) * U64 + U64 * U64)
    # y(1 - F) <= b^(1/4) <= y(1 + F) when (1 + d)(1 - F) <= 1 and
    # (1 - d)(1 + F) >= 1.
    F, k = power_above(d / (1 - d))
    assert (1 + d) * (1 - F) <= 1 and (1 - d) * (1 + F) >= 1
    return {'d': d, 'F': F, 'k': k}


def fifth_bounds(w_limit_exp=40):
    """pow_fifth_fast with |w| <= 2^-w_limit_exp: the error of
    y + y(w(0.2 - 0.08w)) + y t against z^(1/5) base^(2^-54/5) / 2^q,
    relative to y."""
    WL = Fr(1, 2 ** w_limit_exp)
    # res against z - y^5, relative to z (y^5 is within a factor 2 of z):
    # y4lo = y4.lo + 2*y2.hi*y2.lo (u y^4 and 2u y^4), res = (z - y5.hi) -
    # (y5.lo + y4lo*y); y2.lo^2 y left out.
    Y5 = 1 + 2 * WL                              # y^5 / z at most
    two = 2 * U * Y5
    e_two = rnd(two)
    y4lo = U * Y5 + two
    e_y4lo = e_two + rnd(y4lo + e_two)
    prod = (y4lo + e_y4lo)
    e_prod = e_y4lo + rnd(prod)
    sum2 = U * Y5 + prod
    e_sum2 = e_prod + rnd(sum2 + e_prod)
    RES = WL * 2
    e_res = e_sum2 + rnd(RES + sum2 + e_sum2) + U * U * Y5
    # w = res * (1/z rounded) against w* = (z - y^5)/y^5: the roundings, the
    # error of res, and the factor y^5/z = 1 - w*.
    e_w = up(e_res * (1 + 3 * U) + RES * 3 * U + RES * RES)
    W = WL                                       # the code's guard on w
    # lo = y(w(0.2 - w*0.08)) + y*t; the constants 0.2 and 0.08 rounded.
    c02, c008 = dbl(Fr(1, 5)), dbl(Fr(2, 25))
    inner = W * c008
    e_inner = rnd(inner) + W * abs(c008 - Fr(2, 25))
    fac = c02 + inner
    e_fac = e_inner + rnd(fac + e_inner) + abs(c02 - Fr(1, 5))
    wf = W * (fac + e_fac)
    e_wf = e_w * (fac + e_fac) + W * e_fac + rnd(wf)
    # t = ln(base) 2^-54/5: ln(base) from the series to s^7 in double.
    lnb, e_lnb = log4_bounds()
    ds = dbl(Fr(1, 2 ** 54) / 5)
    T = lnb * ds
    e_t = e_lnb * ds + lnb * abs(ds - Fr(1, 2 ** 54) / 5) + rnd(T) + U * lnb * ds
    # lo = y*wf + y*t, three roundings (relative to y).
    LO = wf + e_wf + T + e_t
    e_lo = e_wf + e_t + rnd(wf) + rnd(T) + rnd(LO)
    # Left out: the binomial series beyond w^2, the cross term (w/5) t, and
    # exp(t) beyond 1 + t.
    trunc = binomial_tail(Fr(1, 5), W, lambda n: {2: Fr(-2, 25)}.get(n, Fr(0)))
    cross = up((W / 5 + 2 * W * W) * (T + e_t) + (T + e_t) ** 2)
    E = up(e_lo + trunc + cross)
    need = (U64 * (1 + LO + E) + E + U * (LO + 2 * U64)) / (1 - U)
    margin, k = margin_form(need, U64)
    return {'E': E, 'need': need, 'margin': margin, 'k': k, 'W': WL,
            'wk': w_limit_exp, 'T': T + e_t, 'e_t': e_t}


def fifth_estimate_bounds(points=1 << 15):
    """fifth_root_close: the cubic times 2^(rem/5) and two Newton steps,
    relative to z^(1/5). The cubic's error is taken at `points` + 1 points of
    [1, 2] and bounded in between by its derivative."""
    root2 = constant('FIFTH_ROOT2')
    c = constant('FIFTH_CUBIC')
    assert len(c) == 4 and len(root2) == 5
    worst = Fr(0)
    with localcontext() as ctx:
        ctx.prec = 30  # the roots to 1e-29, covered below
        for i in range(points + 1):
            m = 1 + Fr(i, points)
            p = c[0] + m * (c[1] + m * (c[2] + m * c[3]))
            root = dec((Decimal(m.numerator) / Decimal(m.denominator)) ** (Decimal(1) / 5))
            worst = max(worst, abs(p - root))
    slope = abs(c[1]) + 4 * abs(c[2]) + 12 * abs(c[3]) + Fr(1, 5)
    cubic = up(worst + slope / (2 * points) + Fr(1, 10 ** 25))
    # Horner in double (three products and three sums of values below 1.3
    # beside a root of at least 1), the table's rounding and the product
    # with it.
    table = max(abs(r2 - dec(Decimal(2) ** (Decimal(r) / 5))) for r, r2 in enumerate(root2))
    e = up(cubic + table + 8 * U)
    for _ in range(2):
        # y' = (4y + z/y^4)/5 from y = root(1 + e): (4e + (1+e)^-4 - 1)/5,
        # convex in e, so largest at an end; its roundings move it by 8u.
        step = max((4 * x + 1 / (1 + x) ** 4 - 1) / 5 for x in (e, -e))
        e = up((1 + step) * (1 + 8 * U) - 1)
    return cubic, e


def log4_bounds():
    """log_parts<double>(m, e, 4) summed to one double, for the bases the
    fast path meets (|e| <= 1074): a bound on |ln(base)| and on the error."""
    # s = (z-1)/(z+1) with z in [sqrt(1/2), sqrt(2)): z - 1 exact, z + 1
    # and the quotient rounded.
    S = Fr(1716, 10000)
    e_s = up(S * (2 * U + U * U))
    S2 = S * S
    e_s2 = 2 * S * e_s + rnd(S2)
    # series = 1/3 + s2(1/5 + s2/7) in double.
    val, err = Fr(1, 7), abs(dbl(Fr(1, 7)) - Fr(1, 7))
    for coef in (Fr(1, 5), Fr(1, 3)):
        prod = S2 * val
        e_prod = S2 * err + val * e_s2 + rnd(prod)
        val = coef + prod
        err = e_prod + abs(dbl(coef) - coef) + rnd(val + e_prod)
    # lnm = 2s + (2 s s2) series.
    cube = 2 * S * S2
    e_cube = 2 * (S2 * e_s + S * e_s2) + rnd(cube)
    term = cube * val
    e_term = e_cube * val + cube * err + rnd(term)
    LNM = 2 * S + term
    e_lnm = 2 * e_s + e_term + rnd(LNM + e_term)
    # The series left out: 2 s^9 / 9 (1 + s^2 + ...).
    trunc = up(2 * S ** 9 / 9 / (1 - S2))
    # e*ln2 as e*LN2_HI (exact: LN2_HI has 40 significant bits) plus
    # e*LN2_LO in double, with lnm added to the latter; the two_sum is exact
    # and the fast path adds its two parts once more.
    E = Fr(1075)
    assert len(constant('LN2_HI')) == 2 and len(constant('LN2_LO')) == 2
    ln2_hi = sum(constant('LN2_HI'))
    ln2_lo = dbl(sum(constant('LN2_LO')))
    LNB = E * LN2 + LNM
    e_const = E * (abs(LN2 - ln2_hi - ln2_lo) + LN2_ERR)
    e_total = (e_lnm + trunc + e_const + rnd(E * ln2_lo) + rnd(E * ln2_lo + LNM) +
               rnd(LNB))
    return up(LNB), up(e_total)


# ------------------------------------------------------------- output ----

def hexf(q):
    f = float(q)
    assert Fr(f) == q, q
    return f.hex()


def render():
    ex = exp_bounds()
    qu = quarter_bounds()
    qe = quarter_ext_bounds()
    fi = fifth_bounds()
    cubic, estimate = fifth_estimate_bounds()
    lines = [
        '// The margins of the fast paths of exp and pow: the least values of the',
        '// form shown that cover the reach of the 64-bit rounding and the error',
        '// of each path\'s pair, bounded operation by operation in exact rational',
        '// arithmetic. Generated by tools/xmath_bounds.py; do not edit.',
        '#pragma once',
        '',
        'namespace valkaron::xmath {',
        '',
        '// exp: the pair is within 2^%.2f of exp(x)/2^e; margin 2^-64 + 2^-%d of'
        % (log2_exp(ex['B']), ex['k']),
        '// the pair\'s high part (2^-64 + 2^%.2f of it is needed).'
        % log2_exp(ex['need'] - U64),
        'inline constexpr double EXP_MARGIN = %s;' % hexf(ex['margin']),
        '// The bound on the pair\'s error, relative to exp(x)/2^e, that the margin covers.',
        'inline constexpr double EXP_PAIR_ERROR = %s;' % hexf(dbl_up(ex['B'])),
        '// The reduced argument rh + rl that the pair starts from, for every x:',
        '// |rh| and |rl| at most these, rh + rl within EXP_REDUCTION_ERROR of',
        '// x - k ln2/256.',
        'inline constexpr double EXP_REDUCED_MAX = %s;' % hexf(dbl_up(ex['RH'])),
        'inline constexpr double EXP_REDUCED_TAIL = %s;' % hexf(dbl_up(ex['RL'])),
        'inline constexpr double EXP_REDUCTION_ERROR = %s;' % hexf(dbl_up(ex['e_r'])),
        '// exp below 2^-1021, in units of 2^-1074: the roundings of the fraction',
        '// and of the ends (2^%.3f at most).' % log2_exp(ex['slack_need']),
        'inline constexpr double EXP_SUBNORMAL_SLACK = %s;' % hexf(ex['slack']),
        '',
        '// pow 0.25 in double: the pair is within 2^%.2f of the root, relative;'
        % log2_exp(qu['E']),
        '// margin 2^-64 + 2^-%d of the root.' % qu['k'],
        'inline constexpr double QUARTER_MARGIN = %s;' % hexf(qu['margin']),
        'inline constexpr double QUARTER_PAIR_ERROR = %s;' % hexf(dbl_up(qu['E'])),
        '// pow 0.25 in the extended type: two square roots are within 2^%.3f of'
        % log2_exp(qe['d']),
        '// the root, relative; the ends y(1 -+ QUARTER_EXT_REACH) enclose it.',
        'inline constexpr double QUARTER_EXT_ERROR = %s;' % hexf(dbl_up(qe['d'])),
        'inline constexpr double QUARTER_EXT_REACH = %s;' % hexf(qe['F']),
        '',
        '// pow 0.2: answers only while |w| <= FIFTH_W_LIMIT; the pair is then',
        '// within 2^%.2f of the root, relative; margin 2^-64 + 2^-%d of it.'
        % (log2_exp(fi['E']), fi['k']),
        'inline constexpr double FIFTH_W_LIMIT = %s;' % hexf(fi['W']),
        'inline constexpr double FIFTH_MARGIN = %s;' % hexf(fi['margin']),
        'inline constexpr double FIFTH_PAIR_ERROR = %s;' % hexf(dbl_up(fi['E'])),
        '// t = ln(base) 2^-54/5 as the path computes it: at most FIFTH_T_MAX, and',
        '// within FIFTH_T_ERROR of its exact value.',
        'inline constexpr double FIFTH_T_MAX = %s;' % hexf(dbl_up(fi['T'])),
        'inline constexpr double FIFTH_T_ERROR = %s;' % hexf(dbl_up(fi['e_t'])),
        '// The fifth-root estimate: its cubic is within %.2e of m^(1/5) on [1, 2],'
        % float(cubic),
        '// and two Newton steps bring it within FIFTH_ESTIMATE (2^%.2f), relative.'
        % log2_exp(estimate),
        'inline constexpr double FIFTH_ESTIMATE = %s;' % hexf(power_above(estimate)[0]),
        '',
        '}  // namespace valkaron::xmath',
    ]
    return '\n'.join(lines) + '\n'


def main():
    args = sys.argv[1:]
    if len(args) < 2 or args[0] != '--constants':
        sys.stderr.write(__doc__)
        return 2
    load_constants(args[1])
    text = render()
    if len(args) == 4 and args[2] == '--check':
        have = Path(args[3]).read_text()
        if have != text:
            sys.stderr.write('%s differs from what tools/xmath_bounds.py computes:\n%s'
                             % (args[3], text))
            return 1
        print('the margins match their derivation')
        return 0
    sys.stdout.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/env python3
"""Writes xmath/xmath_bounds.h: the margins of the fast paths of exp and pow.

Each fast path computes a result as an unevaluated pair hi + lo of doubles
and answers only when both ends of [hi + lo - m, hi + lo + m] round to the
same double. The margin m must cover the error of the pair and the reach of
the 64-bit rounding that the extended evaluation makes before its rounding
to double.

The errors of the pairs are budgets stated here (PAIR_BUDGETS), with bounds
of the pairs' low parts: tests/xmath/tracked_bound_test proves each from the
code's own operations, for every argument, by running the paths' source
with a type that bounds every rounding. This script derives in exact
rational arithmetic what the paths need besides: the margins that cover
those budgets, the bounds of exp's reduced argument and of the fifth root's
small factor that the proof starts from, the fifth root's first estimate and
the extended quarter root. An operation rounded to double moves its exact
result by at most 2^-53 of it, plus 2^-1075 where the result may be
subnormal; the error-free steps and the products by powers of two are
exact, and so are the differences that the code's comments show to be
exact (Sterbenz's lemma). Truncated series are bounded by their next terms
with a geometric tail.

The constants of the paths (exp's reduction and table, ln 2 in parts, the
fifth root's first estimate) are the ones the code compiles, as the
program tests/xmath/xmath_constants prints them; nothing is read from the
source text.

Usage: build/tests/xmath/xmath_constants > constants.txt
       python3 tools/xmath_bounds.py --constants constants.txt > xmath/xmath_bounds.h
       python3 tools/xmath_bounds.py --constants constants.txt --check xmath/xmath_bounds.h
"""
from decimal import Decimal, getcontext, localcontext
from fractions import Fraction as Fr
from math import inf, log2, nextafter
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


def log2_exp(q):
    """log2 of a positive rational, for the comments."""
    return log2(q.numerator) - log2(q.denominator)


LN2 = dec(Decimal(2).ln())
LN2_ERR = Fr(1, 10 ** 85)  # |LN2 - ln 2|


CONSTANTS = {}


def load_constants(path):
    """The lines of tests/xmath/xmath_constants: a name and its doubles."""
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


# The budgets of the pairs' errors and bounds of their low parts, which
# tests/xmath/tracked_bound_test proves from the paths' operations: exp's
# relative to exp(x)/2^e, its low part (the tail) absolute; the roots'
# relative to the estimate y. The guard of the fifth root's residual.
PAIR_BUDGETS = {
    'exp': {'error': Fr(1, 2 ** 77), 'low': Fr(1, 2 ** 30)},
    'quarter': {'error': Fr(1, 2 ** 102), 'low': Fr(1, 2 ** 52)},
    'fifth': {'error': Fr(1, 2 ** 80), 'low': Fr(1, 2 ** 42)},
}
FIFTH_W_LIMIT = Fr(1, 2 ** 40)


# ---------------------------------------------------------------- exp ----

def exp_bounds():
    """exp_fast for -746 <= x <= 710: the reduced argument that the pair
    starts from, and the margin that covers the pair's budget."""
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
    # |rh| <= RH, |rl| <= RL and |rh + rl - r| <= e_r.
    rep = abs(L - (D1 + D2 + D3)) + LN2_ERR / 256
    RH = up(R + KMAX * (rep + D3))
    rlo = up(U * RH)
    e_k3 = rnd(KMAX * D3)
    e_rl = rnd(rlo + KMAX * D3 + e_k3)
    RL = rlo + KMAX * D3 + e_k3 + e_rl
    e_r = e_k3 + e_rl + KMAX * rep            # |rh + rl - r|
    B = PAIR_BUDGETS['exp']['error']
    TAIL = PAIR_BUDGETS['exp']['low']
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
    return {'need': need, 'margin': margin, 'k': k, 'slack': slack,
            'slack_need': slack_need, 'RH': RH, 'RL': RL, 'e_r': e_r}


# ---------------------------------------------------------------- pow ----

def root_margin(name):
    """The margin of a root's pair y + lo with the budget E and |lo| <= LO,
    both relative to y: the value is at most y(1 + LO + E), and margin =
    y*M rounded must cover 2^-64 of it, E, and the rounding of lo -+ margin
    in the test."""
    E, LO = PAIR_BUDGETS[name]['error'], PAIR_BUDGETS[name]['low']
    need = (U64 * (1 + LO + E) + E + U * (LO + 2 * U64)) / (1 - U)
    margin, k = margin_form(need, U64)
    return {'need': need, 'margin': margin, 'k': k}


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


def fifth_t_bounds():
    """t = ln(base) 2^-54/5 as pow_fifth_fast computes it: a bound on |t| and
    on its error."""
    lnb, e_lnb = log4_bounds()
    ds = dbl(Fr(1, 2 ** 54) / 5)
    T = lnb * ds
    e_t = e_lnb * ds + lnb * abs(ds - Fr(1, 2 ** 54) / 5) + rnd(T) + U * lnb * ds
    return up(T + e_t), up(e_t)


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
    qu = root_margin('quarter')
    qe = quarter_ext_bounds()
    fi = root_margin('fifth')
    t_max, t_error = fifth_t_bounds()
    cubic, estimate = fifth_estimate_bounds()
    B = PAIR_BUDGETS
    lines = [
        '// The margins of the fast paths of exp and pow: the least values of the',
        '// form shown that cover the reach of the 64-bit rounding and the error',
        '// budget of each path\'s pair, which tests/xmath/tracked_bound_test',
        '// proves from the paths\' operations for every argument; and what that',
        '// proof starts from. Generated by tools/xmath_bounds.py; do not edit.',
        '#pragma once',
        '',
        'namespace valkaron::xmath {',
        '',
        '// exp: the pair hi + tail is within EXP_PAIR_ERROR of exp(x)/2^e, relative,',
        '// and |tail| <= EXP_TAIL_MAX; margin 2^-64 + 2^-%d of the pair\'s high'
        % ex['k'],
        '// part (2^-64 + 2^%.2f of it is needed).' % log2_exp(ex['need'] - U64),
        'inline constexpr double EXP_MARGIN = %s;' % hexf(ex['margin']),
        'inline constexpr double EXP_PAIR_ERROR = %s;' % hexf(B['exp']['error']),
        'inline constexpr double EXP_TAIL_MAX = %s;' % hexf(B['exp']['low']),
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
        '// pow 0.25 in double: the pair y + corr is within QUARTER_PAIR_ERROR of',
        '// the root and |corr| <= QUARTER_CORR_MAX, both relative to y; margin',
        '// 2^-64 + 2^-%d of y.' % qu['k'],
        'inline constexpr double QUARTER_MARGIN = %s;' % hexf(qu['margin']),
        'inline constexpr double QUARTER_PAIR_ERROR = %s;' % hexf(B['quarter']['error']),
        'inline constexpr double QUARTER_CORR_MAX = %s;' % hexf(B['quarter']['low']),
        '// pow 0.25 in the extended type: two square roots are within 2^%.3f of'
        % log2_exp(qe['d']),
        '// the root, relative; the ends y(1 -+ QUARTER_EXT_REACH) enclose it.',
        'inline constexpr double QUARTER_EXT_ERROR = %s;' % hexf(dbl_up(qe['d'])),
        'inline constexpr double QUARTER_EXT_REACH = %s;' % hexf(qe['F']),
        '',
        '// pow 0.2: answers only while |w| <= FIFTH_W_LIMIT; the pair y + lo is',
        '// within FIFTH_PAIR_ERROR of the root and |lo| <= FIFTH_LO_MAX, both',
        '// relative to y; margin 2^-64 + 2^-%d of y.' % fi['k'],
        'inline constexpr double FIFTH_W_LIMIT = %s;' % hexf(FIFTH_W_LIMIT),
        'inline constexpr double FIFTH_MARGIN = %s;' % hexf(fi['margin']),
        'inline constexpr double FIFTH_PAIR_ERROR = %s;' % hexf(B['fifth']['error']),
        'inline constexpr double FIFTH_LO_MAX = %s;' % hexf(B['fifth']['low']),
        '// t = ln(base) 2^-54/5 as the path computes it: at most FIFTH_T_MAX, and',
        '// within FIFTH_T_ERROR of its exact value.',
        'inline constexpr double FIFTH_T_MAX = %s;' % hexf(dbl_up(t_max)),
        'inline constexpr double FIFTH_T_ERROR = %s;' % hexf(dbl_up(t_error)),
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

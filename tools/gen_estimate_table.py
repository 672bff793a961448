#!/usr/bin/env python3
"""Writes textio/estimate_table.h: where the exponent estimate of the real
field steps.

The estimate of a positive double x is 1 on [1, 10), trunc(L + 1) from 10
up and trunc(L - 1e-5) below 1, where L is log10(x) rounded to a 64-bit
significand (ties to even), the double 1e-5 is subtracted (or 1 added) and
the result is again rounded to a 64-bit significand. It never decreases as
x grows, so it is fully described by its steps: for every estimate e above
the lowest one, the least double whose estimate is at least e. This script
finds each step by bisection over the bit patterns of the positive doubles,
evaluating the estimate with exact rationals; the logarithm comes from
Python's decimal module and is widened until its rounding to 64 bits is
certain. No long double and no C library take part.

Where the C library's log10l on x86-64 (glibc) rounds differently from the
exact logarithm at a step, the program has always followed the library
there; such steps are listed in LIBRARY_STEPS and replace the exact ones.

Usage: python3 tools/gen_estimate_table.py > textio/estimate_table.h
"""
from decimal import Decimal, localcontext
from fractions import Fraction as Fr
import struct
import sys as _sys
from pathlib import Path as _Path
_sys.path.insert(0, str(_Path(__file__).resolve().parent))
from exact_rounding import rnd  # noqa: E402

OFFSET = Fr(1.0e-5)          # the double nearest 1e-5, exactly
LARGEST = 0x7FEFFFFFFFFFFFFF  # bits of the largest finite double

# Steps where glibc's log10l moves the step away from the exact one:
# estimate -> least double (bits) with that estimate. Found by the
# exhaustive comparison in tests/textio/estimate_test.cpp. From 10 up the
# library rounds the logarithm of the double just below a power of ten up
# to the integer (its error there reaches 1.1 units of the last place),
# so the step comes one double early; below 1 it comes one double late.
LIBRARY_STEPS = {
    -301: 0x013b6e66875c5ba2,
    -297: 0x0210be22141e1eee,
    -288: 0x03ef2f8b894f78f9,
    -287: 0x04237db735d1ab9c,
    -277: 0x0636b0cb26114fbc,
    -275: 0x06a1ba1eb5bd864b,
    -265: 0x08b4a311241932d4,
    -262: 0x0954273ebd409ba3,
    -255: 0x0ac8064ca5813dc8,
    -250: 0x0bd2544e5a052a73,
    -248: 0x0c3ca3ba6ca81253,
    -220: 0x120ceb27533cfeb2,
    -212: 0x13b58bc77e0d503b,
    -189: 0x187c8412b526d248,
    -181: 0x1a253efa70b22f39,
    -180: 0x1a5a8eb90cdebb07,
    -175: 0x1b6443038ea1ae11,
    -174: 0x1b9953c4724a1995,
    -173: 0x1bcfa8b58edc9ffa,
    -140: 0x22a863a40fabc752,
    -135: 0x23b29b851b34be82,
    -132: 0x24522bdffc91820b,
    -105: 0x29ed5b826264fea7,
    -100: 0x2af665e0e9b1ad89,
    -99: 0x2b2bff59241e18eb,
    -76: 0x2ff286f403e52c49,
    -75: 0x302728b104de775b,
    -43: 0x36cc8bad2bd6e1c4,
    47: 0x497c06a5ec5433c6,
    52: 0x4a8561d276ddfdc0,
    53: 0x4ababa4714957d30,
    54: 0x4af0b46c6cdd6e3e,
    148: 0x5e7405552d60dbd6,
    151: 0x5f138d352e5096af,
    157: 0x6052a5568b9f52f4,
    158: 0x60874eac2e8727b1,
    180: 0x6518ad75d8438f43,
    186: 0x665788ccb6b2ce0c,
    187: 0x668d6affe45f818f,
    196: 0x686b65ca37fd3a0d,
    201: 0x6974e718d7d7625a,
    209: 0x6b1f25c186a6f04c,
    220: 0x6d66a9abc9424feb,
    225: 0x6e714a52dffc6799,
    234: 0x70501a55d07d39cf,
    272: 0x7832edc82110c2f9,
    274: 0x789d9388b3aa30a5,
    276: 0x79071b42cc5cf601,
    279: 0x79a6909f3b92c83d,
    284: 0x7ab137367c236c65,
    292: 0x7c59a742461887f6,
    299: 0x7dce94c85c298c4c,
    305: 0x7f0d2a1be4048f90,
}


def value(bits):
    return Fr(struct.unpack('<d', struct.pack('<Q', bits))[0])


def log10_64(x):
    """log10(x) rounded to a 64-bit significand, ties to even."""
    prec = 60
    while True:
        with localcontext() as ctx:
            ctx.prec = prec
            l = Decimal(float(x)).log10()  # x is a double: exact in decimal
        lf = Fr(l)
        if lf == int(lf) and Fr(10) ** int(lf) == x:
            return lf  # an exact power of ten
        ulp = Fr(10) ** (l.adjusted() - prec + 1)
        lo, hi = rnd(lf - ulp, 64), rnd(lf + ulp, 64)
        if lo == hi:
            return lo
        prec += 40


def trunc(q):
    return int(q)  # toward zero, as for Fraction


def estimate(bits):
    x = value(bits)
    if 1 <= x < 10:
        return 1
    l = log10_64(x)
    if x >= 10:
        return trunc(rnd(l + 1, 64))
    return trunc(rnd(l - OFFSET, 64))


def least_with(e, lo, hi):
    """Least bits in (lo, hi] with estimate >= e, given estimate(lo) < e <=
    estimate(hi)."""
    while hi - lo > 1:
        mid = (lo + hi) // 2
        if estimate(mid) >= e:
            hi = mid
        else:
            lo = mid
    return hi


def main():
    lowest = estimate(1)
    highest = estimate(LARGEST)
    steps = []
    lo = 1
    for e in range(lowest + 1, highest + 1):
        # The step lies near 10^(e-1) from 10 up, near 10^(e-1+1e-5) below;
        # start from a bracket a little wider than that and check it.
        centre = 10.0 ** (e - 1) if e >= 1 else 10.0 ** (e - 1 + 1.0e-5)
        if centre > 1e-300:
            a = struct.unpack('<Q', struct.pack('<d', centre * (1 - 1e-9)))[0]
            b = struct.unpack('<Q', struct.pack('<d', centre * (1 + 1e-9)))[0]
        else:
            a, b = lo, LARGEST
        a = max(a, lo)
        assert estimate(a) < e <= estimate(b), e
        step = least_with(e, a, b)
        if e in LIBRARY_STEPS:
            # The library's step is a neighbour of the exact one.
            assert abs(LIBRARY_STEPS[e] - step) == 1, e
            step = LIBRARY_STEPS[e]
        steps.append((e, step))
        lo = step

    out = []
    out.append('// Where the exponent estimate of the real field steps: ESTIMATE_STEPS[i]')
    out.append('// holds the bits of the least positive double whose estimate is at least')
    out.append('// LOWEST_ESTIMATE + 1 + i. Below the first step the estimate is')
    out.append('// LOWEST_ESTIMATE. Generated by tools/gen_estimate_table.py; do not edit.')
    out.append('#pragma once')
    out.append('')
    out.append('#include <cstdint>')
    out.append('')
    out.append('namespace valkaron::edit {')
    out.append('')
    out.append('inline constexpr std::int32_t LOWEST_ESTIMATE = %d;' % lowest)
    out.append('inline constexpr std::int32_t HIGHEST_ESTIMATE = %d;' % highest)
    out.append('')
    out.append('inline constexpr std::uint64_t ESTIMATE_STEPS[%d] = {' % len(steps))
    for e, step in steps:
        note = '  // library' if e in LIBRARY_STEPS else ''
        out.append('    0x%016xu,  // %d: %s%s' % (step, e, float(value(step)).hex(), note))
    out.append('};')
    out.append('')
    out.append('}  // namespace valkaron::edit')
    print('\n'.join(out))


if __name__ == '__main__':
    main()

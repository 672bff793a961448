// The constants of the fast paths of exp and of the fifth power that are
// not in the generated tables: the factor of exp's reduction and the fifth
// root's first estimate. tools/xmath_bounds.py bounds the paths with the
// values the code compiles (tests/xmath/xmath_constants prints them).
#pragma once

namespace valkaron::xmath {

// About 256/ln2: k, the nearest integer to x * EXP_INV_STEP, need only be
// near x*256/ln2.
inline constexpr double EXP_INV_STEP = 369.3299304675746;

// m^(1/5) on [1, 2] by a cubic in m, and 2^(r/5) for r = 0..4, the doubles
// nearest.
inline constexpr double FIFTH_CUBIC[4] = {0.7212758025, 0.3766728777, -0.1142657867, 0.0163985136};
inline constexpr double FIFTH_ROOT2[5] = {1.0, 1.148698354997035, 1.3195079107728942,
                                          1.515716566510398, 1.7411011265922482};

}  // namespace valkaron::xmath

// The program: the main procedure VALKARON (the dialogue of the seven root
// stages and the coordinates section) and CALC, which turns one accepted
// root into the x coordinate and the interval around it.
#pragma once

#include <cstdint>
#include <string_view>

#include "xfloat/xfloat.h"

namespace valkaron {

// The coordinates file, named as on the Windows machines the program was
// written for; the system services map it onto other systems.
inline constexpr std::string_view COORDS_FILE_NAME = "c:\\temp\\coords.dat";

// The iteration limit the root stages pass to the bisection and the secant
// method.
inline constexpr std::int32_t STAGE_MAXITS = 1000;

// The main procedure: opens the coordinates file, runs the banner, the seven
// root stages and the coordinates section, and ends the run through
// end_of_run. It never returns.
[[noreturn]] void VALKARON();

// Coordinate set I (1..NUMROOTS) from ROOTS (subscripts 1..NUMROOTS, held
// in ROOTS[0..NUMROOTS-1]): X is ROOTS(I) itself; [X0, X1] reaches a tenth
// of the distance to the nearest neighbouring root below the root and three
// tenths above it, all from roots truncated to four decimals. A subscript
// outside 1..NUMROOTS ends the run with the subscript failure report.
void CALC(const std::int32_t& I, const std::int32_t& NUMROOTS, const double* ROOTS, double& X0,
          double& X1, double& X);

// The root r truncated toward zero to four decimals: r * 10000 rounded to
// double, cut to a 4-byte integer (|p| < 1 or NaN gives 0; |p| >= 2^31 or
// an infinity gives -2147483648), divided by 10000.
double truncate_four_decimals(double r);

// The 4-byte integer part of p under the rule above; never an undefined
// conversion.
std::int32_t truncate_to_int4(double p);

}  // namespace valkaron

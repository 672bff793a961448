// Fast paths in double arithmetic for the update steps of Householder's and
// Schroder's methods,
//   x - (f/f') ((f f'')/2 f'^2 + 1)   and   x - (f f') / (f'^2 - f f''),
// which the methods evaluate in extended precision and round to double.
// Each forms the step as a pair of doubles, bounds the extended
// evaluation's error, and answers only when that bound decides the rounding;
// false sends the caller to the extended evaluation. Arguments outside the
// range handled (any of f, f', f'' zero, not finite, or beyond 2^+-100 in
// magnitude, |x| beyond 2^300) give false too.
#pragma once

namespace valkaron::fast {

bool householder_update(double x, double FX, double FPRIMEX, double FDPRIMEX, double* out);
bool schroder_update(double x, double FX, double FPRIMEX, double FDPRIMEX, double* out);

}  // namespace valkaron::fast

// CALC: one coordinate set's x coordinate and the lopsided interval around
// it, sized by the distance to the nearest neighbouring root, all from roots
// truncated toward zero to four decimals.
#include <cmath>
#include <cstdint>

#include "main/main.h"
#include "textio/textio.h"

namespace valkaron {

namespace {

constexpr const char* SOURCE_FILE = "calc.cpp";

// ROOTS(k) with its subscript checked against 1..NUMROOTS; `statement` is
// the source line of the access, for the failure report.
double root_at(const double* ROOTS, std::int32_t NUMROOTS, std::int64_t k, std::int32_t statement) {
  if (k < 1 || k > NUMROOTS) subscript_failure(statement, SOURCE_FILE);
  return ROOTS[k - 1];
}

}  // namespace

std::int32_t truncate_to_int4(double p) {
  // 2^31: the first magnitude that no 4-byte integer holds.
  constexpr double LIMIT = 2147483648.0;
  if (std::isnan(p) || std::fabs(p) < 1.0) return 0;
  if (std::fabs(p) >= LIMIT) return INT32_MIN;  // infinities included
  return static_cast<std::int32_t>(p);          // |p| < 2^31: drops the fraction
}

double truncate_four_decimals(double r) {
  const double p = static_cast<double>(static_cast<ext>(r) * 10000.0);
  const std::int32_t TEMP = truncate_to_int4(p);
  return static_cast<double>(static_cast<ext>(TEMP) / 10000.0);
}

void CALC(const std::int32_t& I, const std::int32_t& NUMROOTS, const double* ROOTS, double& X0,
          double& X1, double& X) {
  ProcedureScope scope("CALC");
  // Differences and products are formed in extended precision and rounded
  // to double where they are stored.
  const auto distance = [](double a, double b) {
    return static_cast<double>(ext_fabs(static_cast<ext>(a) - b));
  };
  const std::int64_t i = I;
  double x = 0.0;
  double d = 0.0;
  if (I == 1) {
    x = truncate_four_decimals(root_at(ROOTS, NUMROOTS, 1, __LINE__));
    const double ROOTR = truncate_four_decimals(root_at(ROOTS, NUMROOTS, 2, __LINE__));
    const double DIST1 = distance(x, ROOTR);
    d = DIST1;
  } else if (I == NUMROOTS) {
    x = truncate_four_decimals(root_at(ROOTS, NUMROOTS, NUMROOTS, __LINE__));
    const double ROOTL =
        truncate_four_decimals(root_at(ROOTS, NUMROOTS, std::int64_t{NUMROOTS} - 1, __LINE__));
    const double DIST1 = distance(x, ROOTL);
    d = DIST1;
  } else {
    x = truncate_four_decimals(root_at(ROOTS, NUMROOTS, i, __LINE__));
    const double ROOTL = truncate_four_decimals(root_at(ROOTS, NUMROOTS, i - 1, __LINE__));
    const double ROOTR = truncate_four_decimals(root_at(ROOTS, NUMROOTS, i + 1, __LINE__));
    const double DIST1 = distance(x, ROOTL);
    const double DIST2 = distance(ROOTR, x);
    // A NaN on either side counts as below; a tie takes DIST2.
    d = !(DIST1 >= DIST2) ? DIST1 : DIST2;
  }
  const double A = static_cast<double>(static_cast<ext>(d) * 0.1);
  const double B = static_cast<double>(static_cast<ext>(d) * 0.3);
  X0 = static_cast<double>(static_cast<ext>(x) - A);
  X1 = static_cast<double>(static_cast<ext>(x) + B);
  X = root_at(ROOTS, NUMROOTS, i, __LINE__);
}

}  // namespace valkaron

// The constants of the two derivatives: the exponent factors and the
// coefficients an, bn of LEXFPRIME's partial terms (the doubles nearest the
// decimals) and rn, sn of LEXFDOUBLEPRIME's (single-precision values widened
// exactly), shared by the functions and their tests.
#pragma once

namespace valkaron {

namespace fprime {
constexpr int terms = 8;
constexpr double k1 = 1.004;
constexpr double k = 0.004;
constexpr double a[terms] = {-9.615360893, 23.54618818,   26.16799233,  -2.661407966,
                             -5.272133484, 0.08483022005, 0.2731980846, -0.00502};
constexpr double b[terms] = {1.923072179,  -0.5192110907,  -1.38745411,      0.02983060874,
                             0.1397136751, -0.00305564161, -0.0002176877168, 0.000004};
}  // namespace fprime

namespace fdoubleprime {
constexpr int terms = 9;
constexpr double k2 = static_cast<double>(1.004f);
constexpr double k = static_cast<double>(0.004f);
static_assert(k2 == 1.0039999485015869140625);

constexpr double r[terms] = {static_cast<double>(23.546188f),   static_cast<double>(71.64363f),
                             static_cast<double>(-55.26497f),   static_cast<double>(-73.633865f),
                             static_cast<double>(5.768258f),    static_cast<double>(12.225633f),
                             static_cast<double>(-0.20547909f), static_cast<double>(-0.5485818f),
                             static_cast<double>(0.01008016f)};
constexpr double s[terms] = {
    static_cast<double>(-0.5192111f),   static_cast<double>(-2.7902927f),
    static_cast<double>(0.09364551f),   static_cast<double>(0.56995434f),
    static_cast<double>(-0.015516853f), static_cast<double>(-0.0024238357f),
    static_cast<double>(5.244513e-05f), static_cast<double>(1.7415017e-06f),
    static_cast<double>(-3.2e-08f)};
}  // namespace fdoubleprime

}  // namespace valkaron

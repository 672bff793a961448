// Literal transcriptions of the finders for comparison in the tests.
#include "tests/finders/literal.h"

#include <cmath>

#include "model/model.h"
#include "watcher/watcher.h"
#include "xmath/xmath.h"

namespace valkaron::literal {

namespace {

// True when a is below b or either value is NaN, so a NaN step or residual counts as passing a
// stop test and ends the loop rather than iterating on NaN.
bool less_or_nan(ext a, ext b) { return a < b || a != a || b != b; }
// Used only on the starting values: a start where f, f' or f'' is 0 or NaN skips the loop, so the
// start comes back unchanged with zero updates.
bool zero_or_nan(double v) { return v == 0 || std::isnan(v); }
// The built-in exponential, as the program has it.
double exp_d(double a) { return xexp(a); }

// Shared loop of Newton, Householder and Schroder; with `second` false, f'' is never evaluated and
// FDPRIMEX stays 1.0 so it cannot trip the start check.
template <typename Update>
Outcome newton_like(double X0, bool second, Update update) {
  // COUNTER starts at 0 and is raised only after the tests, so update k sees COUNTER = k-1 and the
  // limit test first holds on update 1002, the limit + 2 the tests expect.
  std::int32_t COUNTER = 0;
  const std::int32_t MAXITS = 1000;
  double XN[3] = {X0, 0, 0};
  long updates = 0;
  std::vector<double> iterates;
  std::uint32_t tests = stop_test::START;
  double FX = LEXF(XN[0]);
  double FPRIMEX = LEXFPRIME(XN[0]);
  double FDPRIMEX = second ? LEXFDOUBLEPRIME(XN[0]) : 1.0;
  if (!(zero_or_nan(FX) || zero_or_nan(FPRIMEX) || zero_or_nan(FDPRIMEX))) {
    for (;;) {
      // The first pass evaluates again at the start, exactly as the loop does on every pass.
      FX = LEXF(XN[0]);
      FPRIMEX = LEXFPRIME(XN[0]);
      if (second) FDPRIMEX = LEXFDOUBLEPRIME(XN[0]);
      // XN[1] keeps the previous iterate for the step test.
      XN[1] = XN[0];
      XN[0] = update(XN[0], FX, FPRIMEX, FDPRIMEX);
      ++updates;
      iterates.push_back(XN[0]);
      const bool t1 = COUNTER > MAXITS;
      const bool t2 = less_or_nan(ext_fabs(static_cast<ext>(XN[0]) - static_cast<ext>(XN[1])), 1e-16);
      // The residual test evaluates f at the new iterate, and the next pass evaluates it there
      // once more.
      const bool t3 = less_or_nan(ext_fabs(static_cast<ext>(LEXF(XN[0]))), 1e-16);
      // Every test that held is recorded, not only the first.
      tests = (t1 ? stop_test::LIMIT : 0u) | (t2 ? stop_test::STEP : 0u) | (t3 ? stop_test::RESIDUAL : 0u);
      if (t1 || t2 || t3) break;
      COUNTER = COUNTER + 1;
    }
  }
  // On a skipped loop `tests` is still START and there are no iterates.
  return {XN[0], updates, iterates, {}, {}, tests};
}
}  // namespace

Outcome newton(double X0) {
  return newton_like(X0, false, [](double x, double FX, double FPRIMEX, double) {
    // The quotient and difference stay in extended precision and are rounded to double once.
    return static_cast<double>(static_cast<ext>(x) - static_cast<ext>(FX) / static_cast<ext>(FPRIMEX));
  });
}

Outcome householder(double X0) {
  return newton_like(X0, true, [](double x, double FX, double FPRIMEX, double FDPRIMEX) {
    // Each product and the sum are formed in extended precision, in the order written, and rounded
    // to double once at the end.
    const ext q = static_cast<ext>(FX) / static_cast<ext>(FPRIMEX);
    const ext t = (static_cast<ext>(FX) * static_cast<ext>(FDPRIMEX)) / 2;
    const ext s = static_cast<ext>(FPRIMEX) * static_cast<ext>(FPRIMEX);
    const ext u = t * s + 1;
    return static_cast<double>(static_cast<ext>(x) - q * u);
  });
}

Outcome schroder(double X0) {
  return newton_like(X0, true, [](double x, double FX, double FPRIMEX, double FDPRIMEX) {
    // Step x - f·f'/(f'² - f·f''), rounded to double once.
    const ext n = static_cast<ext>(FX) * static_cast<ext>(FPRIMEX);
    const ext d = static_cast<ext>(FPRIMEX) * static_cast<ext>(FPRIMEX) -
                  static_cast<ext>(FX) * static_cast<ext>(FDPRIMEX);
    return static_cast<double>(static_cast<ext>(x) - n / d);
  });
}

Outcome bisection(std::int32_t MAXITS, double X0, double X1) {
  // COUNTER starts at 1 here, so the limit test holds on update MAXITS+1: one update for maxits 0
  // or below, four for maxits 3.
  std::int32_t COUNTER = 1;
  double XN[3] = {X0, X1, 0};
  long updates = 0;
  Outcome out{};
  // The float 1e-16 is widened before doubling, so the width tolerance is twice the float's value.
  const double twice_tolerance = 2.0 * static_cast<double>(1e-16f);
  for (;;) {
    XN[2] = static_cast<double>((static_cast<ext>(XN[0]) + static_cast<ext>(XN[1])) / 2);
    ++updates;
    // A product that is not negative, including 0 or NaN, moves XN[0]; the ends' order is never
    // checked.
    if (static_cast<ext>(LEXF(XN[2])) * static_cast<ext>(LEXF(XN[0])) < 0) {
      XN[1] = XN[2];
    } else {
      XN[0] = XN[2];
    }
    const bool t1 = COUNTER > MAXITS;
    const bool t2 = less_or_nan(ext_fabs(static_cast<ext>(XN[0]) - static_cast<ext>(XN[1])), twice_tolerance);
    const bool t3 = zero_or_nan(LEXF(XN[2]));
    out.iterates.push_back(XN[2]);
    out.low.push_back(XN[0]);
    out.high.push_back(XN[1]);
    out.tests = (t1 ? stop_test::LIMIT : 0u) | (t2 ? stop_test::WIDTH : 0u) | (t3 ? stop_test::ZERO : 0u);
    if (t1 || t2 || t3) break;
    COUNTER = COUNTER + 1;
  }
  // The result is the last midpoint, not either end.
  out.root = XN[2];
  out.updates = updates;
  return out;
}

Outcome secant(std::int32_t MAXITS, double X0, double X1) {
  std::int32_t COUNTER = 1;
  double XN[3] = {X0, X1, 0};
  long updates = 0;
  Outcome out{};
  const double tolerance = static_cast<double>(1e-4f);
  // Swaps when |f(X0)| is below |f(X1)| or either is NaN, so XN[1] holds the end with the smaller
  // residual.
  if (less_or_nan(ext_fabs(static_cast<ext>(LEXF(XN[0]))), ext_fabs(static_cast<ext>(LEXF(XN[1]))))) {
    const double TEMPX = XN[0];
    XN[0] = XN[1];
    XN[1] = TEMPX;
  }
  for (;;) {
    // f at XN[1] is evaluated twice per pass and at XN[0] once, as written.
    const ext t = static_cast<ext>(LEXF(XN[1])) * (static_cast<ext>(XN[0]) - static_cast<ext>(XN[1]));
    const ext f0 = LEXF(XN[0]);
    const ext f1 = LEXF(XN[1]);
    const ext d = f0 - f1;
    XN[2] = static_cast<double>(static_cast<ext>(XN[1]) - t / d);
    ++updates;
    // Shift: the new iterate becomes XN[1] and the old XN[1] becomes XN[0].
    XN[0] = XN[1];
    XN[1] = XN[2];
    const bool t1 = COUNTER > MAXITS;
    const bool t2 = less_or_nan(ext_fabs(static_cast<ext>(LEXF(XN[2]))), tolerance);
    out.iterates.push_back(XN[2]);
    out.tests = (t1 ? stop_test::LIMIT : 0u) | (t2 ? stop_test::RESIDUAL : 0u);
    if (t1 || t2) break;
    COUNTER = COUNTER + 1;
  }
  out.root = XN[2];
  out.updates = updates;
  return out;
}

// Works on g(x) = 5·exp(-x²) - 1, written out inline, not on LEXF; with COUNTER from 0 the limit
// test would hold on update 100002.
Outcome halley(double X) {
  std::int32_t COUNTER = 0;
  const std::int32_t MAXITS = 100000;
  const double tolerance = static_cast<double>(1e-15f);
  double XN[2] = {X, 0};
  long updates = 0;
  Outcome out{};
  for (;;) {
    const ext x = XN[0];
    // g, g' = -10x·exp(-x²) and g'' = (20x² - 10)·exp(-x²), each rounded to double, with the
    // exponential called three times.
    const double F = static_cast<double>(static_cast<ext>(exp_d(static_cast<double>(-(x * x)))) * 5 - 1);
    const double FP1 = static_cast<double>(-((x * 10) * static_cast<ext>(exp_d(static_cast<double>(-(x * x))))));
    const double FP2 =
        static_cast<double>(((x * x) * 20 - 10) * static_cast<ext>(exp_d(static_cast<double>(-(x * x)))));
    // Halley step x - 2gg'/(2g'² - gg''); from x = 0, g' is -0, the step is 0 and the step test
    // ends after one update returning 0.
    const ext n = (static_cast<ext>(F) * 2) * static_cast<ext>(FP1);
    const ext d = (static_cast<ext>(FP1) * static_cast<ext>(FP1)) * 2 - static_cast<ext>(F) * static_cast<ext>(FP2);
    XN[1] = static_cast<double>(x - n / d);
    ++updates;
    const bool t1 = COUNTER > MAXITS;
    const bool t2 = less_or_nan(ext_fabs(static_cast<ext>(XN[0]) - static_cast<ext>(XN[1])), tolerance);
    out.iterates.push_back(XN[1]);
    out.tests = (t1 ? stop_test::LIMIT : 0u) | (t2 ? stop_test::STEP : 0u);
    if (t1 || t2) break;
    COUNTER = COUNTER + 1;
    // XN[0] advances only after the tests, so the step test compares consecutive iterates and the
    // result is XN[1].
    XN[0] = XN[1];
  }
  out.root = XN[1];
  out.updates = updates;
  return out;
}

namespace {
struct Row {
  Method method;
  Transcription transcription;
};
// Exactly one pointer is set per row, matching whether the finder starts from a guess or an
// interval.
constexpr Row TRANSCRIPTIONS[] = {
    {Method::Newton, {newton, nullptr}},       {Method::Bisection, {nullptr, bisection}},
    {Method::Secant, {nullptr, secant}},       {Method::Halley, {halley, nullptr}},
    {Method::Householder, {householder, nullptr}}, {Method::Schroder, {schroder, nullptr}},
};
}  // namespace

// Linear search; methods absent from the table give null.
const Transcription* transcription_of(Method method) {
  for (const Row& row : TRANSCRIPTIONS)
    if (row.method == method) return &row.transcription;
  return nullptr;
}

Outcome run_transcription(const Transcription& t, std::int32_t maxits, double low, double high,
                          double guess) {
  // A from_guess row ignores maxits, low and high; an interval row ignores guess.
  return t.from_guess != nullptr ? t.from_guess(guess) : t.from_interval(maxits, low, high);
}

}  // namespace valkaron::literal

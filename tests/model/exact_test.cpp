// Bit-exact values of the target function, its derivatives and POLY1. The
// table comes from exact_reference.py, which does the same arithmetic with
// exact rationals and explicit rounding (64-bit significand for every
// intermediate, 53-bit for every stored value) instead of long double; it
// pins where the evaluation rounds, which the ten-digit values cannot.
#include <gtest/gtest.h>

#include <cstdio>

#include "model/model.h"

namespace valkaron {
namespace {

// One row of the reference, an argument and the exact result each function must return for it, so
// a change in the order or precision of the intermediate steps shows up here even when the
// ten-digit tests still pass.
struct ExactCase {
  // x is the argument; f, fprime, fdoubleprime and poly1 are the results of LEXF, LEXFPRIME,
  // LEXFDOUBLEPRIME and POLY1, written as hexadecimal literals so that each one is exactly one
  // double and reading it in rounds nothing.
  double x, f, fprime, fdoubleprime, poly1;
};

// Rows whose f is 0x0.0p+0 require the evaluation to give an exact zero at that argument; rows
// with an f very near zero pin the value at arguments next to a root, where the rounding of each
// intermediate decides the result. A new row must take all four values from the same reference,
// since a value from any other source would only fix whatever rounding that source uses.
constexpr ExactCase table[] = {
    {-0x1.c000000000000p+1, -0x1.14cebdbc34cfcp+1, 0x1.cfbf986b10bf5p+2, -0x1.c974c2154cec2p+3, -0x1.28d3cdc03be2ep+1},
    {-0x1.0000000000000p+1, 0x1.97c00fffe4b20p-4, -0x1.fa5a2a2db8f2dp-2, 0x1.b8155db043e15p-1, -0x1.07695c6b4be6cp+1},
    {-0x1.0000000000000p+0, -0x1.31e70f2dc84a7p-2, -0x1.2486f567156a5p+1, -0x1.6b5b3c981182cp+3, -0x1.2f90e9f2811e5p+0},
    {0x1.0000000000000p-1, -0x1.0fcc0268a212cp+3, 0x1.e58745a4aa1a5p+2, 0x1.b083e00c45867p+4, -0x1.07166fd7bd923p+0},
    {0x1.0000000000000p+0, -0x1.65c40647878d8p+1, 0x1.831aac730c68fp+3, -0x1.15e2eed1208c9p+3, -0x1.7a1671cd2d318p-1},
    {0x1.0000000000000p+1, 0x1.fdc8262e838d5p+0, -0x1.4159e0c876a5dp+0, -0x1.733c23a8ff3b1p+2, 0x1.aef72d3e3405ap-1},
    {0x1.c000000000000p+1, 0x1.0ec0a08fc24f6p-1, 0x1.9b575685a74f0p+1, 0x1.67ac9b810ec8ep+3, 0x1.9b08964777a2cp+1},
    {0x1.0000000000000p+2, 0x1.eb7a08e65219fp+1, 0x1.55374d3474e3ep+3, 0x1.2d6409830df94p+4, 0x1.df1492c426793p+0},
    {-0x1.7fffffdd8a2d7p+1, 0x1.f96ff1abf7be4p-51, 0x1.00ad4ffefd2a4p+1, -0x1.c513c18ac71d9p+2, -0x1.7ffffffef1b0dp+1},
    {-0x1.9d17f177b2e5ap+0, 0x0.0p+0, -0x1.1afca2f8359c0p-12, 0x1.185617581caa0p+0, -0x1.9d17f1ed76c46p+0},
    {0x1.44c5583e62eb8p+0, 0x1.55314052ec5edp-50, 0x1.0a5e5e93859d9p+3, -0x1.15db7f7521352p+4, -0x1.cb1bb6af4d405p-2},
    {0x1.9216234e17108p+1, 0x0.0p+0, -0x1.b840e626a17c8p-10, 0x1.b5504cb25bf52p+2, 0x1.92162263eb6b5p+1},
    {0x1.77df3b645a1cbp-1, -0x1.877ff3170151ap+2, 0x1.8193ffe9c2075p+3, 0x1.4583d61bae64cp+3, -0x1.db9d64b16dd18p-1},
    {0x1.465a57646ae3ap-1, -0x1.ce45b1d709fdcp+2, 0x1.563ebb62d8ee5p+3, 0x1.1c46ed180f04ap+4, -0x1.f42096a8ad500p-1},
    {0x1.70763a1900820p-3, -0x1.2aa4fa40c7f98p+3, -0x1.4fb2ca71772d0p+1, 0x1.00f03f10c4deep+5, -0x1.1574144c48022p+0},
    {0x1.14b90214ad363p+0, -0x1.d94d726f422c9p+0, 0x1.674e8e961b33ep+3, -0x1.930d4abc1ac54p+3, -0x1.52d6127ee2012p-1},
    {0x1.9a40314877681p-1, -0x1.5282550f3af43p+2, 0x1.91b43a584cd38p+3, 0x1.37040cde75af9p+2, -0x1.c7501b460c5c1p-1},
    {-0x1.cc31055b89939p+0, 0x1.6ad59989e614bp-6, -0x1.00a86fb832597p-2, 0x1.6ffe8d4d53ac5p+0, -0x1.cfe9b112284c1p+0},
    {0x1.0d5525cc42635p+1, 0x1.d51ce54467d41p+0, -0x1.c39caadf6e759p+0, -0x1.011ee7be6ee79p+2, 0x1.1298b9538b0cep+0},
    {-0x1.4dfb04ee7c4a0p+1, 0x1.69cc359d7af35p-2, 0x1.0065f86f0b35bp-4, -0x1.8b6e973ece7b4p+1, -0x1.6647e9d429898p+1},
    {-0x1.6e072d1aeb3ddp+0, 0x1.61b0e94424891p-7, 0x1.020e51a489862p-4, -0x1.6559abf06c243p-1, -0x1.7222ca159598cp+0},
    {0x1.b2e019b0ab2e1p+1, 0x1.06233b807bd5bp-2, 0x1.10c109521d03ep+1, 0x1.3c81a5abf22d8p+3, 0x1.a107c65a636b2p+1},
    {0x1.e7694467381d8p-1, -0x1.b146a03772c27p+1, 0x1.8e540d035627bp+3, -0x1.775b6ab871e53p+2, -0x1.8f31f4602d5a3p-1},
    {0x1.6b02602c9081cp+0, 0x1.0c03e68b33634p+0, 0x1.6c70e753fb838p+2, -0x1.15f8f84a1d934p+4, -0x1.f0282ad888da5p-3},
    {0x1.ba0bb2bba98eep+1, 0x1.90a625548cb98p-2, 0x1.5a459107e10b3p+1, 0x1.53ce19ad5fbb6p+3, 0x1.9ebae3ed883a9p+1},
    {0x1.fe1d8622c4502p-1, -0x1.6b7910f44c1e3p+1, 0x1.841d790b8b002p+3, -0x1.0f5fabb8aa7d3p+3, -0x1.7bc3297e21d2bp-1},
    {0x1.8b368ad688377p+1, 0x1.3c7a38c6771adp-7, -0x1.6942fec351659p-2, 0x1.8fd4289cfd0b2p+2, 0x1.8a8b82f72ad1ap+1},
    {-0x1.4245f5ad96a6ap+0, -0x1.7f354b9aade4bp-9, -0x1.46af980319d61p-2, -0x1.0305a420205aep+2, -0x1.51f6349f2e71fp+0},
    {0x1.b99d54dcc0810p-1, -0x1.20e63889473c0p+2, 0x1.96a3212eb2866p+3, 0x1.c627389fdb0dcp-3, -0x1.b24f5e77abfd5p-1},
    {-0x1.4fbb4673c0bf4p+2, -0x1.bd3dcf9df0850p+5, 0x1.0d2dd04528a24p+6, -0x1.ded5e8e336aa3p+5, 0x1.b100183b66ac8p+4},
    {-0x1.17b5bc69599fep+2, -0x1.ffd294e2b7850p+3, 0x1.b3ea96da2f5f1p+4, -0x1.07e0b9195dd7ep+5, 0x1.26d9b7a1ce733p+2},
    {-0x1.d94714ca99d04p+2, -0x1.94b0a660c0bc2p+8, 0x1.23806a5efc843p+8, -0x1.3457fa418cf3ap+7, 0x1.fcff70e8a0f03p+7},
    {-0x1.663b305ebd2e2p+2, -0x1.4d1790f2c3b9ep+6, 0x1.6a548d53ed9abp+6, -0x1.234ecfd167bddp+6, 0x1.5be38dd8e6326p+5},
    {0x1.834cf41ba6622p+2, 0x1.77dbbd96ec02fp+6, 0x1.73f08d6bbb156p+6, 0x1.02be278bb064fp+6, -0x1.9425e38533eecp+5},
    {0x1.0d80c54e9ac60p+1, 0x1.d482c039da068p+0, -0x1.c4fa4411c33e8p+0, -0x1.ff8f86e6b0fc6p+1, 0x1.135d2edf14c39p+0},
    {0x1.cf3481d6c1800p-8, -0x1.0de209f3d3b1fp+3, -0x1.e1c7e1856bbe3p+2, 0x1.78277d705e17dp+4, -0x1.16e31d18a2890p+0},
};

// Every row is checked against all four functions with EXPECT_EQ on doubles, which compares
// values: a result of -0.0 passes where the table has 0x0.0p+0, and a NaN result would never
// match.
TEST(ExactValues, MatchTheRationalReference) {
  for (const ExactCase& c : table) {
    char x[32];
    // The argument is formatted with %a for the failure message, so a failing row can be
    // reproduced bit for bit; 32 bytes hold the longest such form of a double, sign and exponent
    // included, with its terminator.
    std::snprintf(x, sizeof x, "%a", c.x);
    // EXPECT rather than ASSERT, so one run reports every function that differs on every row
    // instead of stopping at the first mismatch.
    EXPECT_EQ(LEXF(c.x), c.f) << "LEXF(" << x << ")";
    EXPECT_EQ(LEXFPRIME(c.x), c.fprime) << "LEXFPRIME(" << x << ")";
    EXPECT_EQ(LEXFDOUBLEPRIME(c.x), c.fdoubleprime) << "LEXFDOUBLEPRIME(" << x << ")";
    EXPECT_EQ(POLY1(c.x), c.poly1) << "POLY1(" << x << ")";
  }
}

}  // namespace
}  // namespace valkaron

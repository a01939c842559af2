#include "numerics/stringroutines.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace StringRoutines;

namespace stringroutines_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct FiguresCase {
  double x;
  Integer figures;
  const char* text;
};

class SigFigsTest : public ::testing::TestWithParam<FiguresCase> {};

TEST_P(SigFigsTest, WritesTheFigures) {
  const FiguresCase& c = GetParam();
  EXPECT_EQ(SigFigs(c.x, c.figures), c.text) << c.x << " to " << c.figures;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SigFigsTest,
    ::testing::Values(
        FiguresCase{0, 4, "0"}, FiguresCase{-0.0, 4, "0"}, FiguresCase{3.14159265, 4, "3.142"},
        FiguresCase{-3.14159265, 4, "-3.142"}, FiguresCase{2.5, 4, "2.500"},
        FiguresCase{0.1, 4, "0.1000"}, FiguresCase{0.001, 4, "0.001000"},
        FiguresCase{0.00012345678, 4, "0.0001235"}, FiguresCase{1, 4, "1.000"},
        FiguresCase{10, 4, "10.00"}, FiguresCase{100, 4, "100.0"},
        FiguresCase{123456, 4, "123500"},
        // The uncorrected quotient of logarithms puts exact powers of ten such
        // as 1000 and 10^6 one decade low.
        FiguresCase{1000, 4, "1000.0"}, FiguresCase{1e6, 8, "1000000.00"},
        FiguresCase{1e6, 4, "1000000"}, FiguresCase{1e4, 4, "10000"},
        FiguresCase{0.01, 3, "0.0100"},
        // A carry in the rounding shows one figure more.
        FiguresCase{9.99996, 4, "10.000"}, FiguresCase{999.96, 4, "1000.0"},
        FiguresCase{99999, 4, "100000"}, FiguresCase{0.5, 2, "0.50"},
        FiguresCase{-0.0456789, 3, "-0.0457"}, FiguresCase{1000, 3, "1000"},
        FiguresCase{kNaN, 4, "*"}, FiguresCase{kInf, 4, "Inf"}, FiguresCase{-kInf, 3, "-Inf"}));

// The last figure is rounded as the decimal the value stands for: halves,
// exact or a few units of the last binary place off, away from zero, and
// values just off a half as they lie.
INSTANTIATE_TEST_SUITE_P(
    Halves, SigFigsTest,
    ::testing::Values(FiguresCase{190.55, 4, "190.6"}, FiguresCase{190.54999999999995, 4, "190.6"},
                      FiguresCase{2.675, 3, "2.68"}, FiguresCase{-2.675, 3, "-2.68"},
                      FiguresCase{1.005, 3, "1.01"}, FiguresCase{0.045, 1, "0.05"},
                      FiguresCase{0.00012345, 4, "0.0001235"}, FiguresCase{12345.675, 7, "12345.68"},
                      FiguresCase{123450, 4, "123500"}, FiguresCase{2.67499999, 3, "2.67"},
                      FiguresCase{190.549999999, 4, "190.5"}, FiguresCase{-1.0049999999, 3, "-1.00"}));

// From 10^15 on and below 10^-5 the figures take an exponent, so that no
// text runs to hundreds of digits.
INSTANTIATE_TEST_SUITE_P(
    Exponents, SigFigsTest,
    ::testing::Values(FiguresCase{5.345224838248488e307, 4, "5.345e+307"}, FiguresCase{-1.071e308, 4, "-1.071e+308"},
                      FiguresCase{2.75e-320, 4, "2.750e-320"}, FiguresCase{1e15, 4, "1.000e+15"},
                      FiguresCase{999999999999999.0, 4, "1.000e+15"}, FiguresCase{2.675e-7, 3, "2.68e-07"},
                      FiguresCase{9.9e-6, 2, "9.9e-06"}, FiguresCase{123456789012345.0, 4, "123500000000000"},
                      FiguresCase{0.00001, 4, "0.00001000"}, FiguresCase{1e308, 1, "1e+308"}));

TEST(SigFigsTest, WritesTinyMagnitudesWithAnExponent) {
  EXPECT_EQ(EasySigFigs(1e-300), "1.000e-300");
  // Below the normal range 10^k is no longer a usable divisor; the figures
  // still come out right.
  EXPECT_EQ(SigFigs(4.9406564584124654e-324, 3), "4.94e-324");
  EXPECT_EQ(SigFigs(-2.5e-320, 2), "-2.5e-320");
}

TEST(SigFigsTest, SurvivesAbsurdFigureCounts) {
  EXPECT_EQ(SigFigs(123.4, 0), "0");
  EXPECT_EQ(SigFigs(7234, 0), "10000");
  EXPECT_LE(SigFigs(1.5, std::numeric_limits<Integer>::max()).size(), 1200u);
}

TEST(NumberTextsTest, DecimalsFromTheSpreadKeepTheFiguresOfSmallValues) {
  struct Case {
    double x;
    const char* pattern;
    Integer decimals;
    const char* text;
  };
  for (const Case& c : {
           // Five decimals are enough wherever they show a figure.
           Case{5.0, "-0.00", 2, "5.00"}, Case{0.99999995, "-0.00000", 10, "1.00000"},
           Case{0.0123, "-0.00000", 8, "0.01230"}, Case{1234.5, "-0", -1, "1235"},
           // Below that the figures the decimals asked for show, with an
           // exponent (TINY = 1e-12 .. 9e-12: mean, quartile, standard
           // deviation with one decimal more).
           Case{5e-12, "-0.00000", 14, "5.00e-12"}, Case{2.5e-12, "-0.00000", 14, "2.50e-12"},
           Case{2.7386127875258306e-12, "-0.000000", 15, "2.739e-12"},
           Case{-5e-12, "-0.00000", 14, "-5.00e-12"},
           // A value the five decimals show with a figure keeps them.
           Case{0.00012345, "-0.00000", 8, "0.00012"},
           // Zero has no figures to keep; not a number and infinities as ever.
           Case{0, "-0.00000", 14, "0.00000"}, Case{kNaN, "-0.00000", 14, "*"}, Case{-kInf, "-0.00000", 14, "-Inf"},
           // From 10^15 on an exponent, with the figures down to the place
           // asked for but no zeros past those a double holds.
           Case{5.345224838248488e307, "-00", -304, "5.345e+307"}, Case{1.889822365046136e307, "-00", -304, "1.890e+307"},
           Case{6e25, "-00", -9, "6e+25"}, Case{-1e308, "-0", -305, "-1e+308"},
           Case{1000000000000005.0, "-0.00", 2, "1.000000000000005e+15"},
           // Asked for no more decimals than the pattern has: the pattern.
           Case{5e-12, "-0.00000", 5, "0.00000"}})
    EXPECT_EQ(DecimalsKeepingFigures(c.x, c.pattern, c.decimals), c.text) << c.x;
}

TEST(SigFigsTest, PlusMinusShowsTheSign) {
  EXPECT_EQ(SigFigsPM(2.5, 4), "+2.500");
  EXPECT_EQ(SigFigsPM(-2.5, 4), "-2.500");
  EXPECT_EQ(SigFigsPM(0, 4), "0");
  EXPECT_EQ(EasySigFigsPM(1234567), "+1235000");
  EXPECT_EQ(SigFigsPM(2.5e20, 3), "+2.50e+20");
  EXPECT_EQ(SigFigsPM(-2.5e-7, 2), "-2.5e-07");
  EXPECT_EQ(EasySigFigsPM(kNaN), "*");
  EXPECT_EQ(EasySigFigsPM(-kInf), "-Inf");
}

TEST(NumberTextsTest, StatisticsAndPValues) {
  EXPECT_EQ(TValue(2), "2.00");
  EXPECT_EQ(TValue(-1.234), "-1.23");
  EXPECT_EQ(TValue(12345.678), "12345.68");
  EXPECT_EQ(TValue(kInf), "Inf");
  EXPECT_EQ(Numerics::PValue(0.00001), "0.0000");
  EXPECT_EQ(Numerics::PValue(kNaN), "*");

  EXPECT_EQ(Numerics::PValueEquals(0.00009), " < 0.0001");
  EXPECT_EQ(Numerics::PValueEquals(0.0001), " = 0.0001");
  EXPECT_EQ(Numerics::PValueEquals(0.04567), " = 0.0457");
  EXPECT_EQ(Numerics::PValueEquals(1), " = 1.0000");
  EXPECT_EQ(Numerics::PValueEquals(0), " < 0.0001");
  EXPECT_EQ(Numerics::PValueEquals(kNaN), " = *");

  EXPECT_EQ(Numerics::PValueTable(0.00009), "<0.0001");
  EXPECT_EQ(Numerics::PValueTable(0.5), "0.5000");
  EXPECT_EQ(Numerics::PValueTable(kNaN), "*");
}

TEST(NumberTextsTest, FormatStringGivesAPattern) {
  EXPECT_EQ(Numerics::FormatString(-3), "-0");
  EXPECT_EQ(Numerics::FormatString(0), "-0");
  EXPECT_EQ(Numerics::FormatString(1), "-0.0");
  EXPECT_EQ(Numerics::FormatString(5), "-0.00000");
  EXPECT_EQ(Numerics::FormatString(9), "-0.00000");
}

TEST(WordsTest, FieldsAtSingleSpaces) {
  EXPECT_EQ(Words("big cat"), 2);
  EXPECT_EQ(Words("big  cat"), 3);
  EXPECT_EQ(Word("big  cat", 2), "");
  EXPECT_EQ(Word("big  cat", 3), "cat");
  EXPECT_EQ(Word("big cat", 5), "");
  EXPECT_EQ(Word("big cat", 0), "");
  EXPECT_EQ(LastWord("big cat"), "cat");
  EXPECT_EQ(LastWord("big cat "), "");
  EXPECT_EQ(Word(" big", 1), "");
  EXPECT_EQ(Word("a\tb c", 1), "a\tb");
  EXPECT_EQ(Words(""), 0);
  EXPECT_EQ(LastWord(""), "");
}

TEST(WordsTest, NumberQAcceptsOnlyTheStandardText) {
  EXPECT_TRUE(NumberQ("3"));
  EXPECT_TRUE(NumberQ("0.5"));
  EXPECT_TRUE(NumberQ("-12"));
  EXPECT_FALSE(NumberQ("3.0"));
  EXPECT_FALSE(NumberQ("+3"));
  EXPECT_FALSE(NumberQ(".5"));
  EXPECT_FALSE(NumberQ("cat"));
  EXPECT_FALSE(NumberQ(""));
  EXPECT_FALSE(NumberQ("3cats"));
}

TEST(WordsTest, PrettyWords) {
  EXPECT_EQ(PrettyWords("BodyMass"), "body mass");
  EXPECT_EQ(PrettyWords("Mean Age"), "mean age");
  EXPECT_EQ(PrettyWords("BMI"), "BMI");
  EXPECT_EQ(PrettyWords("BMIs"), "b m is");
  EXPECT_EQ(PrettyWords("pH"), "p h");
  EXPECT_EQ(PrettyWords("X1"), "x1");
  EXPECT_EQ(PrettyWords("weight"), "weight");
  EXPECT_EQ(PrettyWords(""), "");
  // Letters outside A to Z are copied as they stand.
  EXPECT_EQ(PrettyWords("ÅgeMass"), "Åge mass");
}

TEST(WordsTest, RemoveDoubleSpaces) {
  EXPECT_EQ(RemoveDoubleSpaces("big     cat"), "big cat");
  EXPECT_EQ(RemoveDoubleSpaces("     "), " ");
  EXPECT_EQ(RemoveDoubleSpaces(""), "");
  EXPECT_EQ(RemoveDoubleSpaces("  a \t  b  "), " a \t b ");
}

}  // namespace

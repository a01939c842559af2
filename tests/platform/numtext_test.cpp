#include "platform/numtext.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

using Platform::FormatNumber;
using Platform::NumberText;
using Platform::TextToNumber;

namespace numtext_test {

struct FormatCase {
  double value;
  const char* pattern;
  const char* text;
};

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, WritesThePattern) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatNumber(c.value, c.pattern), c.text) << c.value << " with " << c.pattern;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatTest,
    ::testing::Values(
        FormatCase{3.14159265, "-0.000", "3.142"}, FormatCase{-3.14159265, "-0.000", "-3.142"},
        FormatCase{2.5, "-0.000", "2.500"}, FormatCase{2, "-0.00", "2.00"},
        FormatCase{-1.234, "-0.00", "-1.23"}, FormatCase{12345.678, "-0.00", "12345.68"},
        FormatCase{0.00001, "-0.0000", "0.0000"}, FormatCase{0.04567, "-0.0000", "0.0457"},
        FormatCase{1, "-0.0000", "1.0000"}, FormatCase{123456, "-0", "123456"},
        FormatCase{1234.5, "-0", "1235"}, FormatCase{-1234.5, "-0", "-1235"},
        FormatCase{2.5, "+0.000", "+2.500"}, FormatCase{-2.5, "+0.000", "-2.500"},
        FormatCase{0.5, "-0.0", "0.5"}, FormatCase{-0.001, "-0.00", "0.00"},
        FormatCase{2.675, "-0.00", "2.68"},  // stored below the half, read as it
        FormatCase{0.125, "-0.00", "0.13"},  // an exact half goes away from zero
        FormatCase{-0.125, "-0.00", "-0.13"}, FormatCase{-7.25, "0.0", "7.3"},
        FormatCase{0.5, ".000", ".500"}, FormatCase{1.5, ".000", "1.500"},
        FormatCase{1.645, "+0.000;-0.000;0.000", "+1.645"},
        FormatCase{-1.645, "+0.000;-0.000;0.000", "-1.645"},
        FormatCase{0, "+0.000;-0.000;0.000", "0.000"},
        FormatCase{-0.0001, "+0.000;-0.000;0.000", "0.000"},
        FormatCase{0.25, "+0.0000; -0.0000; 0.0000", "+0.2500"},
        FormatCase{-0.25, "+0.0000; -0.0000; 0.0000", " -0.2500"},
        FormatCase{0, "+0.0000; -0.0000; 0.0000", " 0.0000"},
        FormatCase{1.2, "#.###", "1.2"}, FormatCase{0.0625, "#.###", ".063"},
        // From 10^15 on an exponent with the figures a double holds.
        FormatCase{1e20, "-0", "1e+20"}, FormatCase{6e25, "-0", "6e+25"},
        FormatCase{-6e25, "-0.0", "-6e+25"}, FormatCase{123456789012345678.0, "0", "1.2345678901234568e+17"},
        // No more significant digits than a double holds: the rest are zeros,
        // not the digits of the binary value (0.1 is stored as
        // 0.1000000000000000055511151231257827...).
        FormatCase{0.1, "0.00000000000000000000", "0.10000000000000000000"},
        FormatCase{0.12345678901234568, "0.00000000000000000", "0.12345678901234568"},
        FormatCase{kNaN, "-0.00", "*"}, FormatCase{kInf, "-0.00", "Inf"},
        FormatCase{-kInf, "+0.00", "-Inf"}));

// Values that lie half-way at the digits shown, or within a few units of
// their last binary place of it, are rounded as the decimal they stand for,
// halves away from zero; values just off a half round as they lie.
INSTANTIATE_TEST_SUITE_P(
    Halves, FormatTest,
    ::testing::Values(
        // Stored a little below the half.
        FormatCase{1.005, "-0.00", "1.01"}, FormatCase{0.045, "-0.00", "0.05"},
        FormatCase{-1.005, "-0.00", "-1.01"}, FormatCase{-0.045, "-0.00", "-0.05"},
        FormatCase{12345.675, "-0.00", "12345.68"}, FormatCase{1234567.785, "-0.00", "1234567.79"},
        FormatCase{98765.4325, "-0.000", "98765.433"}, FormatCase{0.00012345, "-0.0000000", "0.0001235"},
        // 190.55 as a sum of squares forms it, two units of the last place low.
        FormatCase{190.55, "-0.0", "190.6"}, FormatCase{190.54999999999995, "-0.0", "190.6"},
        // Just off a half.
        FormatCase{2.67499999, "-0.00", "2.67"}, FormatCase{-2.67499999, "-0.00", "-2.67"},
        FormatCase{1.0049999999, "-0.00", "1.00"}, FormatCase{0.0449999999, "-0.00", "0.04"},
        FormatCase{190.549999999999, "-0.0", "190.5"}, FormatCase{2.6750000001, "-0.00", "2.68"},
        // Fifteen figures and more are rounded from the binary value.
        FormatCase{999999999999999.4, "-0", "999999999999999"}));

// Far from 1 a shown number takes an exponent: from 10^15 on with the figures
// a double holds, below 10^-5 with the figures the pattern shows.
INSTANTIATE_TEST_SUITE_P(
    Exponents, FormatTest,
    ::testing::Values(FormatCase{5.345e307, "-0.00", "5.345e+307"}, FormatCase{-1.071e308, "-0", "-1.071e+308"},
                      FormatCase{999999999999999.9, "-0", "1e+15"}, FormatCase{2.5e20, "+0.00", "+2.5e+20"},
                      FormatCase{1.2345e-6, "-0.000000000", "1.235e-06"},
                      FormatCase{-0.0000012, "-0.00000000", "-1.20e-06"},
                      FormatCase{0.0000012, "#.########", "1.2e-06"}, FormatCase{0.00001, "-0.000000", "0.000010"},
                      FormatCase{1e-320, "-0.0000", "0.0000"}, FormatCase{-3e-7, "-0.00", "0.00"}));

TEST(NumberTextTest, WritesWholeNumbersAsDigits) {
  EXPECT_EQ(NumberText(17), "17");
  EXPECT_EQ(NumberText(-3), "-3");
  EXPECT_EQ(NumberText(0), "0");
  EXPECT_EQ(NumberText(-0.0), "0");
}

TEST(NumberTextTest, WritesSevenSignificantDigits) {
  EXPECT_EQ(NumberText(0.5), "0.5");
  EXPECT_EQ(NumberText(1.0 / 3), "0.3333333");
  EXPECT_EQ(NumberText(0.1 + 0.2), "0.3");
  EXPECT_EQ(NumberText(123456.789), "123456.8");
  EXPECT_EQ(NumberText(0.00012345678), "0.0001234568");
  EXPECT_EQ(NumberText(1.5e-7), "1.5e-07");
  EXPECT_EQ(NumberText(1.2345678e20), "1.234568e+20");
  // Halves of the seventh figure, stored a little below them.
  EXPECT_EQ(NumberText(98765.435), "98765.44");
  EXPECT_EQ(NumberText(-0.33333335), "-0.3333334");
  EXPECT_EQ(NumberText(2.5e20), "2.5e+20");
  EXPECT_EQ(NumberText(std::nan("")), "*");
  EXPECT_EQ(NumberText(-kInf), "-Inf");
}

TEST(TextToNumberTest, ReadsTheNumberAtTheStart) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"0.25", 0.25}, {"0.25x", 0.25}, {"abc", 0},     {"", 0},       {"-0.2", -0.2},
               {"  12", 12},   {"+3", 3},       {".5", 0.5},    {"5.", 5},     {"1e3", 1000},
               {"1e", 1},      {"1e+", 1},      {"2E-2x", 0.02}, {"-", 0},      {".", 0},
               {"inf", 0},     {"nan", 0},      {"0x10", 0},    {"1e999", kInf}, {"1,5", 1},
               {"1e-999", 0},   {"-1e-999", 0},  {"123e-400", 0}, {"0.0001e-320", 0},
               {"123456789e301", kInf}, {"-1e400", -kInf},
               // Exponents beyond any integer, with the first figure away from the point.
               {"10e99999999999999999999", kInf}, {"-10e99999999999999999999", -kInf},
               {"0.01e-99999999999999999999", 0}};
  for (const Case& c : cases) EXPECT_EQ(TextToNumber(c.text), c.value) << '"' << c.text << '"';
}

// A typed text, and the number it is or the message that says it is none.
struct TypedCase {
  const char* text;
  double value;         // when it is a number
  const char* message;  // "" for a number
};

void ExpectRead(const std::vector<TypedCase>& cases, Platform::DecimalComma comma) {
  for (const TypedCase& c : cases) {
    const Platform::TypedNumber t = Platform::ReadTypedNumber(c.text, 7, comma);
    EXPECT_EQ(t.Message, c.message) << '"' << c.text << '"';
    EXPECT_EQ(t.IsNumber(), String(c.message).empty()) << '"' << c.text << '"';
    if (t.IsNumber()) {
      EXPECT_EQ(t.Value, c.value) << '"' << c.text << '"';
    }
  }
}

TEST(ReadTypedNumberTest, TakesOnlyAWholeNumberAndSaysWhatElseItIs) {
  ExpectRead({{"0.25", 0.25, ""},
               {"  -0.2\t", -0.2, ""},
               {"+3", 3, ""},
               {".5", 0.5, ""},
               {"5.", 5, ""},
               {"2E-2", 0.02, ""},
               {"1e-999", 0, ""},
               {"", 7, ""},  // an empty field stands for the value it is given
               {"   ", 7, ""},
               {"abc", 0, "\"abc\" is not a number."},
               {"0.25x", 0, "\"0.25x\" is not a number."},
               {"1,5", 0, "\"1,5\" is not a number."},
               {" 1 2 ", 0, "\"1 2\" is not a number."},
               {"-", 0, "\"-\" is not a number."},
               {".", 0, "\".\" is not a number."},
               {"1e", 0, "\"1e\" is not a number."},
               {"inf", 0, "\"inf\" is not a number."},
               {"nan", 0, "\"nan\" is not a number."},
               {"0x10", 0, "\"0x10\" is not a number."},
               {"1e999", 0, "\"1e999\" is too large a number."},
               {"-1e400", 0, "\"-1e400\" is too large a number."}},
             Platform::DecimalComma::NotANumber);
  // A number beyond the doubles keeps its infinity beside the message.
  EXPECT_EQ(Platform::ReadTypedNumber("-1e400").Value, -std::numeric_limits<double>::infinity());
}

TEST(ReadTypedNumberTest, TakesADecimalCommaWhereItCanBeNothingElseAndSaysWhatToTypeWhereItCould) {
  ExpectRead({{"0,3", 0.3, ""},
               {" -2,75 ", -2.75, ""},
               {"+1,5", 1.5, ""},
               {",5", 0.5, ""},
               {"5,", 5, ""},
               {"1,5e3", 1500, ""},
               {"0,300", 0.3, ""},      // no thousand starts with 0
               {"1234,567", 1234.567, ""},  // nor has four figures before a comma
               {"12,3456", 12.3456, ""},
               {"1,500", 0, "\"1,500\" is not a number: use a point for a decimal (1.500) and no comma between "
                            "thousands (1500)."},
               {"-12,345", 0, "\"-12,345\" is not a number: use a point for a decimal (-12.345) and no comma "
                              "between thousands (-12345)."},
               {"1,2,3", 0, "\"1,2,3\" is not a number."},
               {"1.5,2", 0, "\"1.5,2\" is not a number."},
               {"1,5x", 0, "\"1,5x\" is not a number."},
               {",", 0, "\",\" is not a number."},
               {"1e3,5", 0, "\"1e3,5\" is not a number."},
               {"1,5e999", 0, "\"1,5e999\" is too large a number."}},
             Platform::DecimalComma::Taken);
  // Unasked, a comma is no decimal point.
  EXPECT_EQ(Platform::ReadTypedNumber("0,3").Message, "\"0,3\" is not a number.");
}

TEST(TextToNumberTest, RoundTripsTheStandardText) {
  for (double v : {0.5, 17.0, -3.25, 0.3333333, 1234567.0, 1.5e-7, 1.234568e20})
    EXPECT_EQ(NumberText(TextToNumber(NumberText(v))), NumberText(v));
}

}  // namespace

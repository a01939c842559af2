/*
 * Checks the in-place transforms RealFFT and Fourier1 and the two integer shift functions against
 * known numbers. The arrays are 1-based: slot 0 is padding, so OneBased adds it and ExpectValues
 * skips it. RealFFT is compared with packed spectra, with its own inverse and with a directly
 * computed sum. Fourier1 works on interleaved real and imaginary parts and is checked with both
 * signs of the exponent.
 */
#include "numerics/fft.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using Numerics::BitwiseShiftLeft;
using Numerics::BitwiseShiftRight;
using Numerics::Fourier1;
using Numerics::RealFFT;

namespace fft_test {

// A 1-based array from its values.
std::vector<double> OneBased(const std::vector<double>& values) {
  std::vector<double> a{0.0};
  a.insert(a.end(), values.begin(), values.end());
  return a;
}

void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance) {
  // The extra one is slot 0. A failed ASSERT leaves only this helper, before the loop could index
  // past the end; the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size() + 1);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i + 1], expected[i], tolerance) << "element " << i + 1;
  }
}

// One forward transform. When the count of values is no power of two, packed is longer than
// values: five values give eight packed numbers, as if three zeros followed them.
struct PackedCase {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters and digits.
  const char* name;
  std::vector<double> values;
  std::vector<double> packed;  // also gives the extended length
  // 1e-6 goes with expected values written to six decimals; those written in full get a tighter
  // bound.
  double tolerance;
};

class RealFFTForward : public ::testing::TestWithParam<PackedCase> {};

TEST_P(RealFFTForward, GivesThePackedSpectrum) {
  const PackedCase& c = GetParam();
  std::vector<double> data = OneBased(c.values);
  RealFFT(data, 1);
  ExpectValues(data, c.packed, c.tolerance);
}

// The sixteen- and twelve-value spectra come from R's fft(x, inverse = TRUE)
// (the positive exponent), packed as (F0, F8, Re F1, Im F1, ..., Re F7, Im F7).
INSTANTIATE_TEST_SUITE_P(
    Cases, RealFFTForward,
    ::testing::Values(
        PackedCase{"FourValues", {1, 2, 3, 4}, {10, -2, -2, -2}, 1e-12},
        PackedCase{"PositiveExponent", {0, 1, 0, 0}, {1, -1, 0, 1}, 1e-12},
        PackedCase{"Impulse", {1, 0, 0, 0}, {1, 1, 1, 0}, 1e-12},
        PackedCase{"EightValues", {1, 2, 3, 4, 5, 6, 7, 8}, {36, -4, -4, -9.656854, -4, -4, -4, -1.656854}, 1e-6},
        PackedCase{"FiveValuesExtended", {3, 1, 4, 1, 5}, {14, 10, -2, 5.414214, 4, 0, -2, -2.585786}, 1e-6},
        PackedCase{"TwoValues", {2.5, -4}, {-1.5, 6.5}, 1e-15},
        PackedCase{"SixteenValues",
                   {3.5, -1.25, 2, 0.75, 4, -2.5, 1, 0, 5.5, 2.25, -3, 1.5, 0.25, 6, -0.5, 2},
                   {21.5, 4, 2.05485103621543, -2.30445047602484, 2.80545635173699, -3.09099025766973,
                    -12.208965259663, -0.695321601722438, 13.75, 0.25, 3.25921779135719, -2.38770975714756,
                    6.69454364826301, -0.0909902576697319, -1.1051035679096, -18.99683863145},
                   1e-12},
        PackedCase{"TwelveValuesExtended",
                   {1.5, -2, 0.5, 3, 2.5, -1, 4, 0, -0.75, 1.25, 2, -3},
                   {8, 11.5, -1.96291175063207, 7.64344346033626, -1.57322330470336, -1.32322330470336,
                    -1.57179058623954, -5.64825868952076, -3.25, -1.75, 13.8499651792916, -4.1837925954535,
                    -1.92677669529664, 1.67677669529664, -1.31526284241996, -0.892090445596478},
                   1e-12}),
    [](const ::testing::TestParamInfo<PackedCase>& info) { return info.param.name; });

TEST(RealFFT, InverseGivesBackTheValues) {
  // 2, 8 and 1024 are powers of two and keep their length; 5 grows to 8 and 1000 to 1024.
  for (const std::size_t count : {2u, 8u, 5u, 1024u, 1000u}) {
    std::vector<double> values(count);
    for (std::size_t i = 0; i < count; ++i) values[i] = std::sin(0.37 * i * i) + 0.01 * i;
    std::vector<double> data = OneBased(values);
    RealFFT(data, 1);
    // The inverse does its own scaling: the values are compared without dividing by the length.
    RealFFT(data, -1);
    std::size_t length = 1;
    while (length < count) length *= 2;
    ASSERT_EQ(data.size(), length + 1) << count;
    for (std::size_t i = 0; i < length; ++i) {
      // Elements past the original count are the zeros the extension added, and must come back as
      // zeros.
      EXPECT_NEAR(data[i + 1], i < count ? values[i] : 0.0, 1e-12) << count << " values, element " << i + 1;
    }
  }
}

// A long transform against the defining sum, at a few frequencies: the
// twiddle recurrence must keep its accuracy over many butterflies.
TEST(RealFFT, LongTransformMatchesTheDefiningSum) {
  const int n = 4096;
  std::vector<double> data(n + 1, 0.0);
  for (int j = 0; j < n; ++j) data[j + 1] = std::cos(0.001 * j * j) + 0.5 * std::sin(3.0 * j);
  // Copied first because RealFFT overwrites data, and the sum below needs the original values.
  const std::vector<double> values = data;
  RealFFT(data, 1);
  // Frequencies strictly between 0 and n / 2 = 2048, as those two share the first two slots. k =
  // 2047 reads the last pair, data[4095] and data[4096].
  for (const int k : {1, 37, 1000, 2047}) {
    // Summed in long double to keep the rounding of 4096 additions small beside the 1e-9
    // tolerance.
    long double re = 0;
    long double im = 0;
    for (int j = 0; j < n; ++j) {
      const long double angle = 2.0L * 3.14159265358979323846L * j * k / n;
      re += values[j + 1] * std::cos(angle);
      im += values[j + 1] * std::sin(angle);
    }
    EXPECT_NEAR(data[2 * k + 1], static_cast<double>(re), 1e-9) << "frequency " << k;
    EXPECT_NEAR(data[2 * k + 2], static_cast<double>(im), 1e-9) << "frequency " << k;
  }
}

TEST(RealFFT, FewerThanTwoValuesAreLeftAsTheyAre) {
  for (const int isign : {1, -1}) {
    // The braces list elements: slot 0 and one value. Below, none has slot 0 only, and empty lacks
    // even that.
    std::vector<double> one{0.0, 7.25};
    RealFFT(one, isign);
    EXPECT_EQ(one, (std::vector<double>{0.0, 7.25}));
    std::vector<double> none{0.0};
    RealFFT(none, isign);
    EXPECT_EQ(none.size(), 1u);
    std::vector<double> empty;
    RealFFT(empty, isign);
    EXPECT_TRUE(empty.empty());
  }
}

TEST(Fourier1, MatchesTheSumInBothDirections) {
  // Eight complex points as (re, im) pairs, the first being 1 + 0.5i.
  const std::vector<double> points{1, 0.5, -0.5, 2, 2, -1, 0, 1, 3.25, 0, -1, -2.5, 0.5, 0.75, 1.5, -0.25};
  // R: fft(z, inverse = TRUE) for isign = 1, fft(z) for isign = -1.
  const std::vector<double> plus{6.75, 0.5, -3.15165042944955, 3.59099025766973, 3, -2.25,
                                 -9.48007755419574, -4.00520382004282, 6.75, 0, 2.15165042944955,
                                 0.409009742330267, 0.5, 3.75, 1.48007755419574, 2.00520382004283};
  // Changing the sign of the exponent reverses the frequencies: pair k here is pair 8 - k of plus,
  // so k = 1 holds (1.48, 2.005), the last pair above.
  const std::vector<double> minus{6.75, 0.5, 1.48007755419574, 2.00520382004283, 0.5, 3.75,
                                  2.15165042944955, 0.409009742330268, 6.75, 0, -9.48007755419574,
                                  -4.00520382004283, 3, -2.25, -3.15165042944955, 3.59099025766973};
  std::vector<double> data = OneBased(points);
  Fourier1(data, 8, 1);
  ExpectValues(data, plus, 1e-12);
  data = OneBased(points);
  Fourier1(data, 8, -1);
  ExpectValues(data, minus, 1e-12);

  // Four points by hand, and the unscaled round trip.
  data = OneBased({1, 2, 3, -1, 0, 5, -2, 1});
  Fourier1(data, 4, 1);
  ExpectValues(data, {2, 7, 3, 2, 0, 7, -1, -8}, 1e-12);
  // Starts from the spectrum just computed. Neither direction divides by the count, so each
  // starting value returns times 4: 1, 2, 3, -1 become 4, 8, 12, -4.
  Fourier1(data, 4, -1);
  ExpectValues(data, {4, 8, 12, -4, 0, 20, -8, 4}, 1e-12);
}

TEST(Fourier1, LeavesDataItCannotTransformAlone) {
  const std::vector<double> start = OneBased({1, 2, 3, 4, 5, 6});
  std::vector<double> data = start;
  Fourier1(data, 1, 1);  // one point is its own transform
  EXPECT_EQ(data, start);
  // Three points would fit the six values exactly, so only the count can be the reason to refuse.
  Fourier1(data, 3, 1);  // not a power of two
  EXPECT_EQ(data, start);
  Fourier1(data, 4, 1);  // needs eight values, holds six
  EXPECT_EQ(data, start);
  Fourier1(data, 0, 1);
  EXPECT_EQ(data, start);
}

TEST(BitwiseShift, HalvesAndDoubles) {
  struct Case {
    // right and left are the expected results of shifting a by count in each direction.
    Integer a, count, right, left;
  };
  // The count of 70 must give 0 both ways, although a built-in shift by the type's width or more
  // is undefined.
  for (const Case& c : {Case{256, 1, 128, 512}, Case{256, 2, 64, 1024}, Case{7, 1, 3, 14}, Case{128, 0, 128, 128},
                        Case{1, 62, 0, Integer{1} << 62}, Case{5, 70, 0, 0}}) {
    EXPECT_EQ(BitwiseShiftRight(c.a, c.count), c.right) << c.a << " >> " << c.count;
    EXPECT_EQ(BitwiseShiftLeft(c.a, c.count), c.left) << c.a << " << " << c.count;
  }
  // The left shift works on the magnitude: 3 * 4 = 12, and a count of 0 still drops the sign. The
  // right shift keeps it.
  EXPECT_EQ(BitwiseShiftLeft(-3, 2), 12);
  EXPECT_EQ(BitwiseShiftLeft(-3, 0), 3);
  EXPECT_EQ(BitwiseShiftRight(-7, 1), -3);  // truncation toward zero
}

}  // namespace

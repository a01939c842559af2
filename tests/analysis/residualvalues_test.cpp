// What the Residuals dialog stores: the values of each type (missing where
// they cannot be scaled), full-precision texts that read back to the same
// double, the column naming that never writes over a column silently, and
// a column written into the data table and read again by another analysis.

#include "analysis/residualvalues.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "analysis/comparegroups.h"
#include "analysis_support.h"
#include "data/numbercell.h"

namespace residualvalues_test {

using CompareGroups::Compute;

using AnalysisTest::OpenData;

ResidualSeries Series(std::vector<Double> residuals, Double s) {
  ResidualSeries series;
  const std::size_t n = residuals.size();
  series.Present.assign(n, true);
  series.Present[0] = false;
  series.Residuals = residuals;
  series.Fits.assign(n, 10.0);
  series.HasFits = true;
  series.ResidualStandardDeviation = s;
  return series;
}

TEST(ResidualValues, ScaledValuesAreMissingWhenTheyCannotBeScaled) {
  ResidualSeries s = Series({0, 1, -2}, 0);
  EXPECT_EQ(StoredTexts(s, ResidualType::Standardized), (std::vector<String>{"", "", ""}));
  EXPECT_EQ(StoredTexts(s, ResidualType::Unstandardized), (std::vector<String>{"", "+1", "-2"}));
  s.ResidualStandardDeviation = std::numeric_limits<Double>::quiet_NaN();
  EXPECT_EQ(StoredTexts(s, ResidualType::Standardized), (std::vector<String>{"", "", ""}));
  // Studentized: a leverage of 1 (or a series without leverages) leaves the
  // cell empty.
  s.ResidualStandardDeviation = 2;
  s.Leverage = {0, 1, 0.75};
  EXPECT_EQ(StoredTexts(s, ResidualType::Studentized), (std::vector<String>{"", "", ""}));
  s.HasLeverage = true;
  EXPECT_EQ(StoredTexts(s, ResidualType::Studentized), (std::vector<String>{"", "", "-2"}));
  // No fits handed over: empty cells.
  s.HasFits = false;
  EXPECT_EQ(StoredTexts(s, ResidualType::Fits), (std::vector<String>{"", "", ""}));
  EXPECT_EQ(ResidualTypeFromText("standardized"), ResidualType::Standardized);
  EXPECT_EQ(ResidualTypeFromText("FITS"), ResidualType::Fits);
  EXPECT_EQ(ResidualTypeFromText("Studentized"), ResidualType::Studentized);
  // A text that names no kind was once read as studentized.
  for (const char* bad : {"", "Residuals", "Student"}) EXPECT_THROW(ResidualTypeFromText(bad), std::invalid_argument);
}

TEST(ResidualValues, FullPrecisionTextsReadBackExactly) {
  const struct {
    double x;
    bool plus;
    const char* text;
  } cases[] = {{0.1, false, "0.1"},          {-0.1, true, "-0.1"},
               {1.0 / 3, true, "+0.3333333333333333"},
               {0.1 + 0.2, false, "0.30000000000000004"},
               {1.5e-7, false, "0.00000015"}, {123456789012.5, false, "123456789012.5"},
               {1e21, false, "1000000000000000000000"},
               {0.0, true, "0"},              {-0.0, true, "0"},
               {std::numeric_limits<double>::infinity(), false, ""}};
  for (const auto& c : cases) EXPECT_EQ(FullPrecisionText(c.x, c.plus), c.text) << c.x;
  // Every text reads back to its double through the data table's reader.
  const double values[] = {2.0 / 3,    -1e-300,    5e-324, 1.7976931348623157e308, 4.35,  -7.000000000000001,
                           1234.5678, 1e15 + 0.5, 0.1 * 3, 9007199254740993.0,     2e-12, 0.000123456789};
  for (double x : values) {
    const String text = FullPrecisionText(x, true);
    Double back = 0;
    std::uint64_t key = 0;
    ASSERT_TRUE(ParseNumberCell(text, back, key)) << text;
    EXPECT_EQ(back, x) << text;
  }
}

TEST(ResidualValues, StoredTextsKeepTenFiguresAndDropTheRoundingNoise) {
  const double kInf = std::numeric_limits<double>::infinity();
  const struct {
    double x;
    bool plus;
    const char* text;
  } cases[] = {{0.9804999999999993, true, "+0.9805"},
               {44.55555555555556, false, "44.55555556"},
               {-44.55555555555556, true, "-44.55555556"},
               {1.0 / 3, true, "+0.3333333333"},
               {0.1 + 0.2, false, "0.3"},
               {-7.000000000000001, true, "-7"},
               {9.99999999996, false, "10"},
               {2.5, true, "+2.5"},
               {0.0, true, "0"},
               {-0.0, true, "0"},
               // Whole numbers are exact and keep every digit.
               {123456.0 * 123456.0, false, "15241383936"},
               {1e15 + 1, true, "+1000000000000001"},
               // From 10^7 on, three decimals as far as 15 figures: a fit of data
               // near 10^12 keeps the digits its differences need.
               {12345678.98765, false, "12345678.988"},
               {-987654321.123456, true, "-987654321.123"},
               {1e12 + 3.456, false, "1000000000003.46"},
               {1e12 + 3.45, true, "+1000000000003.45"},
               {999999.99999, false, "1000000"},
               // An exponent outside 1e-5 .. 1e15.
               {0.0000123456789012, false, "0.0000123456789"},
               {1.5e-7, true, "+1.5e-07"},
               {-8.881784197001252e-16, true, "-8.881784197e-16"},
               {1.2345678901234e20, false, "1.23456789e+20"},
               {1e300, false, "1e+300"},
               {5e-324, false, "4.940656458e-324"},
               // Rounding up would pass the largest double: the figures are cut.
               {1.7976931348623157e308, false, "1.797693134e+308"},
               {kInf, true, ""},
               {-kInf, true, ""},
               {std::numeric_limits<double>::quiet_NaN(), false, ""}};
  for (const auto& c : cases) EXPECT_EQ(StoredNumberText(c.x, c.plus), c.text) << c.x;
  // Every text is a number to the data table, within half a unit of the tenth figure.
  const double values[] = {2.0 / 3, -1e-300, 1.7976931348623157e308, 4.35, 1234.5678, 1e15 + 0.5, 2e-12,
                           0.000123456789, -98765.43210987};
  for (double x : values) {
    const String text = StoredNumberText(x, true);
    Double back = 0;
    std::uint64_t key = 0;
    ASSERT_TRUE(ParseNumberCell(text, back, key)) << text;
    EXPECT_LE(std::fabs(back - x), 5e-10 * std::fabs(x)) << text;
  }
}

TEST(ResidualValues, ANameInUseIsNeverTakenSilently) {
  auto data = OpenData("y,g,Residuals,Fits\n1,a,1,1\n2,b,2,2\n");
  EXPECT_EQ(ProposeColumnName(*data, "Res"), "Res");
  EXPECT_EQ(ProposeColumnName(*data, "fits"), "fits 2");
  EXPECT_EQ(ProposeColumnName(*data, ""), "Residuals 2");
  // Storing into an existing name is refused unless the caller says so.
  const std::vector<String> cells = {"", "+0.5", "-0.5"};
  EXPECT_FALSE(StoreColumn(*data, "FITS", cells, false));
  EXPECT_EQ(data->DataBox().Cell(0, 3), "1");
  EXPECT_EQ(data->DataBox().ColumnCount(), 4);
  EXPECT_TRUE(StoreColumn(*data, "FITS", cells, true));
  EXPECT_EQ(data->DataBox().Cell(0, 3), "+0.5");
  EXPECT_EQ(data->DataBox().Heading(3), "Fits");
  EXPECT_NE(ReplaceQuestion("Fits").find("\"Fits\""), String::npos);
}

TEST(ResidualValues, StoredResidualsAreReadByAnotherAnalysis) {
  // Group means 2.1 and 5.1: residuals -1, 0, +1 and -1, +1, stored without
  // the rounding of the decimal data (-1.0000000000000002 is "-1"), then
  // compared across the groups as a variable of their own.
  auto data = OpenData("y,g\n1.1,p\n2.1,p\n4.1,q\n3.1,p\n6.1,q\n");
  CompareGroupsSettings s;
  s.Variable = "y";
  s.Group = "g";
  const CompareGroupsResult r = Compute(*data, s);
  const ResidualSeries series =
      SeriesFromFits(data->Observations, r.Fitted);
  const String name = ProposeColumnName(*data, "Residuals");
  ASSERT_TRUE(StoreColumn(*data, name, StoredTexts(series, ResidualType::Unstandardized), false));
  EXPECT_EQ(data->DataBox().Heading(2), "Residuals");
  EXPECT_TRUE(data->DataBox().ColumnRightAligned(2));
  EXPECT_EQ(data->DataBox().ColumnWidths(), "80,80,80");
  const Integer v = data->ContinuousID("Residuals");
  ASSERT_GT(v, 0);
  const std::vector<String> column = {"-1", "0", "-1", "+1", "+1"};
  for (Integer i = 1; i <= data->Observations; ++i) {
    EXPECT_EQ(data->DataBox().Cell(i - 1, 2), column[static_cast<std::size_t>(i - 1)]) << i;
    EXPECT_NEAR(data->Continuous(v, i), r.Fitted.Residuals[static_cast<std::size_t>(i)], 1e-14) << i;
  }
  s.Variable = "Residuals";
  const CompareGroupsResult again = Compute(*data, s);
  ASSERT_TRUE(again.Anova.Analysed);
  EXPECT_EQ(again.Anova.SSB, 0);
  EXPECT_EQ(again.Anova.SSE, 4);
  EXPECT_NEAR(again.Anova.SSE, r.Anova.SSE, 1e-14);
  // A second store under the same wanted name goes to a new column.
  EXPECT_EQ(ProposeColumnName(*data, "residuals"), "residuals 2");
}

}  // namespace

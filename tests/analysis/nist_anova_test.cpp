// Certified values of the NIST Statistical Reference Datasets for the one-way
// analysis of variance (SiRstv, SmLs01 to SmLs09, AtmWtAg), through the
// Compare Groups computation on a data set read from text. Accuracy is in
// significant digits (the log relative error). The SmLs sets are made by
// their published rule: nine groups of 21, 201 or 2001 values, each group's
// first value its mean and the rest alternating 0.1 below and above it, the
// means 1.4, 1.3, 1.5, 1.3, ... added to 0, 1e6 or 1e12. Values near 1e12
// keep only four decimal digits in a double, so the higher-difficulty sets
// are graded at 3 digits; what is asked is that they are never wrong in
// sign, infinite or not a number.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/comparegroups.h"
#include "analysis_support.h"

namespace nist_anova_test {

using CompareGroups::Compute;

double Digits(double actual, double certified) {
  if (actual == certified) return 15;
  return -std::log10(std::fabs(actual - certified) / std::fabs(certified));
}

struct Certified {
  double ssb, sse, f, r2, residualSd;
};

// Data text "g,y" from groups of value texts.
String DataText(const std::vector<std::vector<String>>& groups) {
  String text = "g,y\n";
  for (std::size_t k = 0; k < groups.size(); ++k)
    for (const String& v : groups[k]) text += "t" + std::to_string(k + 1) + "," + v + "\n";
  return text;
}

void Grade(const char* name, const std::vector<std::vector<String>>& groups, const Certified& c, double digits) {
  SCOPED_TRACE(name);
  auto data = AnalysisTest::OpenData(DataText(groups));
  CompareGroupsSettings s;
  s.Variable = "y";
  s.Group = "g";
  const CompareGroupsResult r = Compute(*data, s);
  ASSERT_TRUE(r.Found);
  const OneWayAnova& a = r.Anova;
  ASSERT_TRUE(a.Analysed);
  EXPECT_EQ(a.Groups, static_cast<Integer>(groups.size()));
  EXPECT_TRUE(std::isfinite(a.F) && a.F > 0) << a.F;
  EXPECT_GE(Digits(a.F, c.f), digits) << "F " << a.F;
  EXPECT_GE(Digits(a.SSB, c.ssb), digits) << "between SS " << a.SSB;
  EXPECT_GE(Digits(a.SSE, c.sse), digits) << "within SS " << a.SSE;
  EXPECT_GE(Digits(a.RSquared, c.r2), digits) << "R-squared " << a.RSquared;
  EXPECT_GE(Digits(r.Fitted.ResidualStandardDeviation, c.residualSd), digits) << "residual SD " << r.Fitted.ResidualStandardDeviation;
}

std::vector<std::vector<String>> SmLs(const String& base, int perGroup) {
  // The means' last digits: 4, 3, 5, 3, 5, 3, 5, 3, 5 tenths.
  const int tenths[] = {4, 3, 5, 3, 5, 3, 5, 3, 5};
  std::vector<std::vector<String>> groups;
  for (int m : tenths) {
    std::vector<String> g{base + std::to_string(m)};
    for (int j = 1; j < perGroup; ++j) g.push_back(base + std::to_string(j % 2 ? m - 1 : m + 1));
    groups.push_back(g);
  }
  return groups;
}

// Certified: between SS, within SS, F, R-squared, residual SD.
const Certified kSmLs1 = {1.68, 1.8, 21.0, 4.82758620689655E-01, 0.1};
const Certified kSmLs2 = {16.08, 18.0, 201.0, 4.71830985915493E-01, 0.1};
const Certified kSmLs3 = {160.08, 180.0, 2001.0, 4.70712773465067E-01, 0.1};

TEST(NistAnova, LowerDifficultySmLs01To03) {
  Grade("SmLs01", SmLs("1.", 21), kSmLs1, 13);
  Grade("SmLs02", SmLs("1.", 201), kSmLs2, 13);
  Grade("SmLs03", SmLs("1.", 2001), kSmLs3, 13);
}

TEST(NistAnova, AverageDifficultySmLs04To06) {
  Grade("SmLs04", SmLs("1000000.", 21), kSmLs1, 9);
  Grade("SmLs05", SmLs("1000000.", 201), kSmLs2, 9);
  Grade("SmLs06", SmLs("1000000.", 2001), kSmLs3, 9);
}

TEST(NistAnova, HigherDifficultySmLs07To09) {
  Grade("SmLs07", SmLs("1000000000000.", 21), kSmLs1, 3);
  Grade("SmLs08", SmLs("1000000000000.", 201), kSmLs2, 3);
  Grade("SmLs09", SmLs("1000000000000.", 2001), kSmLs3, 3);
}

// The same sets judged against the exact statistics of the doubles read
// (groupcomparisons_reference.py, "as doubles"): every deviation is taken
// from a value of the data, where it is exact, so nothing is lost beyond
// the reading itself, and the table shows what R shows.
TEST(NistAnova, HigherDifficultyExactForTheDoublesRead) {
  struct Case {
    const char* name;
    int perGroup;
    double ssb, sse, f, r2;
    std::vector<String> between;  // the shown SS, MS and F of the group line
  };
  const Case cases[] = {
      {"SmLs07", 21, 1.68015626940147, 1.80009783733459, 21.0008118878188, 0.482768274347989,
       {"1.680", "0.2100", "21.00"}},
      {"SmLs08", 201, 16.0819142842042, 18.0009782462571, 201.013004095948, 0.471847108335396,
       {"16.08", "2.010", "201.0"}},
      {"SmLs09", 2001, 160.099494435725, 180.009782329194, 2001.13492622095, 0.470729572443813,
       {"160.1", "20.01", "2001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto data = AnalysisTest::OpenData(DataText(SmLs("1000000000000.", c.perGroup)));
    CompareGroupsSettings s;
    s.Variable = "y";
    s.Group = "g";
    const CompareGroupsResult r = Compute(*data, s);
    ASSERT_TRUE(r.Anova.Analysed);
    EXPECT_GE(Digits(r.Anova.SSB, c.ssb), 10) << r.Anova.SSB;
    EXPECT_GE(Digits(r.Anova.SSE, c.sse), 10) << r.Anova.SSE;
    EXPECT_GE(Digits(r.Anova.F, c.f), 10) << r.Anova.F;
    EXPECT_GE(Digits(r.Anova.RSquared, c.r2), 10) << r.Anova.RSquared;
    const ResultTable anova = AnovaRows(r.Anova, "g");
    ASSERT_GE(anova.size(), 2u);
    EXPECT_EQ(std::vector<String>(anova[1].begin() + 2, anova[1].begin() + 5), c.between);
  }
}

TEST(NistAnova, SiRstvResistivityByInstrument) {
  const std::vector<std::vector<String>> groups = {
      {"196.3052", "196.1240", "196.1890", "196.2569", "196.3403"},
      {"196.3042", "196.3825", "196.1669", "196.3257", "196.0422"},
      {"196.1303", "196.2005", "196.2889", "196.0343", "196.1811"},
      {"196.2795", "196.1748", "196.1494", "196.1485", "195.9885"},
      {"196.2119", "196.1051", "196.1850", "196.0052", "196.2090"}};
  Grade("SiRstv", groups,
        {5.11462616000000E-02, 2.16636560000000E-01, 1.18046237440255E+00, 1.90999039051129E-01,
         1.04076068334656E-01},
        12);
}

TEST(NistAnova, AtmWtAgAtomicWeightOfSilver) {
  const std::vector<std::vector<String>> groups = {
      {"107.8681568", "107.8681465", "107.8681572", "107.8681785", "107.8681446", "107.8681903",
       "107.8681526", "107.8681494", "107.8681616", "107.8681587", "107.8681519", "107.8681486",
       "107.8681419", "107.8681569", "107.8681508", "107.8681672", "107.8681385", "107.8681518",
       "107.8681662", "107.8681424", "107.8681360", "107.8681333", "107.8681610", "107.8681477"},
      {"107.8681079", "107.8681344", "107.8681513", "107.8681197", "107.8681604", "107.8681385",
       "107.8681642", "107.8681365", "107.8681151", "107.8681082", "107.8681517", "107.8681448",
       "107.8681198", "107.8681482", "107.8681334", "107.8681609", "107.8681101", "107.8681512",
       "107.8681469", "107.8681360", "107.8681254", "107.8681261", "107.8681450", "107.8681368"}};
  Grade("AtmWtAg", groups,
        {3.63834187500000E-09, 1.04951729166667E-08, 1.59467335677930E+01, 2.57426544538321E-01,
         1.51048314446410E-05},
        10);
}

}  // namespace

// Certified values of the NIST Statistical Reference Datasets for linear
// least squares. The accuracy asked of each set is in significant digits
// (the log relative error). The fits centre and scale x and solve in
// extended precision, so even the sets of higher difficulty are held well
// above the usual floors (7 digits for Filippelli's degree-10 polynomial,
// 5.5 for Wampler 5).

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numerics/regression.h"

namespace nist_regression_test {

using Numerics::OriginRegression;
using Numerics::PolynomialRegression;

// The fixtures sit in tests/numerics/data. The build names the test data
// folder by its absolute path; __FILE__ may be relative (compiler caches
// rewrite paths), so it is not used to find them.
std::string DataFolder() { return std::string(PARVEX_TEST_DATA) + "/../numerics/data/"; }

// Reads the columns of a fixture: one observation a line, '#' lines are notes.
std::vector<std::vector<double>> ReadColumns(const std::string& name, std::size_t columns) {
  std::vector<std::vector<double>> c(columns, std::vector<double>(1, 0.0));
  std::ifstream in(DataFolder() + name);
  EXPECT_TRUE(in.good()) << "cannot read " << name;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    for (std::size_t k = 0; k < columns; ++k) {
      double v = 0;
      fields >> v;
      c[k].push_back(v);
    }
  }
  return c;
}

// Significant digits of agreement (capped at 15 where they agree exactly).
double Digits(double actual, double certified) {
  if (actual == certified) return 15;
  if (certified == 0) return -std::log10(std::fabs(actual));
  return -std::log10(std::fabs(actual - certified) / std::fabs(certified));
}

struct Certified {
  const char* name;
  Integer degree;
  bool origin;
  std::vector<double> estimate, standardError;  // an SE of 0 is not graded
  double residualError;
  double digits, seDigits;
};

void Grade(const RegressionSolution& s, const Certified& c) {
  SCOPED_TRACE(c.name);
  ASSERT_FALSE(s.Singular);
  ASSERT_TRUE(s.Estimate && s.StandardError);
  ASSERT_EQ(s.Estimate->Number(), static_cast<Integer>(c.estimate.size()));
  for (std::size_t k = 0; k < c.estimate.size(); ++k) {
    double e = s.Estimate->Element[k + 1];
    EXPECT_GE(Digits(e, c.estimate[k]), c.digits) << "estimate " << k << ": " << e;
    if (c.standardError[k] != 0) {
      double se = s.StandardError->Element[k + 1];
      EXPECT_GE(Digits(se, c.standardError[k]), c.seDigits) << "standard error " << k << ": " << se;
    }
  }
  if (c.residualError != 0) {
    EXPECT_GE(Digits(s.ResidualError, c.residualError), c.seDigits) << "residual error " << s.ResidualError;
  } else {
    EXPECT_LT(s.ResidualError, 1e-8 * std::fabs(s.Estimate->Element[1]) + 1e-6);
  }
}

TEST(NistLinearRegression, LowerDifficulty) {
  auto norris = ReadColumns("norris.txt", 2);
  ASSERT_EQ(norris[0].size(), 37u);
  Grade(*PolynomialRegression(1, norris[1], norris[0]),
        {"Norris", 1, false, {-0.262323073774029, 1.00211681802045}, {0.232818234301152, 0.429796848199937E-03},
         0.884796396144373, 12, 12});

  auto pontius = ReadColumns("pontius.txt", 2);
  ASSERT_EQ(pontius[0].size(), 41u);
  Grade(*PolynomialRegression(2, pontius[1], pontius[0]),
        {"Pontius",
         2,
         false,
         {0.673565789473684E-03, 0.732059160401003E-06, -0.316081871345029E-14},
         {0.107938612033077E-03, 0.157817399981659E-09, 0.486652849992036E-16},
         0.205177424076185E-03,
         12,
         12});
}

TEST(NistLinearRegression, ThroughTheOrigin) {
  std::vector<double> x1 = {0}, y1 = {0};
  for (int i = 0; i <= 10; ++i) {
    x1.push_back(60 + i);
    y1.push_back(130 + i);
  }
  Grade(*OriginRegression(1, x1, y1),
        {"NoInt1", 1, true, {2.07438016528926}, {0.165289256198347E-01}, 3.56753034006338, 12, 12});
  Grade(*OriginRegression(1, {0, 4, 5, 6}, {0, 3, 4, 4}),
        {"NoInt2", 1, true, {0.727272727272727}, {0.420827318078432E-01}, 0.369274472937998, 12, 12});
}

TEST(NistLinearRegression, Filippelli) {
  auto filip = ReadColumns("filip.txt", 2);
  ASSERT_EQ(filip[0].size(), 83u);
  Grade(*PolynomialRegression(10, filip[1], filip[0]),
        {"Filip",
         10,
         false,
         {-1467.48961422980, -2772.17959193342, -2316.37108160893, -1127.97394098372, -354.478233703349,
          -75.1242017393757, -10.8753180355343, -1.06221498588947, -0.670191154593408E-01, -0.246781078275479E-02,
          -0.402962525080404E-04},
         {298.084530995537, 559.779865474950, 466.477572127796, 227.204274477751, 71.6478660875927, 15.2897178747400,
          2.23691159816033, 0.221624321934227, 0.142363763154724E-01, 0.535617408889821E-03, 0.896632837373868E-05},
         0.334801051324544E-02,
         11,
         11});
}

// Wampler 1 to 5: quintics on x = 0..20; 1 and 2 exact, 3 to 5 with a
// fixed pattern of deviations scaled by 1, 100 and 10000.
TEST(NistLinearRegression, Wampler) {
  const int deviation[21] = {759,  -2048, 2048, -2048, 2523, -2048, 2048, -2048, 1838, -2048, 2048,
                             -2048, 1838, -2048, 2048, -2048, 2523, -2048, 2048, -2048, 759};
  std::vector<double> x = {0}, y1 = {0}, y2 = {0}, y3 = {0}, y4 = {0}, y5 = {0};
  for (int i = 0; i <= 20; ++i) {
    double sum = 0, tenths = 0;
    for (int k = 0; k <= 5; ++k) {
      sum += std::pow(i, k);
      tenths += std::pow(i, k) * std::pow(10, 5 - k);  // exact integers
    }
    x.push_back(i);
    y1.push_back(sum);
    y2.push_back(tenths / 1e5);  // the nearest double to the decimal data
    y3.push_back(sum + deviation[i]);
    y4.push_back(sum + 100.0 * deviation[i]);
    y5.push_back(sum + 10000.0 * deviation[i]);
  }
  const std::vector<double> ones = {1, 1, 1, 1, 1, 1}, zeros = {0, 0, 0, 0, 0, 0};
  const std::vector<double> se3 = {2152.32624678170, 2363.55173469681, 779.343524331583,
                                   101.475507550350, 5.64566512170752, 0.112324854679312};
  auto scaled = [](const std::vector<double>& v, double f) {
    std::vector<double> r;
    for (double e : v) r.push_back(e * f);
    return r;
  };
  Grade(*PolynomialRegression(5, x, y1), {"Wampler1", 5, false, ones, zeros, 0, 12, 10});
  Grade(*PolynomialRegression(5, x, y2),
        {"Wampler2", 5, false, {1, 0.1, 0.01, 0.001, 1e-4, 1e-5}, zeros, 0, 12, 10});
  Grade(*PolynomialRegression(5, x, y3), {"Wampler3", 5, false, ones, se3, 2360.14502379268, 11, 12});
  Grade(*PolynomialRegression(5, x, y4), {"Wampler4", 5, false, ones, scaled(se3, 100), 236014.502379268, 11, 12});
  Grade(*PolynomialRegression(5, x, y5),
        {"Wampler5", 5, false, ones, scaled(se3, 10000), 23601450.2379268, 10, 12});
}

// Longley is a multiple regression (six predictors and a constant); it is
// graded here on the extended-precision least-squares core that the
// polynomial and logistic fits share.
TEST(NistLinearRegression, LongleyThroughTheLeastSquaresCore) {
  auto c = ReadColumns("longley.txt", 7);
  ASSERT_EQ(c[0].size(), 17u);
  Numerics::detail::LeastSquaresAccumulator core(7);
  for (std::size_t j = 1; j <= 16; ++j) {
    long double row[7] = {1, c[1][j], c[2][j], c[3][j], c[4][j], c[5][j], c[6][j]};
    core.Add(row, c[0][j]);
  }
  ASSERT_TRUE(core.FullRank());
  const double estimate[7] = {-3482258.63459582, 15.0618722713733,      -0.358191792925910E-01, -2.02022980381683,
                              -1.03322686717359, -0.511041056535807E-01, 1829.15146461355};
  const double standardError[7] = {890420.383607373,  84.9149257747669,  0.334910077722432E-01, 0.488399681651699,
                                   0.214274163161675, 0.226073200069370, 455.478499142212};
  auto b = core.Coefficients();
  auto v = core.InverseNormal();
  double s = std::sqrt(static_cast<double>(core.ResidualSumOfSquares()) / 9);
  EXPECT_GE(Digits(s, 304.854073561965), 10) << s;
  for (std::size_t k = 0; k < 7; ++k) {
    EXPECT_GE(Digits(static_cast<double>(b[k]), estimate[k]), 12) << "estimate " << k;
    EXPECT_GE(Digits(s * std::sqrt(static_cast<double>(v[k * 7 + k])), standardError[k]), 10) << "standard error " << k;
  }
}

}  // namespace

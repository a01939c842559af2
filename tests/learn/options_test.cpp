// The Learn windows read each menu option and tab caption once into an
// option: every text of a control names its option (letter case ignored),
// the option gives back the text the window shows, and a text that names
// none is refused rather than read as some option.

#include <gtest/gtest.h>

#include <stdexcept>

#include "learn/continuouscharts.h"
#include "learn/discretecalculator.h"
#include "learn/leastsquaresdemo.h"
#include "learn/noise.h"
#include "learn/randomnumbers.h"

namespace options_test {

TEST(LearnOptions, EachTextNamesItsOptionAndNoOtherTextDoes) {
  using ContinuousCharts::Density;
  using ContinuousCharts::Tail;
  for (const char* caption : {"Normal", "t", "Chi-Square", "F"})
    EXPECT_EQ(ContinuousCharts::DensityText(ContinuousCharts::DensityFromText(caption)), caption);
  EXPECT_EQ(ContinuousCharts::DensityFromText("chi-square"), Density::ChiSquare);
  for (const char* text : {"Left", "Interval", "Right"})
    EXPECT_EQ(ContinuousCharts::TailText(ContinuousCharts::TailFromText(text)), text);
  for (const char* caption : {"Normal", "Uniform", "Exponential"})
    EXPECT_EQ(Learn::RandomDistributionText(Learn::RandomDistributionFromText(caption)), caption);
  for (const char* colour : {"White", "Pink", "Brown"})
    EXPECT_EQ(Learn::NoiseColourText(Learn::NoiseColourFromText(colour)), colour);
  for (const char* method :
       {"Uniform", "Sum", "Voss", "Voss-McCartney", "Voss-McCartney White", "Discrete", "Continuous"})
    EXPECT_EQ(Learn::NoiseMethodText(Learn::NoiseMethodFromText(method)), method);
  EXPECT_EQ(DiscreteCalculator::PageFromText("Binomial"), CalculatorPage::Binomial);
  EXPECT_EQ(DiscreteCalculator::PageFromText("Poisson"), CalculatorPage::Poisson);
  EXPECT_EQ(LeastSquaresDemo::ObjectiveFromText("Residual Error"), LeastSquaresObjective::ResidualError);
  EXPECT_EQ(LeastSquaresDemo::ObjectiveFromText("R-Squared"), LeastSquaresObjective::RSquared);

  // "Voss-McCartney" once named both of its methods by its first 14 letters.
  for (const char* bad : {"", "Chi", "Student t"})
    EXPECT_THROW(ContinuousCharts::DensityFromText(bad), std::invalid_argument);
  for (const char* bad : {"", "Both", "Right tail"})
    EXPECT_THROW(ContinuousCharts::TailFromText(bad), std::invalid_argument);
  for (const char* bad : {"", "Gamma"}) EXPECT_THROW(Learn::RandomDistributionFromText(bad), std::invalid_argument);
  for (const char* bad : {"", "Blue"}) EXPECT_THROW(Learn::NoiseColourFromText(bad), std::invalid_argument);
  for (const char* bad : {"", "Voss-McCartney Pink", "Voss-McCartneyX"})
    EXPECT_THROW(Learn::NoiseMethodFromText(bad), std::invalid_argument);
  for (const char* bad : {"", "Normal"}) EXPECT_THROW(DiscreteCalculator::PageFromText(bad), std::invalid_argument);
  for (const char* bad : {"", "Residual"})
    EXPECT_THROW(LeastSquaresDemo::ObjectiveFromText(bad), std::invalid_argument);
}

}  // namespace

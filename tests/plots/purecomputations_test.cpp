// The plots' computations read the data set and nothing else: each runs here
// on a data set it can only read (one that wrote into it would not compile),
// and the observation behind each value travels in its own result.

#include <gtest/gtest.h>

#include <vector>

#include "data/datawindow.h"
#include "plots/factorwindow.h"
#include "plots/scatterwindow.h"
#include "plots/trivariatewindow.h"
#include "support/datasets.h"

namespace purecomputations_test {

// Observation 3 has no y, observation 4 no z.
const char* kData = "x,y,z,g\n1,2,3,a\n4,5,6,a\n7,*,9,b\n2,1,*,b\n3,3,3,b\n";

std::vector<Integer> Tail(const std::vector<Integer>& v) { return std::vector<Integer>(v.begin() + 1, v.end()); }

TEST(PlotComputations, ReadOnlyTheDataSetAndCarryTheirObservations) {
  const auto owned = TestDriver::DataSetFromText(kData);
  const DataWindow& data = *owned;

  ScatterSettings pairs;
  pairs.XVariable = "x";
  pairs.YVariable = "y";
  const ScatterResult scatter = Scatter::Compute(data, pairs);
  EXPECT_EQ(Tail(scatter.Map), (std::vector<Integer>{1, 2, 4, 5}));
  EXPECT_EQ(scatter.Map.size(), scatter.X.size());

  TrivariateSettings triples;
  triples.XVariable = "x";
  triples.YVariable = "y";
  triples.ZVariable = "z";
  const TrivariatePoints points = Trivariate::Compute(data, triples);
  EXPECT_EQ(Tail(points.Map), (std::vector<Integer>{1, 2, 5}));
  EXPECT_EQ(points.Z, (std::vector<double>{0, 3, 6, 3}));

  EffectsSettings levels;
  levels.Response = "y";
  levels.MainEffect = "g";
  const EffectsSummary effects = Effects::Compute(data, levels);
  ASSERT_TRUE(effects.Drawable);
  ASSERT_EQ(effects.Levels, 2);
  for (Integer l = 1; l <= 2; ++l) {
    const auto k = static_cast<std::size_t>(l);
    const bool a = effects.Names[k] == "a";
    EXPECT_EQ(effects.Counts[k], 2) << effects.Names[k];
    EXPECT_DOUBLE_EQ(effects.Means[k], a ? 3.5 : 2.0) << effects.Names[k];  // (2 + 5) / 2, (1 + 3) / 2
  }
}

}  // namespace

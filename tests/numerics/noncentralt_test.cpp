// The noncentral t upper tail where the power curve evaluates it: q the
// upper alpha point of t on df degrees of freedom, ncp = effect * sqrt(df + 1).

#include "numerics/noncentralt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace noncentralt_test {

using Numerics::NoncentralTCumulative;
using Numerics::NoncentralTUpper;

// {df, q = qt(1 - alpha, df), ncp, pt(q, df, ncp, lower.tail = FALSE)}
const double kTails[][4] = {
    {1, 6.3137515146750427, 0, 0.05},                                        // alpha .05
    {1, 31.820515953773957, 2.8284271247461901, 0.070810689903321786},       // alpha .01
    {1, 3.0776835371752532, 0.70710678118654752, 0.20876374056151147},       // alpha .10
    {4, 1.5332062740589439, 3.3541019662496845, 0.95376880058213957},        // alpha .10
    {9, 1.8331129326562371, 1.5811388300841897, 0.42728982677117845},        // alpha .05
    {9, 1.8331129326562371, 6.3245553203367587, 0.99998254090926554},        // alpha .05
    {19, 2.5394831906239626, 4.4721359549995794, 0.96530993023335886},       // alpha .01
    {24, 1.7108820799094284, 2.5, 0.7833861185710758},                       // alpha .05
    {49, 2.4048917595376685, 2.1213203435596425, 0.39608430199244052},       // alpha .01
    {49, 1.2990687847477497, 14.14213562373095, 1.0},                        // alpha .10
    {49, 1.6765508926168539, 0.14142135623730951, 0.066114086163421707},     // alpha .05
};

TEST(NoncentralT, UpperTailToNineDecimals) {
  for (const auto& c : kTails) EXPECT_NEAR(NoncentralTUpper(c[1], c[0], c[2]), c[3], 1e-9) << c[0] << " " << c[2];
}

// Below 0 the tail is read from the other end with the noncentrality's sign
// turned: pt(-1, 5, 1) and pt(-1, 5, -1); at 0 it is pnorm(-ncp).
TEST(NoncentralT, NegativeValuesAndTheEnds) {
  EXPECT_NEAR(NoncentralTCumulative(-1, 5, 1), 0.030807353260750215, 1e-10);
  EXPECT_NEAR(NoncentralTCumulative(-1, 5, -1), 0.51907385875789477, 1e-10);
  EXPECT_NEAR(NoncentralTCumulative(0, 7, 1.5), 0.066807201268858066, 1e-12);
  EXPECT_EQ(NoncentralTCumulative(INFINITY, 3, 1), 1);
  EXPECT_EQ(NoncentralTCumulative(-INFINITY, 3, 1), 0);
  EXPECT_TRUE(std::isnan(NoncentralTCumulative(1, 0, 1)));
}

}  // namespace

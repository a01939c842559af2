// The curve kinds of the Bivariate Plots window, read from the menu's texts.
#include "plots/scattercurves.h"

#include <gtest/gtest.h>

#include <set>

namespace scattercurves_test {

// Every row of the menu names its own kind, which gives the row back; the
// least-squares kinds are the rows that begin "LS" and the binned ones are
// "Mean", "Median" and "Density", as the drawing has always told them apart.
TEST(ScatterCurves, EveryMenuRowParsesToItsOwnKindAndBack) {
  const std::vector<String>& rows = ScatterCurves::MenuItems();
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(rows.front(), "None");
  std::set<ScatterCurveKind> kinds;
  for (const String& row : rows) {
    SCOPED_TRACE(row);
    const std::optional<ScatterCurveKind> kind = ScatterCurves::Parse(row);
    ASSERT_TRUE(kind.has_value());
    EXPECT_EQ(ScatterCurves::Text(*kind), row);
    kinds.insert(*kind);
    EXPECT_EQ(ScatterCurves::IsLeastSquares(*kind), row.rfind("LS ", 0) == 0);
    EXPECT_EQ(ScatterCurves::IsBinned(*kind), row == "Mean" || row == "Median" || row == "Density");
  }
  EXPECT_EQ(kinds.size(), rows.size());
}

// A text that names no curve is refused, not taken for a neighbour (an
// unknown text once drew "Join Points"); letter case does not matter.
TEST(ScatterCurves, ATextNamingNoCurveIsRefused) {
  for (const char* text : {"", "Join points ", "LS Linear(0,0)", "Loes", "LS", "Quadratic", "Power Law"}) {
    EXPECT_FALSE(ScatterCurves::Parse(text).has_value()) << "'" << text << "'";
  }
  EXPECT_EQ(ScatterCurves::Parse("ls linear (0,0)"), ScatterCurveKind::LSLinearOrigin);
  EXPECT_EQ(ScatterCurves::Parse("JOIN POINTS"), ScatterCurveKind::JoinPoints);
}

}  // namespace

// Correspondence analysis, without and with its window: the eigenvalues and
// coordinates against the SVD of the Pearson residuals
// (correspondence_reference.py), and the map and scree plot of Summarize >
// "Correspondence".

#include "analysis/correspondence.h"
#include "analysis/correspondencewindow.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "analysis_support.h"
#include "numerics/axes.h"
#include "platform/vectorpicture.h"
#include "support/driver.h"
#include "support/fixture.h"

namespace correspondence_test {

using AnalysisTest::OpenData;

// A data set of two variables A and B from a table of counts, one line per
// observation (rows named by `rows`, columns by `columns`).
String TableData(const std::vector<String>& rows, const std::vector<String>& columns,
                 const std::vector<std::vector<int>>& counts) {
  String text = "A,B\n";
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = 0; j < columns.size(); ++j)
      for (int c = 0; c < counts[i][j]; ++c) text += rows[i] + "," + columns[j] + "\n";
  return text;
}

// Rows R1 (28), R3 (27), R2 (22) and columns C2 (21), C3 (20), C1 (19), C4
// (17) in level order.
String ThreeByFour() {
  return TableData({"R1", "R2", "R3"}, {"C1", "C2", "C3", "C4"},
                   {{12, 5, 3, 8}, {4, 10, 6, 2}, {3, 6, 11, 7}});
}

void ExpectColumn(const Matrix& m, Integer column, const std::vector<double>& values) {
  ASSERT_EQ(m.Rows, static_cast<Integer>(values.size()));
  for (Integer a = 1; a <= m.Rows; ++a)
    EXPECT_NEAR(m.Cell(a, column), values[static_cast<std::size_t>(a - 1)], 1e-9) << a << ", " << column;
}

TEST(CorrespondenceAnalysis, ThreeByFourMatchesTheSvdOfTheResiduals) {
  auto data = OpenData(ThreeByFour());
  Correspondence::Analysis a = Correspondence::Compute(*data, {"A", "B"});
  ASSERT_TRUE(a.Ok);
  EXPECT_EQ(a.RowLabels, (std::vector<String>{"", "R1", "R3", "R2"}));
  EXPECT_EQ(a.ColumnLabels, (std::vector<String>{"", "C2", "C3", "C1", "C4"}));
  // svd((n - e) / sqrt(e))$d^2; the last is 0; they sum to chisq.test(t)$statistic.
  ASSERT_EQ(a.Eigen.size(), 4u);
  EXPECT_NEAR(a.Eigen[1], 12.1101585331, 1e-9);
  EXPECT_NEAR(a.Eigen[2], 5.04727528838, 1e-9);
  EXPECT_EQ(a.Eigen[3], 0);
  EXPECT_EQ(a.CCTEigen.Columns, 3);
  EXPECT_EQ(a.CTCEigen.Columns, 2);
  ExpectColumn(a.CCTEigen, 1, {-0.797714401403, 0.450915913407, 0.40040800795});
  ExpectColumn(a.CCTEigen, 2, {-0.00392047927479, -0.667851396934, 0.744284314933});
  ExpectColumn(a.CTCEigen, 1, {0.341472715594, 0.572020173148, -0.698373121479, -0.26165681572});
  ExpectColumn(a.CTCEigen, 2, {0.692045575728, -0.405194357457, 0.21528239985, -0.557264696635});
}

TEST(CorrespondenceAnalysis, SquareTablesSolveTheColumnSide) {
  auto data = OpenData(TableData({"r", "s"}, {"c", "d"}, {{10, 20}, {30, 40}}));
  // Levels by count: rows s (70), r (30); columns d (60), c (40).
  Correspondence::Analysis a = Correspondence::Compute(*data, {"A", "B"});
  ASSERT_TRUE(a.Ok);
  EXPECT_NEAR(a.Eigen[1], 50.0 / 63.0, 1e-12);  // the Pearson chi-square
  EXPECT_EQ(a.Eigen[2], 0);
  EXPECT_EQ(a.CTCEigen.Columns, 2);
  // Dimension 1 of the rows s and r, derived from the columns' vector.
  EXPECT_NEAR(std::fabs(a.CCTEigen.Cell(1, 1)), 0.547722557505, 1e-9);
  EXPECT_NEAR(std::fabs(a.CCTEigen.Cell(2, 1)), 0.836660026534, 1e-9);
  EXPECT_NEAR(a.CCTEigen.Cell(1, 2), 0, 1e-12);
  EXPECT_NEAR(a.CCTEigen.Cell(2, 2), 0, 1e-12);
}

// A table of two rows (or two columns) has one dimension: the second
// eigenvalue is 0 and no category has a coordinate other than 0 on it (the
// unit vector for that eigenvalue is the square roots of the proportions of
// the short side, not a dimension of the table).
TEST(CorrespondenceAnalysis, TablesOfTwoRowsOrColumnsHaveOneDimension) {
  // g1 (12), g2 (8) by A (8), B (7), C (5), and the same table turned.
  const std::vector<std::vector<int>> counts = {{7, 3, 2}, {1, 4, 3}};
  const std::vector<std::vector<int>> turned = {{7, 1}, {3, 4}, {2, 3}};
  struct Case {
    const char* what;
    String data;
    bool twoRows;
  };
  const std::vector<Case> cases = {
      {"two rows", TableData({"g1", "g2"}, {"A", "B", "C"}, counts), true},
      {"two columns", TableData({"A", "B", "C"}, {"g1", "g2"}, turned), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto data = OpenData(c.data);
    Correspondence::Analysis a = Correspondence::Compute(*data, {"A", "B"});
    ASSERT_TRUE(a.Ok);
    ASSERT_EQ(a.Eigen.size(), 3u);
    EXPECT_NEAR(a.Eigen[1], 4.21130952381, 1e-9);  // the Pearson chi-square
    EXPECT_EQ(a.Eigen[2], 0);
    const Matrix& groups = c.twoRows ? a.CCTEigen : a.CTCEigen;
    const Matrix& grades = c.twoRows ? a.CTCEigen : a.CCTEigen;
    ExpectColumn(groups, 1, {-0.632455532034, 0.774596669241});
    ExpectColumn(grades, 1, {-0.773683767723, 0.451146948238, 0.444836889946});
    ExpectColumn(groups, 2, {0, 0});
    ExpectColumn(grades, 2, {0, 0, 0});
  }
}

// An id of 3,000 levels by a factor of three: the eigen problem is the
// factor's, and no matrix of the id's levels squared is made (at 50,000
// levels it would have been 20 GB).
TEST(CorrespondenceAnalysis, AnIdByAFactorMakesNoMatrixOfTheIdsLevelsSquared) {
  String text = "A,B\n";
  for (int i = 0; i < 3000; ++i)
    for (int j = 0; j < 3; ++j)
      for (int c = 0; c < 1 + (i * 7 + j * 3) % 4; ++c) text += "id" + std::to_string(i) + ",f" + std::to_string(j) + "\n";
  auto data = OpenData(text);
  Correspondence::Analysis a = Correspondence::Compute(*data, {"A", "B"});
  ASSERT_TRUE(a.Ok);
  EXPECT_EQ(a.CCTEigen.Rows, 3000);
  EXPECT_EQ(a.CCTEigen.Columns, 2);
  EXPECT_EQ(a.CTCEigen.Rows, 3);
  EXPECT_LE(a.CCT.Rows * a.CCT.Columns, 9);
  EXPECT_EQ(a.CTC.Rows, 3);
  // The eigenvalues still add up to the table's chi-square.
  const double chi = a.Eigen[1] + a.Eigen[2] + a.Eigen[3];
  EXPECT_GT(chi, 0);
  EXPECT_NEAR(a.Eigen[3], 0, 1e-6 * chi);
}

TEST(CorrespondenceAnalysis, ADiagonalTableHasOrthonormalTiedDimensions) {
  // Both variables the same, with counts 5, 3, 2: eigenvalues n, n, 0.
  auto data = OpenData(TableData({"p", "q", "r"}, {"x"}, {{5}, {3}, {2}}));
  Correspondence::Analysis a = Correspondence::Compute(*data, {"A", "A"});
  ASSERT_TRUE(a.Ok);
  EXPECT_NEAR(a.Eigen[1], 10, 1e-9);
  EXPECT_NEAR(a.Eigen[2], 10, 1e-9);
  EXPECT_NEAR(a.Eigen[3], 0, 1e-9);
  double dot = 0, n1 = 0, n2 = 0;
  for (Integer b = 1; b <= 3; ++b) {
    dot += a.CTCEigen.Cell(b, 1) * a.CTCEigen.Cell(b, 2);
    n1 += a.CTCEigen.Cell(b, 1) * a.CTCEigen.Cell(b, 1);
    n2 += a.CTCEigen.Cell(b, 2) * a.CTCEigen.Cell(b, 2);
  }
  EXPECT_NEAR(dot, 0, 1e-9);
  EXPECT_NEAR(n1, 1, 1e-9);
  EXPECT_NEAR(n2, 1, 1e-9);
}

TEST(CorrespondenceAnalysis, TablesWithoutTwoRowsAndColumnsFail) {
  struct Case {
    const char* what;
    String data;
    const char* row;
  };
  const std::vector<Case> cases = {
      {"unknown variable", ThreeByFour(), "Z"},
      {"one row level", TableData({"r"}, {"c", "d"}, {{3, 4}}), "A"},
  };
  for (const Case& c : cases) {
    auto data = OpenData(c.data);
    EXPECT_FALSE(Correspondence::Compute(*data, {c.row, "B"}).Ok) << c.what;
  }
}

class CorrespondenceWindowTest : public WindowTest<CorrespondenceWindow> {
 protected:
  CorrespondenceWindow& Open(const String& text) {
    OpenWindowOn(text, "SummariseCorrespondence");
    return *window;
  }
  std::vector<String> Labels(const PlotClass& plot) {
    std::vector<String> out;
    for (const auto& s : *plot.Vectors)
      if (const auto* l = s->As<Platform::LabelShape>()) out.push_back(l->Text);
    return out;
  }
  int Squares(const PlotClass& plot, const Platform::Rgb& colour) {
    int n = 0;
    for (const auto& s : *plot.Vectors)
      if (const auto* r = s->As<Platform::BoxShape>(); r && r->FillColour == colour && r->Width == r->Height) ++n;
    return n;
  }
  int Discs(const PlotClass& plot, const Platform::Rgb& colour) {
    int n = 0;
    for (const auto& s : *plot.Vectors)
      if (const auto* e = s->As<Platform::EllipseShape>(); e && e->FillColour == colour) ++n;
    return n;
  }
};

TEST_F(CorrespondenceWindowTest, DrawsTheMapAndTheScreePlot) {
  // The last observation has no column level: it is not counted.
  CorrespondenceWindow& w = Open(ThreeByFour() + "R1,\n");
  EXPECT_EQ(w.Title(), "Correspondence");
  EXPECT_EQ(w.RowMenu->Text(), "A");
  EXPECT_EQ(w.ColumnMenu->Text(), "B");
  TestDriver::CanvasPicture(*w.PlotCanvas);
  std::vector<String> labels = Labels(*w.Plot);
  for (const char* l : {"R1", "R2", "R3", "C1", "C2", "C3", "C4", "Component 1", "Component 2"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), l), labels.end()) << l;
  EXPECT_EQ(Discs(*w.Plot, Numerics::GroupColour(40)), 3);
  EXPECT_EQ(Squares(*w.Plot, Numerics::GroupColour(122)), 4);
  EXPECT_EQ(Discs(*w.Plot, Numerics::GroupColour(122)), 0);
  // The map's ranges are the coordinates widened by a tenth each side.
  const double lo = -0.797714401403, hi = 0.572020173148;
  EXPECT_NEAR(w.Plot->Xmin, lo - 0.1 * (hi - lo), 1e-9);

  ASSERT_TRUE(TestDriver::ClickTab(w, "PlotPanel", "Scree"));
  TestDriver::CanvasPicture(*w.ScreeCanvas);
  EXPECT_EQ(w.ScreePlot->Xmax, 4);
  EXPECT_NEAR(w.ScreePlot->Ymax, 1.1 * 12.1101585331, 1e-8);
  EXPECT_EQ(Discs(*w.ScreePlot, Platform::Rgb{0, 0, 0}), 3);

  // A slice that leaves one row level: the analysis fails, the map is
  // empty and the scree plot keeps the eigenvalues it had.
  auto slice = std::make_unique<AnalysisTest::TickSlice>("A", std::vector<String>{"R1"});
  data->AddSlice(slice.get());
  data->UpdateSliced();
  TestDriver::CanvasPicture(*w.ScreeCanvas);
  EXPECT_NEAR(w.ScreePlot->Ymax, 1.1 * 12.1101585331, 1e-8);
  TestDriver::CanvasPicture(*w.PlotCanvas);
  EXPECT_TRUE(Labels(*w.Plot).empty());
  data->RemoveSlice(1);
}

// Categories at one place: R1 and R2 have the same profile, so their points
// coincide, and a row and a column level share the name "Brown". No two
// labels print over each other, and the two kinds of point differ in shape.
TEST_F(CorrespondenceWindowTest, LabelsAtOnePlaceAreMovedApart) {
  CorrespondenceWindow& w = Open(TableData({"R1", "R2", "Brown", "R4"}, {"Brown", "C2", "C3"},
                                           {{4, 2, 2}, {8, 4, 4}, {1, 6, 2}, {2, 1, 7}}));
  w.SetSize(430, 400);
  TestDriver::CanvasPicture(*w.PlotCanvas);
  struct Box {
    String text;
    double left, top, right, bottom;
  };
  std::vector<Box> boxes;
  const PlotClass& p = *w.Plot;
  for (const auto& s : *p.Vectors)
    if (const auto* l = s->As<Platform::LabelShape>();
        l && (l->Text == "Brown" || l->Text[0] == 'R' || l->Text[0] == 'C') && l->Text.rfind("Component", 0) != 0) {
      const double half = p.StringWidth(l->Text) / 2;
      boxes.push_back({l->Text, l->X - half, l->Y - p.TextAscent(), l->X + half, l->Y - p.TextAscent() + p.TextHeight()});
    }
  ASSERT_EQ(boxes.size(), 7u);
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const Box &a = boxes[i], &b = boxes[j];
      EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
          << a.text << " over " << b.text;
    }
  EXPECT_EQ(Discs(p, Numerics::GroupColour(40)), 4);
  EXPECT_EQ(Squares(p, Numerics::GroupColour(122)), 3);
}

// A level named as users name their arms, long and with spaces, whose point
// lies at the map's left or right side: its label moves in to show whole
// inside the plot, neither off the picture nor over the axis.
// A survey answer of a hundred characters is wider than the plot: its label
// keeps its start and its end about an ellipsis, inside the plot, not over
// the axis; the short labels beside it show whole.
TEST_F(CorrespondenceWindowTest, ALabelWiderThanThePlotIsCutInsideIt) {
  const String answer =
      "A very long answer category that a survey designer wrote out in full so that it runs to 100 chars.xx";
  CorrespondenceWindow& w = Open(TableData({"Drug A low", "Drug B high", answer}, {"F", "M"}, {{7, 7}, {2, 11}, {11, 2}}));
  TestDriver::CanvasPicture(*w.PlotCanvas);
  const PlotClass& p = *w.Plot;
  std::size_t cut = 0, whole = 0;
  for (const auto& s : *p.Vectors)
    if (const auto* l = s->As<Platform::LabelShape>()) {
      const auto box = PlotClass::LabelBox(*l);
      if (const std::size_t dots = l->Text.find("\xE2\x80\xA6"); dots != String::npos) {
        EXPECT_TRUE(answer.starts_with(l->Text.substr(0, dots)) && dots >= 10) << l->Text;
        EXPECT_TRUE(answer.ends_with(l->Text.substr(dots + 3)) && l->Text.ends_with("chars.xx")) << l->Text;
        EXPECT_GE(box.Left, p.Left) << l->Text;
        EXPECT_LE(box.Right, p.Right) << l->Text;
        ++cut;
      } else if (l->Text == "Drug A low" || l->Text == "Drug B high" || l->Text == "F" || l->Text == "M") {
        ++whole;
      }
    }
  EXPECT_EQ(cut, 1u);
  EXPECT_EQ(whole, 4u);
}

TEST_F(CorrespondenceWindowTest, ALongLabelAtTheMapsSideShowsWholeInsideThePlot) {
  const String placebo = "Placebo arm with a very long level name for testing cuts xyz";
  const std::vector<String> levels = {"Drug A low", "Drug B high", placebo, "F", "M"};
  CorrespondenceWindow& w = Open(TableData({levels[0], levels[1], placebo}, {"F", "M"}, {{7, 7}, {2, 11}, {11, 2}}));
  TestDriver::CanvasPicture(*w.PlotCanvas);
  const PlotClass& p = *w.Plot;
  std::size_t found = 0;
  for (const auto& s : *p.Vectors)
    if (const auto* l = s->As<Platform::LabelShape>();
        l && std::find(levels.begin(), levels.end(), l->Text) != levels.end()) {
      const auto box = PlotClass::LabelBox(*l);
      EXPECT_GE(box.Left, p.Left) << l->Text;
      EXPECT_LE(box.Right, p.Right) << l->Text;
      ++found;
    }
  EXPECT_EQ(found, levels.size());
}

// ---- A large data set: the analysis is worked out beside the main thread ----

using AnalysisTest::HeldWork;

class CorrespondenceLargeTest : public CorrespondenceWindowTest {
 protected:
  CorrespondenceWindow& OpenLarge() {
    OpenWindowOn(AnalysisTest::LargeGroupedData(), "SummariseCorrespondence");
    return *window;
  }
};

// What the analysis shown holds: its labels, eigenvalues and coordinates.
struct Shown {
  bool Ok;
  std::vector<String> Rows, Columns;
  std::vector<Double> Numbers;
  bool operator==(const Shown&) const = default;
};
Shown ShownBy(const CorrespondenceWindow& w) {
  const Correspondence::Analysis& a = w.Last;
  Shown s{a.Ok, a.RowLabels, a.ColumnLabels, a.Eigen};
  for (const Matrix* m : {&a.CCTEigen, &a.CTCEigen})
    for (Integer r = 1; r <= m->Rows; ++r)
      for (Integer c = 1; c <= m->Columns; ++c) s.Numbers.push_back(m->Cell(r, c));
  return s;
}

void ExpectTheDirectAnalysis(CorrespondenceWindow& w) {
  const Shown beside =
      AnalysisTest::ExpectBesideAsDirect(w, [&] { w.UpdateWindow(); }, [&] { return ShownBy(w); });
  EXPECT_TRUE(beside.Ok);
}

TEST_F(CorrespondenceLargeTest, ALargeAnalysisIsWorkedOutBesideWhileTheWindowAnswersAndANewChoiceReplacesIt) {
  HeldWork held;
  CorrespondenceWindow& w = OpenLarge();
  // At work: no analysis of other choices, the pointer says so, and the
  // window takes the next choice at once.
  EXPECT_TRUE(w.Computing());
  EXPECT_TRUE(w.ShowsWorking());
  EXPECT_FALSE(w.Last.Ok);
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "RowMenu", "g"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColumnMenu", "h"));
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(w, held);
  TestDriver::Settle();
  EXPECT_EQ(w.Last.RowLabels, (std::vector<String>{"", "u", "v", "w"}));
  ExpectTheDirectAnalysis(w);
}

// Variables with empty and "*" cells and a numeric one with cells that are
// no numbers, inside a slice and without.
TEST_F(CorrespondenceLargeTest, EveryPairBesideIsTheOneWorkedOutDirectly) {
  HeldWork held;
  held.released = true;
  CorrespondenceWindow& w = OpenLarge();
  AnalysisTest::TickSlice slice("s", {"in"});
  for (const bool sliced : {false, true}) {
    if (sliced) {
      data->AddSlice(&slice);
      data->UpdateSliced();
    }
    for (const auto& [row, column] : {std::pair{"g", "h"}, {"h", "g"}}) {
      SCOPED_TRACE(String(row) + " by " + column + (sliced ? " sliced" : ""));
      ASSERT_TRUE(TestDriver::PickPopUpRow(w, "RowMenu", row));
      ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColumnMenu", column));
      ExpectTheDirectAnalysis(w);
    }
  }
  data->RemoveSlice(1);
}

TEST_F(CorrespondenceLargeTest, CopyDuringALargeAnalysisTakesThePictureOfTheAnalysis) {
  HeldWork held;
  CorrespondenceWindow& w = OpenLarge();
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "RowMenu", "g"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColumnMenu", "h"));
  AnalysisTest::ExpectACopyDuringTheWorkWaitsForIt(w, held);
  EXPECT_EQ(Squares(*w.Plot, Numerics::GroupColour(122)), 4);
}

// Filling the menus at opening works out no analysis of the menus half
// filled: one analysis, of the pair shown.
TEST_F(CorrespondenceLargeTest, OpeningWorksOutOneAnalysis) {
  HeldWork held;
  CorrespondenceWindow& w = OpenLarge();
  ASSERT_TRUE(held.Started(1));
  held.released = true;
  Platform::Background::WaitForAll();
  TestDriver::Settle();
  EXPECT_EQ(held.started.load(), 1);
  EXPECT_EQ(held.cancelled.load(), 0);
  EXPECT_TRUE(w.Last.Ok);
}

TEST_F(CorrespondenceLargeTest, ClosingTheWindowStopsTheWorkOfItsAnalysis) {
  HeldWork held;
  OpenLarge();
  AnalysisTest::ExpectClosingStopsTheWork(held);
}

// The copy of a large data set is made a part at each turn of the event
// loop; a cell edited in between (its levels unchanged) is in the analysis.
TEST_F(CorrespondenceLargeTest, ACellEditedWhileTheDataAreCopiedIsInTheAnalysis) {
  AnalysisTest::SmallCopySteps steps(CorrespondenceWindow::CellsCopiedAtOnce, 50);
  HeldWork held;
  CorrespondenceWindow& w = OpenLarge();
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "RowMenu", "g"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColumnMenu", "h"));
  AnalysisTest::ExpectACellEditedDuringTheCopyInTheResult(
      w, held, [&] { ASSERT_TRUE(data->EditCell(0, data->VariableID("g") - 1, "u")); },
      [&] { w.UpdateWindow(); }, [&] { return ShownBy(w); });
}

}  // namespace

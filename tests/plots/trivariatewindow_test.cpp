// The Trivariate Plots window driven as a user drives it: menus, drags,
// clicks and keys. The picture is read back from the plot's recorded shapes
// and dots; the projections were worked out by hand from the view's
// formulas, the fitted surfaces are R's lm and predict.
#include "plots/trivariatewindow.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "../analysis/analysis_support.h"
#include "platform/vectorpicture.h"
#include "plots/heldpicture.h"
#include "plots/optionkinds.h"
#include "plots/plotshapes.h"
#include "support/datasets.h"
#include "support/driver.h"
#include "support/fixture.h"

namespace trivariatewindow_test {

using Platform::BoxShape;
using Platform::EllipseShape;
using Platform::LabelShape;
using Platform::SegmentShape;

const Platform::Rgb kMeshGrey{102, 102, 102};

// Columns Z, X, Y in that order, so that the window opens on them as Z, X, Y.
String Triples(const std::vector<double>& z, const std::vector<double>& x, const std::vector<double>& y) {
  std::ostringstream s;
  s << "Age\tHeight\tWeight\n";
  for (std::size_t i = 0; i < z.size(); ++i) s << z[i] << "\t" << x[i] << "\t" << y[i] << "\n";
  return s.str();
}

class TrivariateTest : public WindowTest<Plot3DWindow> {
 protected:
  void Open(const String& text) { OpenWindowOn(text, "VisualiseScatterPlot3D"); }
  void PaintScatter() { TestDriver::CanvasPicture(*window->Plot3DCanvas); }
  void PaintBubbles() {
    ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Bubble"));
    TestDriver::CanvasPicture(*window->BubbleCanvas);
  }
  const PlotClass& Plot() { return *window->Plot; }
  template <class T>
  std::vector<const T*> Shapes() {
    std::vector<const T*> out;
    for (const auto& s : *Plot().Vectors) {
      if (const T* t = s->template As<T>()) out.push_back(t);
    }
    return out;
  }
  std::vector<const SegmentShape*> MeshSegments() {
    std::vector<const SegmentShape*> out;
    for (const SegmentShape* s : Shapes<SegmentShape>()) {
      if (s->BorderColour == kMeshGrey) out.push_back(s);
    }
    return out;
  }
  bool HasLabel(const String& text) {
    for (const LabelShape* l : Shapes<LabelShape>()) {
      if (l->Text == text) return true;
    }
    return false;
  }
};

// The quadratic fixture: x, y, z of the surface fits below.
const std::vector<double> kQx = {1, 2, 3, 4, 5, 1, 3, 5};
const std::vector<double> kQy = {2, 1, 4, 3, 5, 5, 2, 1};
const std::vector<double> kQz = {3.1, 2.9, 8.2, 7.9, 14.8, 9.1, 4.2, 5.0};

TEST_F(TrivariateTest, OpensOnZThenXThenY) {
  struct Case {
    const char* header;
    const char* z;
    const char* x;
    const char* y;
  };
  for (const Case& c : {Case{"Age\tHeight\tWeight", "Age", "Height", "Weight"},
                        Case{"Observation\tAge\tHeight", "Age", "Height", "Observation"}}) {
    Open(String(c.header) + "\n1\t2\t3\n4\t5\t7\n");
    EXPECT_EQ(window->Title(), "Trivariate Plots");
    EXPECT_EQ(window->ZVariableMenu->Text(), c.z);
    EXPECT_EQ(window->XVariableMenu->Text(), c.x);
    EXPECT_EQ(window->YVariableMenu->Text(), c.y);
    EXPECT_EQ(window->ScatterFitMenu->Text(), "None");
    EXPECT_EQ(window->ZTransformMenu->RowCount(), 10);
    EXPECT_EQ(window->PlotPanel->ShownCaption(), "Scatter");
    window->Close();
  }
}

// With "Observation" as X a grey path joins the complete observations in
// order, bridging the incomplete one.
TEST_F(TrivariateTest, ObservationPathBridgesGaps) {
  Open("Observation\tAge\tHeight\n1\t3\t5\n2\t\t4\n3\t1\t6\n4\t2\t2\n");
  Pick("XVariableMenu", "Observation");
  PaintScatter();
  EXPECT_EQ(Plot().SObs.size(), 4u);
  EXPECT_EQ(MeshSegments().size(), 2u);
  Pick("XVariableMenu", "Height");
  PaintScatter();
  EXPECT_EQ(MeshSegments().size(), 0u);
}

// The view at the opening angles on the 560 × 402 canvas.
TEST_F(TrivariateTest, ProjectionAtTheOpeningAngles) {
  // Observation 1 at the minimum of every variable, so at the corner (-1, -1, -1).
  Open(Triples({1, 5, 3}, {10, 20, 40}, {0, 7, 2}));
  PaintScatter();
  EXPECT_DOUBLE_EQ(window->View.Magnification, 8040);
  EXPECT_DOUBLE_EQ(window->View.CX, 280);
  EXPECT_DOUBLE_EQ(window->View.CY, 201);
  struct Case {
    double x, y, z, column, row;
  };
  for (const Case& c : {Case{0, 0, 0, 280, 201}, Case{0, 0, 1, 280, 102.99082571},
                        Case{1, 0, 0, 345.35140839, 219.11254161}, Case{0, 1, 0, 202.52672709, 216.23343934},
                        Case{-1, -1, -1, 291.88454068, 264.39414421}}) {
    ScreenPoint p = window->View.ScreenCoords(c.x, c.y, c.z);
    EXPECT_NEAR(p.Column, c.column, 1e-7) << c.x << c.y << c.z;
    EXPECT_NEAR(p.Row, c.row, 1e-7) << c.x << c.y << c.z;
  }
  // The dot records hold the truncated pixel of the projection.
  ASSERT_EQ(Plot().SX.size(), 4u);
  EXPECT_EQ(Plot().SX[1], 291);
  EXPECT_EQ(Plot().SY[1], 264);
  EXPECT_EQ(Plot().SObs[1], 1);
  // Axis lines and titles; transforms show in the titles.
  EXPECT_TRUE(HasLabel("Height"));
  EXPECT_TRUE(HasLabel("Weight"));
  Pick("ZTransformMenu", "Log10");
  Pick("YTransformMenu", "Square");
  PaintScatter();
  EXPECT_TRUE(HasLabel("Log10(Age)"));
  EXPECT_TRUE(HasLabel("Square(Weight)"));
  EXPECT_EQ(MeshSegments().size(), 0u);
}

// 30 pixels of drag turn by a radian; the view shows the dragged angles while
// the drag lasts and commits them at the release.
TEST_F(TrivariateTest, DraggingTurnsTheView) {
  Open(Triples({1, 5, 3}, {10, 20, 40}, {0, 7, 2}));
  PaintScatter();
  const double theta = window->View.Theta, phi = window->View.Phi;
  EXPECT_DOUBLE_EQ(theta, 3.8415926535897933);
  EXPECT_DOUBLE_EQ(phi, -1.335176877775662);
  TestDriver::DragInCanvas(*window->Plot3DCanvas, 100, 100, 130, 100);
  EXPECT_DOUBLE_EQ(window->View.Theta, theta + 1);
  EXPECT_DOUBLE_EQ(window->View.Phi, phi);
  EXPECT_DOUBLE_EQ(window->View.SinTheta, std::sin(theta + 1));
  PaintScatter();
  // (1, 0, 0) at the turned view, worked out by hand.
  ScreenPoint p = window->View.ScreenCoords(1, 0, 0);
  EXPECT_NEAR(p.Column, 379.50648070, 1e-7);
  EXPECT_NEAR(p.Row, 197.98187250, 1e-7);
  TestDriver::DragInCanvas(*window->Plot3DCanvas, 100, 100, 100, 40);
  EXPECT_DOUBLE_EQ(window->View.Theta, theta + 1);
  EXPECT_DOUBLE_EQ(window->View.Phi, phi - 2);
  EXPECT_DOUBLE_EQ(window->View.CosPhi, std::cos(phi - 2));
}

// A turning drag over many points draws an even sample of them, the same
// every frame, and the release draws every point again.
TEST_F(TrivariateTest, ATurnOfManyPointsDrawsASampleUntilTheRelease) {
  const Integer n = Plot3DWindow::kPointsWhileTurning + 1;
  std::vector<double> z, x, y;
  for (Integer i = 0; i < n; ++i) {
    z.push_back(static_cast<double>(i % 97));
    x.push_back(static_cast<double>(i % 89));
    y.push_back(static_cast<double>(i % 83));
  }
  Open(Triples(z, x, y));
  PaintScatter();
  const auto points = [&] { return Shapes<EllipseShape>().size(); };
  EXPECT_EQ(points(), static_cast<std::size_t>(n));
  Platform::PointerEvent press;
  press.X = 100;
  press.Y = 100;
  window->Plot3DCanvas->DeliverPress(press);
  window->Plot3DCanvas->DeliverDrag(110, 100);
  PaintScatter();
  const std::size_t turning = points();
  EXPECT_EQ(turning, static_cast<std::size_t>((n + 1) / 2));  // every second point
  window->Plot3DCanvas->DeliverDrag(120, 104);
  PaintScatter();
  EXPECT_EQ(points(), turning);
  window->Plot3DCanvas->DeliverRelease(120, 104);
  PaintScatter();
  EXPECT_EQ(points(), static_cast<std::size_t>(n));
}

// Turns that bring two axis ends together on the screen (x and y, y and z,
// x and z): the three titles are all drawn, inside the canvas, and no two of
// them cover each other.
TEST_F(TrivariateTest, TitlesOfAxisEndsTurnedTogetherStayApart) {
  struct Turn {
    double right, down;
  };
  for (const Turn& t : {Turn{48, -7}, Turn{30, -31}, Turn{72, 20}, Turn{162, 65}}) {
    Open("Sepal.Length\tSepal.Width\tPetal.Length\n5.1\t3.5\t1.4\n7\t3.2\t4.7\n6.3\t3.3\t6\n4.9\t2.5\t4.5\n");
    TestDriver::DragInCanvas(*window->Plot3DCanvas, 200, 200, 200 + t.right, 200 + t.down);
    PaintScatter();
    std::vector<const LabelShape*> titles = Shapes<LabelShape>();
    ASSERT_EQ(titles.size(), 3u) << t.right << ", " << t.down;
    for (std::size_t i = 0; i < titles.size(); ++i) {
      const TextBounds a = BoundsOf(*titles[i]);
      EXPECT_GE(a.Left, 0) << titles[i]->Text;
      EXPECT_GE(a.Top, 0) << titles[i]->Text;
      EXPECT_LE(a.Right, Plot().SurfaceWidth()) << titles[i]->Text;
      EXPECT_LE(a.Bottom, Plot().SurfaceHeight()) << titles[i]->Text;
      for (std::size_t j = 0; j < i; ++j) {
        EXPECT_FALSE(a.Overlaps(BoundsOf(*titles[j])))
            << titles[i]->Text << " over " << titles[j]->Text << " after " << t.right << ", " << t.down;
      }
    }
    window->Close();
  }
}

// A long heading's title stays on the canvas, its light box too: one that
// fits the canvas moves in from the edge its axis end puts it past and shows
// whole; one wider than the canvas is cut about an ellipsis to fit it.
TEST_F(TrivariateTest, ALongTitleStaysOnTheCanvas) {
  const String visits = "Number of hospital visits during the twelve months before enrolment";
  const struct {
    String x;
    bool whole;
  } cases[] = {{visits, true}, {visits + " and after it, counted by the clinic and by the family doctor", false}};
  for (const auto& c : cases) {
    Open("Systolic blood pressure (mmHg)\t" + c.x + "\tHeight (cm)\n120\t1\t160\n140\t3\t170\n131\t2\t182\n");
    PaintScatter();
    const double width = Plot().SurfaceWidth();
    ASSERT_GT(width, 0);
    std::vector<const LabelShape*> titles = Shapes<LabelShape>();
    ASSERT_EQ(titles.size(), 3u);
    for (const LabelShape* title : titles) {
      const TextBounds b = BoundsOf(*title);
      EXPECT_GE(b.Left - 2, 0) << title->Text;
      EXPECT_LE(b.Right + 2, width) << title->Text;
    }
    EXPECT_EQ(HasLabel(c.x), c.whole) << c.x;
    const auto x = std::find_if(titles.begin(), titles.end(),
                                [&](const LabelShape* l) { return l->Text.starts_with("Number of hospital"); });
    ASSERT_NE(x, titles.end());
    EXPECT_EQ((*x)->Text.find("\xE2\x80\xA6") != String::npos, !c.whole) << (*x)->Text;
    window->Close();
  }
}

// After a turn the titles stay legible: they are drawn after every point
// and every mesh line, each on a white box drawn just before it that holds
// the whole text, here where points crowd the axis ends that the titles
// stand by.
TEST_F(TrivariateTest, TitlesAreDrawnOverThePointsAndTheMesh) {
  std::vector<double> z, x, y;
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      for (int k = 0; k < 6; ++k) {
        z.push_back(i);
        x.push_back(j);
        y.push_back(k);
      }
    }
  }
  Open(Triples(z, x, y));
  Pick("ScatterFitMenu", "LS Linear");
  TestDriver::DragInCanvas(*window->Plot3DCanvas, 200, 200, 248, -7 + 200);
  PaintScatter();
  std::size_t lastPoint = 0, lastMesh = 0, firstTitle = 0;
  std::vector<TextBounds> titles;
  std::vector<const EllipseShape*> points;
  std::size_t i = 0;
  const Platform::ShapeBase* before = nullptr;
  for (const auto& shape : *Plot().Vectors) {
    ++i;
    if (const auto* dot = shape->As<EllipseShape>()) {
      lastPoint = i;
      points.push_back(dot);
    } else if (const auto* line = shape->As<SegmentShape>(); line && line->BorderColour == kMeshGrey) {
      lastMesh = i;
    } else if (const auto* label = shape->As<LabelShape>()) {
      if (titles.empty()) firstTitle = i;
      const TextBounds text = BoundsOf(*label);
      titles.push_back(text);
      const auto* box = before ? before->As<BoxShape>() : nullptr;
      if (!box) {
        ADD_FAILURE() << label->Text << " stands on no box";
      } else {
        EXPECT_EQ(box->FillColour, Platform::Rgb(255, 255, 255)) << label->Text;
        EXPECT_EQ(box->FillOpacity, 100) << label->Text;
        EXPECT_LE(box->X - box->Width / 2, text.Left) << label->Text;
        EXPECT_GE(box->X + box->Width / 2, text.Right) << label->Text;
        EXPECT_LE(box->Y - box->Height / 2, text.Top) << label->Text;
        EXPECT_GE(box->Y + box->Height / 2, text.Bottom) << label->Text;
      }
    }
    before = shape.get();
  }
  ASSERT_EQ(titles.size(), 3u);
  ASSERT_EQ(points.size(), 216u);
  ASSERT_FALSE(MeshSegments().empty());
  EXPECT_GT(firstTitle, lastPoint);
  EXPECT_GT(firstTitle, lastMesh);
  // The fixture puts points under a title, so the order shows.
  bool covered = false;
  for (const EllipseShape* p : points) {
    const TextBounds disc{p->X, p->Y, p->X + p->Width, p->Y + p->Height};
    for (const TextBounds& t : titles) covered = covered || t.Overlaps(disc);
  }
  EXPECT_TRUE(covered);
}

TEST_F(TrivariateTest, AClickSelectsWithinFourPixels) {
  Open(Triples({1, 5, 3}, {10, 20, 40}, {0, 7, 2}));
  PaintScatter();
  struct Case {
    double x, y;
    bool selects;
  };
  for (const Case& c : {Case{291, 264, true}, Case{293, 262, true}, Case{295, 264, true}, Case{296, 264, false},
                        Case{293, 261, false}}) {
    TestDriver::ClickCanvas(*window->Plot3DCanvas, c.x, c.y);
    const auto& rows = window->Source().SelectedRows;
    EXPECT_EQ(rows.size(), c.selects ? 1u : 0u) << c.x << ", " << c.y;
    if (c.selects && !rows.empty()) {
      EXPECT_EQ(rows[0], 0);
    }
  }
  // A click changes no angle.
  EXPECT_DOUBLE_EQ(window->View.Theta, 3.8415926535897933);
}

TEST_F(TrivariateTest, PointSizeKeysOnTheScatterOnly) {
  Open(Triples({1, 5, 3}, {10, 20, 40}, {0, 7, 2}));
  EXPECT_TRUE(TestDriver::PressKey(*window, "7"));
  EXPECT_EQ(Plot().PointSize, 7);
  for (int i = 0; i < 8; ++i) TestDriver::PressKey(*window, "+");
  EXPECT_EQ(Plot().PointSize, 12);
  EXPECT_TRUE(TestDriver::PressKey(*window, "x"));  // swallowed
  EXPECT_EQ(Plot().PointSize, 12);
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Bubble"));
  EXPECT_FALSE(TestDriver::PressKey(*window, "3"));
  EXPECT_EQ(Plot().PointSize, 12);
}

// lm(z ~ x + y + I(x^2) + I(y^2) + I(x*y)) and predict over
// expand.grid(x = seq(1, 5, len = 11), y = seq(1, 5, len = 11)).
TEST_F(TrivariateTest, QuadraticSurfaceAgainstLm) {
  Open(Triples(kQz, kQx, kQy));
  Pick("ScatterFitMenu", "LS Quadratic");
  PaintScatter();
  const double coef[] = {2.3607807, -0.33883164, -0.21319049, 0.13598129, 0.27626727, 0.19750813};
  ASSERT_EQ(window->Response.size(), 7u);
  for (int t = 0; t < 6; ++t) EXPECT_NEAR(window->Response[static_cast<std::size_t>(t + 1)], coef[t], 5e-8) << t;
  struct Cell {
    Integer i, j;
    double fitted;
  };
  ASSERT_EQ(window->ScatterDensity.Rows(), 10);
  ASSERT_EQ(window->ScatterDensity.Columns(), 10);
  for (const Cell& c : {Cell{0, 0, 2.4185152}, Cell{0, 10, 5.1167722}, Cell{10, 10, 14.844587},
                        Cell{5, 5, 6.1925245}, Cell{10, 0, 8.9862003}}) {
    EXPECT_NEAR(window->ScatterDensity(c.i, c.j), c.fitted, 5e-7) << c.i << ", " << c.j;
  }
  // Nodes (0, 0) to (0, 3), (1, 0), (1, 1) lie below the smallest z and
  // (10, 10) above the largest: of the 220 segments 206 have both ends inside.
  EXPECT_EQ(MeshSegments().size(), 206u);
  // The mesh follows the view; the fit is kept while only the view changes.
  TestDriver::DragInCanvas(*window->Plot3DCanvas, 100, 100, 140, 90);
  PaintScatter();
  EXPECT_EQ(MeshSegments().size(), 206u);
  EXPECT_NEAR(window->Response[1], coef[0], 5e-8);
}

// The fit is on the transformed scales: lm(log10(z) ~ x + y).
TEST_F(TrivariateTest, LinearSurfaceOnTransformedZ) {
  Open(Triples({10, 100, 1000, 100}, {1, 2, 3, 1}, {1, 1, 2, 3}));
  Pick("ZTransformMenu", "Log10");
  Pick("ScatterFitMenu", "LS Linear");
  PaintScatter();
  ASSERT_EQ(window->Response.size(), 4u);
  EXPECT_NEAR(window->Response[1], -0.1, 1e-12);
  EXPECT_NEAR(window->Response[2], 0.76666666666666667, 1e-12);
  EXPECT_NEAR(window->Response[3], 0.43333333333333333, 1e-12);
  // Cell(0, 10) is the corner (Xmax, Ymin) = (3, 1).
  EXPECT_NEAR(window->ScatterDensity(0, 10), -0.1 + 0.76666666666666667 * 3 + 0.43333333333333333, 1e-12);
}

// The points and the fit are kept while only the view turns, but an edited
// cell is read at the next paint, announced or not.
TEST_F(TrivariateTest, AnEditedCellRefitsTheSurface) {
  Open(Triples({10, 100, 1000, 100}, {1, 2, 3, 1}, {1, 1, 2, 3}));
  Pick("ScatterFitMenu", "LS Linear");
  PaintScatter();
  // After the edit z = 10, 100, 1000, 1000: lm(z ~ x + y) gives -827, 237, 537.
  ASSERT_TRUE(data->EditCell(3, 0, "1000"));
  PaintScatter();
  ASSERT_EQ(window->Response.size(), 4u);
  EXPECT_NEAR(window->Response[1], -827, 1e-9);
  EXPECT_NEAR(window->Response[2], 237, 1e-9);
  EXPECT_NEAR(window->Response[3], 537, 1e-9);
}

// The box and the tick marks, which the window never turns on, are drawn
// when asked; a constant variable gets no ticks.
TEST_F(TrivariateTest, BoxAndTickMarksWhenAsked) {
  Open(Triples({1, 5, 3}, {10, 20, 40}, {7, 7, 7}));
  window->BoxBox = true;
  window->TicksBox = true;
  window->UpdateWindow();
  PaintScatter();
  Integer grey = 0;
  for (const SegmentShape* s : Shapes<SegmentShape>()) grey += s->BorderColour == Platform::Rgb{200, 200, 200};
  EXPECT_EQ(grey, 9);
  // Age 1..5 and Height 10..40 are ticked with their labels; Weight is constant.
  EXPECT_TRUE(HasLabel("40"));
  EXPECT_TRUE(HasLabel("5"));
  EXPECT_FALSE(HasLabel("7"));
}

// Every row of each option menu, and every tab, is read into a kind of its
// own: a row the reading did not know would pass as the first row's kind.
TEST_F(TrivariateTest, EachRowOfAnOptionReadsAsItsOwnKind) {
  Open(Triples(kQz, kQx, kQy));
  using Read = int (*)(const TrivariateSettings&);
  const std::pair<Platform::ChoiceMenu*, Read> menus[] = {
      {window->XTransformMenu, [](const TrivariateSettings& s) { return static_cast<int>(s.XTransform); }},
      {window->YTransformMenu, [](const TrivariateSettings& s) { return static_cast<int>(s.YTransform); }},
      {window->ZTransformMenu, [](const TrivariateSettings& s) { return static_cast<int>(s.ZTransform); }},
      {window->ScatterFitMenu, [](const TrivariateSettings& s) { return static_cast<int>(s.Fit); }},
      {window->BubbleMenu, [](const TrivariateSettings& s) { return static_cast<int>(s.Shape); }},
  };
  for (const auto& [menu, read] : menus) {
    EXPECT_EQ(KindsOfRows(*window, *menu, read), static_cast<std::size_t>(menu->RowCount())) << menu->RowText(0);
  }
  EXPECT_EQ(KindsOfTabs(*window, "PlotPanel", *window->PlotPanel), 2u);
  EXPECT_EQ(Trivariate::ParseFit("ls quadratic"), SurfaceFit::LSQuadratic);
  for (const char* unknown : {"", "LS Cubic", "Bubbles"}) {
    EXPECT_FALSE(Trivariate::ParseFit(unknown)) << unknown;
    EXPECT_FALSE(Trivariate::ParseShape(unknown)) << unknown;
    EXPECT_FALSE(Trivariate::ParseTab(unknown)) << unknown;
  }
}

// The plane z = 1 + 2x - 3y is recovered whatever the units of x and y.
TEST_F(TrivariateTest, PlaneInAnyUnits) {
  const std::vector<double> x = {0, 1, 0, 1, 2}, y = {0, 0, 1, 1, 1};
  for (double unit : {1.0, 1e-4}) {
    TrivariatePoints p;
    for (std::size_t i = 0; i < x.size(); ++i) {
      p.X.push_back(x[i] * unit);
      p.Y.push_back(y[i] * unit);
      p.Z.push_back(1 + 2 * x[i] - 3 * y[i]);
      p.Map.push_back(static_cast<Integer>(i + 1));
    }
    SurfaceGrid g = Plot3DWindow::DensityMatrix(p, SurfaceFit::LSLinear, 10, 10);
    ASSERT_TRUE(g.Solved) << unit;
    EXPECT_NEAR(g.Response[1], 1, 1e-9) << unit;
    EXPECT_NEAR(g.Response[2] * unit, 2, 1e-9) << unit;
    EXPECT_NEAR(g.Response[3] * unit, -3, 1e-9) << unit;
    EXPECT_NEAR(g.Cells(10, 10), 1 + 2 * 2 - 3 * 1, 1e-9) << unit;
  }
}

// Designs that cannot separate the terms draw no mesh and say so.
TEST_F(TrivariateTest, SingularDesignsDrawNoMesh) {
  struct Case {
    const char* fit;
    std::vector<double> z, x, y;
  };
  const std::vector<Case> cases = {
      {"LS Linear", {1, 2}, {1, 2}, {3, 5}},                              // fewer observations than terms
      {"LS Linear", {1, 2, 4, 3}, {2, 2, 2, 2}, {1, 2, 3, 4}},            // all x equal
      {"LS Linear", {1, 2, 4, 3}, {1, 2, 3, 4}, {7, 7, 7, 7}},            // all y equal
      {"LS Linear", {1, 5, 4, 3}, {1, 2, 3, 4}, {3, 5, 7, 9}},            // on one line
      {"LS Quadratic", {1, 5, 4, 3, 2, 6, 7}, {1, 2, 3, 4, 5, 1, 2}, {1, 2, 3, 1, 2, 1, 2}},  // five points
      {"LS Quadratic", {1, 5, 4, 3, 2, 6}, {1, -1, 0, 0, 0.6, 0.8}, {0, 0, 1, -1, 0.8, -0.6}},  // on a circle
  };
  for (const Case& c : cases) {
    Open(Triples(c.z, c.x, c.y));
    Pick("ScatterFitMenu", c.fit);
    PaintScatter();
    EXPECT_EQ(MeshSegments().size(), 0u) << c.fit << " " << c.x[1];
    EXPECT_TRUE(HasLabel("Could not solve matrix equation.")) << c.fit << " " << c.x[1];
    // The dots are drawn all the same.
    EXPECT_EQ(Plot().SObs.size(), c.z.size() + 1);
    window->Close();
  }
}

// A constant variable, or a single observation, stands at the middle of its
// axis; nothing is drawn for no complete triple.
TEST_F(TrivariateTest, DegenerateScatters) {
  Open(Triples({1, 5, 3}, {4, 4, 4}, {0, 7, 2}));
  Pick("ScatterFitMenu", "LS Linear");
  PaintScatter();
  ScreenPoint middle = window->View.ScreenCoords(0, -1, -1);  // observation 1: x constant, y and z minimal
  EXPECT_EQ(Plot().SX[1], static_cast<Integer>(std::trunc(middle.Column)));
  EXPECT_EQ(Plot().SY[1], static_cast<Integer>(std::trunc(middle.Row)));
  window->Close();

  Open(Triples({2}, {3}, {4}));
  PaintScatter();
  ScreenPoint origin = window->View.ScreenCoords(0, 0, 0);
  ASSERT_EQ(Plot().SX.size(), 2u);
  EXPECT_EQ(Plot().SX[1], 280);
  EXPECT_EQ(Plot().SY[1], static_cast<Integer>(origin.Row));
  PaintBubbles();
  ASSERT_EQ(Plot().SX.size(), 2u);
  window->Close();

  Open("Age\tHeight\tWeight\n1\t\t3\n\t2\t4\n5\t6\t\n");
  Pick("ScatterFitMenu", "LS Quadratic");
  PaintScatter();
  EXPECT_EQ(Plot().SX.size(), 1u);
  EXPECT_TRUE(Shapes<SegmentShape>().empty());
  PaintBubbles();
  EXPECT_EQ(Plot().SX.size(), 1u);
  EXPECT_TRUE(Shapes<EllipseShape>().empty());
}

// z = 1, 2, 3, 5 scale to 0, 1/4, 1/2, 1.
TEST_F(TrivariateTest, BubblesAndNeedles) {
  Open(Triples({1, 2, 3, 5}, {1, 2, 3, 4}, {4, 1, 3, 2}));
  PaintBubbles();
  std::vector<const EllipseShape*> bubbles = Shapes<EllipseShape>();
  ASSERT_EQ(bubbles.size(), 4u);
  const double radius[] = {2, 8, 10.485281374238571, 14};
  for (std::size_t i = 0; i < 4; ++i) {
    // Radii are drawn to an eighth of a pixel.
    EXPECT_NEAR(bubbles[i]->Width / 2, radius[i], 1.0 / 16) << i;
    EXPECT_DOUBLE_EQ(bubbles[i]->FillOpacity, 20);
    EXPECT_DOUBLE_EQ(bubbles[i]->BorderOpacity, 100);
    // Centred 0.85 pixel past the recorded whole-pixel position.
    EXPECT_DOUBLE_EQ(bubbles[i]->X, Plot().SX[i + 1] + 0.85);
    EXPECT_EQ(Plot().SObs[i + 1], static_cast<Integer>(i + 1));
  }
  Pick("BubbleMenu", "Direction");
  TestDriver::CanvasPicture(*window->BubbleCanvas);
  std::vector<const SegmentShape*> needles;
  for (const SegmentShape* s : Shapes<SegmentShape>()) {
    for (std::size_t i = 1; i <= 4; ++i) {
      if (s->X == Plot().SX[i] && s->Y == Plot().SY[i]) needles.push_back(s);
    }
  }
  ASSERT_EQ(needles.size(), 4u);
  const double degrees[] = {180, 135, 90, 0};
  for (std::size_t i = 0; i < 4; ++i) {
    const double dx = needles[i]->X2 - needles[i]->X, dy = needles[i]->Y - needles[i]->Y2;
    EXPECT_NEAR(std::hypot(dx, dy), 18, 1e-12) << i;
    EXPECT_NEAR(std::atan2(dy, dx) * 180 / 3.14159265358979323846, degrees[i], 1e-9) << i;
  }
  // 50 pixels right reach the largest scale, and no further.
  TestDriver::DragInCanvas(*window->BubbleCanvas, 100, 100, 150, 100);
  EXPECT_DOUBLE_EQ(window->Drag.XSlider, 1.0);
  TestDriver::DragInCanvas(*window->BubbleCanvas, 100, 100, 180, 100);
  EXPECT_DOUBLE_EQ(window->Drag.XSlider, 1.0);
  TestDriver::DragInCanvas(*window->BubbleCanvas, 100, 100, 0, 100);
  EXPECT_DOUBLE_EQ(window->Drag.XSlider, 0.0);
  // A click selects and keeps the scale.
  TestDriver::CanvasPicture(*window->BubbleCanvas);
  TestDriver::ClickCanvas(*window->BubbleCanvas, static_cast<double>(Plot().SX[3]) + 2,
                          static_cast<double>(Plot().SY[3]) - 2);
  ASSERT_EQ(window->Source().SelectedRows.size(), 1u);
  EXPECT_EQ(window->Source().SelectedRows[0], 2);
  EXPECT_DOUBLE_EQ(window->Drag.XSlider, 0.0);
}

// The largest z at the four edges of the data: at every scale each bubble,
// dot and needle lies wholly inside the plot, over no axis and uncut by the
// canvas.
TEST_F(TrivariateTest, MarksAtTheEdgesLieInsideThePlot) {
  Open(Triples({9, 9, 9, 9, 1, 5}, {0, 4, 2, 2, 2, 1}, {2, 2, 0, 4, 2, 3}));
  struct Case {
    const char* shape;
    double dragTo;  // from column 100: 150 reaches the largest scale, 0 the smallest
  };
  const Case cases[] = {{"Bubble", 100}, {"Bubble", 150}, {"Bubble", 0}, {"Direction", 100}, {"Direction", 150}};
  PaintBubbles();
  for (const Case& c : cases) {
    Pick("BubbleMenu", c.shape);
    TestDriver::DragInCanvas(*window->BubbleCanvas, 100, 100, c.dragTo, 100);
    TestDriver::CanvasPicture(*window->BubbleCanvas);
    const double l = static_cast<double>(Plot().Left), r = static_cast<double>(Plot().Right);
    const double t = static_cast<double>(Plot().Top), b = static_cast<double>(Plot().Bottom);
    const String what = String(c.shape) + " dragged to " + std::to_string(c.dragTo);
    std::vector<const EllipseShape*> marks = Shapes<EllipseShape>();
    ASSERT_EQ(marks.size(), 6u) << what;
    for (const EllipseShape* e : marks) {
      EXPECT_GE(e->X - e->Width / 2, l) << what;
      EXPECT_LE(e->X + e->Width / 2, r) << what;
      EXPECT_GE(e->Y - e->Height / 2, t) << what;
      EXPECT_LE(e->Y + e->Height / 2, b) << what;
    }
    Integer needles = 0;
    for (const SegmentShape* s : Shapes<SegmentShape>()) {
      for (std::size_t i = 1; i < Plot().SX.size(); ++i) {
        if (s->X != Plot().SX[i] || s->Y != Plot().SY[i]) continue;
        ++needles;
        EXPECT_GE(s->X2, l) << what;
        EXPECT_LE(s->X2, r) << what;
        EXPECT_GE(s->Y2, t) << what;
      }
    }
    EXPECT_EQ(needles, String(c.shape) == "Direction" ? 6 : 0) << what;
  }
  // The largest bubble keeps its size: the room is made by the ranges.
  Pick("BubbleMenu", "Bubble");
  TestDriver::DragInCanvas(*window->BubbleCanvas, 100, 100, 150, 100);
  TestDriver::CanvasPicture(*window->BubbleCanvas);
  double largest = 0;
  for (const EllipseShape* e : Shapes<EllipseShape>()) largest = std::max(largest, e->Width / 2);
  EXPECT_DOUBLE_EQ(largest, 24);
}

// A Z whose values are all equal gives every mark the middle of the scale.
TEST_F(TrivariateTest, ConstantZGivesMiddleMarks) {
  Open(Triples({4, 4, 4}, {1, 2, 3}, {3, 1, 2}));
  PaintBubbles();
  for (const EllipseShape* e : Shapes<EllipseShape>()) EXPECT_NEAR(e->Width / 2, 2 + 12 * std::sqrt(0.5), 1.0 / 16);
  Pick("BubbleMenu", "Direction");
  TestDriver::CanvasPicture(*window->BubbleCanvas);
  Integer upright = 0;
  for (const SegmentShape* s : Shapes<SegmentShape>()) {
    if (std::fabs(s->X2 - s->X) < 1e-9 && std::fabs(s->Y - s->Y2 - 18) < 1e-9) ++upright;
  }
  EXPECT_EQ(upright, 3);
}

// Every observation is recorded by both drawings (a million of them are
// timed in the benchmarks).
TEST_F(TrivariateTest, EveryObservationIsRecorded) {
  std::ostringstream s;
  s << "Age\tHeight\tWeight\n";
  for (int i = 0; i < 5000; ++i) s << (i % 89) * 0.5 + (i % 7) << "\t" << (i % 97) << "\t" << (i % 101) << "\n";
  Open(s.str());
  Pick("ScatterFitMenu", "LS Quadratic");
  PaintScatter();
  EXPECT_EQ(Plot().SObs.size(), 5001u);
  EXPECT_GT(MeshSegments().size(), 0u);
  PaintBubbles();
  EXPECT_EQ(Plot().SObs.size(), 5001u);
}

// ---- A large data set: the points and the surface are worked out beside ---

using AnalysisTest::HeldWork;

const Platform::Rgb kBlack{0, 0, 0};

class TrivariateLargeTest : public TrivariateTest {
 protected:
  // Z x (missing in one observation of seven), X y, Y z.
  void OpenLarge() { OpenWindowOn(AnalysisTest::LargeData(), "VisualiseScatterPlot3D"); }
  void TearDown() override {
    TrivariateTest::TearDown();
    Plot3DWindow::CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
    BesidePicture::ColoursAtOnce = BesidePicture::kColoursAtOnce;
  }
  // What the shown tab draws: every mark's place and observation, every
  // line and label, and the surface's coefficients.
  String Showing() {
    const bool scatter = window->TabShown() == TrivariateTab::Scatter;
    TestDriver::CanvasPicture(scatter ? *window->Plot3DCanvas : *window->BubbleCanvas);
    std::ostringstream out;
    out.precision(12);
    for (std::size_t i = 1; i < Plot().SObs.size(); ++i)
      out << Plot().SX[i] << " " << Plot().SY[i] << " " << Plot().SObs[i] << ";";
    out << "|";
    for (const SegmentShape* l : Shapes<SegmentShape>()) out << l->X << " " << l->Y << " " << l->X2 << " " << l->Y2 << ";";
    out << "|";
    for (const LabelShape* l : Shapes<LabelShape>()) out << l->Text << ";";
    out << "|" << Shapes<EllipseShape>().size() << "|";
    for (const double b : window->Response) out << b << ";";
    return out.str();
  }
};

TEST_F(TrivariateLargeTest, LargePointsAreWorkedOutBesideWhileTheWindowAnswersAndANewChoiceReplacesThem) {
  HeldWork held;
  OpenLarge();
  // At work: no plot of other choices, the pointer says so, and the window
  // takes the next choice at once.
  EXPECT_TRUE(window->Computing());
  EXPECT_TRUE(window->ShowsWorking());
  PaintScatter();
  EXPECT_EQ(Plot().SObs.size(), 1u);
  // Another tab of the same points keeps the work; a fit asks for another.
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Bubble"));
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Scatter"));
  EXPECT_EQ(held.cancelled.load(), 0);
  Pick("ScatterFitMenu", "LS Linear");
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(*window, held);
  TestDriver::Settle();
  PaintScatter();
  // Every complete observation: x is missing in one of seven.
  std::size_t complete = 0;
  for (Integer i = 1; i <= AnalysisTest::kLargeData; ++i) complete += i % 7 == 3 ? 0 : 1;
  EXPECT_EQ(Plot().SObs.size(), complete + 1);
  EXPECT_FALSE(MeshSegments().empty());
}

// Closing the window gives up its points beside with its pictures' marks:
// the window is gone at once while they are held.
TEST_F(TrivariateLargeTest, AClosedWindowsPointsAreGivenUpBeside) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  HeldPicture::Settled(*window);
  PaintScatter();
  HeldPicture::Settled(*window);
  ASSERT_GT(Plot().SObs.size(), 2000u);
  HeldPicture::ExpectClosingGivesUpBeside(window);
}

// Each step from the one before: a new transform or variable reads the
// points again, a new fit refits the points kept, a new shape draws what is
// there.
TEST_F(TrivariateLargeTest, TheResultBesideIsTheOneWorkedOutDirectly) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  const struct {
    const char* Tab;
    const char* Menu;
    const char* Row;
    bool Works;
  } cases[] = {{"Scatter", "ScatterFitMenu", "LS Quadratic", true}, {"Scatter", "ZTransformMenu", "Ln", true},
               {"Scatter", "ScatterFitMenu", "LS Linear", true},    {"Bubble", "BubbleMenu", "Direction", false},
               {"Bubble", "XVariableMenu", "x", true},              {"Scatter", "ScatterFitMenu", "None", true},
               {"Bubble", "YTransformMenu", "Square Root", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Tab) + " " + c.Menu + " " + c.Row);
    Platform::Background::WaitForAll();
    TestDriver::Settle();
    ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", c.Tab));
    Pick(c.Menu, c.Row);
    EXPECT_EQ(window->Computing(), c.Works);
    Platform::Background::WaitForAll();
    TestDriver::Settle();
    EXPECT_FALSE(window->Computing());
    const String beside = Showing();
    EXPECT_EQ(beside, AnalysisTest::Directly([this] {
                window->UpdateWindow();
                return Showing();
              }));
  }
}

TEST_F(TrivariateLargeTest, TheVariablesAreCopiedAPartAtATimeAndAChoiceMeanwhileIsTaken) {
  HeldWork held;
  held.released = true;
  // A thousand observations of the three variables at each turn.
  Plot3DWindow::CellsCopiedAtOnce = 3000;
  OpenLarge();
  EXPECT_TRUE(window->Computing());
  EXPECT_EQ(held.started.load(), 0);
  Pick("ScatterFitMenu", "LS Quadratic");
  EXPECT_EQ(held.started.load(), 0);
  for (int turn = 0; turn < 100 && window->Computing(); ++turn) {
    TestDriver::Settle();
    Platform::Background::WaitForAll();
  }
  TestDriver::Settle();
  EXPECT_EQ(held.started.load(), 1);
  const String beside = Showing();
  EXPECT_EQ(beside, AnalysisTest::Directly([this] {
              window->UpdateWindow();
              return Showing();
            }));
}

TEST_F(TrivariateLargeTest, CopyDuringTheWorkTakesThePlotOfTheChoicesShown) {
  HeldWork held;
  OpenLarge();
  EXPECT_GT(AnalysisTest::ExpectACopyDuringTheWorkWaitsForIt(*window, held).CountPixels(kBlack), 0);
}

TEST_F(TrivariateLargeTest, ClosingTheWindowStopsTheWorkOfItsPoints) {
  HeldWork held;
  OpenLarge();
  AnalysisTest::ExpectClosingStopsTheWork(held);
}

// ---- A large picture is drawn beside the window ----------------------------

class TrivariatePictureTest : public TrivariateLargeTest {
 protected:
  PlotCanvas& ShownCanvas() {
    return window->TabShown() == TrivariateTab::Scatter ? *window->Plot3DCanvas : *window->BubbleCanvas;
  }
  void Settled() { HeldPicture::Settled(*window); }
  // The tab shown as a user sees it: its picture to the pixel, with the
  // plot's size and marks.
  String Seen() {
    const Platform::RasterImage picture = TestDriver::CanvasPicture(ShownCanvas());
    std::ostringstream out;
    out << PictureDigest(picture) << " " << Plot().Vectors->Width() << "x" << Plot().Vectors->Height() << " "
        << Plot().SObs.size();
    for (std::size_t i = 1; i < Plot().SObs.size(); i += 97) out << " " << Plot().SX[i] << "," << Plot().SY[i];
    return out.str();
  }
  void OpenAndHoldTheNextPicture(HeldWork& drawing) {
    HeldPicture::OpenAndHoldTheNextPicture(drawing, [this] { OpenLarge(); }, window);
  }
};

TEST_F(TrivariatePictureTest, TheWindowAnswersWhileALargePictureIsDrawnAndANewChoiceDrawsAnew) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  OpenAndHoldTheNextPicture(drawing);
  const String scatter = Seen();
  // A point size draws the scatter again, beside: meanwhile the canvas
  // shows its last picture and the pointer the work.
  TestDriver::PressKey(*window, "5");
  EXPECT_TRUE(drawing.Started());
  EXPECT_TRUE(window->Drawing());
  EXPECT_FALSE(window->Computing());
  EXPECT_TRUE(window->ShowsWorking());
  EXPECT_EQ(Seen(), scatter);
  // The next choice is taken at once, and its picture replaces the one held.
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Bubble"));
  Pick("BubbleMenu", "Direction");
  EXPECT_TRUE(drawing.Started(2));
  drawing.released = true;
  Settled();
  EXPECT_GE(drawing.cancelled.load(), 1);
  EXPECT_FALSE(window->ShowsWorking());
  const String beside = Seen();
  EXPECT_EQ(beside, AnalysisTest::Directly([this] {
              window->UpdateWindow();
              return Seen();
            }));
}

TEST_F(TrivariatePictureTest, AResizeDuringTheDrawingGivesThePictureOfTheNewSize) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  OpenAndHoldTheNextPicture(drawing);
  // A point size draws the scatter again; the Bubble tab is drawn as it
  // comes to the front.
  for (const char* tab : {"Scatter", "Bubble"}) {
    SCOPED_TRACE(tab);
    const int before = drawing.started.load();
    if (String(tab) == "Scatter") {
      TestDriver::PressKey(*window, "4");
    } else {
      ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", tab));
    }
    EXPECT_TRUE(drawing.Started(before + 1));
    window->SetSize(window->Width() + 60, window->Height() + 40);
    drawing.released = true;
    Settled();
    const String beside = Seen();
    HeldPicture::ExpectThePictureOfItsCanvas(ShownCanvas(), Plot());
    EXPECT_EQ(beside, AnalysisTest::Directly([this] {
                window->UpdateWindow();
                return Seen();
              }));
    drawing.released = false;
  }
}

TEST_F(TrivariatePictureTest, ClosingTheWindowStopsItsDrawing) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  OpenAndHoldTheNextPicture(drawing);
  TestDriver::PressKey(*window, "4");
  HeldPicture::ExpectClosingStopsTheSecondPicture(drawing);
}

// A large picture coloured by a level or shaded by a number takes its
// observations' colours a part at each turn of the event loop before it is
// drawn beside: meanwhile no drawing has begun and the canvas shows its
// last picture; the picture is the one drawn directly.
TEST_F(TrivariatePictureTest, AColouredPictureTakesItsColoursInPartsAndIsTheOneDrawnDirectly) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  drawing.released = true;
  OpenLarge();
  for (const char* colour : {"g", "z"}) {
    SCOPED_TRACE(colour);
    data->SetColourVariable(data->VariableID(colour));
    window->UpdateWindow();
    Settled();
    const String last = Seen();
    HeldPicture::ExpectTheColoursTakenInParts(*window, drawing, "5", [&] { EXPECT_EQ(Seen(), last); });
    const String beside = Seen();
    EXPECT_EQ(beside, AnalysisTest::Directly([this] {
                window->UpdateWindow();
                return Seen();
              }));
  }
}

// Each tab, with and without a surface, by a level and by a number, inside
// a slice.
TEST_F(TrivariatePictureTest, ThePictureBesideIsTheOneDrawnDirectly) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  AnalysisTest::TickSlice slice("g", {"p", "q"});
  bool sliced = false;
  const struct {
    const char* Tab;
    const char* Menu;
    const char* Row;
    const char* Colour;
    bool Sliced;
  } cases[] = {{"Scatter", "ScatterFitMenu", "None", "", false},  {"Scatter", "ScatterFitMenu", "LS Quadratic", "g", false},
               {"Bubble", "BubbleMenu", "Bubble", "z", false},     {"Bubble", "BubbleMenu", "Direction", "", false},
               {"Scatter", "ScatterFitMenu", "LS Linear", "", true}, {"Bubble", "BubbleMenu", "Bubble", "g", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Tab) + " " + c.Row + " " + c.Colour + (c.Sliced ? " sliced" : ""));
    if (c.Sliced && !sliced) {
      data->AddSlice(&slice);
      data->UpdateSliced();
      sliced = true;
    }
    data->SetColourVariable(*c.Colour ? data->VariableID(c.Colour) : 0);
    ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", c.Tab));
    Pick(c.Menu, c.Row);
    window->UpdateWindow();
    Settled();
    const String beside = Seen();
    EXPECT_GT(Plot().SObs.size(), 1000u);
    EXPECT_EQ(beside, AnalysisTest::Directly([this] {
                window->UpdateWindow();
                return Seen();
              }));
  }
  data->RemoveSlice(1);
}

}  // namespace

// A plot drawn through its canvas in a window, as the user sees and uses it:
// the picture on the canvas, the keys that set the point size, clicks that
// select observations in a data table, and the contextual colour menu.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/checked.h"
#include "platform/gridlist.h"
#include "platform/menus.h"
#include "platform/qt/dotblend.h"
#include "plot/plotcanvas.h"
#include "support/driver.h"
#include "support/fixture.h"

using Platform::Rgb;
using Platform::RoundToInteger;

namespace plot_canvas_test {

const Rgb kBlack(0, 0, 0), kWhite(255, 255, 255), kRed(255, 0, 0);

// A data window in miniature: a table with one row per observation, one
// selected row at a time, and a colour for every observation.
class TableData : public PlotDataSource {
 public:
  explicit TableData(Platform::GridList& table) : table_(table) {}
  Rgb ObservationColour(Integer) override { return kRed; }
  Integer Observations() const override { return table_.RowCount(); }
  void DeselectTableRow(Integer row) override { table_.SetRowSelected(row, false); }
  void SelectTableRow(Integer row) override { table_.SetRowSelected(row, true); }
  void ScrollTableTo(Integer row) override { table_.SetScrollPosition(row); }

 private:
  Platform::GridList& table_;
};

struct Observation {
  Integer number;
  double x, y;
};

// A plot window: a canvas drawing observations over axes from 0 to 10, and
// the data table whose rows the clicks select. Its key handler applies the
// point-size keys through the canvas and redraws it.
class PlotWindow : public Platform::TopWindow {
 public:
  void BuildForm() override { SetSize(420, 520); }
  void MakeControls() override {
    auto& table = Add<Platform::GridList>("Table", {10, 320, 400, 190});
    table.SetColumnCount(1);
    for (int i = 1; i <= 40; ++i) table.AddRow({"observation " + std::to_string(i)});
    data = std::make_unique<TableData>(table);
    auto& canvas = Add<PlotCanvas>("Canvas", {10, 10, 400, 300});
    canvas.OnReadyHandler = [this, &canvas] { canvas.Plot->DataSet = data.get(); };
    canvas.Paint = [this, &canvas](Platform::Surface& g) {
      ++paints;
      PlotClass& p = *canvas.Plot;
      p.Clear();
      p.Xmin = 0;
      p.Xmax = 10;
      p.Ymin = 0;
      p.Ymax = 10;
      p.VerticalAxis("y");
      p.HorizontalAxis("x");
      for (const Observation& o : observations) {
        p.CurrentObservation = o.number;
        p.DrawColourPoint(o.x, o.y);
      }
      p.Display(g);
    };
  }
  void OnUpdateMenus(Platform::MenuModel& menus) override {
    menus.Enable("ColourNone");
    menus.Enable("ColourHeight");
  }
  bool OnKey(const Platform::KeyPress& key) override {
    Canvas().OnKey(key);
    Canvas().Invalidate();
    return true;
  }
  PlotCanvas& Canvas() { return TestDriver::Control<PlotCanvas>(*this, "Canvas"); }
  Platform::GridList& Table() { return TestDriver::Control<Platform::GridList>(*this, "Table"); }
  PlotClass& Plot() { return *Canvas().Plot; }
  // Where observation k was drawn, in canvas pixels.
  Integer PixelX(double x) { return RoundToInteger(Plot().XTransform(x)); }
  Integer PixelY(double y) { return RoundToInteger(Plot().YTransform(y)); }

  std::vector<Observation> observations = {{1, 2, 3}, {2, 5, 5}, {3, 8, 7}};
  std::unique_ptr<TableData> data;
  int paints = 0;
};

class PlotCanvasTest : public GuiTest {};


TEST_F(PlotCanvasTest, TheCanvasShowsTheWholePlotWhereTheScalesPutIt) {
  auto w = Platform::Open<PlotWindow>();
  ASSERT_TRUE(w->Canvas().Plot);
  Platform::RasterImage picture = TestDriver::CanvasPicture(w->Canvas());
  ASSERT_GE(w->paints, 1);
  ASSERT_EQ(picture.Width(), 400);
  ASSERT_EQ(picture.Height(), 300);
  PlotClass& p = w->Plot();
  EXPECT_EQ(p.Bottom, 255);
  EXPECT_EQ(p.Right, 390);
  // The bottom frame line 5 below the plot, between two tick columns, with
  // white on either side; the left frame line 5 left of it.
  EXPECT_EQ(picture.PixelAt(p.Left + 3, p.Bottom + 5), kBlack);
  EXPECT_EQ(picture.PixelAt(p.Left + 3, p.Bottom + 4), kWhite);
  EXPECT_EQ(picture.PixelAt(p.Left + 3, p.Bottom + 6), kWhite);
  EXPECT_EQ(picture.PixelAt(p.Left - 5, p.CenterV() + 2), kBlack);
  // The tick mark of x = 0 below column Left.
  EXPECT_EQ(picture.PixelAt(p.Left, p.Bottom + 8), kBlack);
  // Observation 2 at (5, 5) is a dot of radius 3 in its data window colour.
  Integer px = w->PixelX(5), py = w->PixelY(5);
  EXPECT_EQ(picture.PixelAt(px + 1, py + 1), kRed);
  EXPECT_EQ(picture.PixelAt(px + 6, py + 1), kWhite);
  // Showing again without a new drawing gives the same picture.
  Platform::RasterImage again = TestDriver::CanvasPicture(w->Canvas());
  EXPECT_EQ(again.CountPixels(kRed), picture.CountPixels(kRed));
  EXPECT_GT(picture.CountPixels(kRed), 0);
}

TEST_F(PlotCanvasTest, KeysSetThePointSizeTheNextPaintDrawsWith) {
  auto w = Platform::Open<PlotWindow>();
  TestDriver::CanvasPicture(w->Canvas());
  Integer px = w->PixelX(5), py = w->PixelY(5);
  EXPECT_EQ(w->Plot().PointSize, 3);
  EXPECT_TRUE(TestDriver::PressKey(*w, "7"));
  EXPECT_EQ(w->Plot().PointSize, 7);
  Platform::RasterImage big = TestDriver::CanvasPicture(w->Canvas());
  EXPECT_EQ(big.PixelAt(px + 6, py + 1), kRed) << "inside a dot of radius 7";
  EXPECT_EQ(big.PixelAt(px + 10, py + 1), kWhite);
  TestDriver::PressKey(*w, "+");
  TestDriver::PressKey(*w, "+");
  EXPECT_EQ(w->Plot().PointSize, 9);
  TestDriver::PressKey(*w, "0");
  TestDriver::PressKey(*w, "-");
  EXPECT_EQ(w->Plot().PointSize, 0);
}

TEST(PlotCanvasKeys, DigitsSetAndPlusMinusStepWithinZeroToTwelve) {
  struct Case {
    Integer size;
    const char* key;
    Integer want;
  } cases[] = {
      {3, "7", 7},  {5, "0", 0},  {3, "9", 9},   {3, "+", 4},  {12, "+", 12}, {11, "+", 12},
      {0, "-", 0},  {3, "-", 2},  {3, "a", 3},   {3, "", 3},   {3, "/", 3},   {3, ":", 3},
      {3, "42", 4}, {3, "\xC3\xA9", 3}, {3, "++", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlotCanvas::PointSizeAfterKey(c.size, c.key), c.want) << "key \"" << c.key << "\"";
  }
}

TEST_F(PlotCanvasTest, EveryKeyCountsAsNotHandledByTheCanvas) {
  auto w = Platform::Open<PlotWindow>();
  for (const char* key : {"5", "+", "x"}) {
    Platform::KeyPress k;
    k.Text = key;
    EXPECT_FALSE(w->Canvas().OnKey(k)) << key;
  }
  EXPECT_EQ(w->Plot().PointSize, 6);
}

TEST_F(PlotCanvasTest, AClickSelectsTheObservationDrawnUnderThePointer) {
  auto w = Platform::Open<PlotWindow>();
  TestDriver::CanvasPicture(w->Canvas());
  Platform::GridList& table = w->Table();
  // Observation 3 at (8, 7): the click lands two pixels off in each
  // direction, within the tolerance of 4.
  TestDriver::ClickCanvas(w->Canvas(), double(w->PixelX(8) + 2), double(w->PixelY(7) - 2));
  EXPECT_EQ(table.SelectedRow(), 2);
  EXPECT_EQ(table.SelectedCount(), 1);
  // A click in an empty part of the plot clears the selection.
  TestDriver::ClickCanvas(w->Canvas(), double(w->PixelX(1)), double(w->PixelY(9)));
  EXPECT_EQ(table.SelectedRow(), -1);
  // One pixel beyond the tolerance finds nothing either.
  TestDriver::ClickCanvas(w->Canvas(), double(w->PixelX(2) + 3), double(w->PixelY(3) + 2));
  EXPECT_EQ(table.SelectedRow(), -1);
}

TEST_F(PlotCanvasTest, OfObservationsDrawnAtOnePlaceTheLastDrawnStaysSelectedAndInView) {
  auto w = Platform::Open<PlotWindow>();
  w->observations = {{30, 4, 4}, {7, 6, 6}, {3, 6, 6}};
  TestDriver::CanvasPicture(w->Canvas());
  TestDriver::ClickCanvas(w->Canvas(), double(w->PixelX(6)), double(w->PixelY(6)));
  EXPECT_EQ(w->Table().SelectedRow(), 2);
  EXPECT_EQ(w->Table().SelectedCount(), 1);
  // Observation 30 lies far down the table: it is scrolled into view.
  TestDriver::ClickCanvas(w->Canvas(), double(w->PixelX(4)), double(w->PixelY(4)));
  EXPECT_EQ(w->Table().SelectedRow(), 29);
  EXPECT_GT(w->Table().ScrollPosition(), 0);
}

TEST_F(PlotCanvasTest, ADragOrAContextualClickSelectsNothing) {
  auto w = Platform::Open<PlotWindow>();
  TestDriver::CanvasPicture(w->Canvas());
  double x = double(w->PixelX(5)), y = double(w->PixelY(5));
  TestDriver::DragInCanvas(w->Canvas(), x, y, x + 40, y + 30);
  EXPECT_EQ(w->Table().SelectedRow(), -1);
  TestDriver::ClickCanvas(w->Canvas(), x, y, true);
  EXPECT_EQ(w->Table().SelectedRow(), -1);
  // A release where the press was is a click, wherever the pointer went
  // in between.
  TestDriver::DragInCanvas(w->Canvas(), x, y, x, y);
  EXPECT_EQ(w->Table().SelectedRow(), 1);
}

TEST_F(PlotCanvasTest, AContextualClickPopsUpTheColourMenuWhoseItemsRunTheirOwnAction) {
  Platform::MenuModel& menus = Platform::Menus();
  if (!menus.Find("EditColour")) {
    Platform::MenuNode* edit = menus.Find("Edit");
    if (!edit) edit = &menus.AddMenu("Edit", "Edit");
    edit->AddMenu("EditColour", "Colour");
  }
  Platform::MenuNode& colour = *menus.Find("EditColour");
  colour.RemoveAllChildren();
  std::vector<String> chosen;
  for (const char* name : {"ColourNone", "ColourHeight"}) {
    colour.AddItem(name, name).OwnAction = [&chosen](Platform::MenuNode& item) {
      chosen.push_back(item.Name());
    };
  }
  auto w = Platform::Open<PlotWindow>();
  TestDriver::ChooseInNextPopUp("ColourHeight");
  TestDriver::ClickCanvas(w->Canvas(), 50, 50, true);
  EXPECT_EQ(Platform::LastPopUpItems(), (std::vector<String>{"ColourNone", "ColourHeight"}));
  EXPECT_EQ(chosen, std::vector<String>{"ColourHeight"});
  colour.RemoveAllChildren();
}

TEST_F(PlotCanvasTest, WithoutAPaintHandlerTheCanvasShowsThePlotAsLastDrawn) {
  auto w = Platform::Open<PlotWindow>();
  PlotCanvas& canvas = w->Canvas();
  canvas.Paint = nullptr;
  canvas.Plot->Clear();
  canvas.Plot->SetColour(Rgb(0, 0, 255));
  canvas.Plot->FillRect(100, 100, 20, 10);
  Platform::RasterImage picture = TestDriver::CanvasPicture(canvas);
  EXPECT_EQ(picture.PixelAt(110, 105), Rgb(0, 0, 255));
  EXPECT_EQ(picture.PixelAt(130, 105), kWhite);
  EXPECT_EQ(picture.PixelAt(5, 5), kWhite);
}

TEST_F(PlotCanvasTest, AfterTheCanvasGrowsTheNextDrawingFillsItsNewSize) {
  auto w = Platform::Open<PlotWindow>();
  PlotCanvas& canvas = w->Canvas();
  canvas.SetAnchors({true, true, true, false});  // stretches with the window's width
  TestDriver::CanvasPicture(canvas);
  w->SetSize(520, 520);
  TestDriver::Settle();
  ASSERT_EQ(canvas.Width(), 500);
  Platform::RasterImage picture = TestDriver::CanvasPicture(canvas);
  EXPECT_EQ(picture.Width(), 500);
  EXPECT_EQ(w->Plot().Right, 490);
  EXPECT_EQ(w->Plot().Vectors->Width(), 500);
  // The dot of (8, 7) moved right with the wider scale and is drawn there.
  EXPECT_EQ(picture.PixelAt(w->PixelX(8) + 1, w->PixelY(7) + 1), kRed);
}

// The drawing shortcuts set on a canvas are its own: its paints take them,
// and so does the picture it keeps to show; another canvas's paints and a
// picture rendered apart take every shortcut.
TEST_F(PlotCanvasTest, TheDrawingShortcutsSetOnACanvasAreItsOwn) {
  auto w = Platform::Open<PlotWindow>();
  auto other = Platform::Open<PlotWindow>();
  const auto blended = [](const auto& draw) {
    const std::size_t before = Platform::DirectlyBlendedDots();
    draw();
    return Platform::DirectlyBlendedDots() - before;
  };
  PlotCanvas& canvas = w->Canvas();
  const auto paint = [&] { return TestDriver::CanvasPicture(canvas); };
  const std::size_t dots = w->observations.size();
  ASSERT_EQ(blended(paint), dots);
  const Platform::RasterImage straight = paint();
  Platform::SetCanvasShortcuts(canvas, {.DirectDots = false});
  EXPECT_EQ(blended(paint), 0u);
  EXPECT_EQ(blended([&] { TestDriver::CanvasPicture(other->Canvas()); }), dots);
  EXPECT_EQ(blended([&] { Platform::RenderPixels(*w->Plot().Vectors); }), dots);
  // The same pixels either way.
  const Platform::RasterImage painted = paint();
  EXPECT_EQ(painted.CountPixels(kRed), straight.CountPixels(kRed));
  EXPECT_GT(painted.CountPixels(kRed), 0);
  // A canvas that keeps its picture draws it, outside a paint, as its
  // paints draw.
  const std::function<void(Platform::Surface&)> drawing = canvas.Paint;
  canvas.Draw = drawing;
  EXPECT_EQ(blended([&] { canvas.Redraw(); }), 0u);
  Platform::SetCanvasShortcuts(canvas, {});
  EXPECT_EQ(blended([&] { canvas.Redraw(); }), dots);
}

}  // namespace

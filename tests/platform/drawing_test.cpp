// Canvases and drawing surfaces: a paint lands in a picture whose pixels can
// be read; presses get their drags only when they ask; text is measured from
// real fonts sized in pixels.

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/textmetrics.h"
#include "platform/vectorpicture.h"
#include "support/driver.h"
#include "support/fixture.h"

using namespace Platform;

namespace drawing_test {

// Drives a 120 by 100 drawing control in a small window, and surfaces opened on raster images, and
// judges both by the pixels left behind. The control tests set handlers for painting or the mouse,
// then let the test driver cause the paint or press, and check what the handlers recorded. The
// raster tests draw through a surface and read single pixels of its image afterwards, mostly just
// inside and just outside a shape's edge. Text is judged by its measurements or by the dark pixels
// it leaves.
class CanvasWindow : public TopWindow {
 public:
  void BuildForm() override { SetSize(200, 150); }
  // The tests rely on this size: the paint handler expects 120 by 100, and the drag to (130, -10)
  // has to end outside it.
  void MakeControls() override { Add<DrawArea>("Canvas", {0, 0, 120, 100}); }
  // The control is looked up by name, so the name here has to match the one given to Add.
  DrawArea& Canvas() { return TestDriver::Control<DrawArea>(*this, "Canvas"); }
};

class Drawing : public GuiTest {};

const Rgb kRed(255, 0, 0), kBlue(0, 0, 255), kWhite(255, 255, 255);

TEST_F(Drawing, ACanvasPaintsIntoAPictureWhosePixelsCanBeRead) {
  auto w = Open<CanvasWindow>();
  DrawArea& canvas = w->Canvas();
  int paints = 0;
  canvas.Paint = [&](Surface& g) {
    ++paints;
    EXPECT_EQ(g.Width(), 120);
    EXPECT_EQ(g.Height(), 100);
    g.SetColour(kWhite);
    g.Clear();
    g.SetColour(kRed);
    g.FillBox(10, 20, 30, 40);
    g.SetColour(kBlue);
    g.FillEllipse(60, 10, 40, 40);
  };
  RasterImage picture = TestDriver::CanvasPicture(canvas);
  // With no paint at all the expectations inside the handler would never run; more than one paint
  // is allowed.
  EXPECT_GE(paints, 1);
  ASSERT_EQ(picture.Width(), 120);
  ASSERT_EQ(picture.Height(), 100);
  EXPECT_EQ(picture.PixelAt(10, 20), kRed);
  // The box starts at (10, 20) and is 30 by 40, so its last pixel is (10 + 30 - 1, 20 + 40 - 1) =
  // (39, 59), and (40, 60) is already outside.
  EXPECT_EQ(picture.PixelAt(39, 59), kRed);
  EXPECT_EQ(picture.PixelAt(40, 60), kWhite);
  EXPECT_EQ(picture.PixelAt(9, 20), kWhite);
  // The count is exact, 1200 pixels, so an edge blended with the white would fail here.
  EXPECT_EQ(picture.CountPixels(kRed), 30 * 40);
  EXPECT_EQ(picture.PixelAt(80, 30), kBlue) << "the centre of the disc";
  EXPECT_EQ(picture.PixelAt(61, 11), kWhite) << "outside the disc, inside its box";
}

TEST_F(Drawing, OnlyAPressThatAsksGetsItsDragAndRelease) {
  auto w = Open<CanvasWindow>();
  DrawArea& canvas = w->Canvas();
  bool wantDrag = false;
  std::vector<String> log;
  canvas.MouseDown = [&](const PointerEvent& e) {
    log.push_back("down " + std::to_string(int(e.X)) + "," + std::to_string(int(e.Y)) + (e.Contextual ? " ctx" : ""));
    // The answer decides whether the drags and the release are reported. The flag is captured by
    // reference, so changing it later changes the answer without a new handler.
    return wantDrag;
  };
  canvas.MouseDrag = [&](double x, double y) { log.push_back("drag " + std::to_string(int(x)) + "," + std::to_string(int(y))); };
  canvas.MouseUp = [&](double x, double y) { log.push_back("up " + std::to_string(int(x)) + "," + std::to_string(int(y))); };

  TestDriver::DragInCanvas(canvas, 10, 10, 30, 10, 2);
  EXPECT_EQ(log, std::vector<String>{"down 10,10"});
  log.clear();
  wantDrag = true;
  // Positions beyond the canvas are reported while the button is held.
  TestDriver::DragInCanvas(canvas, 10, 10, 130, -10, 2);
  // The last argument asks for two moves: halfway from (10, 10) to (130, -10) is (70, 0), then the
  // end itself, where the release is reported too.
  EXPECT_EQ(log, (std::vector<String>{"down 10,10", "drag 70,0", "drag 130,-10", "up 130,-10"}));
  log.clear();
  TestDriver::ClickCanvas(canvas, 5, 6, true);
  EXPECT_EQ(log, (std::vector<String>{"down 5,6 ctx", "up 5,6"}));
  log.clear();
  TestDriver::HoldModifiers(false, false, true);  // Control-click is contextual
  TestDriver::ClickCanvas(canvas, 1, 2);
  // The handler still asks for the drag, so a release may follow in the log; only the press is
  // checked.
  EXPECT_EQ(log.front(), "down 1,2 ctx");
}

TEST_F(Drawing, ARepaintAskedForDuringAPaintDoesNotRecurse) {
  auto w = Open<CanvasWindow>();
  DrawArea& canvas = w->Canvas();
  int depth = 0, deepest = 0;
  canvas.Paint = [&](Surface&) {
    deepest = std::max(deepest, ++depth);
    canvas.RepaintNow();
    --depth;
  };
  TestDriver::CanvasPicture(canvas);
  // A paint started within a paint would make this 2 or more, and no paint at all would leave it
  // 0.
  EXPECT_EQ(deepest, 1);
}

TEST_F(Drawing, TextIsMeasuredFromFontsSizedInPixels) {
  RasterImage image(200, 60);
  Surface g = image.OpenSurface();
  g.SetTextSize(16);
  // These are taken before the size changes, to be compared with the measures at 32 pixels.
  double h16 = g.LineHeight(), a16 = g.Ascent(), w16 = g.WidthOf("Wide text");
  g.SetTextSize(32);
  EXPECT_GE(h16, 16);
  EXPECT_LT(h16, 24) << "a 16-pixel font, not 16 points";
  EXPECT_NEAR(g.LineHeight(), 2 * h16, 3);
  EXPECT_NEAR(g.WidthOf("Wide text"), 2 * w16, 3);
  EXPECT_GT(a16, 10);
  EXPECT_LT(a16, h16);
  EXPECT_EQ(g.WidthOf(""), 0);
  g.SetTextSize(12);
  // The text has to wrap to three lines or more; the one pixel taken off leaves room for rounding.
  EXPECT_GT(g.WrappedHeight("many words that will not fit on one line of sixty pixels", 60), 3 * g.LineHeight() - 1);
}

TEST_F(Drawing, TextAndImagesLandWhereAsked) {
  RasterImage stamp(4, 4);
  {
    // The inner block ends this surface before the stamp is drawn from.
    Surface s = stamp.OpenSurface();
    s.SetColour(kBlue);
    s.Clear();
  }
  // Nothing clears this image, so the white expected below is what a new image starts with.
  RasterImage image(100, 40);
  {
    Surface g = image.OpenSurface();
    g.SetColour(Rgb(0, 0, 0));
    g.SetTextSize(20);
    g.WriteText("M", 10, 30);  // baseline at 30
    g.DrawRaster(stamp, 80, 5);
    g.SetColour(kRed);
    g.OutlineBox(50, 5, 10, 10);
  }
  Integer dark = 0, darkBelowBaseline = 0, darkLeftOfStart = 0;
  for (Integer y = 0; y < 40; ++y)
    for (Integer x = 0; x < 70; ++x) {
      Rgb p = image.PixelAt(x, y);
      // The red outline lies within the pixels looked at, but its high red value keeps it from
      // counting as text.
      if (p.Red < 100 && p.Green < 100 && p.Blue < 100) {
        ++dark;
        // An M has no part below the baseline at 30; row 31 is left as a margin for softened
        // edges, as column 9 is on the left.
        if (y > 31) ++darkBelowBaseline;
        if (x < 9) ++darkLeftOfStart;
      }
    }
  EXPECT_GT(dark, 20);
  EXPECT_EQ(darkBelowBaseline, 0);
  EXPECT_EQ(darkLeftOfStart, 0);
  EXPECT_EQ(image.PixelAt(80, 5), kBlue);
  EXPECT_EQ(image.PixelAt(83, 8), kBlue);
  // The stamp covers x 80 to 83 and y 5 to 8, so this is the first pixel past its corner.
  EXPECT_EQ(image.PixelAt(84, 9), kWhite);
  EXPECT_EQ(image.PixelAt(50, 5), kRed);
  EXPECT_EQ(image.PixelAt(59, 14), kRed);
  EXPECT_EQ(image.PixelAt(55, 10), kWhite) << "an outline, not a fill";
  EXPECT_EQ(image.PixelAt(60, 15), kWhite);
}

TEST_F(Drawing, AVectorPictureDrawsOntoASurfaceAtAnOffset) {
  VectorDrawing drawing(50, 50);
  auto box = std::make_unique<BoxShape>();
  box->X = 10;  // the centre
  box->Y = 10;
  box->Width = 10;
  box->Height = 10;
  box->FillColour = kRed;
  drawing.Append(std::move(box));
  RasterImage image(60, 60);
  {
    Surface g = image.OpenSurface();
    g.DrawVector(drawing, 20, 30);
  }
  // Centred at (10, 10) of the picture: pixels 5 to 14, moved by (20, 30).
  EXPECT_EQ(image.PixelAt(25, 35), kRed);
  EXPECT_EQ(image.PixelAt(34, 44), kRed);
  EXPECT_EQ(image.PixelAt(24, 35), kWhite);
  // The box's own centre stays white, so it was moved and not also drawn at its unmoved place.
  EXPECT_EQ(image.PixelAt(10, 10), kWhite);
}

TEST_F(Drawing, ASurfaceMeasuresTextAsThePlotCodeDoes) {
  // The plot code lays out from TextHeight and friends; the canvas must draw
  // in the same font.
  RasterImage image(10, 10);
  Surface g = image.OpenSurface();
  // Size 0 is included because both ways of measuring must take it to mean the same font size.
  for (double px : {0.0, 10.0, 12.0, 16.0}) {
    g.SetFont(FontSpec{"System", px});
    EXPECT_DOUBLE_EQ(g.LineHeight(), TextHeight("System", px)) << px;
    EXPECT_DOUBLE_EQ(g.Ascent(), TextAscent("System", px)) << px;
    EXPECT_DOUBLE_EQ(g.WidthOf("Scatter 0.5"), StringWidth("Scatter 0.5", "System", px)) << px;
  }
  g.SetFont(FontSpec{"SmallSystem", 0});
  EXPECT_DOUBLE_EQ(g.LineHeight(), TextHeight("SmallSystem", 0));
}

TEST_F(Drawing, RasterImagesOfNoSizeAreEmptyAndSafe) {
  // A width of 100000 is refused just as zero and negative sizes are. Drawing on such an image has
  // no effect, and reading a pixel gives a fully clear colour.
  for (auto [w, h] : std::vector<std::pair<Integer, Integer>>{{0, 10}, {10, 0}, {-5, -5}, {100000, 10}}) {
    RasterImage image(w, h);
    EXPECT_TRUE(image.IsEmpty());
    Surface g = image.OpenSurface();
    g.FillBox(0, 0, 10, 10);
    EXPECT_EQ(image.PixelAt(0, 0), Rgb(0, 0, 0, 0));
  }
}

TEST_F(Drawing, APictureSavesAsPng) {
  RasterImage image(8, 8);
  String path = testing::TempDir() + "parvex_picture.png";
  EXPECT_TRUE(image.SavePng(path));
  EXPECT_FALSE(image.SavePng("/nonexistent-folder/x.png"));
  std::remove(path.c_str());
}

}  // namespace

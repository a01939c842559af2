// A large drawing on an image is drawn in bands of rows, one a thread, each
// band clipped to its rows: the pixels must be exactly those of the drawing
// drawn in one pass, whatever crosses the bands' edges (thin and wide lines
// at every angle, translucent and opaque, dots with and without rims, boxes,
// figures, texts, turned shapes, images), on any ground, under a
// translation and inside a clip rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draws.h"
#include "platform/qt/dotblend.h"
#include "platform/vectorpicture.h"

namespace bands_test {

using Platform::BoxShape;
using Platform::DotCanvas;
using Platform::DotCanvasResult;
using Platform::EllipseShape;
using Platform::ImageShape;
using Platform::LabelShape;
using Platform::PathShape;
using Platform::Rgb;
using Platform::SegmentShape;
using Platform::VectorDrawing;

using platform_test::Draws;
using platform_test::Ground;
using platform_test::GroundCanvas;

constexpr int kWidth = 120, kHeight = 96;

// Something of every kind, much of it over the edges of any band: lines
// of many slopes (short ones, as a curve's pieces, long ones across the
// picture, some starting where they end, a few of other widths), dots of
// many sizes, boxes, figures, texts (one turned), turned boxes, an image.
VectorDrawing EveryKind() {
  VectorDrawing d(kWidth, kHeight);
  Draws r;
  r.state = 4242;
  const double widths[] = {1.25, 1.5, 3};
  const double opacities[] = {100, 80, 35};
  for (int i = 0; i < 900; ++i) {
    SegmentShape line;
    line.X = r.Quarter(kWidth + 20) - 10;
    line.Y = r.Quarter(kHeight + 20) - 10;
    const double length = i % 5 == 0 ? 60 : i % 150 == 7 ? 12 : 3;
    const double angle = r.Below(360) * 3.14159265358979 / 180;
    line.X2 = line.X + length * std::cos(angle);
    line.Y2 = line.Y + length * std::sin(angle);
    if (i % 61 == 0) {
      line.X2 = line.X;
      line.Y2 = line.Y;
    }
    line.BorderColour = Rgb(r.Below(256), r.Below(256), r.Below(256));
    line.BorderOpacity = opacities[r.Below(3)];
    // Runs of one style, as a plot's pieces come.
    // A few lines of other widths than one pixel, which the engine cuts
    // at a clip's edge itself: no band's edge may cross them.
    line.BorderWidth = i % 150 == 7 ? widths[(i / 150) % 3] : 1;
    d.Append(line);
  }
  for (int i = 0; i < 600; ++i) {
    EllipseShape dot;
    dot.X = r.Quarter(kWidth + 10) - 5;
    dot.Y = r.Quarter(kHeight + 10) - 5;
    dot.Width = dot.Height = 2 + r.Below(9);
    if (i % 9 == 0) dot.Width = 20 + r.Below(40);  // beyond the dots drawn from images
    dot.FillColour = Rgb(r.Below(256), r.Below(256), r.Below(256));
    dot.FillOpacity = opacities[r.Below(3)];
    if (i % 5 == 0) {
      dot.BorderColour = Rgb(0, 0, 0);
      dot.BorderWidth = i % 10 == 0 ? 1 : 2.5;
    }
    d.Append(dot);
  }
  for (int i = 0; i < 12; ++i) {
    auto box = std::make_unique<BoxShape>();
    box->X = r.Quarter(kWidth);
    box->Y = r.Quarter(kHeight);
    box->Width = 5 + r.Below(40);
    box->Height = 5 + r.Below(30);
    box->FillColour = Rgb(r.Below(256), r.Below(256), r.Below(256));
    box->FillOpacity = opacities[i % 3];
    if (i % 2 == 0) box->BorderColour = Rgb(20, 20, 120);
    box->BorderWidth = 1 + i % 3;
    // Turned boxes, small: no band's edge may cross them either.
    if (i == 5 || i == 7) {
      box->Width = 6;
      box->Height = 4;
      if (i == 5) box->Rotation = 0.7;
      if (i == 7) box->Scale = 1.5;
    }

    d.Append(std::move(box));
  }
  for (int i = 0; i < 4; ++i) {
    auto figure = std::make_unique<PathShape>();
    double x = r.Quarter(kWidth), y = r.Quarter(kHeight);
    for (int k = 0; k < 6; ++k) {
      const double nx = r.Quarter(kWidth), ny = r.Quarter(kHeight);
      figure->AddLine(x, y, nx, ny);
      x = nx;
      y = ny;
    }
    figure->FillColour = Rgb(200, 120, 40);
    figure->FillOpacity = i % 2 == 0 ? 50 : 0;
    figure->BorderColour = Rgb(0, 90, 0);
    figure->BorderWidth = i + 1;
    d.Append(std::move(figure));
  }
  const char* texts[] = {"Observation 12", "y", "-3.25e+08", "Time"};
  for (int i = 0; i < 4; ++i) {
    auto label = std::make_unique<LabelShape>();
    label->Text = texts[i];
    label->X = 20 + 25 * i;
    label->Y = 14 + 23 * i;
    label->TextSize = 11 + 3 * i;
    label->FillColour = Rgb(30, 30, 30);
    if (i == 1) label->Rotation = -1.5707963267948966;
    d.Append(std::move(label));
  }
  auto image = std::make_unique<ImageShape>();
  image->Columns = 5;
  image->Rows = 4;
  for (int i = 0; i < 20; ++i) image->Pixels.push_back(Rgb(r.Below(256), r.Below(256), r.Below(256), 255 - 12 * i));
  image->X = 70.5;
  image->Y = 47.25;
  image->Width = 33;
  image->Height = 41;
  image->FillOpacity = 80;
  d.Append(std::move(image));
  // A last run of lines over everything.
  for (int i = 0; i < 300; ++i) {
    SegmentShape line;
    line.X = r.Quarter(kWidth);
    line.Y = r.Quarter(kHeight);
    line.X2 = line.X + r.Quarter(7) - 3;
    line.Y2 = line.Y + r.Quarter(13) - 6;
    line.BorderColour = Rgb(220, 0, 90);
    line.BorderOpacity = 80;
    d.Append(line);
  }
  return d;
}

struct Case {
  const char* What;
  bool Opaque;
  double X, Y;
  bool Clipped;
};

// Whether a drawing in bands has every pixel of the one drawn in one pass;
// else where the first differs, and how.
void ExpectThePixelsOfOnePass(const DotCanvasResult& whole, const DotCanvasResult& banded, const char* what,
                              int bands) {
  std::size_t differing = 0, first = 0;
  for (std::size_t i = 0; i < whole.Pixels.size(); ++i) {
    if (whole.Pixels[i] == banded.Pixels[i]) continue;
    if (differing++ == 0) first = i;
  }
  EXPECT_EQ(differing, 0u) << what << ", " << bands << " bands: first at (" << first % kWidth << ", "
                           << first / kWidth << "): one pass " << std::hex << whole.Pixels[first] << ", bands "
                           << banded.Pixels[first];
}

TEST(Bands, ADrawingInBandsIsThePixelsOfOnePass) {
  const VectorDrawing picture = EveryKind();
  const Case cases[] = {
      {"premultiplied", false, 0, 0, false},
      {"opaque ground, whole-pixel translation", true, 3, -5, false},
      {"fractional translation", false, 0.25, 0.5, false},
      {"clip rectangle, translated", true, -2, 4, true},
  };
  const int bandCounts[] = {2, 3, 7, 24, kHeight};
  for (const Case& c : cases) {
    DotCanvas canvas = GroundCanvas(kWidth, kHeight, c.Opaque, c.X, c.Y);
    if (c.Clipped) canvas.Clip = Platform::PixelRect{9, 13, 90, 61};
    canvas.Bands = 1;
    const DotCanvasResult whole = Platform::DrawOnDotCanvas(picture, canvas, Platform::Shortcuts{});
    ASSERT_EQ(whole.Bands, 1) << c.What;
    ASSERT_EQ(whole.Pixels.size(), static_cast<std::size_t>(kWidth * kHeight)) << c.What;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < whole.Pixels.size(); ++i) {
      const std::uint32_t ground = c.Opaque ? canvas.Pixels[i] | 0xff000000u : canvas.Pixels[i];
      changed += whole.Pixels[i] != ground ? 1 : 0;
    }
    EXPECT_GT(changed, whole.Pixels.size() / 4) << c.What;
    for (int bands : bandCounts) {
      canvas.Bands = bands;
      const DotCanvasResult banded = Platform::DrawOnDotCanvas(picture, canvas, Platform::Shortcuts{});
      // Drawn in bands at all, if not always in as many as asked for.
      EXPECT_GE(banded.Bands, 2) << c.What << ", " << bands << " bands";
      ExpectThePixelsOfOnePass(whole, banded, c.What, bands);
    }
  }
}

// Runs of dots, a few at every quarter pixel down the picture and a little
// beyond it, in no order of their rows: small, outlined, each in a colour of
// its own, opaque in one colour (where the look back finds dots hidden, and
// goes through them all). Drawn in bands, wherever a band's edge falls
// among them, they are the pixels of one pass.
TEST(Bands, DotsAtEveryQuarterRowInBandsAreThePixelsOfOnePass) {
  const struct {
    const char* What;
    double Size, Border, Opacity;
    bool OwnColours;
  } cases[] = {
      {"small, translucent", 3, 0, 80, false},
      {"outlined", 5, 2.5, 80, false},
      {"each in a colour of its own", 4, 0, 80, true},
      {"opaque, in one colour", 4, 0, 100, false},
      {"a hairline's outline, each in its own colour", 6, 1, 35, true},
  };
  constexpr int kRows = 4 * kHeight + 80;
  for (const auto& c : cases) {
    VectorDrawing d(kWidth, kHeight);
    Draws r;
    r.state = 99;
    for (int i = 0; i < 5 * kRows; ++i) {
      EllipseShape dot;
      dot.X = r.Quarter(kWidth);
      dot.Y = (i * 37 % kRows - 40) / 4.0;
      dot.Width = dot.Height = c.Size;
      dot.FillColour = c.OwnColours ? Rgb(r.Below(256), r.Below(256), r.Below(256)) : Rgb(20, 60, 160);
      dot.FillOpacity = c.Opacity;
      if (c.Border > 0) {
        dot.BorderColour = Rgb(0, 0, 0);
        dot.BorderWidth = c.Border;
      }
      d.Append(dot);
    }
    DotCanvas canvas = GroundCanvas(kWidth, kHeight, true);
    canvas.Bands = 1;
    const DotCanvasResult whole = Platform::DrawOnDotCanvas(d, canvas, Platform::Shortcuts{});
    for (int bands : {2, 3, 7, 24}) {
      canvas.Bands = bands;
      const DotCanvasResult banded = Platform::DrawOnDotCanvas(d, canvas, Platform::Shortcuts{});
      EXPECT_GE(banded.Bands, 2) << c.What << ", " << bands << " bands";
      ExpectThePixelsOfOnePass(whole, banded, c.What, bands);
    }
  }
}

// A bundle of translucent wide lines across the picture in a few colours,
// as many levels' fitted lines lie at the end of a plot's drawing: at whole
// and quarter pixels, of a few widths, some running off the picture.
void AppendBundle(VectorDrawing& d, int lines) {
  Draws r;
  r.state = 77;
  const Rgb colours[] = {Rgb(255, 0, 0), Rgb(0, 0, 255), Rgb(0, 160, 0), Rgb(40, 40, 40)};
  const double widths[] = {2, 2, 3, 1.5};
  for (int i = 0; i < lines; ++i) {
    SegmentShape line;
    line.X = r.Quarter(6) - (i % 7 == 0 ? 20 : 0);
    line.Y = kHeight - 10 + r.Quarter(4);
    line.X2 = kWidth - r.Quarter(6) + (i % 11 == 0 ? 30 : 0);
    line.Y2 = 12 + r.Quarter(5);
    line.BorderColour = colours[i % 4];
    line.BorderOpacity = i % 3 == 0 ? 100 : 80;
    line.BorderWidth = widths[r.Below(4)];
    d.Append(line);
  }
}

// A drawing of everything ending in wide lines, hundreds or thousands:
// what comes before the lines is drawn in bands, then the lines in one pass
// over the whole picture, which leaves out those that the lines after them
// cover where there are thousands. The pixels are those of one pass drawing
// every line.
TEST(Bands, WideLinesEndingABandedDrawingAreDrawnInOnePassLeavingOutThoseCovered) {
  struct Canvas {
    const char* What;
    bool Opaque;
    double X, Y;
    bool Clipped;
    bool LeavesOut;  // where the painter's pixels lie on the picture's
  };
  const Canvas canvases[] = {{"premultiplied", false, 0, 0, false, true},
                             {"opaque ground, whole-pixel translation", true, 3, -5, false, true},
                             {"clip rectangle, translated", true, -2, 4, true, true},
                             {"fractional translation", false, 0.25, 0.5, false, false}};
  for (const int lines : {4400, 300}) {
    VectorDrawing picture = EveryKind();
    AppendBundle(picture, lines);
    for (const Canvas& c : canvases) {
      const std::string what = std::to_string(lines) + " lines, " + c.What;
      DotCanvas canvas = GroundCanvas(kWidth, kHeight, c.Opaque, c.X, c.Y);
      if (c.Clipped) canvas.Clip = Platform::PixelRect{9, 13, 90, 61};
      canvas.Bands = 1;
      const DotCanvasResult every = Platform::DrawOnDotCanvas(picture, canvas, {.LeaveOutHidden = false});
      ASSERT_EQ(every.Pixels.size(), static_cast<std::size_t>(kWidth * kHeight)) << what;
      for (int bands : {3, 7}) {
        canvas.Bands = bands;
        const std::size_t before = Platform::LeftOutShapes();
        const DotCanvasResult banded = Platform::DrawOnDotCanvas(picture, canvas, Platform::Shortcuts{});
        const std::size_t leftOut = Platform::LeftOutShapes() - before;
        EXPECT_GE(banded.Bands, 2) << what << ", " << bands << " bands";
        if (!c.LeavesOut) {
          EXPECT_EQ(leftOut, 0u) << what << ", " << bands << " bands";
        } else if (lines > 4096) {
          EXPECT_GT(leftOut, 2500u) << what << ", " << bands << " bands";
        }
        std::size_t differing = 0;
        for (std::size_t i = 0; i < every.Pixels.size(); ++i) differing += every.Pixels[i] != banded.Pixels[i];
        EXPECT_EQ(differing, 0u) << what << ", " << bands << " bands";
      }
    }
  }
}

// Thousands of wide lines of every slant (steep ones too), at any sub-pixel
// place, of every opacity and a few widths, over everything of every kind:
// the covered ones are found while the bands are drawn, and the picture is
// that of one pass drawing every line.
TEST(Bands, WideLinesOfEverySlantLeftOutBesideTheBandsChangeNoPixel) {
  VectorDrawing picture = EveryKind();
  Draws r;
  r.state = 91;
  const double widths[] = {1.5, 2, 2.5, 3, 4};
  const double opacities[] = {100, 80, 50, 30};
  const Rgb palette[] = {Rgb(255, 0, 0), Rgb(0, 0, 255), Rgb(20, 20, 20)};
  for (int i = 0; i < 4500; ++i) {
    SegmentShape line;
    const auto across = [&] { return r.Below(12001) / 100.0 - 0.5 * (i % 5); };
    const auto down = [&] { return r.Below(9601) / 100.0 - 0.5 * (i % 3); };
    if (i % 4 == 0) {  // from the top edge to the bottom one: steep
      line.X = across(), line.Y = -3, line.X2 = across(), line.Y2 = kHeight + 3;
    } else {  // from the left edge to the right one
      line.X = -3, line.Y = down(), line.X2 = kWidth + 3, line.Y2 = down();
    }
    // The later lines in a few colours, opaque or nearly, settle pixels.
    line.BorderColour = i < 1500 ? Rgb(r.Below(256), r.Below(256), r.Below(256)) : palette[r.Below(3)];
    line.BorderOpacity = i < 1500 ? opacities[r.Below(4)] : opacities[r.Below(2)];
    line.BorderWidth = widths[r.Below(5)];
    picture.Append(line);
  }
  for (const bool opaque : {false, true}) {
    DotCanvas canvas = GroundCanvas(kWidth, kHeight, opaque, opaque ? 2 : 0, opaque ? -3 : 0);
    canvas.Bands = 1;
    const DotCanvasResult every = Platform::DrawOnDotCanvas(picture, canvas, {.LeaveOutHidden = false});
    ASSERT_EQ(every.Pixels.size(), static_cast<std::size_t>(kWidth * kHeight));
    for (const int bands : {3, 7}) {
      canvas.Bands = bands;
      const std::size_t before = Platform::LeftOutShapes();
      const DotCanvasResult banded = Platform::DrawOnDotCanvas(picture, canvas, Platform::Shortcuts{});
      EXPECT_GE(banded.Bands, 2) << bands << " bands";
      EXPECT_GT(Platform::LeftOutShapes() - before, 500u) << bands << " bands";
      std::size_t differing = 0;
      for (std::size_t i = 0; i < every.Pixels.size(); ++i) differing += every.Pixels[i] != banded.Pixels[i];
      EXPECT_EQ(differing, 0u) << (opaque ? "opaque, moved, " : "") << bands << " bands";
    }
  }
}

// An outline finer than a pixel blends with other rounding under any clip:
// a drawing holding one is drawn in one pass, as it always was.
TEST(Bands, ADrawingWithAHairlineIsDrawnInOnePass) {
  VectorDrawing picture = EveryKind();
  SegmentShape hair;
  hair.X = 10;
  hair.Y = 70;
  hair.X2 = 40;
  hair.Y2 = 75;
  hair.BorderWidth = 0.5;
  hair.BorderOpacity = 35;
  picture.Append(hair);
  DotCanvas canvas = GroundCanvas(kWidth, kHeight);
  canvas.Bands = 1;
  const DotCanvasResult whole = Platform::DrawOnDotCanvas(picture, canvas, Platform::Shortcuts{});
  canvas.Bands = 7;
  const DotCanvasResult banded = Platform::DrawOnDotCanvas(picture, canvas, Platform::Shortcuts{});
  EXPECT_EQ(banded.Bands, 1);
  EXPECT_EQ(banded.Pixels, whole.Pixels);
}

// Runs of thin lines in one pen are handed to the painter together (in
// bands as one figure): the pixels are those of each line drawn alone
// (here, with a shape that draws nothing between every two lines, which
// hands each over by itself).
TEST(Bands, ThinLinesDrawnTogetherAreTheLinesDrawnAlone) {
  VectorDrawing together(kWidth, kHeight), alone(kWidth, kHeight);
  Draws r;
  for (int i = 0; i < 2000; ++i) {
    SegmentShape line;
    line.X = r.Quarter(kWidth + 6) - 3;
    line.Y = r.Quarter(kHeight + 6) - 3;
    line.X2 = i % 50 == 0 ? line.X : line.X + r.Quarter(9) - 4;
    line.Y2 = i % 50 == 0 ? line.Y : line.Y + r.Quarter(9) - 4;
    if (i % 50 == 25) {  // all but a point
      line.X2 = line.X + 1e-13;
      line.Y2 = line.Y;
    }
    line.BorderColour = Rgb(30, 60, 200);
    line.BorderOpacity = i < 1000 ? 80 : 100;
    together.Append(line);
    alone.Append(line);
    auto nothing = std::make_unique<BoxShape>();
    nothing->FillOpacity = 0;
    alone.Append(std::move(nothing));
  }
  DotCanvas canvas = GroundCanvas(kWidth, kHeight);
  for (int bands : {0, 3}) {
    canvas.Bands = bands;
    const DotCanvasResult a = Platform::DrawOnDotCanvas(together, canvas, Platform::Shortcuts{});
    const DotCanvasResult b = Platform::DrawOnDotCanvas(alone, canvas, Platform::Shortcuts{});
    ASSERT_EQ(a.Pixels.size(), b.Pixels.size());
    EXPECT_EQ(a.Bands, bands);
    EXPECT_NE(a.Pixels, canvas.Pixels);
    EXPECT_EQ(a.Pixels, b.Pixels) << bands << " bands";
  }
}

}  // namespace


// Shapes at the end of a large drawing that leave no trace are left out:
// those whose every pixel later dots cover fully, in one colour, often
// enough in a row that the pixel ends the same whatever lay under them.
// The picture is the same to the last bit as with every shape drawn.
#include <gtest/gtest.h>

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draws.h"
#include "platform/qt/dotblend.h"
#include "platform/vectorpicture.h"

namespace hiddenshapes_test {

using Platform::DotCanvas;
using Platform::EllipseShape;
using Platform::Rgb;
using Platform::SegmentShape;
using Platform::VectorDrawing;

SegmentShape LineStyle(Rgb colour, double opacity, double width = 1) {
  SegmentShape line;
  line.BorderColour = colour;
  line.BorderOpacity = opacity;
  line.BorderWidth = width;
  return line;
}

EllipseShape DotStyle(Rgb colour, double opacity, double size) {
  EllipseShape dot;
  dot.Width = dot.Height = size;
  dot.FillColour = colour;
  dot.FillOpacity = opacity;
  return dot;
}

// n points across the picture, a random walk or noise.
void Points(int n, int width, int height, bool noise, std::uint32_t seed, std::vector<double>& x,
            std::vector<double>& y) {
  platform_test::Draws r;
  r.state = seed;
  double walk = height / 2.0;
  for (int i = 0; i < n; ++i) {
    x.push_back(2 + (width - 4.0) * i / n);
    walk += (r.Below(1001) - 500) / 1000.0;
    walk = std::min(std::max(walk, 3.0), height - 3.0);
    y.push_back(noise ? 2 + r.Below((height - 4) * 8) / 8.0 : walk);
  }
}

DotCanvas WhiteCanvas(int width, int height) {
  DotCanvas canvas;
  canvas.Width = width;
  canvas.Height = height;
  canvas.Opaque = true;
  canvas.Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xffffffffu);
  return canvas;
}

struct Drawn {
  std::vector<std::uint32_t> Pixels;
  std::size_t LeftOut = 0;
};

Drawn Draw(const VectorDrawing& d, const DotCanvas& canvas, bool leaveOut) {
  const std::size_t before = Platform::LeftOutShapes();
  Drawn drawn;
  drawn.Pixels = Platform::DrawOnDotCanvas(d, canvas, Platform::Shortcuts{.LeaveOutHidden = leaveOut}).Pixels;
  drawn.LeftOut = Platform::LeftOutShapes() - before;
  return drawn;
}

// check(canvas, bands, what) on white and on a ground of every kind of
// pixel, in one pass and in four bands.
template <class Check>
void OnEachCanvas(int w, int h, const char* what, Check&& check) {
  for (const bool ground : {false, true}) {
    DotCanvas canvas = ground ? platform_test::GroundCanvas(w, h) : WhiteCanvas(w, h);
    for (int bands : {0, 4}) {
      canvas.Bands = bands;
      check(canvas, bands,
            std::string(what) + (ground ? " on a ground" : " on white") + ", " + std::to_string(bands) + " bands");
    }
  }
}

// Plots of thousands of points: a wandering series, noise (whose pieces
// reach across the plot), a dozen series in colours of their own, opaque
// dots, and pieces half a pixel wide; on white and on a ground of every
// kind of pixel, in one pass and in bands.
TEST(HiddenShapes, ShapesLeftOutChangeNoPixel) {
  const int w = 160, h = 90;
  struct PlotCase {
    const char* What;
    bool Noise;
    int Series;
    double Opacity;
    double LineWidth;
    bool LeavesOut;  // whether shapes are left out
  };
  const PlotCase cases[] = {
      {"a wandering series", false, 1, 80, 1, true},
      // Pieces of noise reach beyond what the dots over them cover.
      {"noise", true, 1, 80, 1, false},
      {"a dozen series in colours", false, 12, 80, 1, true},
      {"opaque dots", true, 1, 100, 1, true},
      {"pieces half a pixel wide", false, 1, 80, 0.5, true},
      // A dot this faint never sends every pixel to one value.
      {"faint dots", false, 1, 3, 1, false},
  };
  for (const PlotCase& c : cases) {
    VectorDrawing d(w, h);
    for (int s = 0; s < c.Series; ++s) {
      std::vector<double> x, y;
      Points(6000 / c.Series, w, h, c.Noise, 7u + static_cast<std::uint32_t>(s), x, y);
      std::vector<double> at;
      for (std::size_t i = 0; i + 1 < x.size(); ++i) at.insert(at.end(), {x[i], y[i], x[i + 1], y[i + 1]});
      d.AppendLines(LineStyle(Rgb(102, 102, 102), 80, c.LineWidth), at);
      at.clear();
      for (std::size_t i = 0; i < x.size(); ++i) at.insert(at.end(), {x[i], y[i]});
      const Rgb colour(static_cast<std::uint8_t>(s * 20), static_cast<std::uint8_t>(200 - s * 15), 40);
      d.AppendOvals(DotStyle(colour, c.Opacity, 6), at);
    }
    OnEachCanvas(w, h, c.What, [&](const DotCanvas& canvas, int bands, const std::string& what) {
      const Drawn every = Draw(d, canvas, false), some = Draw(d, canvas, true);
      EXPECT_EQ(every.LeftOut, 0u) << what;
      // (A band also leaves out the shapes near it that miss its rows.)
      if (c.LeavesOut) {
        EXPECT_GT(some.LeftOut, 10u) << what;
      } else if (bands == 0) {
        EXPECT_EQ(some.LeftOut, 0u) << what;
      }
      ASSERT_EQ(every.Pixels.size(), some.Pixels.size()) << what;
      std::size_t differing = 0, first = 0;
      for (std::size_t i = 0; i < every.Pixels.size(); ++i) {
        if (every.Pixels[i] != some.Pixels[i] && differing++ == 0) first = i;
      }
      EXPECT_EQ(differing, 0u) << what << ": first at (" << first % w << ", " << first / w << ")";
    });
  }
}

// A short line under dots at one place, their middles covering it fully:
// black at 80 % sends every pixel to one value in four full blends in a
// row, so the line is left out under four such dots and not under three,
// nor where a dot that only grazes it, or one of another colour, comes
// between. Large dots and small ones (whose rows are looked at two at a
// time), which cover too little around the line for it ever to be left
// out.
TEST(HiddenShapes, ALineIsLeftOutOnlyUnderEnoughFullBlendsInARow) {
  for (const double size : {12.0, 6.0}) {
    const int w = 60, h = 40;
    const Rgb black(0, 0, 0), white(255, 255, 255);
    struct DotAt {
      double X;
      Rgb Colour;
    };
    const DotAt over{30, black}, grazing{30 + size / 2 + 1, black}, whiteOver{30, white};
    struct SpotCase {
      const char* What;
      std::vector<DotAt> Dots;
      std::size_t LeftOut;
    };
    const SpotCase cases[] = {
        {"four over it", {over, over, over, over}, 1},
        {"three over it", {over, over, over}, 0},
        {"two, one grazing it, two", {over, over, grazing, over, over}, 0},
        {"one grazing it, then four", {grazing, over, over, over, over}, 1},
        {"black and white in turn", {over, whiteOver, over, whiteOver, over, whiteOver, over, whiteOver}, 0},
    };
    for (const SpotCase& c : cases) {
      VectorDrawing d(w, h);
      // Enough shapes first, at the far corner, for the drawing to be looked
      // through; none of them is hidden.
      std::vector<double> corner;
      for (int i = 0; i < 2000; ++i) corner.insert(corner.end(), {4, 4});
      d.AppendOvals(DotStyle(Rgb(200, 30, 30), 50, 4), corner);
      SegmentShape line = LineStyle(Rgb(102, 102, 102), 80);
      line.X = 29.8;
      line.Y = 20;
      line.X2 = 30.2;
      line.Y2 = 20.3;
      d.Append(line);
      for (const DotAt& dot : c.Dots) {
        EllipseShape e = DotStyle(dot.Colour, 80, size);
        e.X = dot.X;
        e.Y = 20;
        d.Append(e);
      }
      const DotCanvas canvas = WhiteCanvas(w, h);
      const Drawn every = Draw(d, canvas, false), some = Draw(d, canvas, true);
      EXPECT_EQ(some.LeftOut, size > 8 ? c.LeftOut : 0) << c.What << ", dots of " << size;
      EXPECT_EQ(every.Pixels, some.Pixels) << c.What << ", dots of " << size;
    }
  }
}

// Two short pieces of a curve under four dots at one place, the earlier
// piece reaching a row or a column further than the later one on one side,
// the other edges of the pixels they may reach in common: wherever the
// dots lie, each piece is left out just as it is when drawn alone (lines
// hide no pixel), and the pixels are those of every shape drawn.
TEST(HiddenShapes, EachPieceOfACurveIsLeftOutAsItIsAlone) {
  const int w = 60, h = 40;
  // Both pieces start at (29.8, 20).
  struct PieceCase {
    const char* What;
    double LaterX2, LaterY2, EarlierX2, EarlierY2;
    double Dx, Dy;  // the dots' steps from (30, 20), ten of a quarter pixel
  };
  const PieceCase cases[] = {
      {"a row lower", 30.2, 20, 30.2, 21, 0, -0.25},
      {"a row higher", 30.2, 20.3, 30.2, 19, 0, 0.25},
      {"a column further right", 30, 20.3, 30.8, 20.3, -0.25, 0},
      {"a column further left", 30.2, 20.3, 29, 20.3, 0.25, 0},
  };
  const DotCanvas canvas = WhiteCanvas(w, h);
  for (const PieceCase& c : cases) {
    std::size_t leftOut = 0;
    for (int step = 0; step <= 10; ++step) {
      const auto drawn = [&](std::vector<double> pieces, bool leaveOut) {
        VectorDrawing d(w, h);
        std::vector<double> corner;
        for (int i = 0; i < 2000; ++i) corner.insert(corner.end(), {4, 4});
        d.AppendOvals(DotStyle(Rgb(200, 30, 30), 50, 4), corner);
        d.AppendLines(LineStyle(Rgb(102, 102, 102), 80), pieces);
        EllipseShape dot = DotStyle(Rgb(0, 0, 0), 80, 12);
        dot.X = 30 + c.Dx * step;
        dot.Y = 20 + c.Dy * step;
        for (int k = 0; k < 4; ++k) d.Append(dot);
        return Draw(d, canvas, leaveOut);
      };
      const std::vector<double> earlier{29.8, 20, c.EarlierX2, c.EarlierY2}, later{29.8, 20, c.LaterX2, c.LaterY2};
      std::vector<double> both = earlier;
      both.insert(both.end(), later.begin(), later.end());
      const Drawn some = drawn(both, true);
      EXPECT_EQ(some.LeftOut, drawn(earlier, true).LeftOut + drawn(later, true).LeftOut)
          << c.What << ", dots moved " << step << " steps";
      EXPECT_EQ(some.Pixels, drawn(both, false).Pixels) << c.What << ", dots moved " << step << " steps";
      leftOut += some.LeftOut;
    }
    // Under most of the places a piece at least is left out.
    EXPECT_GT(leftOut, 5u) << c.What;
  }
}

// Long lines under opaque dots that hide every pixel of the plot's top left
// corner (a block of 64 x 64 pixels and a little more) and none elsewhere:
// a line is left out only where it lies in the corner whole, whichever way
// it runs and however far it reaches out of the corner into the rows or
// columns of the corner's block, steep lines a pixel across among them. Lines hide no pixel, so what is left out
// with the line is what is left out of the dots alone, and the line itself
// or not.
TEST(HiddenShapes, ALongLineIsLeftOutOnlyWhereItLiesUnderHiddenPixelsWhole) {
  const int w = 200, h = 150;
  std::vector<double> corner;
  for (int x = -4; x <= 68; x += 4) {
    for (int y = -4; y <= 68; y += 4) corner.insert(corner.end(), {static_cast<double>(x), static_cast<double>(y)});
  }
  const auto drawing = [&](const std::vector<double>& line) {
    VectorDrawing d(w, h);
    d.AppendLines(LineStyle(Rgb(102, 102, 102), 80), line);
    // Enough of them for the drawing to be looked through.
    for (int k = 0; k < 6; ++k) d.AppendOvals(DotStyle(Rgb(0, 0, 0), 100, 8), corner);
    return d;
  };
  struct LineCase {
    const char* What;
    std::vector<double> Line;
    std::size_t LeftOut;
  };
  const LineCase cases[] = {
      {"from the corner out along its rows", {20, 5, 120, 50}, 0},
      {"into the corner along its rows", {120, 5, 20, 50}, 0},
      {"from the corner down out of its columns", {30, 10, 34, 140}, 0},
      {"from below up into the corner", {34, 140, 30, 10}, 0},
      {"within the corner", {10, 10, 50, 50}, 1},
      {"steep, a pixel across, from the corner down out of it", {30, 60, 30.5, 75}, 0},
      {"steep, a pixel across, within the corner", {30, 20, 30.5, 34}, 1},
  };
  const DotCanvas canvas = WhiteCanvas(w, h);
  const std::size_t dotsLeftOut = Draw(drawing({}), canvas, true).LeftOut;
  for (const LineCase& c : cases) {
    const VectorDrawing d = drawing(c.Line);
    const Drawn some = Draw(d, canvas, true);
    EXPECT_EQ(some.LeftOut, dotsLeftOut + c.LeftOut) << c.What;
    EXPECT_EQ(some.Pixels, Draw(d, canvas, false).Pixels) << c.What;
  }
}

// Many short runs of dots, each three dots at one of fifteen places in
// turn, two colours taking turns: each place is come back to, going back,
// after a run at every other place. The first dot at each place is small,
// within the fully covered middle of the large ones drawn over it later;
// but no pixel gets four full blends of one colour in a row, so nothing
// may be left out, however the counts of the runs between are set back.
TEST(HiddenShapes, ShortRunsAtPlacesComeBackToHideNothing) {
  const int w = 110, h = 70;
  VectorDrawing d(w, h);
  for (int run = 0; run < 750; ++run) {
    const int place = run % 15, visit = run / 15;
    EllipseShape dot = DotStyle(run % 2 ? Rgb(0, 0, 0) : Rgb(60, 60, 60), 80, visit == 0 ? 4 : 14);
    dot.X = 10 + 20 * (place % 5);
    dot.Y = 10 + 20 * (place / 5);
    for (int k = 0; k < 3; ++k) d.Append(dot);
  }
  for (const bool ground : {false, true}) {
    const DotCanvas canvas = ground ? platform_test::GroundCanvas(w, h) : WhiteCanvas(w, h);
    const Drawn every = Draw(d, canvas, false), some = Draw(d, canvas, true);
    EXPECT_EQ(some.LeftOut, 0u) << "ground " << ground;
    EXPECT_EQ(every.Pixels, some.Pixels) << "ground " << ground;
  }
}


// A plot's dots coloured by a variable, the colour changing from dot to dot,
// are kept as one run with a colour for each dot; drawn, they are the
// pixels of the same dots appended as shapes of their own (which are never
// left out) and of the painter's own drawing. Dots of two colours in turn
// at one place stay apart; where a colour keeps to one place for a few dots
// in a row (or is opaque) the dots under them are left out; where they
// never do, the look through the dots ends and they are drawn whole.
TEST(HiddenShapes, DotsEachInAColourOfTheirOwnArePixelsOfTheDotsDrawnOneByOne) {
  const int w = 120, h = 80;
  struct ColourCase {
    const char* What;
    int Colours;        // in turn
    int InARow;         // dots of one colour in a row
    int AtOnePlace;     // dots in a row at one place
    double Opacity;
    bool LeavesOut;
  };
  const ColourCase cases[] = {
      {"ten colours in turn", 10, 1, 1, 80, false},
      {"two colours in turn at one place", 2, 1, 4, 80, false},
      {"six dots of a colour at one place", 7, 6, 6, 80, true},
      {"opaque colours in turn", 10, 1, 1, 100, true},
      // Enough of a colour in a row to hide a pixel, but each at a place of
      // its own: the look through them ends without finding any.
      {"forty dots of a colour at places of their own", 7, 40, 1, 50, false},
  };
  for (const ColourCase& c : cases) {
    VectorDrawing packed(w, h), single(w, h);
    platform_test::Draws r;
    r.state = 21;
    EllipseShape dot = DotStyle(Rgb(0, 0, 0), c.Opacity, 6);
    for (int i = 0; i < 6000; ++i) {
      if (i % c.AtOnePlace == 0) {
        dot.X = 3 + r.Quarter(w - 6);
        dot.Y = 3 + r.Quarter(h - 6);
      }
      const int colour = (i / c.InARow) % c.Colours;
      dot.FillColour = Rgb(25 * colour, 255 - 20 * colour, (90 * colour) % 256);
      packed.Append(dot);
      single.Append(std::make_unique<EllipseShape>(dot));
    }
    std::size_t runs = 0, fills = 0;
    packed.ForEachPiece([](const Platform::ShapeBase&) {},
                        [&](const Platform::ShapeBase&, const std::vector<double>&, std::size_t,
                            const std::vector<std::uint32_t>& each) {
                          ++runs;
                          fills += each.size();
                        });
    EXPECT_EQ(runs, 1u) << c.What;
    EXPECT_EQ(fills, 6000u) << c.What;
    OnEachCanvas(w, h, c.What, [&](const DotCanvas& canvas, int bands, const std::string& what) {
      const Drawn one = Draw(single, canvas, true), run = Draw(packed, canvas, true);
      EXPECT_EQ(one.LeftOut, 0u) << what;
      if (c.LeavesOut) {
        EXPECT_GT(run.LeftOut, 100u) << what;
      } else if (bands == 0) {
        EXPECT_EQ(run.LeftOut, 0u) << what;
      }
      EXPECT_TRUE(run.Pixels == one.Pixels) << what;
      const auto painted = Platform::DrawOnDotCanvas(packed, canvas, Platform::Shortcuts{false, false});
      EXPECT_TRUE(painted.Pixels == one.Pixels) << what;
    });
  }
}

// A long run of dots, most of them at places met again and again in no
// order, others at places of their own or hanging over the picture's
// edges: the dots left out are as many as the look has always found (the
// numbers, with every shape drawn and in four bands), and the pixels are
// those of every dot drawn.
TEST(HiddenShapes, DotsAtPlacesMetAgainAreLeftOutAsEver) {
  const int w = 120, h = 80;
  struct PlaceCase {
    const char* What;
    int Colours;      // taking turns, each for InARow dots
    int InARow;
    double Opacity;
    int Places;       // dots at this many places in no order; 0, each its own
    double Step;      // the places' steps across and down, in pixels
    bool Edges;       // places around the picture's edges, partly outside it
    std::size_t LeftOut, LeftOutInBands;
  };
  const PlaceCase cases[] = {
      {"one colour at places met again", 1, 1, 80, 60, 0.25, false, 717, 5855},
      {"two colours interleaved", 2, 1, 80, 60, 0.25, false, 0, 0},
      {"two colours taking turns in eights", 2, 8, 80, 60, 0.25, false, 0, 3846},
      {"translucent, at places met again", 1, 1, 30, 60, 0.25, false, 0, 0},
      {"at places of whole pixels", 1, 1, 80, 40, 1, false, 326, 5323},
      {"at places of their own", 1, 1, 80, 0, 0.125, false, 0, 1493},
      {"opaque, at places of their own", 1, 1, 100, 0, 0.125, false, 3988, 6661},
      {"at the picture's edges", 1, 1, 80, 60, 0.25, true, 661, 3124},
  };
  for (const PlaceCase& c : cases) {
    platform_test::Draws r;
    r.state = 33;
    std::vector<double> places;
    const auto place = [&] {
      // Places met again lie close, over each other's edges; the others
      // anywhere.
      const double across = c.Places == 0 ? w - 4 : 12, down = c.Places == 0 ? h - 4 : 12;
      double x = (w - across) / 2 + r.Below(static_cast<int>(across / c.Step)) * c.Step;
      double y = (h - down) / 2 + r.Below(static_cast<int>(down / c.Step)) * c.Step;
      if (c.Edges) {
        // Within three pixels of an edge, either side of it.
        const double off = r.Below(static_cast<int>(6 / c.Step)) * c.Step - 3;
        switch (r.Below(4)) {
          case 0: x = off; break;
          case 1: x = w + off; break;
          case 2: y = off; break;
          default: y = h + off; break;
        }
      }
      places.insert(places.end(), {x, y});
    };
    for (int k = 0; k < c.Places; ++k) place();
    VectorDrawing d(w, h);
    EllipseShape dot = DotStyle(Rgb(0, 0, 0), c.Opacity, 6);
    for (int i = 0; i < 6000; ++i) {
      if (c.Places == 0) {
        places.clear();
        place();
      }
      const std::size_t k = c.Places == 0 ? 0 : static_cast<std::size_t>(r.Below(c.Places));
      dot.X = places[2 * k];
      dot.Y = places[2 * k + 1];
      const int colour = (i / c.InARow) % c.Colours;
      dot.FillColour = colour == 0 ? Rgb(0, 0, 0) : Rgb(230, 120, 0);
      d.Append(dot);
    }
    OnEachCanvas(w, h, c.What, [&](const DotCanvas& canvas, int bands, const std::string& what) {
      const Drawn every = Draw(d, canvas, false), some = Draw(d, canvas, true);
      EXPECT_EQ(some.LeftOut, bands == 0 ? c.LeftOut : c.LeftOutInBands) << what;
      EXPECT_TRUE(every.Pixels == some.Pixels) << what;
    });
  }
}

// Dots each in a colour of their own, the colour the same for dozens of
// dots in turn (as the levels of a plot of a hundred thousand, whose
// colours come that close), each at a place of its own: no dot of them is
// left out, and the look through them is not made. After them, dots that
// crowd: five of a colour at one place, which hide the pixels they cover
// fully but no dot; a dot under runs of other colours, each at one place
// around it, which together hide all it draws; and a dot hanging over the
// picture's edge under a run just inside it. The dots left out are those
// the look finds, and the pixels are the painter's, in one pass and in
// bands.
TEST(HiddenShapes, DotsOfAColourInARowAreLookedThroughWhereTheyMayHideADot) {
  const int w = 120, h = 80;
  struct CrowdCase {
    const char* What;
    double Size;
    double Opacity;
    int InARow;  // of the dots apart
    bool Five, Around, Edge;
    std::size_t LeftOut;  // in one pass
  };
  const CrowdCase cases[] = {
      {"forty of a colour in turn, apart", 6, 80, 40, false, false, false, 0},
      {"then five at one place", 6, 80, 40, true, false, false, 0},
      {"then a dot under runs around it", 6, 80, 40, true, true, false, 4},
      {"then a dot over the edge under a run", 6, 80, 40, false, false, true, 1},
      {"large dots, a dot under runs around it", 10, 80, 40, false, true, false, 4},
      {"opaque, each of its own colour", 6, 100, 1, false, false, false, 4035},
  };
  for (const CrowdCase& c : cases) {
    platform_test::Draws r;
    r.state = 45;
    VectorDrawing d(w, h);
    EllipseShape dot = DotStyle(Rgb(0, 0, 0), c.Opacity, c.Size);
    int colours = 0;
    const auto next = [&] {
      ++colours;
      dot.FillColour = Rgb((37 * colours) % 256, (91 * colours) % 256, (53 * colours) % 200);
    };
    const auto put = [&](double x, double y) {
      dot.X = x;
      dot.Y = y;
      d.Append(dot);
    };
    for (int i = 0; i < 6000; ++i) {
      if (i % c.InARow == 0) next();
      put(3 + r.Quarter(w - 6), 3 + r.Quarter(h - 6));
    }
    // Runs that crowd, in black and orange in turn (which hide a pixel in a
    // few full blends), over a dot in blue.
    const int many = 6;
    const auto run = [&](int which, double x, double y) {
      dot.FillColour = which % 2 == 0 ? Rgb(0, 0, 0) : Rgb(230, 120, 0);
      for (int i = 0; i < many; ++i) put(x, y);
    };
    const Rgb blue(40, 60, 220);
    if (c.Five) {
      dot.FillColour = Rgb(0, 0, 0);
      for (int i = 0; i < 5; ++i) put(20, 20);
    }
    if (c.Around) {
      dot.FillColour = blue;
      put(60, 40);
      int which = 0;
      for (const double dy : {-2.0, 0.0, 2.0}) {
        for (const double dx : {-2.0, 0.0, 2.0}) run(which++, 60 + dx, 40 + dy);
      }
    }
    if (c.Edge) {
      dot.FillColour = blue;
      put(-2.5, 40);
      run(0, 1.5, 40);
    }
    OnEachCanvas(w, h, c.What, [&](const DotCanvas& canvas, int bands, const std::string& what) {
      const Drawn some = Draw(d, canvas, true);
      if (bands == 0) {
        EXPECT_EQ(some.LeftOut, c.LeftOut) << what;
      }
      const auto painted = Platform::DrawOnDotCanvas(d, canvas, Platform::Shortcuts{false, false});
      EXPECT_TRUE(some.Pixels == painted.Pixels) << what;
    });
  }
}

}  // namespace

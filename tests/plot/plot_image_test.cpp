// A grid of coloured cells drawn as one image: cells abut exactly, with no
// seams or overlaps even when translucent, and stay an image in SVG and PDF.

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/export.h"
#include "plot/plotclass.h"
#include "plot_support.h"

using namespace plot_test;
using Platform::ImageShape;
using Platform::Rgb;

namespace plot_image_test {

const Rgb kRed(200, 0, 0), kBlue(0, 0, 200), kGreen(0, 150, 0), kGrey(90, 90, 90);

class CellImageTest : public ::testing::Test {
 protected:
  CellImageTest() {
    plot.Left = 50;
    plot.Right = 350;
    plot.Top = 20;
    plot.Bottom = 220;
    cells(1, 1) = kRed;
    cells(1, 2) = kBlue;
    cells(2, 1) = kGreen;
    cells(2, 2) = kGrey;
  }
  FixedPlotTarget canvas{400, 300};
  PlotClass plot{canvas};
  Grid<Rgb> cells{2, 2};
};

TEST_F(CellImageTest, OneImagePixelPerCanvasPixelCutAtThePlotRectangle) {
  plot.Opacity = 50;
  const std::size_t before = Count(plot);
  // Reaching 20 pixels past the plot's left and top edges.
  plot.DrawCellImage(30, 0, 200, 120, cells);
  ASSERT_EQ(Count(plot), before + 1);
  const ImageShape& image = Last<ImageShape>(plot);
  EXPECT_EQ(image.Columns, 180);
  EXPECT_EQ(image.Rows, 100);
  EXPECT_EQ(image.Width, 180);
  EXPECT_EQ(image.Height, 100);
  EXPECT_EQ(image.X, 50 + 90);
  EXPECT_EQ(image.Y, 20 + 50);
  EXPECT_EQ(image.FillOpacity, 50);
  // Cells split at x = 130 and y = 60 in canvas pixels.
  auto at = [&](Integer x, Integer y) { return image.Pixels[static_cast<std::size_t>((y - 20) * 180 + (x - 50))]; };
  EXPECT_EQ(at(50, 20), kRed);
  EXPECT_EQ(at(129, 59), kRed);
  EXPECT_EQ(at(130, 59), kBlue);
  EXPECT_EQ(at(129, 60), kGreen);
  EXPECT_EQ(at(229, 119), kGrey);
  // Wholly outside the plot, or with no cells: nothing.
  plot.DrawCellImage(360, 0, 20, 20, cells);
  plot.DrawCellImage(60, 30, 20, 20, Grid<Rgb>());
  EXPECT_EQ(Count(plot), before + 1);
}

TEST_F(CellImageTest, TranslucentCellsShowNoSeams) {
  plot.Opacity = 50;
  plot.DrawCellImage(50, 20, 300, 200, cells);
  const Platform::PixelRaster raster = Platform::RenderPixels(*plot.Vectors);
  // Every pixel of a cell is the same colour up to its edges: overlapping
  // translucent cells would darken a line where they meet.
  for (Integer y = 20; y < 220; ++y)
    for (Integer x = 50; x < 350; ++x) {
      const Rgb expected = raster.At(x < 200 ? 100 : 300, y < 120 ? 70 : 170);
      ASSERT_EQ(raster.At(x, y), expected) << x << ", " << y;
    }
  // Half of red over white.
  EXPECT_NEAR(raster.At(100, 70).Red, 228, 1);
  EXPECT_NEAR(raster.At(100, 70).Green, 128, 1);
  EXPECT_EQ(raster.At(49, 70), Rgb(255, 255, 255));
}

TEST_F(CellImageTest, OverADataRectangle) {
  // 10 data units across the 300 pixels and the 200.
  plot.Xmin = plot.Ymin = 0;
  plot.Xmax = plot.Ymax = 10;
  plot.DrawCellImageTransform(0, 0, 5, 5, cells);
  const ImageShape& image = Last<ImageShape>(plot);
  EXPECT_EQ(image.Columns, 150);
  EXPECT_EQ(image.Rows, 100);
  EXPECT_EQ(image.X, 50 + 75);
  EXPECT_EQ(image.Y, 120 + 50);
}

TEST_F(CellImageTest, SvgAndPdfKeepTheImage) {
  plot.DrawCellImage(50, 20, 300, 200, cells);
  const auto dir = std::filesystem::temp_directory_path() / "parvex_plot_image";
  std::filesystem::create_directories(dir);
  for (const char* name : {"cells.svg", "cells.pdf"}) {
    const String path = (dir / name).string();
    String message;
    ASSERT_TRUE(Platform::SaveDrawing(*plot.Vectors, path, Platform::PictureFormat::FromFileName, message)) << message;
    std::ifstream in(path, std::ios::binary);
    const String text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(String(name).back() == 'g' ? "<image" : "/Subtype /Image"), String::npos) << name;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

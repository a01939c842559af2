// Saving a vector picture to picture files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/export.h"
#include "platform/vectorpicture.h"
#include "support/textshapes.h"

using namespace Platform;

namespace export_test {

// Saves a small sample drawing or its raster to files and checks what was written by reading the
// bytes back. For PNG and JPEG the size is taken from the file's header; SVG and PDF are searched
// as text for their size and for signs that shapes and words were not turned into an image. The
// fixture gives each test a folder that is emptied before it and removed after it. Saves that must
// fail are checked for a false result and, in most cases, for a message or for what is left on
// disk.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // The search goes on one character after each find, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The page size of a PDF file's first page, in points.
bool MediaBox(const std::string& pdf, double& w, double& h) {
  // The text searched for fixes the page's corner at 0 0, so the two numbers after it are the
  // width and height themselves.
  return TextShapes::TwoNumbersBetween(pdf, "/MediaBox [0 0 ", "]", w, h);
}

// Going through unsigned char matters where char is signed: 0xFF would otherwise be widened to
// 0xFFFFFFFF and fail the comparisons. The index has to lie within the string.
unsigned Byte(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// A small plot-like picture: background, a filled box, lines, dots and text.
VectorDrawing Sample(Integer w, Integer h) {
  VectorDrawing d(w, h);
  auto background = std::make_unique<BoxShape>();
  // X and Y are a box's centre, so half the width and height make the background cover the whole
  // picture.
  background->X = w / 2.0;
  background->Y = h / 2.0;
  background->Width = static_cast<double>(w);
  background->Height = static_cast<double>(h);
  background->FillColour = Rgb(255, 255, 255);
  d.Append(std::move(background));
  auto box = std::make_unique<BoxShape>();
  box->X = 60;
  box->Y = 60;
  box->Width = 40;
  box->Height = 30;
  box->FillColour = Rgb(0, 0, 255);
  d.Append(std::move(box));
  for (int i = 0; i < 5; ++i) {
    auto line = std::make_unique<SegmentShape>();
    line->X = 10;
    // The lines lie at y = 100, 110, 120, 130 and 140. They are separate shapes, which lets the
    // SVG test expect at least five elements.
    line->Y = 100 + 10 * i;
    line->X2 = 300;
    line->Y2 = 100 + 10 * i;
    d.Append(std::move(line));
  }
  auto dot = std::make_unique<EllipseShape>();
  dot->X = 200;
  dot->Y = 50;
  dot->Width = 6;
  dot->Height = 6;
  dot->FillColour = Rgb(255, 0, 0);
  d.Append(std::move(dot));
  auto text = std::make_unique<LabelShape>();
  text->X = 150;
  text->Y = 200;
  text->Text = "Label";
  text->TextSize = 12;
  d.Append(std::move(text));
  return d;
}

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's, which keeps the tests of one run apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("parvex_export_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers of an earlier run with the same folder name would upset the checks that a file
    // does not exist, and would make mkfifo fail.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // This only joins the names and creates nothing, so paths under "missing" stay without a folder.
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};


TEST(PictureFormats, FromTheFileNameExtension) {
  struct Case {
    const char* name;
    PictureFormat format;
  } cases[] = {{"a.png", PictureFormat::Png},   {"A.PNG", PictureFormat::Png},
               {"b.jpg", PictureFormat::Jpeg},  {"b.JPEG", PictureFormat::Jpeg},
               {"c.svg", PictureFormat::Svg},   {"d.Pdf", PictureFormat::Pdf},
               {"e.txt", PictureFormat::FromFileName}, {"png", PictureFormat::FromFileName},
               {"", PictureFormat::FromFileName}};
  // Case does not matter. A name without a dot, such as "png", has no extension, and FromFileName
  // as the result means that no format was recognised.
  for (const Case& c : cases) EXPECT_EQ(FormatOfFileName(c.name), c.format) << c.name;
}

TEST_F(ExportTest, PngHasThePictureSizeAndItsPixels) {
  String message;
  ASSERT_TRUE(SaveDrawing(Sample(400, 300), Path("plot.png"), PictureFormat::FromFileName, message))
      << message;
  std::string bytes = ReadAll(Path("plot.png"));
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  // PNG stores the width in bytes 16 to 19 and the height in bytes 20 to 23, highest byte first.
  // The low two bytes are enough here: 400 is 1 * 256 + 144.
  EXPECT_EQ((Byte(bytes, 18) << 8) | Byte(bytes, 19), 400u);
  EXPECT_EQ((Byte(bytes, 22) << 8) | Byte(bytes, 23), 300u);
  EXPECT_TRUE(message.empty());
}

TEST_F(ExportTest, JpegHasThePictureSize) {
  String message;
  ASSERT_TRUE(SaveDrawing(Sample(320, 240), Path("plot.JPG"), PictureFormat::FromFileName, message))
      << message;
  std::string bytes = ReadAll(Path("plot.JPG"));
  ASSERT_GT(bytes.size(), 4u);
  EXPECT_EQ(Byte(bytes, 0), 0xFFu);
  EXPECT_EQ(Byte(bytes, 1), 0xD8u);
  std::size_t sof = std::string::npos;
  for (std::size_t i = 2; i + 8 < bytes.size(); ++i) {
    // The size stands in the frame header, marked 0xC0 for a baseline and 0xC2 for a progressive
    // file. The loop's bound keeps the eight bytes after the marker's first within the file.
    if (Byte(bytes, i) == 0xFF && (Byte(bytes, i + 1) == 0xC0 || Byte(bytes, i + 1) == 0xC2)) {
      sof = i;
      break;
    }
  }
  ASSERT_NE(sof, std::string::npos);
  // After the two marker bytes come two of length and one of precision, so the height is at 5 and
  // the width at 7: 320 is 1 * 256 + 64.
  EXPECT_EQ((Byte(bytes, sof + 5) << 8) | Byte(bytes, sof + 6), 240u);
  EXPECT_EQ((Byte(bytes, sof + 7) << 8) | Byte(bytes, sof + 8), 320u);
}

TEST_F(ExportTest, SvgHoldsVectorPathsAndText) {
  String message;
  ASSERT_TRUE(SaveDrawing(Sample(400, 300), Path("plot.svg"), PictureFormat::FromFileName, message))
      << message;
  std::string svg = ReadAll(Path("plot.svg"));
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("viewBox=\"0 0 400 300\""), std::string::npos);
  // 400 by 300 pixels at 96 per inch.
  EXPECT_NE(svg.find("width=\"105.833mm\""), std::string::npos);
  // 300 / 96 * 25.4 = 79.375, and likewise 400 / 96 * 25.4 = 105.833, while the view box keeps the
  // drawing's coordinates in pixels.
  EXPECT_NE(svg.find("height=\"79.375mm\""), std::string::npos);
  EXPECT_EQ(svg.find("<image"), std::string::npos) << "shapes are not embedded as a raster";
  // The five lines at least are paths of their own.
  EXPECT_GE(Count(svg, "<path") + Count(svg, "<polyline") + Count(svg, "<line"), 5u);
  // Text turned into outlines would not leave the word in the file.
  EXPECT_NE(svg.find("Label"), std::string::npos);
}

TEST_F(ExportTest, PdfPageHasThePictureSizeAndHoldsNoImage) {
  String message;
  ASSERT_TRUE(SaveDrawing(Sample(400, 300), Path("plot.pdf"), PictureFormat::FromFileName, message))
      << message;
  std::string pdf = ReadAll(Path("plot.pdf"));
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  double w = 0, h = 0;
  ASSERT_TRUE(MediaBox(pdf, w, h));
  // The page takes one point for each pixel, unlike the SVG, whose size is reckoned at 96 pixels
  // per inch.
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 300);
  EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos) << "shapes stay vectors";
  EXPECT_NE(pdf.find("/Font"), std::string::npos) << "text stays text";
}

TEST_F(ExportTest, AnExplicitFormatWinsOverTheExtension) {
  String message;
  // The extension "dat" names no picture format, so PNG bytes can only come from the format passed
  // in.
  ASSERT_TRUE(SaveDrawing(Sample(100, 100), Path("plot.dat"), PictureFormat::Png, message));
  EXPECT_EQ(ReadAll(Path("plot.dat")).substr(1, 3), "PNG");
}

TEST_F(ExportTest, FailuresAreReportedWithAMessage) {
  struct Case {
    std::string path;
    PictureFormat format;
  } cases[] = {
      {Path("missing/folder/plot.png"), PictureFormat::FromFileName},
      {Path("missing/plot.pdf"), PictureFormat::FromFileName},
      {Path("missing/plot.svg"), PictureFormat::FromFileName},
      {Path("plot.unknown"), PictureFormat::FromFileName},
      {dir_.string(), PictureFormat::Png},  // a folder, not a file
  };
  for (const Case& c : cases) {
    String message;
    EXPECT_FALSE(SaveDrawing(Sample(100, 100), c.path, c.format, message)) << c.path;
    EXPECT_FALSE(message.empty()) << c.path;
    // The message has to name the path that failed, not just say that something did.
    EXPECT_NE(message.find(c.path), std::string::npos) << message;
  }
  EXPECT_FALSE(std::filesystem::exists(Path("plot.unknown")));
}

TEST_F(ExportTest, SomethingThatIsNotAPlainFileIsNeverReplaced) {
  // A named pipe stands for a device: saving over it must fail and leave it.
  std::string pipe = Path("pipe.png");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  String message;
  // Opening a pipe for writing normally waits for a reader, and none exists here, so a save that
  // simply opened it could hang the test.
  EXPECT_FALSE(SaveDrawing(Sample(100, 100), pipe, PictureFormat::FromFileName, message));
  EXPECT_NE(message.find(pipe), std::string::npos) << message;
  // Writing a temporary file and renaming it over the pipe would leave a plain file here.
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

TEST_F(ExportTest, APictureWithoutAreaIsNotSaved) {
  String message;
  // One side of zero is enough for the picture to have no area, even with a height of 10.
  EXPECT_FALSE(SaveDrawing(VectorDrawing(0, 10), Path("empty.png"), PictureFormat::FromFileName,
                           message));
  EXPECT_FALSE(message.empty());
  EXPECT_FALSE(std::filesystem::exists(Path("empty.png")));
}

TEST_F(ExportTest, ARasterIsSavedAsItIs) {
  PixelRaster raster = RenderPixels(Sample(120, 90));
  String message;
  ASSERT_TRUE(SaveRaster(raster, Path("raster.png"), PictureFormat::FromFileName, message))
      << message;
  std::string bytes = ReadAll(Path("raster.png"));
  EXPECT_EQ((Byte(bytes, 18) << 8) | Byte(bytes, 19), 120u);
  ASSERT_TRUE(SaveRaster(raster, Path("raster.pdf"), PictureFormat::FromFileName, message));
  double w = 0, h = 0;
  ASSERT_TRUE(MediaBox(ReadAll(Path("raster.pdf")), w, h));
  EXPECT_EQ(w, 120);
  EXPECT_EQ(h, 90);
  // One pixel fewer leaves 10799 where 120 by 90 needs 10800, and a raster whose pixels do not
  // match its size must be refused.
  raster.Pixels.pop_back();
  EXPECT_FALSE(SaveRaster(raster, Path("broken.png"), PictureFormat::FromFileName, message));
}

}  // namespace

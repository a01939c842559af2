// Plots and tables leaving the program: Copy (picture, or with Shift the
// text form), Save through the save dialog in each picture format, Print
// through the printer dialog, and Copy of result tables and labels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/checked.h"
#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/gridlist.h"
#include "platform/printing.h"
#include "platform/text.h"
#include "plot/graphs.h"
#include "plot/plotcanvas.h"
#include "plot_support.h"
#include "support/driver.h"
#include "support/fixture.h"
#include "support/textshapes.h"

using Platform::Rgb;
using plot_test::FakeData;

namespace plot_export_test {

const Rgb kBlack(0, 0, 0), kWhite(255, 255, 255), kRed(255, 0, 0);

// Binary mode keeps the bytes of a PNG or PDF as they are on platforms that translate line ends. A
// file that cannot be opened gives an empty string, not an error, so the callers have to check the
// content they get.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The cast matters where char is signed: a byte 0xFF would otherwise turn into a huge unsigned
// number and match no marker. The index is not checked, so callers compare the size first.
unsigned Byte(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// The search resumes one character after each hit, not after its end, so overlapping matches count
// too: "aa" occurs twice in "aaa".
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The width and height a picture file declares; false when it is not one of
// the four formats or declares no size.
bool DeclaredSize(const std::string& bytes, double& w, double& h) {
  // A PNG holds its width at bytes 16 to 19 and its height at 20 to 23, high byte first. Only the
  // lower two bytes of each are read, enough for sizes up to 65535: a width of 400 is stored as 0,
  // 0, 1, 144, and 1 * 256 + 144 = 400.
  if (bytes.size() > 24 && bytes.substr(1, 3) == "PNG") {
    w = (Byte(bytes, 18) << 8) | Byte(bytes, 19);
    h = (Byte(bytes, 22) << 8) | Byte(bytes, 23);
    return true;
  }
  if (bytes.size() > 4 && Byte(bytes, 0) == 0xFF && Byte(bytes, 1) == 0xD8) {
    // Looks for the frame header of a baseline (C0) or progressive (C2) JPEG. After the two marker
    // bytes come two of length and one of precision, so the height starts at i + 5 and the width
    // at i + 7, height first. The loop bound keeps i + 8 inside the string.
    for (std::size_t i = 2; i + 8 < bytes.size(); ++i) {
      if (Byte(bytes, i) == 0xFF && (Byte(bytes, i + 1) == 0xC0 || Byte(bytes, i + 1) == 0xC2)) {
        h = (Byte(bytes, i + 5) << 8) | Byte(bytes, i + 6);
        w = (Byte(bytes, i + 7) << 8) | Byte(bytes, i + 8);
        return true;
      }
    }
    return false;
  }
  // SVG and PDF are text at this point: the size follows the origin 0 0 in the viewBox or the
  // page's MediaBox. The PDF pattern is tried only when the SVG one fails.
  return TextShapes::TwoNumbersBetween(bytes, "viewBox=\"0 0 ", "\"", w, h) ||
         TextShapes::TwoNumbersBetween(bytes, "/MediaBox [0 0 ", "]", w, h);
}

class PlotExportTest : public GuiTest {
 protected:
  // The base fixture is set up first and torn down last. The data source and its colour must be in
  // place before Draw, which draws an observation from it.
  void SetUp() override {
    GuiTest::SetUp();
    // A folder named after the running test keeps tests from seeing each other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("parvex_plot_export_" + std::string(::testing::UnitTest::GetInstance()
                                                    ->current_test_info()
                                                    ->name()));
    // Files left by an interrupted run are removed first, because some tests count the folder's
    // entries or expect it to be empty.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    data.colour = kRed;
    plot.DataSet = &data;
    Draw();
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    GuiTest::TearDown();
  }
  // A whole plot: both axes and one observation dot at (5, 5).
  void Draw() {
    // The order matters: Clear starts a new drawing, the ranges must be set before the axes and
    // the point are placed by them, and CurrentObservation says whose point comes next.
    plot.Clear();
    plot.Xmin = 0;
    plot.Xmax = 10;
    plot.Ymin = 0;
    plot.Ymax = 10;
    plot.VerticalAxis("y");
    plot.HorizontalAxis("x");
    plot.CurrentObservation = 1;
    plot.DrawColourPoint(5, 5);
  }
  // DotX and DotY recompute the dot's pixel from the plot's current scale, so they match the
  // picture only while the ranges and the plot rectangle are those of the last Draw.
  Integer DotX() const { return Platform::RoundToInteger(plot.XTransform(5)); }
  Integer DotY() const { return Platform::RoundToInteger(plot.YTransform(5)); }
  String Path(const String& name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
  // Declared before plot, which is constructed on it; members are initialised in the order of
  // declaration.
  FixedPlotTarget canvas{400, 300};
  PlotClass plot{canvas};
  FakeData data{5};
};

class PlainWindow : public Platform::TopWindow {
 public:
  void BuildForm() override { SetSize(300, 200); }
  void MakeControls() override {
    Add<Platform::TextLabel>("Label", {10, 10, 200, 40}, "Mean\n95% CI");
    auto& list = Add<Platform::GridList>("Results", {10, 60, 280, 120});
    list.SetColumnCount(3);
    list.SetHasHeading(true);
    list.SetHeading(0, "Term");
    list.SetHeading(1, "Estimate");
    list.SetHeading(2, "95% CI");
    // The cells include an underscore, braces and an empty string, and a heading has a percent
    // sign, so the copy tests cover both LaTeX escaping and empty columns.
    list.AddRow({"a_1", "1.5", "(1, 2)"});
    list.AddRow({"b", "", "{x}"});
  }
};


TEST_F(PlotExportTest, CopyPutsThePictureAsLastDrawnOnTheClipboard) {
  Graphs::CopyPicture(plot);
  std::optional<Platform::RasterImage> image = Platform::ClipboardImage();
  ASSERT_TRUE(image);
  EXPECT_FALSE(Platform::ClipboardHasText()) << "a picture and nothing else";
  ASSERT_EQ(image->Width(), 400);
  ASSERT_EQ(image->Height(), 300);
  EXPECT_EQ(image->PixelAt(DotX() + 1, DotY() + 1), kRed);
  EXPECT_EQ(image->PixelAt(plot.Left + 3, plot.Bottom + 5), kBlack);
  EXPECT_EQ(image->PixelAt(plot.Left + 3, plot.Bottom + 3), kWhite);

  // Resized but not yet redrawn: the copy keeps the size of the last drawing.
  canvas.Resize(500, 350);
  Graphs::CopyPicture(plot);
  image = Platform::ClipboardImage();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Width(), 400);
  EXPECT_EQ(image->Height(), 300);
}

TEST_F(PlotExportTest, CopyWithShiftPutsTheTextFormAndNoPicture) {
  Graphs::CopyPicture(plot);  // a picture first, which the text replaces
  TestDriver::HoldModifiers(true);
  Graphs::CopyPicture(plot);
  String text = TestDriver::ClipboardText();
  EXPECT_EQ(text, Graphs::PlotTextForm(plot));
  // Searching backwards from position 0 can match only at the start, so this checks the prefix.
  EXPECT_EQ(text.rfind("Show[Graphics[{Text[\"", 0), 0u) << text;
  // The ranges come from the 400 by 300 canvas with y negated, as it grows upwards here. With 5
  // extra units on the left, the width is 400 + 5 = 405, the ImageSize.
  EXPECT_NE(text.find("PlotRange -> {{-5,400},{-300,0}},ImageSize->405]"), String::npos);
  // One text primitive per y label.
  EXPECT_EQ(Count(text, "Text["), Count(plot.Text, "Text["));
  // Without this, the equality above would also hold if neither text had a label.
  EXPECT_GT(Count(text, "Text["), 1u);
  EXPECT_FALSE(Platform::ClipboardImage());
}

TEST_F(PlotExportTest, SaveWritesEachFormatChosenInTheDialogAtThePlotsSize) {
  struct Case {
    const char* name;
    bool vectors;
  } cases[] = {{"plot.png", false}, {"plot.jpg", false}, {"plot.svg", true}, {"plot.pdf", true}};
  for (const Case& c : cases) {
    TestDriver::AnswerNextFileDialog(Path(c.name));
    Graphs::SavePicture(plot);
    std::string bytes = ReadAll(dir_ / c.name);
    double w = 0, h = 0;
    ASSERT_TRUE(DeclaredSize(bytes, w, h)) << c.name;
    EXPECT_EQ(w, 400) << c.name;
    EXPECT_EQ(h, 300) << c.name;
    if (c.vectors) {
      // A vector file must not wrap a bitmap: an image element would show that in SVG, an image
      // object in PDF.
      EXPECT_EQ(bytes.find("<image"), std::string::npos) << c.name;
      EXPECT_EQ(bytes.find("/Subtype /Image"), std::string::npos) << c.name;
    }
  }
  // The SVG holds the axis lines and the dot as paths of their own.
  std::string svg = ReadAll(dir_ / "plot.svg");
  // The three element kinds are added up, so the check does not depend on which one the writer
  // uses for a line.
  EXPECT_GE(Count(svg, "<path") + Count(svg, "<polyline") + Count(svg, "<line"), 10u);
  EXPECT_TRUE(TestDriver::AlertsShown().empty());

  std::vector<Platform::FileFilter> offered = Platform::LastDialogFilters();
  std::vector<String> extensions;
  for (const auto& f : offered) extensions.push_back(f.Extensions.front());
  // The order counts as well: the dialog's type is chosen by its index in this list, from png at 0
  // to pdf at 3.
  EXPECT_EQ(extensions, (std::vector<String>{"png", "jpg", "svg", "pdf"}));
}

TEST_F(PlotExportTest, ANameWithoutAPictureExtensionIsSavedAsPng) {
  TestDriver::AnswerNextFileDialog(Path("plot"));
  Graphs::SavePicture(plot);
  // The first byte of a PNG is not a letter, so the name is read from the second. If nothing was
  // saved, substr throws on the empty string and the test fails.
  EXPECT_EQ(ReadAll(dir_ / "plot").substr(1, 3), "PNG");
}

TEST_F(PlotExportTest, ANameWithoutExtensionGetsThatOfTheTypeChosenInTheDialog) {
  // Index 2 is the svg type, so the extension is added to the name and no file called plot may
  // appear.
  TestDriver::AnswerNextFileDialog(Path("plot"), 2);
  Graphs::SavePicture(plot);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "plot"));
  EXPECT_NE(ReadAll(dir_ / "plot.svg").find("<svg"), String::npos);
  // A name with an extension of its own keeps it.
  TestDriver::AnswerNextFileDialog(Path("chart.png"), 3);
  Graphs::SavePicture(plot);
  EXPECT_EQ(ReadAll(dir_ / "chart.png").substr(1, 3), "PNG");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "chart.png.pdf"));
}

TEST_F(PlotExportTest, AFailedSaveSaysSoAndCancelDoesNothing) {
  TestDriver::AnswerNextFileDialog(Path("no/such/folder/plot.png"));
  Graphs::SavePicture(plot);
  std::vector<String> alerts = TestDriver::AlertsShown();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("no/such/folder/plot.png"), String::npos) << alerts[0];
  EXPECT_FALSE(std::filesystem::exists(dir_ / "no"));

  TestDriver::CancelNextFileDialog();
  Graphs::SavePicture(plot);
  // The alert of the failed save was already collected above, so this expects only alerts raised
  // since then, and a cancelled dialog raises none.
  EXPECT_TRUE(TestDriver::AlertsShown().empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(PlotExportTest, PrintDrawsTheShapesAsVectorsAndCancelPrintsNothing) {
  auto w = Platform::Open<PlainWindow>();
  Platform::AnswerNextPrintDialog(Path("page.pdf"));
  Graphs::PrintPicture(plot, *w);
  std::string pdf = ReadAll(dir_ / "page.pdf");
  // Stops here if no PDF was written, since an empty string would pass the check that it holds no
  // image.
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos) << "the shapes stay vectors";
  EXPECT_NE(pdf.find("/Font"), std::string::npos) << "the labels stay text";

  // Headless, a printer dialog nobody answers is cancelled at once.
  Graphs::PrintPicture(plot, *w);
  Platform::AnswerNextPrintDialog(std::nullopt);
  Graphs::PrintPicture(plot, *w);
  // Counts the entries of the folder: after one answered and two cancelled dialogs, page.pdf is
  // the only one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(PlotExportTest, CopyListBoxGivesTabRowsOrWithShiftEscapedLatexRows) {
  auto w = Platform::Open<PlainWindow>();
  auto& list = TestDriver::Control<Platform::GridList>(*w, "Results");
  const String n = Platform::LineEnd();
  Graphs::CopyListBox(list);
  // Every row ends with the platform's line end, the last one too, and the empty cell of row b
  // leaves two tabs in a row.
  EXPECT_EQ(TestDriver::ClipboardText(),
            "Term\tEstimate\t95% CI" + n + "a_1\t1.5\t(1, 2)" + n + "b\t\t{x}" + n);
  TestDriver::HoldModifiers(true);
  Graphs::CopyListBox(list);
  EXPECT_EQ(TestDriver::ClipboardText(), "Term & Estimate & 95\\% CI \\\\" + n +
                                             "a\\_1 & 1.5 & (1, 2) \\\\" + n +
                                             "b &  & \\{x\\} \\\\" + n);
  EXPECT_FALSE(Platform::ClipboardImage());
  // Without the heading row, the rows alone.
  TestDriver::ReleaseModifiers();
  list.SetHasHeading(false);
  EXPECT_EQ(Graphs::ListBoxString(list), "a_1\t1.5\t(1, 2)" + n + "b\t\t{x}" + n);
}

TEST_F(PlotExportTest, CopyStaticTextCopiesTheLabelUnchangedEvenWithShift) {
  auto w = Platform::Open<PlainWindow>();
  TestDriver::HoldModifiers(true);
  Graphs::CopyStaticText(TestDriver::Control<Platform::TextLabel>(*w, "Label"));
  // The percent sign would be escaped in the LaTeX form, and the line break stays a plain newline
  // whatever the platform's line end is.
  EXPECT_EQ(TestDriver::ClipboardText(), "Mean\n95% CI");
}

TEST_F(PlotExportTest, CopyWindowCopiesTheWholeWindowAtItsSize) {
  auto w = Platform::Open<PlainWindow>();
  Graphs::CopyWindow(*w);
  std::optional<Platform::RasterImage> image = Platform::ClipboardImage();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Width(), w->Width());
  EXPECT_EQ(image->Height(), w->Height());
  EXPECT_FALSE(Platform::ClipboardHasText());
}

// NextItem returns the index after the selected one. With three rows, 2 goes back to 0, and -1, no
// selection, also gives 0, the first row.
TEST_F(PlotExportTest, NextItemOfAPopUpMenuWrapsToTheFirst) {
  class MenuWindow : public Platform::TopWindow {
   public:
    void MakeControls() override {
      auto& m = Add<Platform::ChoiceMenu>("Menu", {10, 10, 100, 20});
      for (const char* row : {"a", "b", "c"}) m.AddRow(row);
    }
  };
  auto w = Platform::Open<MenuWindow>();
  auto& menu = TestDriver::Control<Platform::ChoiceMenu>(*w, "Menu");
  struct Case {
    Integer selected, next;
  } cases[] = {{0, 1}, {1, 2}, {2, 0}, {-1, 0}};
  for (const Case& c : cases) {
    menu.SetSelectedIndex(c.selected);
    EXPECT_EQ(Graphs::NextItem(menu), c.next) << c.selected;
  }
}

}  // namespace

// Printed pages: a page surface in canvas pixels whose drawing prints when
// the page is released; Cancel, and a headless dialog nobody answers, give
// no page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/printing.h"
#include "platform/vectorpicture.h"
#include "support/driver.h"
#include "support/fixture.h"

using namespace Platform;

namespace printing_test {

class PrintWindow : public TopWindow {
 public:
  void BuildForm() override { SetSize(200, 100); }
};

class Printing : public GuiTest {};

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}


TEST_F(Printing, APagePrintsWhenReleasedWithItsShapesAsVectors) {
  auto w = Open<PrintWindow>();
  auto path = std::filesystem::temp_directory_path() / "parvex_printing_test.pdf";
  std::filesystem::remove(path);
  AnswerNextPrintDialog(path.string());
  {
    std::optional<PrintPage> page = AskPrintPage(*w);
    ASSERT_TRUE(page);
    // One unit per canvas pixel: a paper page is some hundreds of units.
    EXPECT_GT(page->Page().Width(), 400);
    EXPECT_LT(page->Page().Width(), 1000);
    EXPECT_GT(page->Page().Height(), 500);
    VectorDrawing d(300, 200);
    auto box = std::make_unique<BoxShape>();
    box->X = 150;
    box->Y = 100;
    box->Width = 100;
    box->Height = 50;
    box->FillColour = Rgb(0, 0, 255);
    d.Append(std::move(box));
    page->Page().DrawVector(d, 0, 0);
    EXPECT_FALSE(std::filesystem::exists(path) && std::filesystem::file_size(path) > 0 &&
                 ReadAll(path).find("%%EOF") != std::string::npos)
        << "not printed before the page is released";
  }
  std::string pdf = ReadAll(path);
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
  EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos);
  std::filesystem::remove(path);
}

TEST_F(Printing, CancelAndAnUnansweredDialogGiveNoPage) {
  auto w = Open<PrintWindow>();
  AnswerNextPrintDialog(std::nullopt);
  EXPECT_FALSE(AskPrintPage(*w));
  EXPECT_FALSE(AskPrintPage(*w));
}

}  // namespace

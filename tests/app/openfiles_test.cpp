// Text files in the encodings a desktop writes open as data tables.

#include <gtest/gtest.h>

#include "app_support.h"
#include "support/driver.h"

using namespace TestDriver;
using AppTest::ShellTest;

namespace openfiles_test {

// The text in UTF-16 with its byte-order mark, little or big end first.
String Utf16(const std::u16string& text, bool little) {
  String bytes = little ? String("\xFF\xFE") : String("\xFE\xFF");
  for (char16_t u : text) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    bytes += little ? lo : hi;
    bytes += little ? hi : lo;
  }
  return bytes;
}

TEST_F(ShellTest, AUtf16FileWithAByteOrderMarkOpensAsText) {
  // "Zoë" and a character beyond the first plane (a surrogate pair).
  const std::u16string text = u"Name,Age\r\nZo\u00EB,34\r\nM\U0001D400x,29\r\n";
  for (bool little : {true, false}) {
    DeliverFiles({WriteFile(little ? "le.csv" : "be.csv", Utf16(text, little))});
    EXPECT_TRUE(AlertsShown().empty());
    ASSERT_NE(App().FrontDataWindow, nullptr);
    const auto cells = ListCells(*Front().DataList);
    EXPECT_EQ(cells, (std::vector<std::vector<String>>{{"Zo\xC3\xAB", "34"}, {"M\xF0\x9D\x90\x80x", "29"}}));
    EXPECT_EQ(Front().Data().Observations, 2);
    CloseAllWindows();
  }
}

TEST_F(ShellTest, BrokenUtf16StillOpensWithReplacementCharacters) {
  // An unpaired high surrogate and a lone last byte.
  String bytes = Utf16(u"x\n1\n", true);
  bytes.insert(bytes.size() - 2, String("\x00\xD8", 2));
  bytes += '7';
  DeliverFiles({WriteFile("broken.csv", bytes)});
  ASSERT_NE(App().FrontDataWindow, nullptr);
  EXPECT_EQ(Front().DataList->RowCount(), 2);
}



TEST_F(ShellTest, AFileOpenedAgainIsNumberedSoThatItsWindowsAreToldApart) {
  const String path = WriteFile("m1.csv", "x\n1\n2\n");
  const std::filesystem::path elsewhere = std::filesystem::path(path).parent_path() / "other";
  std::filesystem::create_directories(elsewhere);
  const String sameName = (elsewhere / "m1.csv").string();
  std::ofstream(sameName, std::ios::binary) << "y\n3\n";
  const struct {
    String path;
    const char* title;
  } opened[] = {{path, "m1.csv"}, {path, "m1.csv 2"}, {sameName, "m1.csv 3"}};
  for (const auto& o : opened) {
    DeliverFiles({o.path});
    EXPECT_EQ(Front().Data().Title, o.title) << o.path;
    EXPECT_EQ(Front().Title(), o.title) << o.path;
  }
  // With the first one closed its title is free again.
  Platform::Windows::At(2)->BringToFront();
  ASSERT_EQ(Front().Data().Title, "m1.csv");
  ASSERT_TRUE(ChooseMenuItem("FileClose"));
  DeliverFiles({path});
  EXPECT_EQ(Front().Data().Title, "m1.csv");
}


}  // namespace

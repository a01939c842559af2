// A data window never loses the user's data: a save that fails leaves the
// old file as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app_support.h"
#include "support/disklimit.h"
#include "support/driver.h"

using namespace TestDriver;
using AppTest::ShellTest;

namespace {

String ReadAll(const String& path) {
  std::ifstream in(path, std::ios::binary);
  return String(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

String Rows(int n) {
  String text = "Id,Value\n";
  for (int i = 1; i <= n; ++i) text += std::to_string(i) + "," + std::to_string(i * 7 % 101) + ".25\n";
  return text;
}

TEST_F(ShellTest, ASaveThatFailsOnAFullDiskLeavesTheOldFileWhole) {
  const String path = WriteFile("big.csv", Rows(4000));
  DeliverFiles({path});
  AnswerNextFileDialog(path);
  ASSERT_TRUE(ChooseMenuItem("FileSaveAs"));
  const String saved = ReadAll(path);
  ASSERT_GT(saved.size(), 30000u);
  ASSERT_TRUE(Front().DataList->EditCell(0, 1, "99"));
  {
    DiskFullAfter full(8192);
    ASSERT_TRUE(ChooseMenuItem("FileSave"));
  }
  const std::vector<String> alerts = AlertsShown();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].rfind("Could not write \"big.csv\"", 0), 0u) << alerts[0];
  EXPECT_EQ(ReadAll(path), saved) << "the old file is untouched";
  const auto dir = std::filesystem::path(path).parent_path();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1)
      << "no half-written file is left beside it";
}

}  // namespace

#pragma once
// Shared by the shell tests: the application object, files written for a
// test, and the data window a command opened.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/parvex.h"
#include "data/datatablewindow.h"
#include "data/datawindow.h"
#include "edit/slicewindow.h"
#include "support/driver.h"
#include "support/fixture.h"

namespace AppTest {

class ShellTest : public GuiTest {
 protected:
  void SetUp() override {
    App();
    GuiTest::SetUp();
  }
  // A file of that text in a folder of its own for this test.
  String WriteFile(const String& name, const String& text) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "parvex_app_tests" /
                                (String(info->test_suite_name()) + "." + info->name());
    std::filesystem::create_directories(dir);
    std::filesystem::path path = dir / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  String TempPath(const String& name) { return WriteFile(name, ""); }
  // The front data window's window (fails the test when there is none).
  static DataTableWindow& Front() {
    DataTableWindow* w = DataTableWindow::Of(App().FrontDataWindow);
    if (!w) throw std::runtime_error("no front data window");
    return *w;
  }
};

// The file's bytes as they stand.
inline String ReadAll(const String& path) {
  std::ifstream in(path, std::ios::binary);
  return String(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A Name column, four numbers, three grouping texts (two of two levels) and
// a number of three values, so that every item's enabling rule holds.
inline String MixedDataText() {
  String text = "Name,x,y,z,w,g,s,h,k\n";
  const char* groups[] = {"a", "b", "c"};
  for (int i = 1; i <= 24; ++i)
    text += "P" + std::to_string(i) + "," + std::to_string(i) + "," + std::to_string(2.5 + 0.9 * i + (i % 4) * 0.3) +
            "," + std::to_string(10 + (i * 7) % 11) + "," + std::to_string((i * 5) % 9) + "," + groups[i % 3] + "," +
            (i % 2 ? "Yes" : "No") + "," + (i % 4 < 2 ? "p" : "q") + "," + std::to_string(i % 3 + 1) + "\n";
  return text;
}

// Opening the Slice window empties the slice: no level is ticked.
inline void EmptyTheSlice(DataWindow& data) {
  TestDriver::OpenWindow<CutWindow>("EditSlice", &data);
  for (std::size_t i = 1; i < data.Sliced.size(); ++i) ASSERT_FALSE(data.Sliced[i]) << "observation " << i;
}

}  // namespace AppTest

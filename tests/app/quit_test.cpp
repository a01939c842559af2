// Quitting the program through its real event loop: every window is released
// before the process ends, so the exit is clean however the program started.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/parvex.h"
#include "support/driver.h"

namespace {

String WriteSmallFile() {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "parvex_app_tests" / "quit";
  std::filesystem::create_directories(dir);
  std::filesystem::path path = dir / "small.csv";
  std::ofstream(path, std::ios::binary) << "Age,Height\n34,1.62\n29,1.71\n41,1.75\n";
  return path.string();
}

// In a child process of its own: starts with no file, opens one with
// File > Open, quits from inside the event loop and ends the process as
// main does, static destructors and all.
[[noreturn]] void OpenThenQuit(const String& path, bool fromCommandLine) {
  Parvex& app = App();
  std::vector<String> files;
  if (fromCommandLine) {
    files.push_back(path);
  } else {
    TestDriver::AnswerNextFileDialog(path);
    TestDriver::ChooseMenuItem("FileOpen");
  }
  Platform::AppShell::PostTask([] { TestDriver::ChooseMenuItem("FileQuit"); });
  const int code = app.RunEventLoop(files);
  std::exit(Platform::Windows::Count() == 0 && app.FrontDataWindow == nullptr ? code : 3);
}

TEST(QuitTest, QuitAfterFileOpenEndsTheProcessCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const String path = WriteSmallFile();
  EXPECT_EXIT(OpenThenQuit(path, false), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(OpenThenQuit(path, true), ::testing::ExitedWithCode(0), "");
}

}  // namespace

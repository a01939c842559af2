// Quitting the program through its real event loop: every window is released
// before the process ends, so the exit is clean however the program started.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "app/parvex.h"
#include "data/besidework.h"
#include "data/datatablewindow.h"
#include "platform/app.h"
#include "support/driver.h"

namespace quit_test {

String WriteSmallFile(const String& name = "small.csv") {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "parvex_app_tests" / "quit";
  std::filesystem::create_directories(dir);
  std::filesystem::path path = dir / name;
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

// In a child process of its own: starts on a file that cannot be opened,
// then, from inside the event loop, looks at what shows (the start window
// alone) and quits through File > Quit. Exit code 3: not the start window
// alone; 4: the quit returned without ending the loop.
[[noreturn]] void FailThenQuit(const String& path) {
  Parvex& app = App();
  Platform::AppShell::PostTask([&app] {
    if (!app.ApplicationWindowShowing() || Platform::Windows::Count() != 0) std::exit(3);
    TestDriver::ChooseMenuItem("FileQuit");
    if (!app.QuitRequested()) std::exit(4);
  });
  const int code = app.RunEventLoop({path});
  std::exit(Platform::Windows::Count() == 0 && !app.ApplicationWindowShowing() ? code : 5);
}

// In a child process of its own: the program launched as main launches it,
// on a file. From inside the event loop: the file's data window is front
// with every row, and the start window does not show. Exit code 3: no data
// window or not every row; 4: the start window shows.
[[noreturn]] void LaunchOn(const String& path, Integer rows) {
  Platform::AppShell::PostTask([rows] {
    Parvex& app = App();
    if (!app.FrontDataWindow || app.FrontDataWindow->Observations != rows) std::exit(3);
    if (app.ApplicationWindowShowing()) std::exit(4);
    TestDriver::ChooseMenuItem("FileQuit");
  });
  String program = "parvex", file = path;
  char* argv[] = {program.data(), file.data(), nullptr};
  std::exit(RunParvex(2, argv));
}

// In a child process of its own: launched on a file, a plot window opened
// on it, and File > Quit with the window open, what its close gives up
// beside held at its start till the run's end stops it. Exit code 3: the
// quit left the event loop with no letting go held; 6: the hold outlived a
// minute (the end of the run waited for it).
[[noreturn]] void QuitWithALettingGoHeld(const String& path) {
  static std::atomic<bool> holding{false};
  BesideWork::LetGoFrom = 1;
  BesideWork::AtLetGoStart = [](const std::atomic<bool>& cancelled) {
    holding = true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!cancelled.load()) {
      if (std::chrono::steady_clock::now() > until) std::_Exit(6);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  Platform::AppShell::PostTask([] {
    TestDriver::ChooseMenuItem("VisualiseScatterplot");
    TestDriver::ChooseMenuItem("FileQuit");
  });
  const int code = App().RunEventLoop({path});
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!holding.load() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::exit(holding.load() && Platform::Windows::Count() == 0 ? code : 3);
}

TEST(QuitTest, QuitWithALettingGoHeldEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(QuitWithALettingGoHeld(WriteSmallFile()), ::testing::ExitedWithCode(0), "");
}

TEST(QuitTest, LaunchedOnAFileItOpensItAlone) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(LaunchOn(WriteSmallFile(), 3), ::testing::ExitedWithCode(0), "");
}

// In a child process of its own, in a folder of files whose names look like
// the window system's options: the program launched on them all ("parvex *"),
// with a "--" before a file named "--". From inside the event loop: the
// window system was handed the program's name alone (exit code 3), and each
// name opened as a data file (4).
[[noreturn]] void LaunchOnOptionLikeNames(const std::filesystem::path& folder) {
  std::filesystem::current_path(folder);
  Platform::AppShell::PostTask([] {
    if (Platform::FrameworkArguments() != std::vector<String>{"parvex"}) std::exit(3);
    std::multiset<String> titles;
    for (Integer i = 0; i < Platform::Windows::Count(); ++i)
      if (auto* w = dynamic_cast<DataTableWindow*>(Platform::Windows::At(i))) titles.insert(w->Data().Title);
    if (titles != std::multiset<String>{"-reverse", "-style=Windows.csv", "-stylesheet=evil.qss.csv", "--"})
      std::exit(4);
    TestDriver::ChooseMenuItem("FileQuit");
  });
  std::vector<String> arguments = {"parvex", "-reverse", "-style=Windows.csv", "-stylesheet=evil.qss.csv", "--", "--"};
  std::vector<char*> argv;
  for (String& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::exit(RunParvex(static_cast<int>(arguments.size()), argv.data()));
}

TEST(QuitTest, LaunchedOnNamesThatLookLikeOptionsItOpensThemAsFiles) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "parvex_app_tests" / "optionnames";
  std::filesystem::create_directories(folder);
  for (const char* name : {"-reverse", "-style=Windows.csv", "-stylesheet=evil.qss.csv", "--"})
    std::ofstream(folder / name, std::ios::binary) << "x\n1\n2\n";
  // The style sheet the window system would load.
  std::ofstream(folder / "evil.qss.csv", std::ios::binary) << "* { background: red; }\n";
  EXPECT_EXIT(LaunchOnOptionLikeNames(folder), ::testing::ExitedWithCode(0), "");
}

// In a child process of its own: two edited data sets and an analysis on
// one of them; Quit, both changes discarded. Exit code 3: the two questions
// were not asked once each; 4: a window is left or the loop ran on.
[[noreturn]] void DiscardBothThenQuit(const String& first, const String& second) {
  Parvex& app = App();
  Platform::AppShell::PostTask([&app] {
    for (Integer i = 0; i < 2; ++i) {
      auto* w = dynamic_cast<DataTableWindow*>(Platform::Windows::At(i));
      if (!w || !w->DataList->EditCell(0, 0, "7")) std::exit(5);
    }
    TestDriver::OpenWindow("SummariseStatistics");
    TestDriver::AlertsShown();
    TestDriver::AnswerNextSaveQuestion("Don't Save");
    TestDriver::AnswerNextSaveQuestion("Don't Save");
    TestDriver::ChooseMenuItem("FileQuit");
    auto question = [](const char* title) {
      return "Do you want to save the changes to \"" + String(title) + "\" before closing?";
    };
    if (TestDriver::AlertsShown() != std::vector<String>{question("other.csv"), question("small.csv")}) std::exit(3);
    if (Platform::Windows::Count() != 0 || !app.QuitRequested()) std::exit(4);
  });
  const int code = app.RunEventLoop({first, second});
  std::exit(Platform::Windows::Count() == 0 ? code : 4);
}

TEST(QuitTest, QuitWithEveryChangeDiscardedAsksOnceEachAndEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(DiscardBothThenQuit(WriteSmallFile(), WriteSmallFile("other.csv")), ::testing::ExitedWithCode(0), "");
}

TEST(QuitTest, AFileThatCannotBeOpenedLeavesTheStartWindowAloneAndQuitEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "parvex_app_tests" / "quit";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "empty.csv", std::ios::binary);
  std::ofstream(dir / "binary.csv", std::ios::binary) << String("PK\x03\x04\0\0\x14\0junk", 12);
  std::filesystem::remove(dir / "missing.csv");
  for (const char* name : {"empty.csv", "binary.csv", "missing.csv"})
    EXPECT_EXIT(FailThenQuit((dir / name).string()), ::testing::ExitedWithCode(0), "") << name;
}

}  // namespace

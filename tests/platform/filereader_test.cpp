// Reading a file a piece at a time at any offset, as the data reader does on
// every core, and the system's words when it cannot.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"

using namespace Platform;

namespace filereader_test {

class FileReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("parvex_reader_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  String Write(const String& name, const String& bytes) const {
    const String path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(FileReaderTest, APieceIsReadWholeUpToTheEndOfTheFile) {
  const String bytes = String("a,b\r\n1,\0\xff\n", 10) + String(70000, 'x') + "end";
  const String path = Write("data.csv", bytes);
  struct Case {
    std::size_t offset, count;
    String expected;
  };
  const Case cases[] = {
      {0, 5, "a,b\r\n"},
      {5, 6, String("1,\0\xff\n", 5) + "x"},  // NUL and high bytes are bytes like any other
      {10 + 69999, 4, "xend"},                // far into the file
      {bytes.size() - 2, 10, "nd"},           // short: the file ends
      {bytes.size(), 10, ""},                 // at the end
      {bytes.size() + 100, 10, ""},           // past it
  };
  const FileReader file(path);
  ASSERT_TRUE(file.IsOpen());
  for (const Case& c : cases) {
    String into(c.count, '?');
    String error;
    const std::size_t got = file.ReadAt(into.data(), c.count, c.offset, error);
    EXPECT_EQ(into.substr(0, got), c.expected) << "at " << c.offset;
    EXPECT_EQ(error, "") << "at " << c.offset;
  }
  std::uint64_t size = 0;
  String reason;
  ASSERT_TRUE(FileSize(path, size, reason)) << reason;
  EXPECT_EQ(size, bytes.size());
}

TEST_F(FileReaderTest, WhatCannotBeReadSaysWhyInTheSystemsWords) {
  std::uint64_t size = 0;
  String reason;
  EXPECT_FALSE(FileSize((dir_ / "none.csv").string(), size, reason));
  EXPECT_EQ(reason, "No such file or directory");
  EXPECT_FALSE(FileReader((dir_ / "none.csv").string()).IsOpen());
  // A folder opens, but reading it fails, and the reader says so.
  const FileReader folder(dir_.string());
  ASSERT_TRUE(folder.IsOpen());
  char into[8];
  String error;
  EXPECT_EQ(folder.ReadAt(into, sizeof into, 0, error), 0u);
  EXPECT_EQ(error, "Is a directory");
}

// A named pipe that no program writes to opens at once, and reading it
// fails (it has no places to read at) instead of waiting.
TEST_F(FileReaderTest, ANamedPipeOpensWithoutWaitingForAWriter) {
  const String path = (dir_ / "pipe.csv").string();
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  auto opened = std::async(std::launch::async, [&] {
    const FileReader pipe(path);
    char into[8];
    String error;
    return std::make_pair(pipe.ReadAt(into, sizeof into, 0, error), error);
  });
  if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // A writer lets the waiting open go on, so that the test ends.
    const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    opened.wait();
    if (writer >= 0) close(writer);
    FAIL() << "the open waited for a writer";
  }
  const auto [got, error] = opened.get();
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(error, "Illegal seek");
  std::uint64_t size = 0;
  String reason;
  EXPECT_FALSE(FileSize(path, size, reason));
  EXPECT_EQ(reason, "it is a named pipe, not a plain file");
}

// A mapped file that another program shortens or lengthens: the bytes past
// a shortened file's end read as zeros instead of ending the program, and
// the mapping tells that the file changed, also once it is closed.
TEST_F(FileReaderTest, AMappedFileChangedByAnotherProgramSaysSoAndNeverStopsTheProgram) {
  const std::size_t size = 3 * 65536 + 100;
  struct Case {
    const char* what;
    std::function<void(const String&)> change;
    bool changed;
    char last;  // the mapping's last byte, read after the change
  };
  const Case cases[] = {
      {"left as it was", [](const String&) {}, false, 'x'},
      {"shortened to a page", [](const String& path) { ASSERT_EQ(truncate(path.c_str(), 4096), 0); }, true, '\0'},
      {"emptied", [](const String& path) { ASSERT_EQ(truncate(path.c_str(), 0), 0); }, true, '\0'},
      {"lengthened", [](const String& path) { std::ofstream(path, std::ios::binary | std::ios::app) << "more"; }, true, 'x'},
  };
  for (const Case& c : cases) {
    const String path = Write("data.csv", String(size, 'x'));
    MappedFile file(path);
    ASSERT_TRUE(file.IsOpen()) << c.what;
    ASSERT_EQ(file.Bytes().size(), size) << c.what;
    EXPECT_EQ(file.Bytes()[size / 2], 'x') << c.what;
    EXPECT_FALSE(file.Changed()) << c.what;
    c.change(path);
    EXPECT_EQ(file.Bytes()[size - 1], c.last) << c.what;
    EXPECT_EQ(file.Bytes()[size / 2], c.last) << c.what;
    EXPECT_EQ(file.Changed(), c.changed) << c.what;
    file.Close();
    EXPECT_EQ(file.Bytes().size(), 0u) << c.what;
    EXPECT_EQ(file.Changed(), c.changed) << c.what;
  }
  EXPECT_TRUE(MappedFile(Write("empty.csv", "")).IsOpen());
  EXPECT_EQ(MappedFile(Write("empty.csv", "")).Bytes().size(), 0u);
  EXPECT_FALSE(MappedFile((dir_ / "none.csv").string()).IsOpen());
  EXPECT_FALSE(MappedFile(dir_.string()).IsOpen());
}

// The bytes past the end of a file mapped otherwise still stop the program,
// as they would with no mapped file read.
TEST_F(FileReaderTest, ABusErrorOfAnyOtherMappingStillStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const String guarded = Write("guarded.csv", String(65536, 'x'));
  const String other = Write("other.csv", String(65536, 'y'));
  EXPECT_DEATH(
      {
        const MappedFile file(guarded);
        const int fd = open(other.c_str(), O_RDONLY);
        const auto* bytes = static_cast<const volatile char*>(mmap(nullptr, 65536, PROT_READ, MAP_PRIVATE, fd, 0));
        if (truncate(other.c_str(), 0) == 0) (void)bytes[8192];
        fprintf(stderr, "went on\n");
      },
      "");
}

}  // namespace

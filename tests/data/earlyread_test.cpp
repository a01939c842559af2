// The file named at launch, read before the program asks for it: what it
// hands over is what reading it then would give, and only to the path it read.

#include "data/earlyread.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace earlyread_test {

String WriteFile(const char* name, const String& text) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "parvex_data_tests" / "early";
  std::filesystem::create_directories(dir);
  const std::filesystem::path path = dir / name;
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

void ExpectSameRead(const DataFiles::ReadResult& early, const DataFiles::ReadResult& now) {
  EXPECT_EQ(early.Opened, now.Opened);
  EXPECT_EQ(early.Message, now.Message);
  EXPECT_EQ(early.Title, now.Title);
  EXPECT_EQ(DataFiles::WriteDataText(early.Table), DataFiles::WriteDataText(now.Table));
}

TEST(EarlyRead, HandsOverWhatReadingTheFileThenGives) {
  const String ragged = WriteFile("ragged.csv", "Name,Age\nAnn,34\nBob\n\"Cy, Jr\",29,extra\n");
  const String missing = (std::filesystem::temp_directory_path() / "parvex_data_tests" / "early" / "none.csv").string();
  std::filesystem::remove(missing);
  // The window system's options come before the file; the first argument
  // that may name a file is read.
  for (const String& path : {ragged, missing}) {
    DataFiles::StartEarlyRead({"-style", path, "other.csv"});
    std::optional<DataFiles::ReadResult> early = DataFiles::TakeEarlyRead(path, {});
    ASSERT_TRUE(early.has_value()) << path;
    ExpectSameRead(*early, DataFiles::ReadDataFile(path));
    // Taken once: opening the file again reads it again.
    EXPECT_FALSE(DataFiles::TakeEarlyRead(path, {}).has_value());
  }
}

TEST(EarlyRead, GoesOnlyToThePathItRead) {
  const String a = WriteFile("a.csv", "x\n1\n2\n");
  const String b = WriteFile("b.csv", "y\n3\n");
  DataFiles::StartEarlyRead({a});
  EXPECT_TRUE(DataFiles::EarlyReadBegan(a).has_value());
  EXPECT_FALSE(DataFiles::EarlyReadBegan(b).has_value());
  EXPECT_FALSE(DataFiles::TakeEarlyRead(b, {}).has_value());
  // Still there for its own path, and kept when the path is a file to open.
  DataFiles::KeepEarlyReadOf({b, a});
  std::optional<DataFiles::ReadResult> early = DataFiles::TakeEarlyRead(a, {});
  ASSERT_TRUE(early.has_value());
  EXPECT_EQ(early->Table.RowCount(), 2);
  EXPECT_FALSE(DataFiles::EarlyReadBegan(a).has_value());

  // An argument the window system took as its own is dropped.
  DataFiles::StartEarlyRead({a});
  DataFiles::KeepEarlyReadOf({b});
  EXPECT_FALSE(DataFiles::TakeEarlyRead(a, {}).has_value());

  // Only options: nothing is read.
  DataFiles::StartEarlyRead({"-platform"});
  EXPECT_FALSE(DataFiles::TakeEarlyRead("-platform", {}).has_value());
}

// The stamp is the file's as the read began: a change made by another
// program after that (here, before the read is taken) is not taken as the
// file that was read.
TEST(EarlyRead, StampsTheFileAsTheReadBegan) {
  const String path = WriteFile("stamped.csv", "x\n1\n");
  const std::optional<Platform::FileStamp> before = Platform::StampOf(path);
  ASSERT_TRUE(before.has_value());
  DataFiles::StartEarlyRead({path});
  WriteFile("stamped.csv", "x\n1\n2\n");
  EXPECT_EQ(DataFiles::EarlyReadStamp(path), before);
  EXPECT_NE(DataFiles::EarlyReadStamp(path), Platform::StampOf(path));
  EXPECT_TRUE(DataFiles::TakeEarlyRead(path, {}).has_value());
  EXPECT_FALSE(DataFiles::EarlyReadStamp(path).has_value());
}

}  // namespace

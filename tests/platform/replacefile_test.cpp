// A file the program writes is replaced only once every byte of the new
// contents is on the disk: a write that fails anywhere (at once, or only
// when the last bytes leave the program) leaves the old file as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/export.h"
#include "platform/files.h"
#include "platform/vectorpicture.h"
#include "support/disklimit.h"
#include "support/fixture.h"
#include "support/smalldisk.h"

using namespace Platform;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file holds exactly these bytes (said by sizes, not by contents).
testing::AssertionResult Holds(const std::string& path, const std::string& expected) {
  const std::string actual = ReadAll(path);
  if (actual == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure() << path << " holds " << actual.size() << " bytes, not the " << expected.size()
                                     << " expected";
}

std::vector<std::string> NamesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  return names;
}

class ReplaceFileTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("parvex_replace_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    GuiTest::TearDown();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

// A picture small enough to be written in one piece.
VectorDrawing SmallPicture() {
  VectorDrawing d(40, 30);
  auto box = std::make_unique<BoxShape>();
  box->X = 20;
  box->Y = 15;
  box->Width = 40;
  box->Height = 30;
  box->FillColour = Rgb(0, 0, 255);
  d.Append(std::move(box));
  return d;
}

}  // namespace

TEST_F(ReplaceFileTest, AWriteThatFailsAnywhereLeavesTheOldFileAndNoNewOne) {
  // The limit is how many bytes a file may hold before writes fail as on a
  // full disk. A new text smaller than the program's own write buffer fails
  // only when it is flushed, which once went unseen: the old file was then
  // replaced by a cut-off or empty one.
  struct Case {
    const char* what;
    std::size_t newSize;
    rlim_t limit;
  } cases[] = {
      {"larger than any buffer", 200000, 4096},
      {"small, cut off when flushed", 6000, 4096},
      {"small, no byte fits", 10, 0},
      {"one byte too many", 4097, 4096},
  };
  const std::string path = Path("table.csv");
  const std::string old = "x,y\r\n1,2\r\n";
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteWholeText(path, old));
    String reason;
    bool replaced = true;
    {
      DiskFullAfter full(c.limit);
      replaced = ReplaceFile(path, std::string(c.newSize, 'b'), reason);
    }
    EXPECT_FALSE(replaced) << c.what;
    EXPECT_EQ(reason, "file too large") << c.what;
    EXPECT_TRUE(Holds(path, old)) << c.what;
    EXPECT_EQ(NamesIn(dir_), std::vector<std::string>{"table.csv"}) << c.what << ": the new file is removed";
  }
  // With room enough the same texts are written whole.
  for (const Case& c : cases) {
    String reason;
    ASSERT_TRUE(ReplaceFile(path, std::string(c.newSize, 'b'), reason)) << reason;
    EXPECT_TRUE(Holds(path, std::string(c.newSize, 'b'))) << c.what;
  }
  EXPECT_EQ(NamesIn(dir_), std::vector<std::string>{"table.csv"});
}

TEST_F(ReplaceFileTest, OnAFullSmallDiskTheOldFileStaysAsItWas) {
  SmallDisk disk(64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no file system can be mounted here; the write-limit test covers the same path";
  const std::string path = disk.Path("data.csv");
  const std::string old(7000, 'a');
  ASSERT_TRUE(WriteWholeText(path, old));
  disk.Fill();
  for (std::size_t size : {7500u, 100u, 1u}) {
    String reason;
    EXPECT_FALSE(ReplaceFile(path, std::string(size, 'b'), reason)) << size;
    EXPECT_EQ(reason, "no space left on device") << size;
    EXPECT_TRUE(Holds(path, old)) << size;
    EXPECT_EQ(disk.Names(), std::vector<std::string>{"data.csv"}) << size;
  }
}

TEST_F(ReplaceFileTest, APictureThatCannotBeWrittenWholeLeavesTheOldPicture) {
  const std::string old = "an older picture";
  for (const char* name : {"plot.png", "plot.jpg", "plot.svg", "plot.pdf"}) {
    const std::string path = Path(name);
    ASSERT_TRUE(WriteWholeText(path, old));
    String message;
    bool saved = true;
    {
      DiskFullAfter full(10);
      saved = SaveDrawing(SmallPicture(), path, PictureFormat::FromFileName, message);
    }
    EXPECT_FALSE(saved) << name;
    EXPECT_EQ(message, "Could not save the picture as \"" + path + "\": file too large") << name;
    EXPECT_TRUE(Holds(path, old)) << name;
    String again;
    ASSERT_TRUE(SaveDrawing(SmallPicture(), path, PictureFormat::FromFileName, again)) << again;
    EXPECT_GT(ReadAll(path).size(), 10u) << name;
  }
  EXPECT_EQ(NamesIn(dir_).size(), 4u) << "no part-written file is left";
}

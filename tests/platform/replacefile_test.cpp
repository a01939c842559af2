// A file the program writes is replaced only once every byte of the new
// contents is on the disk: a write that fails anywhere (at once, or only
// when the last bytes leave the program) leaves the old file as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

namespace {

struct Ownership {
  uid_t owner;
  gid_t group;
  mode_t mode;
  ino_t inode;
  nlink_t links;
};

Ownership OwnershipOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return {st.st_uid, st.st_gid, st.st_mode & 07777, st.st_ino, st.st_nlink};
}

// Runs the work in a child process as the user "nobody" would (tests run as
// root, whom no permission stops) and hands back what it wrote.
std::string AsAnotherUser(const std::function<std::string()>& work) {
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    std::string said = "could not become another user";
    if (setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0) said = work();
    const ssize_t n = write(out[1], said.data(), said.size());
    _exit(n == static_cast<ssize_t>(said.size()) ? 0 : 1);
  }
  close(out[1]);
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return said;
}

// Runs the save in a child process whose watcher raises the signal as the
// save reaches the step; the child's end status.
int SaveInterrupted(const std::string& path, const std::string& bytes, SaveStep at, int signal) {
  const pid_t child = fork();
  if (child == 0) {
    WatchSaveSteps([at, signal](SaveStep step) {
      if (step == at) raise(signal);
    });
    String reason;
    const bool saved = ReplaceFile(path, bytes, reason);
    _exit(saved ? 10 : 11);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

}  // namespace

TEST_F(ReplaceFileTest, ASaveKeepsTheFilesOwnerGroupPermissionsAndLinks) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another owner needs root";
  struct Case {
    const char* what;
    bool linked;
  } cases[] = {{"one name", false}, {"a second hard link", true}};
  for (const Case& c : cases) {
    const std::string path = Path("r.csv"), other = Path("other name.csv");
    std::filesystem::remove(path);
    std::filesystem::remove(other);
    ASSERT_TRUE(WriteWholeText(path, "a,b\r\n1,2\r\n"));
    ASSERT_EQ(chown(path.c_str(), 1234, 8), 0);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    if (c.linked) {
      ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
    }
    const Ownership before = OwnershipOf(path);
    const std::string bytes = "a,b\r\n1,3\r\n4,5\r\n";
    String reason;
    ASSERT_TRUE(ReplaceFile(path, bytes, reason)) << c.what << ": " << reason;
    EXPECT_TRUE(Holds(path, bytes)) << c.what;
    const Ownership after = OwnershipOf(path);
    EXPECT_EQ(after.owner, 1234u) << c.what;
    EXPECT_EQ(after.group, 8u) << c.what;
    EXPECT_EQ(after.mode, 0640u) << c.what;
    if (c.linked) {
      EXPECT_TRUE(Holds(other, bytes)) << "the other name holds the new contents";
      EXPECT_EQ(after.inode, before.inode);
      EXPECT_EQ(after.links, 2u);
    }
    std::vector<std::string> names = NamesIn(dir_);
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected =
        c.linked ? std::vector<std::string>{"other name.csv", "r.csv"} : std::vector<std::string>{"r.csv"};
    EXPECT_EQ(names, expected) << c.what;
  }
}

TEST_F(ReplaceFileTest, ASaveThatFailsAtAnyStepKeepsTheOldFileUnderEveryName) {
  // Each step fails as a failing disk makes it (EIO), or as a full one:
  // the old contents stay under every name and no new file is left.
  struct Case {
    const char* what;
    bool linked;
    std::optional<SaveStep> step;  // none: the disk is full
  } cases[] = {
      {"write", false, SaveStep::Write}, {"sync", false, SaveStep::Sync},  {"rename", false, SaveStep::Rename},
      {"full", false, std::nullopt},     {"linked write", true, SaveStep::Write}, {"linked sync", true, SaveStep::Sync},
      {"linked full", true, std::nullopt},
  };
  const std::string path = Path("table.csv"), other = Path("link.csv");
  const std::string old = "x,y\r\n1,2\r\n";
  for (const Case& c : cases) {
    std::filesystem::remove(path);
    std::filesystem::remove(other);
    ASSERT_TRUE(WriteWholeText(path, old));
    if (c.linked) {
      ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
    }
    String reason;
    bool saved = true;
    if (c.step) {
      FailNextSaveAt(*c.step, EIO);
      saved = ReplaceFile(path, std::string(6000, 'b'), reason);
      EXPECT_EQ(reason, "input/output error") << c.what;
    } else {
      DiskFullAfter full(4096);
      saved = ReplaceFile(path, std::string(6000, 'b'), reason);
      EXPECT_EQ(reason, "file too large") << c.what;
    }
    EXPECT_FALSE(saved) << c.what;
    EXPECT_TRUE(Holds(path, old)) << c.what;
    if (c.linked) {
      EXPECT_TRUE(Holds(other, old)) << c.what;
    }
    EXPECT_EQ(NamesIn(dir_).size(), c.linked ? 2u : 1u) << c.what << ": no new file is left";
    // The next save goes through whole.
    ASSERT_TRUE(ReplaceFile(path, "new\r\n", reason)) << c.what << ": " << reason;
    EXPECT_TRUE(Holds(path, "new\r\n")) << c.what;
    if (c.linked) {
      EXPECT_TRUE(Holds(other, "new\r\n")) << c.what;
    }
  }
}

TEST_F(ReplaceFileTest, AFileWithTheLongestNameTheFolderTakesCanBeSaved) {
  for (std::size_t length : {244u, 255u}) {
    const std::string path = Path(std::string(length - 4, 'n') + ".csv");
    ASSERT_TRUE(WriteWholeText(path, "x\r\n1\r\n")) << length;
    String reason;
    ASSERT_TRUE(ReplaceFile(path, "x\r\n2\r\n", reason)) << length << ": " << reason;
    EXPECT_TRUE(Holds(path, "x\r\n2\r\n")) << length;
    std::filesystem::remove(path);
  }
  EXPECT_TRUE(NamesIn(dir_).empty());
}

TEST_F(ReplaceFileTest, ATerminationInMidSaveWaitsForTheSaveToFinish) {
  const std::string path = Path("data.csv");
  const std::string old = "x\r\n1\r\n", bytes(300000, 'z');
  for (SaveStep step : {SaveStep::Write, SaveStep::Sync, SaveStep::Rename}) {
    ASSERT_TRUE(WriteWholeText(path, old));
    const int status = SaveInterrupted(path, bytes, step, SIGTERM);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the process still ends, once the save is done";
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_TRUE(Holds(path, bytes));
    EXPECT_EQ(NamesIn(dir_), std::vector<std::string>{"data.csv"});
  }
}

TEST_F(ReplaceFileTest, TheNextSaveRemovesWhatAKilledSaveOfTheFileLeft) {
  const std::string path = Path("data.csv");
  ASSERT_TRUE(WriteWholeText(path, "x\r\n1\r\n"));
  const int status = SaveInterrupted(path, std::string(300000, 'z'), SaveStep::Sync, SIGKILL);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
  EXPECT_TRUE(Holds(path, "x\r\n1\r\n")) << "a killed save leaves the old file";
  std::vector<std::string> left = NamesIn(dir_);
  ASSERT_EQ(left.size(), 2u) << "and its new file, which no signal can stop";
  // Also left: one of the older kind by a process that is gone, one by a
  // process that still runs (process 1), and one of another file.
  std::filesystem::remove(Path("other.csv"));
  ASSERT_TRUE(WriteWholeText(Path("other.csv"), "o"));
  String other = ReadAll(Path("other.csv"));
  ASSERT_EQ(SaveInterrupted(Path("other.csv"), "p", SaveStep::Sync, SIGKILL) & 0x7f, SIGKILL);
  const std::string gone = ".data.csv.999999999-1.part", running = ".data.csv.1-1.part";
  ASSERT_TRUE(WriteWholeText(Path(gone), std::string(1000, 'g')));
  ASSERT_TRUE(WriteWholeText(Path(running), "r"));
  const std::size_t before = NamesIn(dir_).size();
  EXPECT_EQ(before, 6u);
  String reason;
  ASSERT_TRUE(ReplaceFile(path, "x\r\n2\r\n", reason)) << reason;
  std::vector<std::string> names = NamesIn(dir_);
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 4u) << "the leftovers of data.csv by processes that are gone are removed";
  EXPECT_EQ(names[0], running);
  EXPECT_EQ(names[1].size(), 20u) << "the other file's leftover stays until that file is saved";
  EXPECT_EQ(names[2], "data.csv");
  EXPECT_EQ(names[3], "other.csv");
  EXPECT_TRUE(Holds(path, "x\r\n2\r\n"));
}

TEST_F(ReplaceFileTest, WhereAUserMayNotMakeANewFileTheSaveWritesInPlaceOrNamesTheObstacle) {
  if (geteuid() != 0) GTEST_SKIP() << "the test acts as another user, which needs root";
  for (std::filesystem::path up = dir_.parent_path(); !up.empty() && up != up.root_path(); up = up.parent_path()) {
    struct stat st {};
    if (stat(up.c_str(), &st) != 0 || !(st.st_mode & S_IXOTH)) GTEST_SKIP() << "another user cannot reach " << up;
  }
  // The folder belongs to root; "nobody" may write some of its files.
  const std::string folder = dir_.string();
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  const std::string shared = Path("shared.csv"), mine = Path("readonly.csv");
  ASSERT_TRUE(WriteWholeText(shared, "a\r\n1\r\n"));
  ASSERT_EQ(chmod(shared.c_str(), 0666), 0);
  ASSERT_TRUE(WriteWholeText(mine, "a\r\n1\r\n"));
  ASSERT_EQ(chmod(mine.c_str(), 0644), 0);
  struct Case {
    const char* what;
    mode_t folderMode;
    std::string path;
    std::string expected;  // the reason, "saved" when saved
  } cases[] = {
      // A new file could not be given root's owner: written in place.
      {"owner kept", 0777, shared, "saved"},
      {"folder closed", 0555, shared, "saved"},
      {"neither", 0555, mine,
       "the folder \"" + folder + "\" takes no new file (permission denied), and the file itself may not be written "
                                  "(permission denied)"},
      {"not in place either", 0777, mine,
       "its owner and group cannot be given to a new file (operation not permitted), and the file itself may not be "
       "written (permission denied)"},
      {"a new file", 0555, Path("new.csv"), "the folder \"" + folder + "\" takes no new file (permission denied)"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
    const bool existed = std::filesystem::exists(c.path);
    const std::string old = existed ? ReadAll(c.path) : "";
    const ino_t inode = existed ? OwnershipOf(c.path).inode : 0;
    const std::string bytes = "a\r\n" + std::string(c.what) + "\r\n";
    const std::string said = AsAnotherUser([&] {
      String reason;
      return ReplaceFile(c.path, bytes, reason) ? std::string("saved") : reason;
    });
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    EXPECT_EQ(said, c.expected) << c.what;
    if (c.expected == "saved") {
      EXPECT_TRUE(Holds(c.path, bytes)) << c.what;
      const Ownership after = OwnershipOf(c.path);
      EXPECT_EQ(after.owner, 0u) << c.what;
      EXPECT_EQ(after.inode, inode) << c.what;
    } else if (existed) {
      EXPECT_TRUE(Holds(c.path, old)) << c.what;
    } else {
      EXPECT_FALSE(std::filesystem::exists(c.path)) << c.what;
    }
  }
  EXPECT_EQ(NamesIn(dir_).size(), 2u) << "no new file is left";
}

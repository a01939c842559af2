// A file the program writes is replaced only once every byte of the new
// contents is on the disk: a write that fails anywhere (at once, or only
// when the last bytes leave the program) leaves the old file as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/export.h"
#include "platform/files.h"
#include "platform/vectorpicture.h"
#include "support/disklimit.h"
#include "support/fixture.h"
#include "support/killedsave.h"
#include "support/smalldisk.h"

using namespace Platform;

namespace replacefile_test {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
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
    SyncFilesThrough({});
    std::filesystem::remove_all(dir_);
    if (!otherHome_.empty()) std::filesystem::remove_all(otherHome_);
    if (opened_) chmod(opened_->first.c_str(), opened_->second);
    GuiTest::TearDown();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // The file anew with these contents, and a second name when linked.
  void Start(const std::string& path, const std::string& other, const std::string& contents, bool linked) {
    std::filesystem::remove(path);
    std::filesystem::remove(other);
    ASSERT_TRUE(WriteWholeText(path, contents));
    if (linked) {
      ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
    }
  }
  // The file holds the bytes under both its names (the second one when
  // linked), and nothing else is beside it.
  testing::AssertionResult HoldsAlone(const std::string& path, const std::string& other, bool linked,
                                      const std::string& bytes) const {
    if (testing::AssertionResult held = Holds(path, bytes); !held) return held;
    if (linked)
      if (testing::AssertionResult held = Holds(other, bytes); !held) return held;
    const std::size_t names = static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
    if (names != (linked ? 2u : 1u)) return testing::AssertionFailure() << names << " names in the folder";
    return testing::AssertionSuccess();
  }
  // Lets another user reach the test's folder (the folder of this run's
  // temporary files is the running user's alone) and gives that user a
  // data folder of its own, outside the test's folder; false when the
  // folder cannot be reached all the same.
  bool LetAnotherUserIn() {
    const std::filesystem::path own = std::filesystem::path(testing::TempDir()).parent_path();
    struct stat st {};
    if (stat(own.c_str(), &st) == 0 && !(st.st_mode & S_IXOTH) && chmod(own.c_str(), (st.st_mode & 07777) | 0711) == 0)
      opened_ = std::make_pair(own.string(), st.st_mode & 07777);
    for (std::filesystem::path up = dir_.parent_path(); !up.empty() && up != up.root_path(); up = up.parent_path())
      if (stat(up.c_str(), &st) != 0 || !(st.st_mode & S_IXOTH)) return false;
    otherHome_ = dir_.string() + " data of another user";
    std::filesystem::remove_all(otherHome_);
    std::filesystem::create_directories(otherHome_);
    return chown(otherHome_.c_str(), 65534, 65534) == 0 && chmod(otherHome_.c_str(), 0700) == 0;
  }
  std::filesystem::path dir_;
  std::string otherHome_;  // the other user's $XDG_DATA_HOME
  std::optional<std::pair<std::string, mode_t>> opened_;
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
// root, whom no permission stops), with that data folder, and hands back
// what it wrote.
std::string AsAnotherUser(const std::string& dataHome, const std::function<std::string()>& work) {
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    std::string said = "could not become another user";
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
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

using KilledSave::SaveInterrupted;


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
  if (!LetAnotherUserIn()) GTEST_SKIP() << "another user cannot reach " << dir_;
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
    const std::string said = AsAnotherUser(otherHome_, [&] {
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
  const std::string kept = otherHome_ + "/parvex";
  EXPECT_TRUE(!std::filesystem::exists(kept) || std::filesystem::is_empty(kept)) << "nor a copy of the old contents";
}


// A table of that many rows whose cells follow from the seed, so that two
// seeds give tables that differ in every row (and, with other row counts,
// in length).
std::string Table(int rows, int seed) {
  std::string text = "id,sex,smoker,age,height,weight\r\n";
  text.reserve(static_cast<std::size_t>(rows) * 40);
  for (int i = 1; i <= rows; ++i) {
    const int v = (i * 7919 + seed * 104729) % 100000;
    text += std::to_string(i) + "," + (v % 2 ? "F" : "M") + "," + (v % 3 ? "Yes" : "No") + "," +
            std::to_string(18 + v % 60) + "," + std::to_string(150 + v % 50) + "." + std::to_string(v % 10) + "," +
            std::to_string(seed) + std::to_string(v) + "\r\n";
  }
  return text;
}

// Writes the bytes into the file itself, as a program that rewrites a file
// in place does: the file keeps its names.
void RewriteInPlace(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The file, with a second name, holding the old contents, saved in place
// by a process killed as the save reaches the step (which leaves its kept
// copy), and then holding what a kill in mid-write (or another program)
// would have left in it; nothing for what the kill left.
void KilledInPlace(const std::string& path, const std::string& second, const std::string& old,
                   const std::string& bytes, SaveStep at, const std::optional<std::string>& left = {}) {
  std::filesystem::remove(path);
  std::filesystem::remove(second);
  ASSERT_TRUE(WriteWholeText(path, old));
  ASSERT_EQ(link(path.c_str(), second.c_str()), 0);
  const int status = KilledSave::SaveInterrupted(path, bytes, at, SIGKILL);
  ASSERT_TRUE(WIFSIGNALED(status));
  if (left) RewriteInPlace(path, *left);
}

std::vector<std::string> SortedNamesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names = NamesIn(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// What a save of "big.csv" cut off and put back says.
std::string PutBackText(const std::string& name) {
  return "A save of \"" + name + "\" was cut off; the file was put back as it was before that save.";
}


// Contents put in pieces of the given size; made counts the times they are made.
SaveContents InPieces(const std::string& bytes, std::size_t size, int* made = nullptr) {
  return [&bytes, size, made](SavePieces& pieces, String&) {
    if (made) ++*made;
    for (std::size_t at = 0; at < bytes.size(); at += size)
      if (!pieces.Put(std::string_view(bytes).substr(at, size))) return false;
    return true;
  };
}

// Contents in pieces are saved whole or not at all, to a new file and in
// place: a write that fails at a later piece, a sync that fails after them,
// or contents that cannot be made in mid-way leave the old file under every
// name and nothing beside it, with the reason.
TEST_F(ReplaceFileTest, ContentsInPiecesAreSavedWholeOrNotAtAll) {
  enum class Failure { None, ThirdPieceWrite, Sync, ThirdPieceUnmade };
  struct Case {
    const char* what;
    bool linked;
    Failure failure;
    const char* reason;
  } cases[] = {
      {"a new file", false, Failure::None, ""},
      {"in place", true, Failure::None, ""},
      {"a new file, the third piece's write", false, Failure::ThirdPieceWrite, "no space left on device"},
      {"in place, the third piece's write", true, Failure::ThirdPieceWrite, "no space left on device"},
      {"a new file, the sync", false, Failure::Sync, "input/output error"},
      {"in place, the sync", true, Failure::Sync, "input/output error"},
      {"a new file, the third piece unmade", false, Failure::ThirdPieceUnmade, "the third piece is missing"},
      {"in place, the third piece unmade", true, Failure::ThirdPieceUnmade, "the third piece is missing"},
  };
  const std::string path = Path("table.csv"), other = Path("link.csv");
  const std::string old = Table(3000, 1), bytes = Table(2000, 2);
  ASSERT_GT(bytes.size(), 5 * 4000u);
  for (const Case& c : cases) {
    Start(path, other, old, c.linked);
    int writes = 0, made = 0;
    WatchSaveSteps([&writes, &c](SaveStep step) {
      if (step == SaveStep::Write && ++writes == 3 && c.failure == Failure::ThirdPieceWrite) FailNextSaveAt(step, ENOSPC);
    });
    if (c.failure == Failure::Sync) FailNextSaveAt(SaveStep::Sync, EIO);
    const SaveContents pieces = InPieces(bytes, 4000, &made);
    const SaveContents unmade = [&](SavePieces& into, String& why) {
      ++made;
      if (!into.Put(std::string_view(bytes).substr(0, 4000)) || !into.Put(std::string_view(bytes).substr(4000, 4000)))
        return false;
      why = "the third piece is missing";
      return false;
    };
    String reason;
    const bool saved = ReplaceFile(path, c.failure == Failure::ThirdPieceUnmade ? unmade : pieces, reason);
    WatchSaveSteps({});
    const std::string& now = c.failure == Failure::None ? bytes : old;
    EXPECT_EQ(saved, c.failure == Failure::None) << c.what;
    EXPECT_EQ(reason, c.reason) << c.what;
    EXPECT_TRUE(HoldsAlone(path, other, c.linked, now)) << c.what;
    // In place the contents are made once to know them, again to write them.
    EXPECT_EQ(made, c.linked && c.failure != Failure::ThirdPieceUnmade ? 2 : 1) << c.what;
    if (c.failure == Failure::None) {
      EXPECT_EQ(writes, 1 + static_cast<int>((bytes.size() - 1) / 4000)) << c.what << ": Write before each piece";
    }
  }
}

// Contents may begin again while they are first made: the file holds what
// they ended with. In place, contents that begin again or come out
// otherwise when they are made to be written fail the save and leave the
// old file.
TEST_F(ReplaceFileTest, ContentsThatBeginAgainAreSavedAsTheyEnded) {
  const std::string path = Path("table.csv"), other = Path("link.csv");
  const std::string old = Table(3000, 1), bytes = Table(2000, 2), first = Table(2500, 3);
  struct Case {
    const char* what;
    bool linked;
    bool againWhenWritten, otherWhenWritten;
    const char* reason;
  } cases[] = {
      {"a new file", false, false, false, ""},
      {"in place", true, false, false, ""},
      {"in place, begun again as it is written", true, true, false, "invalid argument"},
      {"in place, otherwise as it is written", true, false, true,
       "its new contents came out otherwise the second time they were made"},
  };
  for (const Case& c : cases) {
    Start(path, other, old, c.linked);
    int made = 0;
    const std::string changed = bytes.substr(0, 5000) + "!" + bytes.substr(5001);
    const SaveContents contents = [&](SavePieces& pieces, String& why) {
      ++made;
      if (made == 1 || c.againWhenWritten) {
        if (!pieces.Put(first.substr(0, 9000))) return false;
        pieces.Restart();
      }
      return InPieces(made > 1 && c.otherWhenWritten ? changed : bytes, 3000)(pieces, why);
    };
    String reason;
    const bool saved = ReplaceFile(path, contents, reason);
    const bool whole = c.reason[0] == 0;
    EXPECT_EQ(saved, whole) << c.what;
    EXPECT_EQ(reason, c.reason) << c.what;
    EXPECT_TRUE(HoldsAlone(path, other, c.linked, whole ? bytes : old)) << c.what;
  }
}

TEST_F(ReplaceFileTest, ASaveInPlaceKilledAtAnyMomentLeavesBothNamesTheOldFileOrTheNewOne) {
  // Two tables of a megabyte or so, of different lengths, saved in turn over
  // a file with a second name, which is written in place. Each save is
  // killed at a moment of its own: a fifth of them spread over the time
  // before the file's first byte is written (the old contents read and
  // kept aside), three fifths over the writing of the bytes, the rest over
  // the sync and a little after. A put-back of a cut-off file is killed
  // too, and then taken up again.
  const std::string a = Table(40000, 1), b = Table(36000, 2);
  const std::string path = Path("big.csv"), other = Path("same file.csv");
  ASSERT_TRUE(WriteWholeText(path, a));
  ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
  // The clock of a kill starts as the save begins, or as it reaches a step.
  // Every other save comes in pieces, which are not whole blocks of the
  // kept copy's hashes.
  auto save = [&path](const std::string& bytes, std::optional<SaveStep> from, bool pieced) {
    return [&path, &bytes, from, pieced](auto go) {
      if (!from) go();
      WatchSaveSteps([&go, from](SaveStep step) {
        if (step == from) go();
      });
      String reason;
      if (pieced) ReplaceFile(path, InPieces(bytes, 50000), reason);
      else ReplaceFile(path, bytes, reason);
    };
  };
  // How long each part of a save takes in a child process: from its start
  // to the write, the write, the sync and the rest.
  const std::vector<double> reached = KilledSave::StepTimes([&] {
    String reason;
    ReplaceFile(path, b, reason);
  });
  ASSERT_EQ(reached.size(), 3u) << "write, sync, end";
  const double before = reached[0], writing = reached[1] - reached[0], syncing = reached[2] - reached[1];
  const int kills = 30;
  int oldOnes = 0, newOnes = 0, putBack = 0;
  for (int k = 0; k < kills; ++k) {
    const bool fromA = ReadAll(path) == a;
    const std::string& old = fromA ? a : b;
    const std::string& saved = fromA ? b : a;
    // The bytes go out in well under the time from the write to the sync
    // (which takes in the cutting away of a longer file's end): the
    // moments of the write come thick at first, then thinner.
    const int phase = k % 5 == 0 ? 0 : k % 5 == 4 ? 2 : 1;
    const double spread = (k / 5 + 0.5) / (kills / 5);
    const double moment = phase == 0   ? before * spread
                          : phase == 1 ? 10 * std::pow(writing / 10, ((k / 5) * 3 + k % 5 - 1) / 17.0)
                                       : syncing * 1.2 * spread;
    KilledSave::KilledAfter(moment, save(saved, phase == 0   ? std::nullopt
                                                : phase == 1 ? std::optional(SaveStep::Write)
                                                             : std::optional(SaveStep::Sync),
                                     k % 2 == 1));
    const std::string left = ReadAll(path);
    const bool cutOff = left != old && left != saved;
    if (cutOff)
      KilledSave::KilledAfter(10 * std::pow((before + writing) / 10, (k % 7) / 6.0), [&path](auto go) {
        go();
        PutBackCutOffSave(path);
      });
    const String said = PutBackCutOffSave(path);
    const std::string now = ReadAll(path);
    ASSERT_TRUE(now == old || now == saved) << "kill " << k << ": " << now.size() << " bytes, neither the old "
                                            << old.size() << " nor the new " << saved.size();
    ASSERT_TRUE(Holds(other, now)) << "kill " << k;
    if (cutOff) {
      EXPECT_EQ(now, old) << "kill " << k << ": a file cut off is put back";
      ++putBack;
    } else if (now == old) {
      ++oldOnes;
    } else {
      ++newOnes;
    }
    if (!said.empty()) {
      EXPECT_EQ(said, PutBackText("big.csv")) << "kill " << k;
      EXPECT_EQ(now, old) << "kill " << k;
    }
    EXPECT_EQ(SortedNamesIn(dir_), (std::vector<std::string>{"big.csv", "same file.csv"})) << "kill " << k;
  }
  EXPECT_GT(putBack, 0) << "no kill came in mid-write";
  std::cout << "killed saves in place: " << oldOnes + newOnes + putBack << " of " << kills
            << " left both names the old file or the new one (" << oldOnes << " old, " << newOnes << " new, "
            << putBack << " cut off and put back at the next open)" << std::endl;
}

TEST_F(ReplaceFileTest, APutBackThatIsKilledInMidWriteIsTakenUpAgainAtTheNextOpen) {
  // A file cut off by a killed save, put back by a process that is killed
  // in turn as it writes the old contents, at moments thick at first: the
  // file then holds old, new and old again, and the next open still puts
  // it back.
  const std::string old = Table(100000, 1), newer = Table(93000, 2);
  const std::string cut = newer + old.substr(newer.size());
  const std::string path = Path("data.csv"), second = Path("second.csv");
  auto cutOff = [&] { KilledInPlace(path, second, old, newer, SaveStep::Write, cut); };
  auto putBack = [&path](auto go) {
    WatchSaveSteps([&go](SaveStep step) {
      if (step == SaveStep::Write) go();
    });
    PutBackCutOffSave(path);
  };
  cutOff();
  const std::vector<double> reached = KilledSave::StepTimes([&path] { PutBackCutOffSave(path); });
  ASSERT_EQ(reached.size(), 3u) << "write, sync, end";
  ASSERT_TRUE(Holds(path, old));
  const double writing = reached[1] - reached[0];
  const int kills = 6;
  int between = 0;
  for (int k = 0; k < kills; ++k) {
    cutOff();
    KilledSave::KilledAfter(10 * std::pow(std::max(writing, 20.0) / 10, k / (kills - 1.0)), putBack);
    const std::string left = ReadAll(path);
    if (left != old && left != cut) ++between;
    const String said = PutBackCutOffSave(path);
    EXPECT_TRUE(Holds(path, old)) << "kill " << k;
    EXPECT_TRUE(Holds(second, old)) << "kill " << k;
    EXPECT_EQ(said, left == old ? "" : PutBackText("data.csv")) << "kill " << k;
    EXPECT_EQ(SortedNamesIn(dir_), (std::vector<std::string>{"data.csv", "second.csv"})) << "kill " << k;
  }
  EXPECT_GT(between, 0) << "no kill came in mid-write";
  std::cout << "killed put-backs: " << between << " of " << kills << " left the file part old, part new" << std::endl;
}

TEST_F(ReplaceFileTest, ASaveThroughASymbolicLinkWritesTheFileItNamesAndTheLinkStaysALink) {
  const std::filesystem::path elsewhere = dir_ / "elsewhere";
  std::filesystem::create_directories(elsewhere);
  const std::string old = "x\r\n1\r\n", bytes = "x\r\n2\r\n3\r\n";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // each link and what it names, the saved one first
    std::string target;
    bool secondName;  // the target has a hard link: it is written in place
  } cases[] = {
      {"beside its file", {{"link.csv", "table.csv"}}, "table.csv", false},
      {"to another folder", {{"link.csv", (elsewhere / "table.csv").string()}}, "elsewhere/table.csv", false},
      {"to a link", {{"outer.csv", "link.csv"}, {"link.csv", "elsewhere/table.csv"}}, "elsewhere/table.csv", false},
      {"to a file with a second name", {{"link.csv", "table.csv"}}, "table.csv", true},
  };
  for (const Case& c : cases) {
    for (const auto& [name, names] : c.links) std::filesystem::remove(Path(name));
    std::filesystem::remove(Path(c.target));
    std::filesystem::remove(Path("second.csv"));
    ASSERT_TRUE(WriteWholeText(Path(c.target), old));
    if (c.secondName) {
      ASSERT_EQ(link(Path(c.target).c_str(), Path("second.csv").c_str()), 0);
    }
    for (const auto& [name, names] : c.links) std::filesystem::create_symlink(names, Path(name));
    const auto here = SortedNamesIn(dir_), there = SortedNamesIn(elsewhere);
    String reason;
    ASSERT_TRUE(ReplaceFile(Path(c.links.front().first), bytes, reason)) << c.what << ": " << reason;
    for (const auto& [name, names] : c.links) {
      ASSERT_TRUE(std::filesystem::is_symlink(Path(name))) << c.what << ": " << name << " stays a link";
      EXPECT_EQ(std::filesystem::read_symlink(Path(name)).string(), names) << c.what;
      EXPECT_TRUE(Holds(Path(name), bytes)) << c.what << ": " << name;
    }
    EXPECT_FALSE(std::filesystem::is_symlink(Path(c.target))) << c.what;
    EXPECT_TRUE(Holds(Path(c.target), bytes)) << c.what << ": the file the link names is saved";
    if (c.secondName) {
      EXPECT_TRUE(Holds(Path("second.csv"), bytes)) << c.what;
    }
    EXPECT_EQ(SortedNamesIn(dir_), here) << c.what << ": no file is left beside the link";
    EXPECT_EQ(SortedNamesIn(elsewhere), there) << c.what << ": nor beside the file";
  }
}

TEST_F(ReplaceFileTest, ASyncThatFailsFailsTheSaveAndKeepsTheOldFileUnderEveryName) {
  // The system's sync itself answers EIO, at each sync a save makes in
  // turn: the new file's, or in place the kept copy's and then the file's.
  const std::string path = Path("table.csv"), other = Path("second.csv");
  const std::string old = "x,y\r\n1,2\r\n", bytes(6000, 'b');
  for (bool inPlace : {false, true}) {
    auto start = [&] {
      std::filesystem::remove(path);
      std::filesystem::remove(other);
      ASSERT_TRUE(WriteWholeText(path, old));
      if (inPlace) {
        ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
      }
    };
    int syncs = 0;
    start();
    SyncFilesThrough([&syncs](int fd) {
      ++syncs;
      return fsync(fd);
    });
    String reason;
    ASSERT_TRUE(ReplaceFile(path, bytes, reason)) << reason;
    SyncFilesThrough({});
    ASSERT_EQ(syncs, inPlace ? 2 : 1);
    for (int failing = 1; failing <= syncs; ++failing) {
      start();
      int call = 0;
      SyncFilesThrough([&call, failing](int fd) {
        if (++call != failing) return fsync(fd);
        errno = EIO;
        return -1;
      });
      const bool saved = ReplaceFile(path, bytes, reason);
      SyncFilesThrough({});
      const std::string what = std::string(inPlace ? "in place" : "a new file") + ", sync " + std::to_string(failing);
      EXPECT_FALSE(saved) << what;
      EXPECT_EQ(reason, inPlace && failing == 1 ? "its old contents could not be kept aside first (input/output error)"
                                                : "input/output error")
          << what;
      EXPECT_TRUE(Holds(path, old)) << what;
      if (inPlace) {
        EXPECT_TRUE(Holds(other, old)) << what;
      }
      EXPECT_EQ(NamesIn(dir_).size(), inPlace ? 2u : 1u) << what << ": nothing is left beside the file";
      EXPECT_EQ(PutBackCutOffSave(path), "") << what;
      EXPECT_TRUE(Holds(path, old)) << what;
    }
  }
}

TEST_F(ReplaceFileTest, TheNextOpenPutsBackOnlyAFileThatAKilledSaveCutOff) {
  // A save in place killed before its first byte or before its sync leaves
  // the file whole and its kept copy; what the file holds then stands for
  // where a kill in mid-write would have left it, or for what another
  // program wrote since.
  const std::string old = Table(3000, 1), longer = Table(3400, 2), shorter = Table(2500, 3);
  const std::string other = Table(3000, 4);
  std::string twoRowsChanged = old;
  twoRowsChanged[100] = '#';
  twoRowsChanged[old.size() - 100] = '#';
  struct Case {
    const char* what;
    const std::string* bytes;  // what the killed save wrote
    SaveStep killedAt;
    std::function<std::string()> leaves;  // what the file holds; empty: as the kill left it
    const std::string* expected;
    bool putBack;
  } cases[] = {
      {"killed before its first byte", &longer, SaveStep::Write, {}, &old, false},
      {"killed before its sync", &longer, SaveStep::Sync, {}, &longer, false},
      {"cut inside a piece", &longer, SaveStep::Sync, [&] { return longer.substr(0, 10000) + old.substr(10000); },
       &old, true},
      {"cut at the end of a piece", &longer, SaveStep::Sync, [&] { return longer.substr(0, 8192) + old.substr(8192); },
       &old, true},
      {"cut past the old end", &longer, SaveStep::Sync, [&] { return longer.substr(0, old.size() + 5000); }, &old,
       true},
      {"written whole, its old end not yet cut away", &shorter, SaveStep::Sync,
       [&] { return shorter + old.substr(shorter.size()); }, &old, true},
      {"written whole by another program since", &longer, SaveStep::Sync, [&] { return other; }, &other, false},
      {"changed in two places by another program since", &longer, SaveStep::Write, [&] { return twoRowsChanged; },
       &twoRowsChanged, false},
  };
  const std::string path = Path("data.csv"), second = Path("second.csv");
  for (const Case& c : cases) {
    KilledInPlace(path, second, old, *c.bytes, c.killedAt);
    ASSERT_EQ(NamesIn(dir_).size(), 3u) << c.what << ": the kept copy is left";
    if (c.leaves) RewriteInPlace(path, c.leaves());
    EXPECT_EQ(PutBackCutOffSave(second), c.putBack ? PutBackText("second.csv") : "") << c.what;
    EXPECT_TRUE(Holds(path, *c.expected)) << c.what;
    EXPECT_TRUE(Holds(second, *c.expected)) << c.what;
    EXPECT_EQ(SortedNamesIn(dir_), (std::vector<std::string>{"data.csv", "second.csv"})) << c.what;
    EXPECT_EQ(PutBackCutOffSave(path), "") << c.what << ": the copy is gone";
  }
}

TEST_F(ReplaceFileTest, AKeptCopyIsTakenUpOnlyOnceItsSaveNoLongerRunsAndByTheNextSaveToo) {
  const std::string old = Table(3000, 1), longer = Table(3400, 2);
  const std::string cut = longer.substr(0, 20000) + old.substr(20000);
  const std::string target = Path("data.csv"), second = Path("second.csv"), linked = Path("link.csv");
  auto cutOff = [&] { KilledInPlace(target, second, old, longer, SaveStep::Sync, cut); };
  // A save that still runs holds its copy: the file is left to it.
  cutOff();
  std::string copy;
  for (const std::string& name : NamesIn(dir_))
    if (name.rfind(".pvk", 0) == 0) copy = Path(name);
  ASSERT_FALSE(copy.empty());
  {
    const int held = open(copy.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    EXPECT_EQ(PutBackCutOffSave(target), "");
    EXPECT_TRUE(Holds(target, cut));
    close(held);
  }
  // Opened through a symbolic link, the file is found where the link points.
  std::filesystem::create_symlink("data.csv", linked);
  EXPECT_EQ(PutBackCutOffSave(linked), PutBackText("link.csv"));
  EXPECT_TRUE(Holds(target, old));
  EXPECT_TRUE(std::filesystem::is_symlink(linked));
  std::filesystem::remove(linked);
  // A put-back killed as it begins to write, its write then cut off inside
  // a piece: the copy tells that a put-back began, and the next open ends
  // it, though the file is no longer old and new in pieces.
  cutOff();
  KilledSave::KilledAfter(0, [&target](auto go) {
    WatchSaveSteps([&go](SaveStep step) {
      if (step == SaveStep::Write) go();
    });
    PutBackCutOffSave(target);
  });
  RewriteInPlace(target, old.substr(0, 10000) + cut.substr(10000));
  EXPECT_EQ(PutBackCutOffSave(target), PutBackText("data.csv"));
  EXPECT_TRUE(Holds(target, old));
  // A save puts the file back before it writes: one that fails leaves the
  // file whole.
  cutOff();
  String reason;
  FailNextSaveAt(SaveStep::Write, EIO);
  EXPECT_FALSE(ReplaceFile(target, "x\r\n", reason));
  EXPECT_TRUE(Holds(target, old));
  EXPECT_TRUE(Holds(second, old));
  EXPECT_EQ(SortedNamesIn(dir_), (std::vector<std::string>{"data.csv", "second.csv"}));
}

TEST_F(ReplaceFileTest, WhereTheFolderTakesNoNewFileTheOldContentsAreKeptInTheUsersDataFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "the test acts as another user, which needs root";
  if (!LetAnotherUserIn()) GTEST_SKIP() << "another user cannot reach " << dir_;
  // "nobody" may write the file but make no file in its folder.
  const std::string path = Path("shared.csv");
  const std::string old = Table(3000, 1), longer = Table(3400, 2);
  ASSERT_TRUE(WriteWholeText(path, old));
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
  const std::string kept = otherHome_ + "/parvex";
  // Killed before its sync, the save leaves its copy in the data folder.
  EXPECT_EQ(AsAnotherUser(otherHome_,
                          [&] {
                            const int status = SaveInterrupted(path, longer, SaveStep::Sync, SIGKILL);
                            return std::string(WIFSIGNALED(status) ? "killed" : "ended");
                          }),
            "killed");
  EXPECT_EQ(NamesIn(dir_), std::vector<std::string>{"shared.csv"});
  ASSERT_EQ(NamesIn(kept).size(), 1u);
  const std::string cut = longer.substr(0, 30000) + old.substr(30000);
  RewriteInPlace(path, cut);
  // A user who may no longer write the file is told, and the copy stays.
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  EXPECT_EQ(AsAnotherUser(otherHome_, [&] { return PutBackCutOffSave(path); }),
            "A save of \"shared.csv\" was cut off, and the file could not be put back as it was before that save "
            "(permission denied).");
  EXPECT_TRUE(Holds(path, cut));
  EXPECT_EQ(NamesIn(kept).size(), 1u);
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  EXPECT_EQ(AsAnotherUser(otherHome_, [&] { return PutBackCutOffSave(path); }), PutBackText("shared.csv"));
  EXPECT_TRUE(Holds(path, old));
  EXPECT_TRUE(NamesIn(kept).empty());
  // With no data folder to be had either, the file is not written.
  EXPECT_EQ(AsAnotherUser(dir_.string() + "/none",
                          [&] {
                            String reason;
                            return ReplaceFile(path, longer, reason) ? std::string("saved") : reason;
                          }),
            "its old contents could not be kept aside first (permission denied)");
  EXPECT_TRUE(Holds(path, old));
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
}

}  // namespace

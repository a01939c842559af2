#pragma once
// A small file system for a test: a memory file system of the given size
// mounted on a folder of its own, which Fill() then fills to the last byte.
// Mounting needs the right to (root, as in the containers the tests run
// in); where it is missing, Mounted() is false and a test falls back to a
// write limit (disklimit.h).

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

class SmallDisk {
 public:
  explicit SmallDisk(std::size_t bytes) {
    std::string pattern = testing::TempDir() + "parvex_small_disk_XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) return;
    folder_ = name.data();
    const std::string options = "size=" + std::to_string(bytes);
    mounted_ = geteuid() == 0 && mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (!mounted_) {
      rmdir(folder_.c_str());
      folder_.clear();
    }
  }
  ~SmallDisk() {
    if (!mounted_) return;
    umount2(folder_.c_str(), MNT_DETACH);
    rmdir(folder_.c_str());
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  // Writes a filler file until the disk refuses another byte.
  void Fill() const {
    const int fd = open(Path(".filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const std::string block(512, 'f');
    for (;;) {
      const ssize_t n = write(fd, block.data(), block.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
    }
    close(fd);
  }

  // The names in the disk's folder, the filler left out.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      if (entry.path().filename() != ".filler") names.push_back(entry.path().filename().string());
    return names;
  }

 private:
  std::string folder_;
  bool mounted_ = false;
};


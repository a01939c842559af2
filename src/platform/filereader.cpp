#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace Platform {

namespace {

// What a path that is not a plain file names, in the words of the message.
String NotAPlainFile(mode_t mode) {
  const char* kind = S_ISDIR(mode)                     ? "a folder"
                     : S_ISFIFO(mode)                  ? "a named pipe"
                     : S_ISSOCK(mode)                  ? "a socket"
                     : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                       : nullptr;
  return kind ? String("it is ") + kind + ", not a plain file" : String("it is not a plain file");
}

}  // namespace

bool FileSize(const String& path, std::uint64_t& bytes, String& reason) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    reason = std::generic_category().message(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    reason = NotAPlainFile(st.st_mode);
    return false;
  }
  bytes = static_cast<std::uint64_t>(st.st_size);
  return true;
}

// Opening never waits: a named pipe put in the file's place since its size
// was taken would hold a plain open until some program wrote to it. On a
// plain file the flag changes nothing.
FileReader::FileReader(const String& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t FileReader::ReadAt(char* into, std::size_t count, std::uint64_t offset, String& error) const {
  std::size_t at = 0;
  while (at < count) {
    const ssize_t n = ::pread(fd_, into + at, count - at, static_cast<off_t>(offset + at));
    if (n < 0 && errno == EINTR) continue;
    // The same words as strerror, but safe on any thread.
    if (n < 0) error = std::generic_category().message(errno);
    if (n <= 0) break;
    at += static_cast<std::size_t>(n);
  }
  return at;
}

}  // namespace Platform

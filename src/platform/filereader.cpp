#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace Platform {

bool FileSize(const String& path, std::uint64_t& bytes, String& reason) {
  std::error_code ec;
  bytes = std::filesystem::file_size(std::filesystem::path(path), ec);
  if (ec) {
    reason = ec.message();
    return false;
  }
  return true;
}

FileReader::FileReader(const String& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}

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

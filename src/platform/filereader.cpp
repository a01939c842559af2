#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <mutex>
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

// ---- Mapped files that another program shortens -----------------------------
//
// A page of a mapped file past the file's end (it was shortened since it was
// mapped) or one the disk cannot read raises SIGBUS as it is touched, which
// would end the program. The handler looks the address up among the mappings
// guarded: in one, the pages from there to the mapping's end become zeros,
// the mapping is marked, and the reading goes on; its reader then reads the
// file again. A SIGBUS of anything else goes on as if no handler were here.

constexpr int kGuards = 64;

struct Guard {
  std::atomic<bool> used{false};
  std::atomic<std::uintptr_t> start{0}, end{0};
  std::atomic<bool> faulted{false};
};

Guard guards[kGuards];
struct sigaction busBefore {};
std::uintptr_t pageBytes = 4096;

void OnBusError(int signal, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  if (info->si_code > 0) {  // a fault, not a signal sent by a program
    const int interrupted = errno;  // the code the fault stopped may be about to read it
    for (Guard& g : guards) {
      const std::uintptr_t start = g.start.load(std::memory_order_acquire);
      const std::uintptr_t end = g.end.load(std::memory_order_acquire);
      if (start == 0 || at < start || at >= end) continue;
      const std::uintptr_t page = at & ~(pageBytes - 1);
      if (::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
          MAP_FAILED) {
        g.faulted.store(true, std::memory_order_release);
        errno = interrupted;
        return;
      }
    }
    errno = interrupted;
  }
  if (busBefore.sa_flags & SA_SIGINFO) {
    if (busBefore.sa_sigaction) busBefore.sa_sigaction(signal, info, context);
    return;
  }
  if (busBefore.sa_handler != SIG_DFL && busBefore.sa_handler != SIG_IGN) {
    busBefore.sa_handler(signal);
    return;
  }
  // The system's own action: a fault comes again as the handler returns, a
  // signal sent is raised again.
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  ::sigaction(SIGBUS, &plain, nullptr);
  if (info->si_code <= 0) ::raise(signal);
}

void HandleBusErrors() {
  static std::once_flag once;
  std::call_once(once, [] {
    pageBytes = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction handler {};
    handler.sa_sigaction = OnBusError;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_SIGINFO | SA_RESTART;
    ::sigaction(SIGBUS, &handler, &busBefore);
  });
}

// The place of [start, end) among the guarded mappings; -1 when every place
// is taken (the file is then not mapped).
int GuardPages(std::uintptr_t start, std::uintptr_t end) {
  HandleBusErrors();
  for (int k = 0; k < kGuards; ++k) {
    bool free = false;
    if (!guards[k].used.compare_exchange_strong(free, true)) continue;
    guards[k].faulted.store(false);
    guards[k].end.store(end, std::memory_order_release);
    guards[k].start.store(start, std::memory_order_release);
    return k;
  }
  return -1;
}

// Whether a page of the guarded mapping faulted; the place is free again.
bool EndGuard(int k) {
  guards[k].start.store(0, std::memory_order_release);
  guards[k].end.store(0, std::memory_order_release);
  const bool faulted = guards[k].faulted.load(std::memory_order_acquire);
  guards[k].used.store(false);
  return faulted;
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

MappedFile::MappedFile(const String& path)
    : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return;
  if (static_cast<std::uint64_t>(st.st_size) > std::numeric_limits<std::size_t>::max() / 2) return;
  // Taken after the size: a file written to in between reads as changed.
  stamp_ = StampOf(path);
  if (!stamp_ || stamp_->Size != static_cast<std::uint64_t>(st.st_size)) return;
  if (st.st_size == 0) {
    open_ = true;
    return;
  }
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const auto size = static_cast<std::size_t>(st.st_size);
  const std::size_t mapped = (size + page - 1) / page * page;
  void* p = ::mmap(nullptr, mapped, PROT_READ, MAP_PRIVATE, fd_, 0);
  if (p == MAP_FAILED) return;
  const auto start = reinterpret_cast<std::uintptr_t>(p);
  guard_ = GuardPages(start, start + mapped);
  if (guard_ < 0) {
    ::munmap(p, mapped);
    return;
  }
  data_ = static_cast<const char*>(p);
  size_ = size;
  mapped_ = mapped;
  open_ = true;
}

MappedFile::~MappedFile() { Close(); }

bool MappedFile::Changed() {
  if (fd_ < 0) return changed_;
  const bool faulted = guard_ >= 0 && guards[guard_].faulted.load(std::memory_order_acquire);
  return changed_ || faulted || StampOf(path_) != stamp_;
}

void MappedFile::Close() {
  if (fd_ < 0) return;
  changed_ = Changed();
  if (data_) {
    if (EndGuard(guard_)) changed_ = true;
    ::munmap(const_cast<char*>(data_), mapped_);
  }
  ::close(fd_);
  fd_ = -1;
  guard_ = -1;
  data_ = nullptr;
  size_ = mapped_ = 0;
}

}  // namespace Platform

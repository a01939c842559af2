// How a save writes its bytes, and the test seams on its way.

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

#include <unistd.h>

#include "platform/qt/savewriting.h"

namespace Platform {

namespace {
// Sends a save's bytes to an open file and lets tests watch a step, fail it or stand in for the
// sync. FileContents::Write hands itself to the contents callback, which puts its pieces back into
// the same object; a piece passes the Write step, goes out through WriteAllAt and, in place, is
// hashed in 4096-byte blocks. The first error stays in error_ and stops later pieces until the
// next Write. The test seams are plain globals with no lock, shared by the saves of the whole
// process.
std::function<void(SaveStep)> stepWatcher;
std::optional<std::pair<SaveStep, int>> plannedFailure;
std::function<int(int)> syncStandIn;
}  // namespace

void FailNextSaveAt(SaveStep step, int error) { plannedFailure = std::make_pair(step, error); }
void WatchSaveSteps(std::function<void(SaveStep)> watcher) { stepWatcher = std::move(watcher); }
void SyncFilesThrough(std::function<int(int)> sync) { syncStandIn = std::move(sync); }

namespace Saving {

int Reach(SaveStep step) {
  Watch(step);
  // A planned failure waits for its own step and is used up by it: with Write and 5 planned, a
  // Sync step passes, the next Write step gives 5 and the one after gives 0.
  if (!plannedFailure || plannedFailure->first != step) return 0;
  const int error = plannedFailure->second;
  plannedFailure.reset();
  return error;
}

void Watch(SaveStep step) {
  if (stepWatcher) stepWatcher(step);
}

bool WriteAllAt(int fd, std::string_view bytes, off_t offset, int& error) {
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = pwrite(fd, at, left, offset);
    if (n < 0) {
      // Interrupted before a byte went out, so nothing has moved on and the same call is made
      // again.
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    // No progress and no errno: trying again could loop for ever, so it counts as an I/O error.
    if (n == 0) {
      error = EIO;
      return false;
    }
    // After a short write of 4 bytes out of 10 at offset 100, the next turn writes 6 at 104.
    at += n;
    offset += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool Synced(int fd, int& error) {
  if ((syncStandIn ? syncStandIn(fd) : fsync(fd)) == 0 || errno == EINVAL || errno == ENOTSUP) return true;
  error = errno;
  return false;
}

std::uint64_t Hash64(std::string_view bytes) {
  constexpr std::uint64_t k = 0x9e3779b97f4a7c15ull;
  // The length is part of the seed because the tail is padded with zeros: one byte and the same
  // byte followed by a zero would otherwise hash alike.
  std::uint64_t h = k ^ bytes.size();
  std::size_t at = 0;
  auto mix = [&](std::uint64_t word) {
    h = (h ^ word) * 0xff51afd7ed558ccdull;
    h ^= h >> 32;
  };
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, 8);
    mix(word);
  }
  std::uint64_t tail = 0;
  if (at < bytes.size()) std::memcpy(&tail, bytes.data() + at, bytes.size() - at);
  mix(tail);
  h ^= h >> 29;
  return h * k;
}

// ---- The pieces of the contents

bool BlockHashes::Put(std::string_view piece) {
  size_ += piece.size();
  // The rest of a block begun by the piece before, then the whole blocks
  // straight from the piece; what is left waits for the next.
  if (!block_.empty()) {
    // With 4000 bytes held and a piece of 200, 96 complete the block and the other 104 are held
    // for the next.
    const std::size_t take = std::min(piece.size(), kKeptBlock - block_.size());
    block_.append(piece.substr(0, take));
    piece.remove_prefix(take);
    if (block_.size() < kKeptBlock) return true;
    blocks_.push_back(Hash64(block_));
    block_.clear();
  }
  for (; piece.size() >= kKeptBlock; piece.remove_prefix(kKeptBlock)) blocks_.push_back(Hash64(piece.substr(0, kKeptBlock)));
  block_.assign(piece);
  return true;
}

void BlockHashes::Restart() {
  size_ = 0;
  blocks_.clear();
  block_.clear();
}

const std::vector<std::uint64_t>& BlockHashes::Blocks() {
  // The short last block is hashed here, so a Put after this would start a new block off the
  // 4096-byte grid.
  if (!block_.empty()) {
    blocks_.push_back(Hash64(block_));
    block_.clear();
  }
  return blocks_;
}

bool FileContents::Write(const SaveContents& contents, String& made, int& error) {
  begun_ = false;
  error_ = Reach(SaveStep::Write);
  // error_ is looked at again because the callback may return true although a Put or Restart
  // within it failed.
  const bool done = error_ == 0 && contents(*this, made) && error_ == 0;
  error = error_;
  return done;
}

bool FileContents::Put(std::string_view piece) {
  if (error_ != 0) return false;
  if (begun_ && (error_ = Reach(SaveStep::Write)) != 0) return false;
  begun_ = true;
  if (!WriteAllAt(fd_, piece, offset_, error_)) return false;
  offset_ += static_cast<off_t>(piece.size());
  if (inPlace_) written_.Put(piece);
  return true;
}

void FileContents::Restart() {
  if (error_ != 0) return;
  if (inPlace_) {
    error_ = EINVAL;
    return;
  }
  if (ftruncate(fd_, 0) != 0) {
    error_ = errno;
    return;
  }
  // Going back to 0 is enough: pwrite takes its offset from here, not from the file's own
  // position.
  offset_ = 0;
  written_.Restart();
}

}  // namespace Saving

}  // namespace Platform

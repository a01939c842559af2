#pragma once
// How a save writes its bytes: the steps its tests watch and fail, the
// writes and syncs it makes, and where the pieces of its contents go.

#include <sys/types.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace Platform::Saving {

// The piece of contents that each hash of a kept copy's header stands for.
constexpr std::size_t kKeptBlock = 4096;

// 0 to take the step, else the error a test planned for it.
int Reach(SaveStep step);
// The step told to a test's watcher, which cannot fail it (a put-back).
void Watch(SaveStep step);
// Every byte written from the offset on, retrying short writes and interrupted ones.
bool WriteAllAt(int fd, std::string_view bytes, off_t offset, int& error);
// A file system that has no sync says so with EINVAL; every other failure
// means the bytes may not be on the disk.
bool Synced(int fd, int& error);
// A hash of the bytes taken eight at a time.
std::uint64_t Hash64(std::string_view bytes);

// The size of the contents and the hash of each 4096 bytes of them, taken
// as they are put.
class BlockHashes : public SavePieces {
 public:
  // old: the file's contents before a save in place.
  explicit BlockHashes(const String* old = nullptr) : old_(old) {}
  bool Put(std::string_view piece) override;
  void Restart() override;
  const String* OldContents() const override { return old_; }
  // Once the last piece is put.
  std::uint64_t Size() const { return size_; }
  const std::vector<std::uint64_t>& Blocks();

 private:
  std::uint64_t size_ = 0;
  std::vector<std::uint64_t> blocks_;
  String block_;  // the bytes of the block not yet whole
  const String* old_;
};

// The contents written to an open file from its start. Each piece reaches
// the Write step as it is written; the first reaches it as the writing
// begins, even when there is none.
class FileContents : public SavePieces {
 public:
  // A file written in place may not begin again (its kept copy holds the
  // hashes of the contents it was made for): a Restart fails the save, and
  // what is written is hashed to be held against them.
  // old: the file's contents before a save in place.
  FileContents(int fd, bool inPlace, const String* old = nullptr) : fd_(fd), inPlace_(inPlace), old_(old) {}
  // Writes the contents as made; false with the error, or with what the
  // contents told (error 0) when they could not be made.
  bool Write(const SaveContents& contents, String& made, int& error);
  bool Put(std::string_view piece) override;
  void Restart() override;
  const String* OldContents() const override { return old_; }
  std::uint64_t Size() const { return static_cast<std::uint64_t>(offset_); }
  // The hashes of what was written in place.
  BlockHashes& Written() { return written_; }

 private:
  int fd_;
  bool inPlace_;
  const String* old_;
  bool begun_ = false;
  off_t offset_ = 0;
  int error_ = 0;
  BlockHashes written_;
};

}  // namespace Platform::Saving

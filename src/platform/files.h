#pragma once
// Files: the open and save dialogs (filtered by file type), whole-file
// text reading and writing, reading a file in pieces, and the safe save.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace Platform {

// A file chosen in a dialog, dropped on a window or named on the command line.
struct FilePath {
  String Path;
  String Name() const;       // the last component, "data.csv"
  String Extension() const;  // lower case without the dot, "csv"; "" for none
};

// A file type of the dialogs: "Data files" with the extensions {"txt", "csv"}.
struct FileFilter {
  String Description;
  std::vector<String> Extensions;
};

std::optional<FilePath> AskOpenFile(const std::vector<FileFilter>& filters);
// The open dialog letting the user pick several files; empty for Cancel.
std::vector<FilePath> AskOpenFiles(const std::vector<FileFilter>& filters);
// A name the user gave without an extension, with a file type chosen, gets
// that type's first extension ("plot" saved as a PNG image is "plot.png").
// The suggested name may be a whole path: the dialog then opens in its folder.
std::optional<FilePath> AskSaveFile(const std::vector<FileFilter>& filters,
                                    const String& suggestedName = "");

// Test seam: the next open or save dialog is not shown but answered with this
// path (std::nullopt answers Cancel). Answers queue in order. An answer to
// AskOpenFiles may name several files, one a line. While dialogs
// are answered by tests (the headless start) a dialog with no queued answer
// is cancelled, never shown.
void AnswerNextFileDialog(std::optional<String> path);
// The same, as if the user had also chosen the file type at that position in
// the dialog's filters.
void AnswerNextFileDialog(const String& path, Integer chosenFilter);
void SetFileDialogsAnsweredByTests(bool answered);
// The filters the last dialog offered (for tests).
std::vector<FileFilter> LastDialogFilters();
// The name (or path) the last save dialog offered (for tests).
String LastDialogSuggestedName();
// The position in its filters of the file type the user chose in the last
// dialog; -1 when it is not known (a dialog answered by a test).
Integer LastDialogChosenFilter();

// The whole file as text: UTF-8 when it is valid UTF-8, else read as Latin-1.
// Line ends are handed over unchanged. False when the file cannot be read.
bool ReadWholeText(const String& path, String& text);
// Writes text as it stands (UTF-8), as ReplaceFile does. False when the file
// cannot be written.
bool WriteWholeText(const String& path, const String& text);

// Writes the bytes as the file's whole contents without ever losing the old
// file, and changes nothing of it but the contents. The save is done only
// once every byte is written, synced to the disk and the file closed without
// an error; on any failure (no permission, a full disk, a failing disk) the
// old file is left as it was and `reason` says what went wrong ("no space
// left on device"). Something that is not a plain file (a folder, a device,
// a pipe) is never replaced; a symbolic link stays one, the file it names is
// replaced.
//
// As a rule the bytes go to a new hidden file of a short name in the same
// folder, which takes the old file's permissions, owner and group and is
// renamed over it; a new file that is not renamed is removed. The file is
// written in place instead where a new file would change it: it has other
// names (hard links, which a rename would leave holding the old contents),
// or its owner or group cannot be given to a new file, or its folder takes
// no new file. Where neither way is open, `reason` names the obstacle (the
// folder, or the owner that cannot be kept).
//
// Before a file is written in place its old contents are copied aside and
// synced: beside it where its folder takes a new file, else in the user's
// own data folder ($XDG_DATA_HOME/parvex, else ~/.local/share/parvex); with
// no room for the copy the file is not written. They are put back from
// there on a failure, and the copy goes once the new contents are synced.
// A copy left by a process killed in mid-write puts the file back at its
// next open (PutBackCutOffSave) or save.
//
// A termination asked for while a save runs (SIGTERM, SIGINT, SIGHUP) waits
// until the save is done, so no new file is left behind; one left by a
// process that was killed outright is removed at the next save of the file.
bool ReplaceFile(const String& path, std::string_view bytes, String& reason);

// Where the contents of a save go, a piece at a time.
class SavePieces {
 public:
  virtual ~SavePieces() = default;
  // The next piece of the contents; false when it could not be written,
  // and the contents stop there (the save fails).
  virtual bool Put(std::string_view piece) = 0;
  // What was put so far is dropped: the contents begin again.
  virtual void Restart() = 0;
  // The file's contents before the save, while the file is written in
  // place and so no longer holds them as they were; else null.
  virtual const String* OldContents() const { return nullptr; }
};
// Makes the contents of a save, putting each piece in order; false when a
// piece could not be written, or when the contents cannot be made, with
// what stands in the way in `reason`. A save may make them twice (a file
// written in place knows its new contents before it writes them): the
// second time they are the bytes the first ended with, without a Restart.
using SaveContents = std::function<bool(SavePieces& pieces, String& reason)>;
// As above, with the contents made a piece at a time as they are written,
// so that they are never whole in memory. Contents that cannot be made
// fail the save as a failed write does, with their reason.
bool ReplaceFile(const String& path, const SaveContents& contents, String& reason);

// A save of the file that a killed process cut off in mid-write is undone:
// the file is put back as it was before that save, from the copy of it the
// save kept aside, and the copy goes. A copy whose file holds the old
// contents or the new ones whole, or was written since by something else,
// only goes. Returns what to tell the user: "" when nothing was put back.
String PutBackCutOffSave(const String& path);

// What a save runs through, in this order (the in-place write has no Rename).
enum class SaveStep { Write, Sync, Rename };
// Test seam: the next save that reaches the step fails there as if the
// system had reported the error (an errno value such as EIO), and is undone
// as any such failure is.
void FailNextSaveAt(SaveStep step, int error);
// Test seam: called as every save reaches each step, before it is taken
// (and as a put-back of old contents reaches its write and its sync); empty
// for none. A save whose contents come in pieces reaches Write again before
// each piece after the first.
void WatchSaveSteps(std::function<void(SaveStep)> watcher);
// Test seam: every sync of a file a save writes (its new contents, the copy
// of its old ones) calls this in place of the system's fsync, and takes its
// answer as the system's: 0, or -1 with errno set. Empty for the system's.
void SyncFilesThrough(std::function<int(int fd)> sync);

// What tells a file's contents apart from what they were when it was read:
// the file it is on the disk, its size and when it was last written.
struct FileStamp {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::uint64_t Size = 0;
  std::int64_t WrittenSeconds = 0;
  std::int64_t WrittenNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};
// The file's stamp (through a symbolic link); none when it cannot be found.
std::optional<FileStamp> StampOf(const String& path);

// The file's size in bytes (through a symbolic link); false when it cannot
// be found, with the system's words in `reason` ("No such file or
// directory"), or is not a plain file, with what it is ("it is a named
// pipe, not a plain file").
bool FileSize(const String& path, std::uint64_t& bytes, String& reason);

// A file open for reading, a piece at a time at any offset and from several
// threads at once; closed when the reader goes. Opening never waits, not
// even on a named pipe that no program writes to.
class FileReader {
 public:
  explicit FileReader(const String& path);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // False when the file could not be opened for reading.
  bool IsOpen() const { return fd_ >= 0; }

  // Reads the bytes from offset on into [into, into + count): how many were
  // read, fewer only where the file ends or reading fails. A failure puts
  // the system's words for it in `error` ("Input/output error"); otherwise
  // `error` is left as it was.
  std::size_t ReadAt(char* into, std::size_t count, std::uint64_t offset, String& error) const;

 private:
  int fd_ = -1;
};

// A file's bytes seen in place, in the system's cache of the file, with no
// copy made. Another program may shorten the file while it is mapped, or a
// failing disk fail to read a page of it: the pages past that point then
// read as zeros instead of ending the program, and Changed tells it, so
// that the reader reads the file again. The bytes stay mapped until Close
// or until the file goes.
class MappedFile {
 public:
  explicit MappedFile(const String& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // False when the file could not be opened or mapped (read it otherwise then).
  bool IsOpen() const { return open_; }
  // The file's bytes as they were when mapped; empty after Close.
  std::string_view Bytes() const { return {data_, size_}; }

  // Ends the mapping (and the file's reading); the bytes seen through it
  // are no longer valid.
  void Close();
  // Whether what was read may not have been the file's bytes: a page could
  // not be read (the file was shortened, the disk failed), or the file's
  // size or the time it was last written changed since it was mapped
  // (another program wrote to it, or put another file in its place). Asked
  // after Close, what it was then.
  bool Changed();

 private:
  String path_;
  int fd_ = -1;
  bool open_ = false;
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t mapped_ = 0;
  int guard_ = -1;  // the place of the mapping among those guarded
  bool changed_ = false;
  std::optional<FileStamp> stamp_;
};

}  // namespace Platform

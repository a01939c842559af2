#pragma once
// Files: the open and save dialogs (filtered by file type), whole-file
// text reading and writing, reading a file in pieces, and the safe save.

#include <cstddef>
#include <cstdint>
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
// file: they go to a new file in the same folder, which is renamed over the
// old one (keeping its permissions) only once every byte is written, synced
// to the disk and the file closed without an error. On any failure (no
// permission, a full disk) the old file is left as it was, the new one is
// removed, and `reason` says what went wrong ("no space left on device").
// Something that is not a plain file (a folder, a device, a pipe) is never
// replaced; a symbolic link stays one, the file it names is replaced.
bool ReplaceFile(const String& path, std::string_view bytes, String& reason);

// The file's size in bytes; false when it cannot be found or is not a file,
// with the system's words in `reason` ("No such file or directory").
bool FileSize(const String& path, std::uint64_t& bytes, String& reason);

// A file open for reading, a piece at a time at any offset and from several
// threads at once; closed when the reader goes.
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

}  // namespace Platform

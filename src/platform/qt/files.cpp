// Open and save dialogs with the seam tests answer, and whole-file text.

#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QStringConverter>
#include <QStringDecoder>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/qt/native.h"
#include "platform/text.h"

namespace Platform {

namespace {
bool answeredByTests = false;
struct Answer {
  std::optional<String> path;
  Integer chosenFilter = -1;
};
std::deque<Answer> answers;
std::vector<FileFilter> lastFilters;
Integer lastChosenFilter = -1;
String lastSuggestedName;

QStringList FilterParts(const std::vector<FileFilter>& filters) {
  QStringList parts;
  for (const FileFilter& f : filters) {
    QStringList patterns;
    for (const String& e : f.Extensions) patterns << "*." + Q(e);
    parts << Q(f.Description) + " (" + patterns.join(' ') + ")";
  }
  return parts;
}

QString FilterText(const std::vector<FileFilter>& filters) { return FilterParts(filters).join(";;"); }

std::optional<std::optional<String>> TestAnswer() {
  if (!answers.empty()) {
    Answer a = answers.front();
    answers.pop_front();
    lastChosenFilter = a.chosenFilter;
    return a.path;
  }
  if (answeredByTests) return std::optional<String>();
  return std::nullopt;
}

// The chosen type's first extension added to a name that has none.
String WithChosenExtension(String path, const std::vector<FileFilter>& filters, Integer chosen) {
  if (chosen < 0 || chosen >= static_cast<Integer>(filters.size())) return path;
  const std::vector<String>& extensions = filters[static_cast<std::size_t>(chosen)].Extensions;
  if (extensions.empty() || !FilePath{path}.Extension().empty() || FilePath{path}.Name().empty()) return path;
  return path + "." + extensions.front();
}
}  // namespace

bool DialogsAnsweredByTests() { return answeredByTests; }

String FilePath::Name() const {
  auto slash = Path.find_last_of('/');
  return slash == String::npos ? Path : Path.substr(slash + 1);
}

String FilePath::Extension() const {
  String name = Name();
  auto dot = name.find_last_of('.');
  if (dot == String::npos || dot == 0) return "";
  return ToLower(name.substr(dot + 1));
}

std::optional<FilePath> AskOpenFile(const std::vector<FileFilter>& filters) {
  lastFilters = filters;
  lastChosenFilter = -1;
  if (auto a = TestAnswer()) {
    if (!*a) return std::nullopt;
    return FilePath{**a};
  }
  QString path = QFileDialog::getOpenFileName(nullptr, "Open", QString(), FilterText(filters));
  if (path.isEmpty()) return std::nullopt;
  return FilePath{S(path)};
}

std::vector<FilePath> AskOpenFiles(const std::vector<FileFilter>& filters) {
  lastFilters = filters;
  std::vector<FilePath> out;
  if (auto a = TestAnswer()) {
    if (!*a) return out;
    const String& text = **a;
    std::size_t start = 0;
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      if (end > start) out.push_back(FilePath{text.substr(start, end - start)});
      start = end + 1;
    }
    return out;
  }
  const QStringList paths = QFileDialog::getOpenFileNames(nullptr, "Open", QString(), FilterText(filters));
  for (const QString& path : paths) out.push_back(FilePath{S(path)});
  return out;
}

std::optional<FilePath> AskSaveFile(const std::vector<FileFilter>& filters, const String& suggestedName) {
  lastFilters = filters;
  lastChosenFilter = -1;
  lastSuggestedName = suggestedName;
  if (auto a = TestAnswer()) {
    if (!*a) return std::nullopt;
    return FilePath{WithChosenExtension(**a, filters, lastChosenFilter)};
  }
  QString chosen;
  QString path = QFileDialog::getSaveFileName(nullptr, "Save", Q(suggestedName), FilterText(filters), &chosen);
  if (path.isEmpty()) return std::nullopt;
  lastChosenFilter = FilterParts(filters).indexOf(chosen);
  return FilePath{WithChosenExtension(S(path), filters, lastChosenFilter)};
}

void AnswerNextFileDialog(std::optional<String> path) { answers.push_back(Answer{std::move(path), -1}); }
void AnswerNextFileDialog(const String& path, Integer chosenFilter) { answers.push_back(Answer{path, chosenFilter}); }
void SetFileDialogsAnsweredByTests(bool answered) { answeredByTests = answered; }
std::vector<FileFilter> LastDialogFilters() { return lastFilters; }
String LastDialogSuggestedName() { return lastSuggestedName; }
Integer LastDialogChosenFilter() { return lastChosenFilter; }

bool ReadWholeText(const String& path, String& text) {
  text.clear();
  QFile file(Q(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return false;
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
    text.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    DecodeMarkedUtf16(text);
    return true;
  }
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString decoded = utf8.decode(bytes);
  if (utf8.hasError()) {
    text = S(QString::fromLatin1(bytes));
  } else {
    text.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // A leading byte-order mark is not part of the text.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  }
  return true;
}

bool WriteWholeText(const String& path, const String& text) {
  String reason;
  return ReplaceFile(path, text, reason);
}

namespace {

// The file a save goes to: through a symbolic link to the file it names, so
// that the link stays a link.
String SaveTarget(const String& path) {
  struct stat link {};
  if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return path;
  String target = resolved;
  std::free(resolved);
  return target;
}

// The system's words for an error, to follow a colon: "no space left on device".
String ErrorText(int error) {
  String text = std::strerror(error);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

// A new file beside target that no one else has: ".name.<n>" in the same
// folder (so the rename stays on one file system), created exclusively with
// the permissions a new file gets (the umask applies).
int CreateSibling(const String& target, String& sibling, int& error) {
  const std::size_t slash = target.find_last_of('/');
  const String folder = slash == String::npos ? String() : target.substr(0, slash + 1);
  const String name = slash == String::npos ? target : target.substr(slash + 1);
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    sibling = folder + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".part";
    const int fd = open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  error = errno;
  return -1;
}

// Every byte written, retrying short writes and interrupted ones.
bool WriteAll(int fd, std::string_view bytes, int& error) {
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = write(fd, at, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    if (n == 0) {
      error = EIO;
      return false;
    }
    at += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The rename is on the disk once the folder is: a folder that cannot be
// synced (not every file system can) leaves the saved file as it is.
void SyncFolderOf(const String& target) {
  const std::size_t slash = target.find_last_of('/');
  const String folder = slash == String::npos ? String(".") : slash == 0 ? String("/") : target.substr(0, slash);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool ReplaceFile(const String& path, std::string_view bytes, String& reason) {
  reason.clear();
  const String target = SaveTarget(path);
  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    reason = "it is not a plain file";
    return false;
  }
  // The bytes go to a new file beside the old one, which is renamed over it
  // only once every byte is written and on the disk: a write, sync or close
  // that fails (a full disk reports itself at any of them) leaves the old
  // file as it was and removes the new one.
  String sibling;
  int error = 0;
  const int fd = CreateSibling(target, sibling, error);
  if (fd < 0) {
    reason = ErrorText(error);
    return false;
  }
  // The new file keeps the old one's permissions.
  bool written = true;
  if (exists && fchmod(fd, old.st_mode & 07777) != 0) {
    error = errno;
    written = false;
  }
  written = written && WriteAll(fd, bytes, error);
  // A file system that has no sync says so with EINVAL; every other failure
  // means the bytes may not be on the disk.
  if (written && fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
    error = errno;
    written = false;
  }
  if (close(fd) != 0 && written) {
    error = errno;
    written = false;
  }
  if (written && rename(sibling.c_str(), target.c_str()) != 0) {
    error = errno;
    written = false;
  }
  if (!written) {
    unlink(sibling.c_str());
    reason = ErrorText(error);
    return false;
  }
  SyncFolderOf(target);
  return true;
}

}  // namespace Platform

// Open and save dialogs with the seam tests answer, and whole-file text.

#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QStringConverter>
#include <QStringDecoder>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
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
  NestedLoop loop;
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
  NestedLoop loop;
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
  NestedLoop loop;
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

// ---- Test seams

std::function<void(SaveStep)> stepWatcher;
std::optional<std::pair<SaveStep, int>> plannedFailure;

// 0 to take the step, else the error a test planned for it.
int Reach(SaveStep step) {
  if (stepWatcher) stepWatcher(step);
  if (!plannedFailure || plannedFailure->first != step) return 0;
  const int error = plannedFailure->second;
  plannedFailure.reset();
  return error;
}

// ---- Termination during a save

std::atomic<int> savesRunning{0};
std::atomic<int> heldSignal{0};

void EndAsAsked(int signal) {
  std::signal(signal, SIG_DFL);
  raise(signal);
}

// A termination signal that comes while a save runs is held until the save
// is done; at any other time it ends the process as it would have anyway.
void OnTermination(int signal) {
  if (savesRunning.load() > 0) {
    heldSignal.store(signal);
    // The last save may have ended between the count and the store, after
    // it looked for a held signal: then the signal is taken here.
    if (savesRunning.load() == 0)
      if (const int held = heldSignal.exchange(0)) EndAsAsked(held);
    return;
  }
  EndAsAsked(signal);
}

void HoldTerminationsDuringSaves() {
  static const bool installed = [] {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
      struct sigaction now {};
      // A signal the program ignores or handles itself is left as it is.
      if (sigaction(signal, nullptr, &now) != 0 || now.sa_handler != SIG_DFL || (now.sa_flags & SA_SIGINFO)) continue;
      struct sigaction held {};
      held.sa_handler = OnTermination;
      sigemptyset(&held.sa_mask);
      held.sa_flags = SA_RESTART;
      sigaction(signal, &held, nullptr);
    }
    return true;
  }();
  (void)installed;
}

// While one lives a save runs: a termination asked for meanwhile comes when it goes.
class SaveRunning {
 public:
  SaveRunning() {
    HoldTerminationsDuringSaves();
    savesRunning.fetch_add(1);
  }
  ~SaveRunning() {
    if (savesRunning.fetch_sub(1) == 1)
      if (const int signal = heldSignal.exchange(0)) EndAsAsked(signal);
  }
  SaveRunning(const SaveRunning&) = delete;
  SaveRunning& operator=(const SaveRunning&) = delete;
};

// ---- The new file beside the old one

struct Place {
  String Folder;  // "" for the current one, else ending in "/"
  String Name;
};

Place PlaceOf(const String& target) {
  const std::size_t slash = target.find_last_of('/');
  if (slash == String::npos) return {String(), target};
  return {target.substr(0, slash + 1), target.substr(slash + 1)};
}

// The folder as the user knows it, for a message.
String FolderText(const Place& place) {
  if (place.Folder.empty()) {
    char* here = getcwd(nullptr, 0);
    const String folder = here ? here : ".";
    std::free(here);
    return folder;
  }
  return place.Folder.size() == 1 ? place.Folder : place.Folder.substr(0, place.Folder.size() - 1);
}

String Hex8(std::uint32_t value) {
  static const char digits[] = "0123456789abcdef";
  String text(8, '0');
  for (int k = 7; k >= 0; --k, value >>= 4) text[static_cast<std::size_t>(k)] = digits[value & 15];
  return text;
}

std::uint32_t NameHash(const String& name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

// The new file's name: ".pvx", the file name's hash and the process id, 20
// characters whatever the name, so every file whose name the folder takes
// can be saved, and a leftover tells whose it was.
const char kNewPrefix[] = ".pvx";
constexpr std::size_t kNewNameLength = 4 + 8 + 8;

String NewFileName(const String& name, pid_t process) {
  return kNewPrefix + Hex8(NameHash(name)) + Hex8(static_cast<std::uint32_t>(process));
}

// The process that left a new file of this file behind: by the name it gets
// now, or by the one it was given before (".data.csv.<pid>-<n>.part"); 0
// for any other name.
pid_t LeftBy(const String& entry, const String& name, const String& prefix) {
  auto number = [](std::string_view digits, int base) -> long long {
    if (digits.empty() || digits.size() > 10) return -1;
    long long value = 0;
    for (char c : digits) {
      const int d = c >= '0' && c <= '9' ? c - '0' : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (d < 0) return -1;
      value = value * base + d;
    }
    return value;
  };
  long long pid = -1;
  if (entry.size() == kNewNameLength && entry.compare(0, prefix.size(), prefix) == 0) {
    pid = number(std::string_view(entry).substr(prefix.size()), 16);
  } else {
    const String old = "." + name + ".";
    const std::string_view tail = ".part";
    if (entry.size() > old.size() + tail.size() && entry.compare(0, old.size(), old) == 0 &&
        entry.compare(entry.size() - tail.size(), tail.size(), tail) == 0) {
      const std::string_view middle = std::string_view(entry).substr(old.size(), entry.size() - old.size() - tail.size());
      const std::size_t dash = middle.find('-');
      if (dash != std::string_view::npos && number(middle.substr(dash + 1), 10) >= 0)
        pid = number(middle.substr(0, dash), 10);
    }
  }
  return pid > 0 && pid <= 0x7fffffff ? static_cast<pid_t>(pid) : 0;
}

// New files of this file left by processes that no longer run (killed in
// mid-save) go. Saves in this process are made one at a time, so one of its
// own found here is a leftover too.
void RemoveLeftovers(const Place& place) {
  DIR* folder = opendir(place.Folder.empty() ? "." : place.Folder.c_str());
  if (!folder) return;
  const String prefix = kNewPrefix + Hex8(NameHash(place.Name));
  std::vector<String> leftovers;
  while (const dirent* entry = readdir(folder)) {
    const String entryName = entry->d_name;
    const pid_t pid = LeftBy(entryName, place.Name, prefix);
    if (pid == 0) continue;
    if (pid == getpid() || (kill(pid, 0) != 0 && errno == ESRCH)) leftovers.push_back(entryName);
  }
  closedir(folder);
  for (const String& entryName : leftovers) {
    struct stat st {};
    const String path = place.Folder + entryName;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(path.c_str());
  }
}

// The new file, created exclusively with the permissions a new file gets
// (the umask applies) until the old file's are given to it.
int CreateNewFile(const Place& place, String& newPath, int& error) {
  newPath = place.Folder + NewFileName(place.Name, getpid());
  const int fd = open(newPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) error = errno;
  return fd;
}

// Every byte written from the offset on, retrying short writes and interrupted ones.
bool WriteAllAt(int fd, std::string_view bytes, off_t offset, int& error) {
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = pwrite(fd, at, left, offset);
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
    offset += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The save's contents written, from the start of the file.
bool WriteContents(int fd, std::string_view bytes, int& error) {
  if ((error = Reach(SaveStep::Write)) != 0) return false;
  return WriteAllAt(fd, bytes, 0, error);
}

// A file system that has no sync says so with EINVAL; every other failure
// means the bytes may not be on the disk.
bool Sync(int fd, int& error) {
  if ((error = Reach(SaveStep::Sync)) != 0) return false;
  if (fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP) return true;
  error = errno;
  return false;
}

// The whole of an open file.
bool ReadAll(int fd, String& bytes, int& error) {
  bytes.clear();
  char buffer[65536];
  for (off_t offset = 0;;) {
    const ssize_t n = pread(fd, buffer, sizeof buffer, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    if (n == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(n));
    offset += n;
  }
}

// The rename is on the disk once the folder is: a folder that cannot be
// synced (not every file system can) leaves the saved file as it is.
void SyncFolderOf(const Place& place) {
  const String folder = place.Folder.empty() ? String(".") : place.Folder;
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool IsRefusal(int error) { return error == EACCES || error == EPERM; }

// The file itself rewritten: links, owner, group and permissions stay as
// they are. Its old contents are read first and put back when the new ones
// cannot be written whole; `why` says why a new file would not do, for the
// message when the file cannot be written either.
bool WriteInPlace(const String& target, std::string_view bytes, const String& why, String& reason) {
  const int fd = open(target.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    reason = why.empty() || !IsRefusal(error) ? ErrorText(error) : why + ", and the file itself may not be written (" + ErrorText(error) + ")";
    return false;
  }
  String old;
  int error = 0;
  if (!ReadAll(fd, old, error)) {
    close(fd);
    reason = ErrorText(error);
    return false;
  }
  bool written = WriteContents(fd, bytes, error);
  if (written && ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    error = errno;
    written = false;
  }
  written = written && Sync(fd, error);
  if (!written) {
    // Back as it was: the old contents fit where they stood.
    int again = 0;
    const bool restored = WriteAllAt(fd, old, 0, again) && ftruncate(fd, static_cast<off_t>(old.size())) == 0 &&
                          (fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP);
    reason = ErrorText(error);
    if (!restored) reason += ", and its old contents could not be put back";
  }
  if (close(fd) != 0 && written) {
    reason = ErrorText(errno);
    written = false;
  }
  return written;
}

std::mutex saving;

}  // namespace

void FailNextSaveAt(SaveStep step, int error) { plannedFailure = std::make_pair(step, error); }
void WatchSaveSteps(std::function<void(SaveStep)> watcher) { stepWatcher = std::move(watcher); }

std::optional<FileStamp> StampOf(const String& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  FileStamp stamp;
  stamp.Device = static_cast<std::uint64_t>(st.st_dev);
  stamp.Inode = static_cast<std::uint64_t>(st.st_ino);
  stamp.Size = static_cast<std::uint64_t>(st.st_size);
  stamp.WrittenSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  stamp.WrittenNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  return stamp;
}

bool ReplaceFile(const String& path, std::string_view bytes, String& reason) {
  const std::lock_guard<std::mutex> oneAtATime(saving);
  const SaveRunning running;
  reason.clear();
  const String target = SaveTarget(path);
  const Place place = PlaceOf(target);
  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    reason = "it is not a plain file";
    return false;
  }
  RemoveLeftovers(place);
  // A rename would leave the file's other names holding the old contents.
  if (exists && old.st_nlink > 1) return WriteInPlace(target, bytes, "", reason);
  String newPath;
  int error = 0;
  const int fd = CreateNewFile(place, newPath, error);
  if (fd < 0) {
    const String folder = "the folder \"" + FolderText(place) + "\" takes no new file (" + ErrorText(error) + ")";
    if (exists && (IsRefusal(error) || error == EROFS || error == EDQUOT)) return WriteInPlace(target, bytes, folder, reason);
    reason = IsRefusal(error) ? folder : ErrorText(error);
    return false;
  }
  // The new file takes the old one's owner and group (before its
  // permissions: a change of owner clears the set-id bits) and permissions.
  // An owner or group the process may not give is kept by writing in place.
  if (exists) {
    struct stat made {};
    const bool sameOwner = fstat(fd, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid;
    if (!sameOwner && fchown(fd, old.st_uid, old.st_gid) != 0) {
      error = errno;
      close(fd);
      unlink(newPath.c_str());
      return WriteInPlace(target, bytes, "its owner and group cannot be given to a new file (" + ErrorText(error) + ")",
                          reason);
    }
  }
  bool written = true;
  if (exists && fchmod(fd, old.st_mode & 07777) != 0) {
    error = errno;
    written = false;
  }
  written = written && WriteContents(fd, bytes, error) && Sync(fd, error);
  if (close(fd) != 0 && written) {
    error = errno;
    written = false;
  }
  if (written && (error = Reach(SaveStep::Rename)) != 0) written = false;
  if (written && rename(newPath.c_str(), target.c_str()) != 0) {
    error = errno;
    written = false;
  }
  if (!written) {
    unlink(newPath.c_str());
    reason = ErrorText(error);
    return false;
  }
  SyncFolderOf(place);
  return true;
}

}  // namespace Platform

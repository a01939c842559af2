// Open and save dialogs with the seam tests answer, and whole-file text.

#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QStringConverter>
#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/qt/native.h"
#include "platform/qt/savewriting.h"
#include "platform/text.h"

namespace Platform {

using namespace Saving;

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

// The save's contents synced.
bool Sync(int fd, int& error) {
  if ((error = Reach(SaveStep::Sync)) != 0) return false;
  return Synced(fd, error);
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

// A name made or changed in a folder is on the disk once the folder is: a
// folder that cannot be synced (not every file system can) leaves the file
// as it is.
void SyncFolder(const String& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

void SyncFolderOf(const Place& place) { SyncFolder(place.Folder); }

bool IsRefusal(int error) { return error == EACCES || error == EPERM; }

// ---- The old contents kept aside while a file is written in place
//
// The copy is written and synced before the first byte of the file is
// overwritten, and removed only once the new contents are synced (or the
// old ones put back), so while the file may be cut off a copy of what it
// held is on the disk. A save holds a lock on its copy while it runs: a
// copy that can be locked was left by a process that no longer runs.
//
// The copy is a text header and then the old contents:
//   "parvex kept copy w\n"  ("p" in place of "w" once a put-back began)
//   device inode old-size old-hash new-size "\n"
//   the hash of each 4096 bytes of the new contents, 16 hex digits each, "\n"
// The hashes tell a file cut off in mid-write (each piece old or new, but
// the one the write stopped in) from one written whole since.

const char kKeptPrefix[] = ".pvk";
const char kKeptMagic[] = "parvex kept copy ";
constexpr std::size_t kKeptMark = sizeof kKeptMagic - 1;

String Hex16(std::uint64_t value) {
  return Hex8(static_cast<std::uint32_t>(value >> 32)) + Hex8(static_cast<std::uint32_t>(value));
}

// What a copy's header says: the file it was made for, the old contents'
// size and hash, the new contents' size and the hash of each of their
// pieces, and whether a put-back began.
struct KeptHeader {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::uint64_t OldSize = 0;
  std::uint64_t OldHash = 0;
  std::uint64_t NewSize = 0;
  std::vector<std::uint64_t> NewBlocks;
  bool PuttingBack = false;
};

// The piece of the bytes that starts at a block, as long as they allow.
std::string_view BlockOf(std::string_view bytes, std::size_t block) {
  const std::size_t from = block * kKeptBlock;
  return from < bytes.size() ? bytes.substr(from, kKeptBlock) : std::string_view();
}

String KeptHeaderText(const KeptHeader& h) {
  String text = kKeptMagic + String("w\n") + std::to_string(h.Device) + " " + std::to_string(h.Inode) + " " +
                std::to_string(h.OldSize) + " " + Hex16(h.OldHash) + " " + std::to_string(h.NewSize) + "\n";
  text.reserve(text.size() + 16 * h.NewBlocks.size() + 1);
  for (std::uint64_t block : h.NewBlocks) text += Hex16(block);
  text += "\n";
  return text;
}

// The next field of the header, up to a blank or the line's end, as a number.
bool TakeNumber(std::string_view& text, std::uint64_t& value, int base) {
  const std::size_t end = std::min(text.find_first_of(" \n"), text.size());
  const auto [rest, error] = std::from_chars(text.data(), text.data() + end, value, base);
  if (error != std::errc() || rest != text.data() + end || end == 0) return false;
  text.remove_prefix(std::min(end + 1, text.size()));
  return true;
}

// The first two lines: the mark, and the file and sizes the copy was made
// for. False for anything else (a copy cut off while it was written).
bool ReadKeptIdentity(std::string_view text, KeptHeader& h, std::size_t& used) {
  const std::string_view magic = kKeptMagic;
  if (text.size() < magic.size() + 2 || text.substr(0, magic.size()) != magic || text[magic.size() + 1] != '\n')
    return false;
  const char mark = text[magic.size()];
  if (mark != 'w' && mark != 'p') return false;
  h.PuttingBack = mark == 'p';
  std::string_view rest = text.substr(magic.size() + 2);
  const std::size_t line = rest.find('\n');
  if (line == std::string_view::npos) return false;
  std::string_view fields = rest.substr(0, line + 1);
  if (!TakeNumber(fields, h.Device, 10) || !TakeNumber(fields, h.Inode, 10) || !TakeNumber(fields, h.OldSize, 10) ||
      !TakeNumber(fields, h.OldHash, 16) || !TakeNumber(fields, h.NewSize, 10) || !fields.empty())
    return false;
  used = magic.size() + 2 + line + 1;
  return true;
}

// The whole header and where the old contents start; false for a copy that
// was not written whole.
bool ReadKeptCopy(std::string_view copy, KeptHeader& h, std::string_view& old) {
  std::size_t at = 0;
  if (!ReadKeptIdentity(copy, h, at)) return false;
  const std::uint64_t blocks = (h.NewSize + kKeptBlock - 1) / kKeptBlock;
  if (blocks > copy.size() / 16) return false;
  const std::size_t end = at + static_cast<std::size_t>(blocks) * 16;
  if (end >= copy.size() || copy[end] != '\n') return false;
  h.NewBlocks.resize(static_cast<std::size_t>(blocks));
  for (std::size_t b = 0; b < h.NewBlocks.size(); ++b) {
    std::string_view digits = copy.substr(at + 16 * b, 16);
    if (digits.find_first_of(" \n") != std::string_view::npos || !TakeNumber(digits, h.NewBlocks[b], 16)) return false;
  }
  old = copy.substr(end + 1);
  return old.size() == h.OldSize && Hash64(old) == h.OldHash;
}

// What a file holds, next to the save its kept copy was made for.
enum class KeptState { Old, New, CutOff, Other };

KeptState StateOf(std::string_view file, std::string_view old, const KeptHeader& h) {
  if (file == old) return KeptState::Old;
  bool allNew = file.size() == h.NewSize;
  int neither = 0;
  for (std::size_t b = 0; b * kKeptBlock < file.size(); ++b) {
    const std::string_view piece = BlockOf(file, b);
    const std::uint64_t newFrom = b * kKeptBlock;
    const std::uint64_t newLength = newFrom < h.NewSize ? std::min<std::uint64_t>(kKeptBlock, h.NewSize - newFrom) : 0;
    const bool isNew = b < h.NewBlocks.size() && piece.size() == newLength && Hash64(piece) == h.NewBlocks[b];
    if (!isNew) allNew = false;
    if (!isNew && piece != BlockOf(old, b)) ++neither;
  }
  if (allNew) return KeptState::New;
  // A write in place never leaves the file shorter than both or longer.
  const std::uint64_t shorter = std::min<std::uint64_t>(old.size(), h.NewSize);
  const std::uint64_t longer = std::max<std::uint64_t>(old.size(), h.NewSize);
  if (neither <= 1 && file.size() >= shorter && file.size() <= longer) return KeptState::CutOff;
  return KeptState::Other;
}

// The user's own data folder, ending in "/"; "" when there is none.
String UserDataFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return String(data) + "/parvex/";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return String(home) + "/.local/share/parvex/";
  return "";
}

// The folder and those above it that are missing, for the user alone.
void MakeFolders(const String& folder) {
  for (std::size_t slash = folder.find('/', 1); slash != String::npos; slash = folder.find('/', slash + 1))
    mkdir(folder.substr(0, slash).c_str(), 0700);
}

// Refusals of a new file by its folder, or by its disk: a copy is then
// made in the user's data folder.
bool FolderTakesNoFile(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == EDQUOT || error == ENOSPC;
}

// Puts the old contents back over a file written in place. The copy is
// marked first, so that a put-back that is itself cut off is taken up again
// at the next open, whatever the file then holds.
bool PutBack(int fd, int keptFd, std::string_view old, int& error) {
  if (keptFd >= 0) {
    int ignored = 0;
    if (WriteAllAt(keptFd, "p", static_cast<off_t>(kKeptMark), ignored)) Synced(keptFd, ignored);
  }
  Watch(SaveStep::Write);
  if (!WriteAllAt(fd, old, 0, error)) return false;
  if (ftruncate(fd, static_cast<off_t>(old.size())) != 0) {
    error = errno;
    return false;
  }
  Watch(SaveStep::Sync);
  return Synced(fd, error);
}

// The copy of a file's old contents while the file is written in place.
class KeptCopy {
 public:
  KeptCopy() = default;
  KeptCopy(const KeptCopy&) = delete;
  KeptCopy& operator=(const KeptCopy&) = delete;
  // The copy stays when it was not removed: the file's next open puts the
  // old contents back from it.
  ~KeptCopy() {
    if (fd_ >= 0) close(fd_);
  }

  // Writes and syncs the copy, beside the file where its folder takes one,
  // else in the user's data folder; false, with the error, when neither.
  bool Make(const Place& place, const String& target, const struct stat& st, std::string_view old,
            BlockHashes& contents, int& error) {
    KeptHeader h;
    h.Device = static_cast<std::uint64_t>(st.st_dev);
    h.Inode = static_cast<std::uint64_t>(st.st_ino);
    h.OldSize = old.size();
    h.OldHash = Hash64(old);
    h.NewSize = contents.Size();
    h.NewBlocks = contents.Blocks();
    const String header = KeptHeaderText(h);
    const String pid = Hex8(static_cast<std::uint32_t>(getpid()));
    if (MakeAt(place.Folder, kKeptPrefix + Hex8(NameHash(place.Name)) + pid, header, old, error)) return true;
    const String data = UserDataFolder();
    if (!FolderTakesNoFile(error) || data.empty()) return false;
    MakeFolders(data);
    // Where the data folder fails too, what the user is told is why the
    // file's own folder would not do.
    int there = 0;
    return MakeAt(data, kKeptPrefix + Hex8(NameHash(target)) + pid, header, old, there);
  }

  int Descriptor() const { return fd_; }

  // The file holds whole contents again: the copy goes.
  void Remove() {
    unlink(path_.c_str());
    close(fd_);
    fd_ = -1;
  }

 private:
  bool MakeAt(const String& folder, const String& name, const String& header, std::string_view old, int& error) {
    path_ = folder + name;
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      error = errno;
      return false;
    }
    bool made = flock(fd_, LOCK_EX) == 0;
    if (!made) error = errno;
    // Between its making and its lock another process may have taken the
    // new, empty file for a leftover and removed it.
    struct stat mine {}, named {};
    if (made && (fstat(fd_, &mine) != 0 || stat(path_.c_str(), &named) != 0 || mine.st_ino != named.st_ino ||
                 mine.st_dev != named.st_dev)) {
      error = EAGAIN;
      close(fd_);
      fd_ = -1;
      return false;
    }
    made = made && WriteAllAt(fd_, header, 0, error) &&
           WriteAllAt(fd_, old, static_cast<off_t>(header.size()), error) && Synced(fd_, error);
    if (!made) {
      Remove();
      return false;
    }
    SyncFolder(folder);
    return true;
  }

  String path_;
  int fd_ = -1;
};

// What looking for kept copies of a file found.
struct CutOffFound {
  bool Found = false;    // a save of the file was cut off
  bool PutBack = false;  // and the file was put back
  String Reason;         // why not
};

// One copy, if it is the file's and no save holds it: the file is put back
// when it was cut off, and the copy goes unless that failed.
void TakeUpKeptCopy(const String& copyPath, const String& target, const struct stat& st, CutOffFound& found) {
  const int kept = open(copyPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (kept < 0) return;
  struct stat cs {};
  String copy;
  int error = 0;
  if (fstat(kept, &cs) != 0 || !S_ISREG(cs.st_mode) || flock(kept, LOCK_EX | LOCK_NB) != 0) {
    close(kept);
    return;
  }
  // Whose it is, from its first lines, before the whole copy is read.
  char first[256];
  const ssize_t n = pread(kept, first, sizeof first, 0);
  KeptHeader h;
  std::size_t used = 0;
  const bool known = n > 0 && ReadKeptIdentity(std::string_view(first, static_cast<std::size_t>(n)), h, used);
  const bool theFiles =
      known && h.Device == static_cast<std::uint64_t>(st.st_dev) && h.Inode == static_cast<std::uint64_t>(st.st_ino);
  std::string_view old;
  if (n < 0 || (known && !theFiles) || (theFiles && !ReadAll(kept, copy, error))) {
    close(kept);
    return;
  }
  if (!theFiles || !ReadKeptCopy(copy, h, old)) {
    // Cut off while it was written, before its file was touched.
    unlink(copyPath.c_str());
    close(kept);
    return;
  }
  // A file the process may read but not write is still told to be cut off.
  int fd = open(target.c_str(), O_RDWR | O_CLOEXEC);
  const int unwritable = fd < 0 ? errno : 0;
  if (fd < 0) fd = open(target.c_str(), O_RDONLY | O_CLOEXEC);
  String file;
  if (fd < 0 || !ReadAll(fd, file, error)) {
    if (fd >= 0) close(fd);
    close(kept);
    return;
  }
  const KeptState state = h.PuttingBack && file != old ? KeptState::CutOff : StateOf(file, old, h);
  bool drop = true;
  if (state == KeptState::CutOff) {
    found.Found = true;
    error = unwritable;
    found.PutBack = error == 0 && PutBack(fd, kept, old, error);
    if (!found.PutBack) {
      found.Reason = ErrorText(error);
      drop = false;
    }
  }
  close(fd);
  if (drop) unlink(copyPath.c_str());
  close(kept);
}

// Every copy of the file left by a save that no longer runs, beside it and
// in the user's data folder, taken up.
void TakeUpKeptCopies(const String& target, const Place& place, CutOffFound& found) {
  struct stat st {};
  if (stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  const String folders[] = {place.Folder, UserDataFolder()};
  for (const String& folder : folders) {
    if (&folder != &folders[0] && folder.empty()) continue;
    DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
    if (!listing) continue;
    std::vector<String> copies;
    while (const dirent* entry = readdir(listing)) {
      const String name = entry->d_name;
      if (name.size() == kNewNameLength && name.compare(0, 4, kKeptPrefix) == 0 &&
          name.find_first_not_of("0123456789abcdef", 4) == String::npos)
        copies.push_back(folder + name);
    }
    closedir(listing);
    for (const String& copy : copies) TakeUpKeptCopy(copy, target, st, found);
  }
}

// The file itself rewritten: links, owner, group and permissions stay as
// they are. Its old contents are read and kept aside on the disk first, and
// put back when the new ones cannot be written whole; `why` says why a new
// file would not do, for the message when the file cannot be written either.
bool WriteInPlace(const String& target, const Place& place, const SaveContents& contents, const String& why,
                  String& reason) {
  const int fd = open(target.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    reason = why.empty() || !IsRefusal(error) ? ErrorText(error) : why + ", and the file itself may not be written (" + ErrorText(error) + ")";
    return false;
  }
  String old;
  int error = 0;
  struct stat st {};
  if (fstat(fd, &st) != 0) error = errno;
  if (error != 0 || !ReadAll(fd, old, error)) {
    close(fd);
    reason = ErrorText(error);
    return false;
  }
  // The new contents are made once to know them (the copy's header holds
  // the hash of each piece), before anything is written, and again as
  // they are written.
  BlockHashes known(&old);
  String made;
  if (!contents(known, made)) {
    close(fd);
    reason = made;
    return false;
  }
  KeptCopy kept;
  if (!kept.Make(place, target, st, old, known, error)) {
    close(fd);
    reason = "its old contents could not be kept aside first (" + ErrorText(error) + ")";
    return false;
  }
  FileContents file(fd, true, &old);
  bool written = file.Write(contents, made, error);
  if (written && (file.Size() != known.Size() || file.Written().Blocks() != known.Blocks())) {
    made = "its new contents came out otherwise the second time they were made";
    written = false;
  }
  if (written && ftruncate(fd, static_cast<off_t>(file.Size())) != 0) {
    error = errno;
    written = false;
  }
  written = written && Sync(fd, error);
  bool restored = false;
  if (!written) {
    // Back as it was: the old contents fit where they stood.
    int again = 0;
    restored = PutBack(fd, kept.Descriptor(), old, again);
    reason = error != 0 ? ErrorText(error) : made;
    if (!restored) reason += ", and its old contents could not be put back";
  }
  if (close(fd) != 0 && written) {
    reason = ErrorText(errno);
    written = false;
  }
  // Else the copy stays, and the file's next open puts it back.
  if (written || restored) kept.Remove();
  return written;
}

std::mutex saving;

}  // namespace

String PutBackCutOffSave(const String& path) {
  const std::lock_guard<std::mutex> oneAtATime(saving);
  const SaveRunning running;
  const String target = SaveTarget(path);
  CutOffFound found;
  TakeUpKeptCopies(target, PlaceOf(target), found);
  if (!found.Found) return "";
  const String name = FilePath{path}.Name();
  if (found.PutBack) return "A save of \"" + name + "\" was cut off; the file was put back as it was before that save.";
  return "A save of \"" + name + "\" was cut off, and the file could not be put back as it was before that save (" +
         found.Reason + ").";
}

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
  return ReplaceFile(
      path, [bytes](SavePieces& pieces, String&) { return pieces.Put(bytes); }, reason);
}

bool ReplaceFile(const String& path, const SaveContents& bytes, String& reason) {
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
  // A file a killed save cut off is whole again before it is saved, so
  // that a save that fails leaves it whole.
  if (exists) {
    CutOffFound found;
    TakeUpKeptCopies(target, place, found);
  }
  // A rename would leave the file's other names holding the old contents.
  if (exists && old.st_nlink > 1) return WriteInPlace(target, place, bytes, "", reason);
  String newPath;
  int error = 0;
  const int fd = CreateNewFile(place, newPath, error);
  if (fd < 0) {
    const String folder = "the folder \"" + FolderText(place) + "\" takes no new file (" + ErrorText(error) + ")";
    if (exists && (IsRefusal(error) || error == EROFS || error == EDQUOT)) return WriteInPlace(target, place, bytes, folder, reason);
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
      return WriteInPlace(target, place, bytes,
                          "its owner and group cannot be given to a new file (" + ErrorText(error) + ")", reason);
    }
  }
  bool written = true;
  if (exists && fchmod(fd, old.st_mode & 07777) != 0) {
    error = errno;
    written = false;
  }
  String unmade;
  FileContents file(fd, false);
  written = written && file.Write(bytes, unmade, error) && Sync(fd, error);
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
    reason = error != 0 ? ErrorText(error) : unmade;
    return false;
  }
  SyncFolderOf(place);
  return true;
}

}  // namespace Platform

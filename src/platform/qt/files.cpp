// Open and save dialogs with the seam tests answer, and whole-file text.

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QFileDialog>
#include <QStringConverter>
#include <QStringDecoder>

#include <deque>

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

bool ReplaceFile(const String& path, std::string_view bytes, String& reason) {
  reason.clear();
  const QString target = Q(path);
  const QFileInfo info(target);
  if (info.exists() && !info.isFile()) {
    reason = "it is not a plain file";
    return false;
  }
  // QSaveFile writes a new file beside the target, gives it the target's
  // permissions, and on commit flushes it to the disk and renames it over
  // the target; cancelled, failed or never committed, it removes the new
  // file.
  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly)) {
    reason = S(file.errorString());
    return false;
  }
  const auto size = static_cast<qint64>(bytes.size());
  if (file.write(bytes.data(), size) != size) {
    reason = S(file.errorString());
    file.cancelWriting();  // the new file goes with the object
    return false;
  }
  if (!file.commit()) {
    reason = S(file.errorString());
    return false;
  }
  return true;
}

}  // namespace Platform

#include "data/datafileparts.h"

#include <algorithm>
#include <cstring>

#include "data/datafile.h"
#include "platform/text.h"

namespace DataFiles {

namespace {

constexpr std::size_t kPartSize = std::size_t{4} << 20;
std::size_t partSize = kPartSize;

}  // namespace

void SetSaveReadPartSize(std::size_t bytes) { partSize = bytes > 0 ? bytes : kPartSize; }

namespace Detail {

std::size_t FilePartSize() { return partSize; }

// ---- The bytes --------------------------------------------------------------

FileBytes::FileBytes(const String& path, const String* held) : held_(held) {
  if (held_) return;
  file_ = std::make_unique<Platform::FileReader>(path);
  String reason;
  failed_ = !file_->IsOpen() || !Platform::FileSize(path, size_, reason);
}

bool FileBytes::Next(String& bytes) {
  if (failed_) return false;
  const std::size_t part = FilePartSize();
  if (held_) {
    if (at_ >= held_->size()) return false;
    const std::size_t n = std::min<std::size_t>(part, held_->size() - static_cast<std::size_t>(at_));
    bytes.append(*held_, static_cast<std::size_t>(at_), n);
    at_ += n;
    return true;
  }
  // No more room than the file holds is made for a part: past its size
  // only a little, to find its end (or what was added since).
  const std::size_t room = at_ < size_ ? static_cast<std::size_t>(std::min<std::uint64_t>(part, size_ - at_))
                                       : std::min<std::size_t>(part, std::size_t{1} << 16);
  const std::size_t before = bytes.size();
  bytes.resize(before + room);
  String error;
  const std::size_t got = file_->ReadAt(bytes.data() + before, room, at_, error);
  bytes.resize(before + got);
  if (!error.empty()) failed_ = true;
  at_ += got;
  return got > 0 && !failed_;
}

// ---- The text ---------------------------------------------------------------

TextParts::TextParts(FileBytes& bytes, TextEncoding encoding, bool mark, bool mixed, std::size_t lastQuote)
    : bytes_(bytes), encoding_(encoding), mark_(mark), mixed_(mixed), turn_(lastQuote) {}

bool TextParts::Next(String& text, String& split) {
  const std::size_t from = text.size();
  const bool utf16 = encoding_ == TextEncoding::Utf16Little || encoding_ == TextEncoding::Utf16Big;
  while (!ended_ && text.size() == from) {
    ended_ = !bytes_.Next(raw_);
    // The mark is known from the first three bytes.
    if (!begun_ && !ended_ && raw_.size() < 3) continue;
    if (!begun_) {
      begun_ = true;
      if (mark_ && utf16 && StartsWithUtf16Mark(raw_)) raw_.erase(0, 2);
      if (mark_ && !utf16 && StartsWithUtf8Mark(raw_)) raw_.erase(0, 3);
    }
    if (!utf16) {
      text += encoding_ == TextEncoding::Windows1252 ? Platform::FromWindows1252(raw_) : raw_;
      raw_.clear();
      continue;
    }
    // Whole units only, and a unit that may begin a pair waits for the
    // next: decoded apart, each would be a character on its own.
    std::size_t n = ended_ ? raw_.size() : raw_.size() / 2 * 2;
    const bool little = encoding_ == TextEncoding::Utf16Little;
    if (!ended_ && n >= 2) {
      const auto high = static_cast<unsigned char>(raw_[n - (little ? 1 : 2)]);
      if (high >= 0xD8 && high <= 0xDB) n -= 2;
    }
    if (n == 0) continue;
    String units = little ? String("\xFF\xFE") : String("\xFE\xFF");
    units.append(raw_, 0, n);
    raw_.erase(0, n);
    Platform::DecodeMarkedUtf16(units);
    text += units;
  }
  if (mixed_) {
    const std::size_t at = split.size();
    split.append(text, from, String::npos);
    turn_.Turn(split, at);
  }
  return text.size() > from;
}

bool TextWindow::More() {
  if (ended_) return false;
  ended_ = !parts_.Next(text_, split_);
  if (!text_.empty()) last_ = text_.back();
  return !ended_;
}

void TextWindow::LetGoBefore(std::size_t at) {
  if (at - begin_ < FilePartSize() || (at - begin_) * 2 < text_.size()) return;
  text_.erase(0, at - begin_);
  if (mixed_) split_.erase(0, at - begin_);
  begin_ = at;
}

// ---- What the whole text is ----------------------------------------------------

namespace {

// Calls each(text, split) with the text of each part of the file in turn
// (split as its lines are mixed, else the text again) until it returns
// false; false when the file could not be read. The split is made knowing
// where the text's last quote stands.
template <typename Each>
bool EachPart(const String& path, TextEncoding encoding, bool mark, bool mixed, Each&& each,
              std::size_t lastQuote = std::string_view::npos) {
  FileBytes bytes(path, nullptr);
  TextParts parts(bytes, encoding, mark, mixed, lastQuote);
  String text, split;
  while (parts.Next(text, split)) {
    if (!each(std::string_view(text), mixed ? std::string_view(split) : std::string_view(text))) break;
    text.clear();
    split.clear();
  }
  return !parts.Failed();
}

// IsValidUtf8 of the whole, a part at a time: a part's last character
// that may go on in the next is looked at with it.
class Utf8Check {
 public:
  void Add(std::string_view part) {
    if (!valid_) return;
    const auto continues = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    if (!held_.empty()) {
      while (!part.empty() && held_.size() < 4 && continues(part[0])) {
        held_.push_back(part[0]);
        part.remove_prefix(1);
      }
      if (part.empty() && held_.size() < 4) return;
      valid_ = IsValidUtf8(held_);
      held_.clear();
    }
    std::size_t cut = part.size();
    for (std::size_t k = 1; k <= std::min<std::size_t>(4, part.size()); ++k) {
      const char c = part[part.size() - k];
      if (continues(c)) continue;
      if (static_cast<unsigned char>(c) >= 0xC0) cut = part.size() - k;
      break;
    }
    valid_ = valid_ && IsValidUtf8(part.substr(0, cut));
    held_.assign(part.substr(cut));
  }
  bool Valid() const { return valid_; }
  bool End() {
    if (valid_ && !held_.empty()) valid_ = IsValidUtf8(held_);
    held_.clear();
    return valid_;
  }

 private:
  bool valid_ = true;
  String held_;
};

// What a look at each byte tells of the text's line ends and quotes.
struct LineMarks {
  bool Return = false, Feed = false, LoneFeed = false;
  std::size_t LastQuote = std::string_view::npos, Size = 0;
  char Last = 0;
  void Add(std::string_view text) {
    Return = Return || text.find('\r') != std::string_view::npos;
    Feed = Feed || text.find('\n') != std::string_view::npos;
    LoneFeed = LoneFeed || HasLoneFeed(text, Last);
    // memrchr looks through many bytes at once, rfind through one.
    if (const void* q = memrchr(text.data(), '"', text.size()))
      LastQuote = Size + static_cast<std::size_t>(static_cast<const char*>(q) - text.data());
    if (!text.empty()) Last = text.back();
    Size += text.size();
  }
};

// Whether semicolons separate the fields of the split text, as the reader
// finds it: each line split at semicolons, and then, if they agree, every
// byte looked at again.
bool SemicolonsIn(TextWindow& w, const String& path, TextEncoding encoding, bool mark, bool mixed,
                  std::size_t lastQuote, char eol, bool& read) {
  SemicolonReading semicolons(eol);
  for (std::size_t at = w.Begin();;) {
    bool line = false;
    at = SplitLine(
        w, at, ';', eol, [&] { semicolons.BeginLine(); },
        [&](std::string_view f, const char*, const char*, bool quoted) { semicolons.Field(f, quoted); }, line);
    if (!line || !semicolons.LineEnd()) break;
    w.LetGoBefore(at);
  }
  if (!semicolons.Widths()) return false;
  bool all = true;
  read = EachPart(
      path, encoding, mark, mixed, [&](std::string_view, std::string_view split) { return all = semicolons.Look(split); },
      lastQuote);
  return all && semicolons.Result();
}

}  // namespace

FileTextFacts FactsOfFile(const String& path, const TextForm& expected) {
  FileTextFacts facts;
  std::uint64_t size = 0;
  String reason;
  if (!Platform::FileSize(path, size, reason)) return facts;
  String start;
  {
    FileBytes bytes(path, nullptr);
    while (start.size() < 3 && bytes.Next(start)) {
    }
    if (bytes.Failed()) return facts;
  }
  const bool utf16 = StartsWithUtf16Mark(start);
  const bool mark = utf16 || StartsWithUtf8Mark(start);
  TextEncoding encoding = !utf16                                         ? TextEncoding::Utf8
                          : static_cast<unsigned char>(start[0]) == 0xFF ? TextEncoding::Utf16Little
                                                                         : TextEncoding::Utf16Big;
  const bool expected16 =
      expected.Encoding == TextEncoding::Utf16Little || expected.Encoding == TextEncoding::Utf16Big;
  if (mark != expected.ByteOrderMark || utf16 != expected16 || (utf16 && encoding != expected.Encoding)) return facts;

  // The encoding, and the marks of the lines.
  LineMarks marks;
  bool binary = false, read = true;
  const auto look = [&](std::string_view text, std::string_view) {
    binary = text.find('\0') != std::string_view::npos;
    if (!binary) marks.Add(text);
    return !binary;
  };
  if (utf16) {
    read = EachPart(path, encoding, mark, false, look);
  } else {
    // UTF-8 text holds its own line ends: they are marked as it is checked.
    const bool plain = expected.Encoding == TextEncoding::Utf8;
    Utf8Check check;
    read = EachPart(path, TextEncoding::Utf8, mark, false, [&](std::string_view text, std::string_view split) {
      check.Add(text);
      return plain ? check.Valid() && look(text, split) : (binary = text.find('\0') != std::string_view::npos) == false;
    });
    encoding = !binary && !check.End() ? TextEncoding::Windows1252 : TextEncoding::Utf8;
    if (read && !binary && encoding == TextEncoding::Windows1252 && !plain)
      read = EachPart(path, encoding, mark, false, look);
  }
  if (!read || binary || encoding != expected.Encoding) return facts;

  // The line end, as MixedLineEnds and LinesEndAtCarriageReturns find it:
  // quotes are followed only where both kinds of line end stand.
  char eol = marks.Return ? '\r' : '\n';
  if (marks.Return && marks.Feed) {
    LineEndCount count(marks.LastQuote);
    read = EachPart(path, encoding, mark, false, [&](std::string_view text, std::string_view) {
      count.Add(text);
      return marks.LoneFeed || !count.ReturnOutside();
    });
    facts.Mixed = marks.LoneFeed && count.Mixed();
    eol = facts.Mixed || count.ReturnOutside() ? '\r' : '\n';
  }
  if (!read) return facts;

  // The separators, from the start of the text as split.
  FileBytes bytes(path, nullptr);
  facts.LastQuote = marks.LastQuote;
  TextParts parts(bytes, encoding, mark, facts.Mixed, marks.LastQuote);
  TextWindow w(parts, facts.Mixed);
  char detected = ',', heading = ',';
  while (!SeparatorsOfStart(w.Split(), w.AtEnd(), eol, marks.LastQuote, detected, heading)) w.More();
  const bool semicolons = SemicolonsIn(w, path, encoding, mark, facts.Mixed, marks.LastQuote, eol, read);
  if (!read || parts.Failed()) return facts;
  facts.Layout = LayoutFrom(eol, semicolons, detected, heading);
  facts.Found = true;
  return facts;
}

}  // namespace Detail

}  // namespace DataFiles

#include "data/datafile.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "data/numbercell.h"
#include "data/workers.h"
#include "numerics/stringroutines.h"
#include "platform/files.h"
#include "platform/largememory.h"
#include "platform/memory.h"
#include "platform/numtext.h"
#include "platform/text.h"

namespace DataFiles {

namespace {

constexpr Integer kMaxColumns = (Integer{1} << 24) - 1;

struct Cancelled {};

String Plural(Integer n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// ---- Encoding ------------------------------------------------------------

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    // Plain ASCII eight bytes at a time.
    if (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, s.data() + i, 8);
      if ((word & 0x8080808080808080ULL) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra = 0;
    unsigned int cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= n) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += extra + 1;
  }
  return true;
}

String Latin1ToUtf8(std::string_view s) {
  String out;
  out.reserve(s.size() + s.size() / 8);
  for (char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Binary files (pictures, archives, programs, spreadsheets) hold NUL bytes;
// text never does.
bool LooksBinary(std::string_view s) { return s.find('\0') != std::string_view::npos; }

// Both tests of a whole file's text at once, in pieces on every core. Each
// piece starts at a byte that begins a character (or, in text that is not
// UTF-8, at most three bytes on), so the pieces are all valid exactly when
// the whole is.
struct TextCheck {
  bool utf8 = true;
  bool binary = false;
};

TextCheck CheckText(std::string_view s) {
  const std::size_t n = s.size();
  const std::size_t pieces = std::min<std::size_t>(n / (std::size_t{1} << 20) + 1, 64);
  std::vector<std::size_t> starts(pieces + 1, n);
  starts[0] = 0;
  for (std::size_t k = 1; k < pieces; ++k) {
    std::size_t at = n / pieces * k;
    const std::size_t last = std::min(n, at + 3);
    while (at < last && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
    starts[k] = std::max(at, starts[k - 1]);
  }
  std::vector<char> valid(pieces, 1), nul(pieces, 0);
  Workers::RunOver(static_cast<Integer>(n), static_cast<Integer>(pieces), [&](Integer k) {
    const std::size_t k0 = static_cast<std::size_t>(k);
    const std::string_view piece = s.substr(starts[k0], starts[k0 + 1] - starts[k0]);
    valid[k0] = IsValidUtf8(piece) ? 1 : 0;
    nul[k0] = LooksBinary(piece) ? 1 : 0;
  });
  TextCheck check;
  for (std::size_t k = 0; k < pieces; ++k) {
    check.utf8 = check.utf8 && valid[k];
    check.binary = check.binary || nul[k];
  }
  return check;
}

// ---- Splitting into fields ------------------------------------------------

bool IsBlankText(std::string_view s) {
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\v') return false;
  return true;
}

// Carriage returns end lines when the text holds one outside quotes; a text
// with both kinds of line end whose carriage returns all sit inside quoted
// fields ends its lines at line feeds.
bool LinesEndAtCarriageReturns(std::string_view s) {
  const bool hasCr = s.find('\r') != std::string_view::npos;
  if (!hasCr) return false;
  if (s.find('\n') == std::string_view::npos) return true;
  bool quoted = false;
  for (char c : s) {
    if (c == '"') quoted = !quoted;
    else if (c == '\r' && !quoted) return true;
  }
  return false;
}

char DetectSeparator(std::string_view s, char eol) {
  // A quote with no other after it opens nothing (the splitter reads it as
  // an ordinary character), so the separators after it count.
  const std::size_t lastQuote = s.rfind('"');
  std::size_t i = 0;
  for (int line = 0; line < 2 && i < s.size(); ++line) {
    // skip blank lines
    while (i < s.size() && (s[i] == eol || s[i] == ' ' || s[i] == '\r' || s[i] == '\n')) ++i;
    bool quoted = false;
    Integer tabs = 0, commas = 0;
    for (; i < s.size(); ++i) {
      const char c = s[i];
      if (c == '"' && (quoted || i != lastQuote)) quoted = !quoted;
      else if (!quoted && c == eol) break;
      else if (!quoted && c == '\t') ++tabs;
      else if (!quoted && c == ',') ++commas;
    }
    if (tabs > 0) return '\t';
    if (commas > 0) return ',';
  }
  return ' ';
}

class FieldSplitter {
 public:
  FieldSplitter(std::string_view text, char separator, char eol)
      : text_(text),
        sep_(separator),
        eol_(eol),
        sepBytes_(kOnes * static_cast<unsigned char>(separator)),
        eolBytes_(kOnes * static_cast<unsigned char>(eol)) {}

  // Calls onField(view) for each field and onRowEnd(end of the line) after
  // each non-blank line, from offset from on; stops early when onRowEnd
  // returns false, and before any line (blank or not) that starts at or
  // after offset until. Returns the offset where it stopped. Where a line
  // starts depends only on where the line before it started, so parts of the
  // text read apart agree with a reading of the whole where their starts do.
  template <typename OnField, typename OnRowEnd>
  std::size_t Run(std::size_t from, std::size_t until, OnField&& onField, OnRowEnd&& onRowEnd) {
    const char* p = text_.data() + from;
    const char* const end = text_.data() + text_.size();
    const char* const stop = text_.data() + std::min(until, text_.size());
    const bool spaces = sep_ == ' ';
    while (p < stop) {
      if (spaces) p = SkipSpaces(p, end);
      if (p < end && *p == eol_) {
        p = AfterLineEnd(p, end);
        continue;
      }
      if (p >= end) break;
      for (;;) {
        p = Field(p, end, onField);
        if (p >= end) break;
        if (spaces && *p == ' ') {
          p = SkipSpaces(p, end);
          if (p >= end) break;
          if (*p == eol_) {
            p = AfterLineEnd(p, end);
            break;
          }
          continue;
        }
        if (*p == sep_) {
          ++p;
          if (p >= end) {
            onField(std::string_view());
            break;
          }
          continue;
        }
        // a line end
        p = AfterLineEnd(p, end);
        break;
      }
      if (!onRowEnd(static_cast<std::size_t>(p - text_.data()))) break;
    }
    return static_cast<std::size_t>(p - text_.data());
  }

  // Where the first quote opening a field that is never closed stands (it
  // was read as an ordinary character); npos when there was none.
  std::size_t UnclosedQuote() const { return unclosedQuote_; }

  // The offset after the first line end at or after offset at; the end of
  // the text when there is none.
  std::size_t NextLineStart(std::size_t at) const {
    if (at >= text_.size()) return text_.size();
    const void* hit = std::memchr(text_.data() + at, eol_, text_.size() - at);
    if (!hit) return text_.size();
    const char* p = static_cast<const char*>(hit);
    return static_cast<std::size_t>(AfterLineEnd(p, text_.data() + text_.size()) - text_.data());
  }

 private:
  static const char* SkipSpaces(const char* p, const char* end) {
    while (p < end && *p == ' ') ++p;
    return p;
  }
  const char* AfterLineEnd(const char* p, const char* end) const {
    ++p;
    if (eol_ == '\r' && p < end && *p == '\n') ++p;
    return p;
  }
  bool Stops(char c) const { return c == sep_ || c == eol_; }
  static constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  static constexpr std::uint64_t kSpaceBytes = kOnes * static_cast<unsigned char>(' ');
  // The high bit of each zero byte of w (and perhaps of bytes above the
  // lowest zero one, which borrowing can flag).
  static std::uint64_t ZeroBytes(std::uint64_t w) { return (w - kOnes) & ~w & (kOnes << 7); }

  template <typename OnField>
  const char* Field(const char* p, const char* end, OnField& onField) {
    if (*p == '"') {
      const char* q = p + 1;
      scratch_.clear();
      bool closed = false;
      while (q < end) {
        const char* quote = static_cast<const char*>(std::memchr(q, '"', static_cast<std::size_t>(end - q)));
        if (!quote) break;
        scratch_.append(q, quote);
        if (quote + 1 < end && quote[1] == '"') {
          scratch_.push_back('"');
          q = quote + 2;
          continue;
        }
        q = quote + 1;
        closed = true;
        break;
      }
      if (closed) {
        // Text between the closing quote and the next separator is kept.
        while (q < end && !Stops(*q)) scratch_.push_back(*q++);
        onField(std::string_view(scratch_));
        return q;
      }
      // An opening quote that is never closed is an ordinary character.
      unclosedQuote_ = std::min(unclosedQuote_, static_cast<std::size_t>(p - text_.data()));
    }
    const char* r = p;
    bool doubleSpace = false;
    // Eight bytes at a time up to the field's end while they hold no space
    // (a space may begin a double one, which the byte loop below looks at).
    while (end - r >= 8) {
      std::uint64_t w;
      std::memcpy(&w, r, 8);
      const std::uint64_t stops = ZeroBytes(w ^ sepBytes_) | ZeroBytes(w ^ eolBytes_);
      // Only the lowest flag of ZeroBytes is sure: the spaces before the
      // first stop are all there are.
      std::uint64_t spaces = ZeroBytes(w ^ kSpaceBytes);
      if (stops != 0) spaces &= (stops & (~stops + 1)) - 1;
      if (spaces != 0) break;
      if (stops != 0) {
        r += std::countr_zero(stops) >> 3;
        break;
      }
      r += 8;
    }
    char previous = r > p ? r[-1] : 0;
    while (r < end && !Stops(*r)) {
      if (*r == ' ' && previous == ' ') doubleSpace = true;
      previous = *r++;
    }
    std::string_view field(p, static_cast<std::size_t>(r - p));
    if (doubleSpace) {
      scratch_ = StringRoutines::RemoveDoubleSpaces(String(field));
      field = scratch_;
    }
    onField(field);
    return r;
  }

  std::string_view text_;
  char sep_;
  char eol_;
  std::uint64_t sepBytes_;
  std::uint64_t eolBytes_;
  String scratch_;
  std::size_t unclosedQuote_ = std::string_view::npos;
};

// ---- Brace lists ------------------------------------------------------------

// {{"x", "y"}, {1, 2}}: the elements of the outer list are rows, each a braced
// list of fields or a single field. False when the text is not such a list.
bool ParseBraceList(std::string_view s, std::vector<std::vector<String>>& rows) {
  std::size_t i = 0;
  auto skip = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
  };
  auto field = [&](String& out) -> bool {
    skip();
    out.clear();
    if (i < s.size() && s[i] == '"') {
      ++i;
      for (;;) {
        if (i >= s.size()) return false;
        if (s[i] == '"') {
          if (i + 1 < s.size() && s[i + 1] == '"') {
            out.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        out.push_back(s[i++]);
      }
      skip();
      return true;
    }
    while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != '{') out.push_back(s[i++]);
    out = Platform::TrimBlanks(out);
    return true;
  };
  skip();
  if (i >= s.size() || s[i] != '{') return false;
  ++i;
  rows.clear();
  skip();
  if (i < s.size() && s[i] == '}') {
    ++i;
    skip();
    return i == s.size();
  }
  for (;;) {
    skip();
    std::vector<String> row;
    if (i < s.size() && s[i] == '{') {
      ++i;
      skip();
      if (i < s.size() && s[i] == '}') {
        ++i;
      } else {
        for (;;) {
          String f;
          if (!field(f)) return false;
          row.push_back(std::move(f));
          if (i < s.size() && s[i] == ',') {
            ++i;
            continue;
          }
          if (i < s.size() && s[i] == '}') {
            ++i;
            break;
          }
          return false;
        }
      }
    } else {
      String f;
      if (!field(f)) return false;
      row.push_back(std::move(f));
    }
    rows.push_back(std::move(row));
    skip();
    if (i < s.size() && s[i] == ',') {
      ++i;
      continue;
    }
    if (i < s.size() && s[i] == '}') {
      ++i;
      skip();
      return i == s.size();
    }
    return false;
  }
}

// ---- Headings ---------------------------------------------------------------

// Makes every heading non-empty and unique (letter case ignored). Returns how
// many were renamed.
Integer MakeHeadingsUnique(std::vector<String>& headings) {
  std::unordered_set<String> used;
  used.reserve(headings.size() * 2);
  for (const String& h : headings)
    if (!h.empty()) used.insert(Platform::ToLower(h));
  std::unordered_set<String> taken;
  taken.reserve(headings.size() * 2);
  std::unordered_map<String, Integer> nextSuffix;
  Integer renamed = 0;
  for (std::size_t c = 0; c < headings.size(); ++c) {
    String& h = headings[c];
    String key = Platform::ToLower(h);
    if (!h.empty() && taken.insert(key).second) continue;
    const String base = h.empty() ? "Variable " + std::to_string(c + 1) : h;
    const String baseKey = Platform::ToLower(base);
    // Many repeats of one name: carry on from the last suffix given to it.
    Integer& next = nextSuffix[baseKey];
    if (next == 0) next = h.empty() ? 1 : 2;
    String candidate = base;
    for (;; ++next) {
      candidate = next > 1 ? base + " " + std::to_string(next) : base;
      key = next > 1 ? baseKey + " " + std::to_string(next) : baseKey;
      if (!used.count(key) && !taken.count(key)) break;
    }
    ++next;
    taken.insert(key);
    used.insert(key);
    h = candidate;
    ++renamed;
  }
  return renamed;
}

String AvailableMemoryText(Integer bytes) { return std::to_string(bytes / (1024 * 1024)) + " MB"; }

ReadResult Refuse(const String& message) {
  ReadResult r;
  r.Opened = false;
  r.Message = message;
  return r;
}

void AddNote(ReadResult& r, const String& note) {
  if (!r.Message.empty()) r.Message += "\n";
  r.Message += note;
}

// The rows of one part of the text, read into a table of their own.
struct PartRead {
  std::size_t start = 0;  // where the part's first line starts
  std::size_t stop = 0;   // where its reading stopped
  Integer rows = 0, shortRows = 0, longRows = 0;
  bool tooWide = false;
  std::size_t unclosedQuote = std::string_view::npos;
  CellTable table;
};

// Reads the lines that start from part.start up to until into part.table.
// report(offset) is called after about every step bytes; it returns false to
// stop the reading.
template <typename Report>
void ReadPart(FieldSplitter& splitter, const std::vector<String>& headings, std::size_t until, PartRead& part,
              std::size_t step, Report&& report) {
  const Integer width = static_cast<Integer>(headings.size());
  CellTable& table = part.table;
  table.BeginBuild(headings, static_cast<Integer>(until - part.start));
  table.BeginRow();
  Integer fields = 0;
  std::size_t nextReport = part.start + step;
  part.stop = splitter.Run(
      part.start, until,
      [&](std::string_view f) {
        if (fields < kMaxColumns) table.AddField(f);
        else part.tooWide = true;
        ++fields;
      },
      [&](std::size_t consumed) {
        if (fields < width) ++part.shortRows;
        if (fields > width) ++part.longRows;
        table.EndRow();
        ++part.rows;
        table.BeginRow();
        fields = 0;
        if (consumed >= nextReport) {
          nextReport = consumed + step;
          if (!report(consumed)) return false;
        }
        return !part.tooWide;
      });
  part.unclosedQuote = splitter.UnclosedQuote();
  table.EndBuild();
  // The part's cells were staged while it was built and are packed now: the
  // staging's memory goes back to the system at once, or a file's parts
  // held at the same time would keep the memory of both forms.
  Platform::ReturnFreedMemory();
}

// doneWithText, when given, is called once every cell has been read, before
// the parts are joined: the caller may free the text then.
ReadResult ReadRows(std::string_view text, const ReadOptions& options, bool latin1,
                    const std::function<void()>& doneWithText) {
  ReadResult result;
  if (latin1) AddNote(result, "The file is not UTF-8 text; its characters were read as Latin-1.");
  const char eol = LinesEndAtCarriageReturns(text) ? '\r' : '\n';
  const char sep = DetectSeparator(text, eol);
  FieldSplitter splitter(text, sep, eol);

  std::vector<String> headings;
  bool tooWide = false, headed = false;
  const std::size_t body = splitter.Run(
      0, text.size(),
      [&](std::string_view f) {
        if (static_cast<Integer>(headings.size()) < kMaxColumns) headings.emplace_back(f);
        else tooWide = true;
      },
      [&](std::size_t) {
        headed = true;
        return false;
      });
  const String tooWideMessage =
      "The file has more columns than a data table can hold (" + std::to_string(kMaxColumns) + ").";
  if (tooWide) return Refuse(tooWideMessage);
  if (!headed) return Refuse("The file holds no data: it is empty.");
  const Integer width = static_cast<Integer>(headings.size());

  // The body in parts of about equal size, each starting after a line end,
  // read on as many threads. A part's start may fall inside a quoted field
  // holding line ends: then the part before it reads past that start, and
  // the part is read again from where that one stopped.
  const std::size_t size = text.size();
  const bool chosen = Workers::ThreadCountSet();
  const std::size_t threads = static_cast<std::size_t>(Workers::ThreadCount());
  const std::size_t wanted = chosen ? threads : std::min<std::size_t>(threads, (size - body) / (1 << 18) + 1);
  std::vector<std::size_t> starts(1, body);
  for (std::size_t k = 1; k < wanted; ++k) {
    const std::size_t at = splitter.NextLineStart(body + (size - body) / wanted * k - 1);
    if (at > starts.back() && at < size) starts.push_back(at);
  }
  std::vector<PartRead> parts(starts.size());
  for (std::size_t k = 0; k < parts.size(); ++k) parts[k].start = starts[k];
  auto untilOf = [&](std::size_t k) { return k + 1 < starts.size() ? starts[k + 1] : size; };
  auto progress = [&](std::size_t done) {
    if (options.Progress && !options.Progress(static_cast<double>(done) / static_cast<double>(size))) throw Cancelled();
  };
  constexpr std::size_t kMegabyte = 1 << 20;
  if (parts.size() == 1) {
    ReadPart(splitter, headings, size, parts[0], kMegabyte, [&](std::size_t consumed) {
      progress(consumed);
      return true;
    });
  } else {
    // The threads count what they read and nudge this thread, which shows
    // it, after every megabyte read in all.
    std::atomic<std::size_t> read{body};
    std::atomic<bool> stopped{false};
    Workers::Run(
        static_cast<Integer>(parts.size()),
        [&](Integer k) {
          FieldSplitter own(text, sep, eol);
          PartRead& part = parts[static_cast<std::size_t>(k)];
          std::size_t counted = part.start;
          ReadPart(own, headings, untilOf(static_cast<std::size_t>(k)), part, kMegabyte / 16, [&](std::size_t consumed) {
            const std::size_t before = read.fetch_add(consumed - counted);
            if (before / kMegabyte != (before + consumed - counted) / kMegabyte) Workers::Nudge();
            counted = consumed;
            return !stopped;
          });
        },
        [&] {
          try {
            progress(std::min<std::size_t>(read, size));
          } catch (const Cancelled&) {
            stopped = true;
            throw;
          }
        });
    // Each part must start where the one before it stopped.
    std::size_t at = parts[0].stop;
    for (std::size_t k = 1; k < parts.size() && !parts[k - 1].tooWide; ++k) {
      PartRead& part = parts[k];
      if (part.start != at) {
        const std::size_t until = untilOf(k);
        part = PartRead();
        part.start = at;
        if (at < until) {
          ReadPart(splitter, headings, until, part, kMegabyte, [&](std::size_t consumed) {
            progress(consumed);
            return true;
          });
        } else {
          part.stop = at;  // read whole by the parts before
        }
      }
      at = part.stop;
    }
  }
  Integer rows = 0, shortRows = 0, longRows = 0;
  std::size_t unclosedQuote = splitter.UnclosedQuote();
  for (const PartRead& part : parts) {
    if (part.tooWide) return Refuse(tooWideMessage);
    rows += part.rows;
    shortRows += part.shortRows;
    longRows += part.longRows;
    unclosedQuote = std::min(unclosedQuote, part.unclosedQuote);
  }
  // Its line, counted while the text is at hand.
  const Integer unclosedLine =
      unclosedQuote == std::string_view::npos
          ? 0
          : 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(unclosedQuote), eol);
  // The text (as large as the file) goes before the joined table is made.
  if (doneWithText) doneWithText();
  CellTable& table = result.Table;
  if (parts.size() == 1) {
    table = std::move(parts[0].table);
  } else {
    std::vector<CellTable> tables;
    tables.reserve(parts.size());
    for (PartRead& part : parts) tables.push_back(std::move(part.table));
    parts.clear();
    table.JoinBuilt(tables);
    // The parts were built and freed on the worker threads, whose heaps keep
    // freed memory for reuse by those threads: it goes back to the system,
    // or a table of millions of rows holds tens of megabytes it never uses.
    Platform::ReturnFreedMemory();
  }

  // Headings of the columns that rows longer than the heading line added.
  std::vector<String> all(static_cast<std::size_t>(table.ColumnCount()));
  for (Integer c = 0; c < table.ColumnCount(); ++c) all[static_cast<std::size_t>(c)] = table.Heading(c);
  const Integer renamed = MakeHeadingsUnique(all);
  for (Integer c = 0; c < table.ColumnCount(); ++c) table.SetHeading(c, all[static_cast<std::size_t>(c)]);

  result.Opened = true;
  if (rows == 0) AddNote(result, "The file has a heading line but no observations.");
  if (longRows > 0)
    AddNote(result, Plural(longRows, "row has", "rows have") + " more fields than the heading line; the extra fields are in " +
                        Plural(table.ColumnCount() - width, "new column", "new columns") + " at the right.");
  if (shortRows > 0)
    AddNote(result, Plural(shortRows, "row has", "rows have") +
                        " fewer fields than the heading line; the missing fields are empty.");
  if (unclosedLine > 0)
    AddNote(result, "A quote (\") that opens a field in line " + std::to_string(unclosedLine) +
                        " is never closed; it was read as an ordinary character of that field.");
  const Integer renamedOwn = renamed - (table.ColumnCount() - width);
  if (renamedOwn > 0)
    AddNote(result, Plural(renamedOwn, "heading was", "headings were") +
                        " empty or repeated and got a numbered name, so that every column has its own name.");
  return result;
}

ReadResult ReadBraceRows(const std::vector<std::vector<String>>& rows, bool latin1) {
  ReadResult result;
  if (latin1) AddNote(result, "The file is not UTF-8 text; its characters were read as Latin-1.");
  if (rows.empty()) return Refuse("The brace list holds no data.");
  std::vector<String> headings = rows[0];
  if (static_cast<Integer>(headings.size()) > kMaxColumns) return Refuse("The list has too many columns.");
  CellTable& table = result.Table;
  table.BeginBuild(headings);
  Integer shortRows = 0, longRows = 0;
  const std::size_t width = headings.size();
  for (std::size_t r = 1; r < rows.size(); ++r) {
    table.BeginRow();
    if (rows[r].size() < width) ++shortRows;
    if (rows[r].size() > width) ++longRows;
    for (const String& f : rows[r]) table.AddField(f);
    table.EndRow();
  }
  table.EndBuild();
  if (table.ColumnCount() == 0) return Refuse("The brace list holds no data.");
  std::vector<String> all(static_cast<std::size_t>(table.ColumnCount()));
  for (Integer c = 0; c < table.ColumnCount(); ++c) all[static_cast<std::size_t>(c)] = table.Heading(c);
  const Integer renamed = MakeHeadingsUnique(all);
  for (Integer c = 0; c < table.ColumnCount(); ++c) table.SetHeading(c, all[static_cast<std::size_t>(c)]);
  result.Opened = true;
  if (rows.size() == 1) AddNote(result, "The list has a heading row but no observations.");
  if (longRows > 0) AddNote(result, Plural(longRows, "row has", "rows have") + " more fields than the heading row; the extra fields are in new columns at the right.");
  if (shortRows > 0) AddNote(result, Plural(shortRows, "row has", "rows have") + " fewer fields than the heading row; the missing fields are empty.");
  const Integer renamedOwn = renamed - (table.ColumnCount() - static_cast<Integer>(width));
  if (renamedOwn > 0) AddNote(result, Plural(renamedOwn, "heading was", "headings were") + " empty or repeated and got a numbered name, so that every column has its own name.");
  return result;
}

// ---- Writing --------------------------------------------------------------------

// The field as it stands, or between quotes with its quotes doubled.
void AppendField(String& out, std::string_view f, bool quote) {
  if (!quote) {
    out.append(f);
    return;
  }
  out.push_back('"');
  for (char c : f) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

void AppendCsvField(String& out, std::string_view f, bool quoteEmpty) {
  // At the start of the text a field that starts with "{" would make it a
  // brace list, and one that starts with the character of a byte-order mark
  // would lose it: quoted, either reads back as it was.
  bool quote = (quoteEmpty && f.empty()) || (!f.empty() && f[0] == '{') || f.starts_with("\xEF\xBB\xBF");
  for (char c : f) {
    // Blanks and control characters too: reading skips blank lines and
    // cuts blanks at line ends in space-separated text.
    if (c == ',' || c == '"' || (static_cast<unsigned char>(c) <= ' ' && c != 0)) {
      quote = true;
      break;
    }
  }
  AppendField(out, f, quote);
}

void AppendTabField(String& out, std::string_view f) {
  bool quote = !f.empty() && f[0] == '"';
  for (char c : f) {
    if (c == '\t' || c == '\r' || c == '\n') {
      quote = true;
      break;
    }
  }
  AppendField(out, f, quote);
}

String LatexEscaped(std::string_view f) {
  String out;
  for (char c : f) {
    switch (c) {
      case '\\': out += "\\textbackslash{}"; break;
      case '&': case '%': case '$': case '#': case '_': case '{': case '}':
        out.push_back('\\');
        out.push_back(c);
        break;
      case '~': out += "\\textasciitilde{}"; break;
      case '^': out += "\\textasciicircum{}"; break;
      case '\r': case '\n': out.push_back(' '); break;
      default: out.push_back(c);
    }
  }
  return out;
}

void AppendBraceField(String& out, std::string_view f) {
  if (IsNumberCell(f)) {
    out.append(f);
    return;
  }
  out.push_back('"');
  for (char c : f) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

// ---- Ringtones --------------------------------------------------------------------

bool ParseSettings(const String& field, Integer& duration, Integer& octave, Integer& beats) {
  const Integer n = Platform::FieldCount(field, ",");
  if (n == 0) return false;
  for (Integer k = 1; k <= n; ++k) {
    const String item = Platform::TrimBlanks(Platform::FieldAt(field, ",", k));
    const Integer eq = Platform::FindText(item, "=");
    if (eq == 0) return false;
    const String key = Platform::ToLower(Platform::TrimBlanks(Platform::LeftChars(item, eq - 1)));
    const String value = Platform::TrimBlanks(Platform::MidChars(item, eq + 1));
    if (value.empty() || value.size() > 6) return false;
    for (char c : value)
      if (c < '0' || c > '9') return false;
    const Integer v = std::stoll(value);
    if (key == "d") duration = v;
    else if (key == "o") octave = v;
    else if (key == "b") beats = v;
    else return false;
  }
  return true;
}

}  // namespace

// Measured on a table of a million rows: opening it (the text, its index and
// the typed arrays of a data window) takes about twice the file at its peak;
// the rest leaves room for what the plots and analyses of it make.
Integer MemoryNeededFor(Integer fileBytes) { return fileBytes * 5; }

namespace {

// The text once its encoding is settled (UTF-8, or Latin-1 turned into it).
ReadResult ReadSettledText(std::string_view text, const ReadOptions& options, bool latin1,
                           const std::function<void()>& doneWithText = nullptr) {
  std::size_t first = 0;
  while (first < text.size() && (text[first] == ' ' || text[first] == '\t' || text[first] == '\r' || text[first] == '\n'))
    ++first;
  if (first < text.size() && text[first] == '{') {
    std::vector<std::vector<String>> rows;
    if (ParseBraceList(text, rows)) return ReadBraceRows(rows, latin1);
  }
  return ReadRows(text, options, latin1, doneWithText);
}

template <class Read>
ReadResult Guarded(Read read) {
  try {
    return read();
  } catch (const Cancelled&) {
    return Refuse("Opening the file was stopped.");
  } catch (const std::bad_alloc&) {
    return Refuse("There is not enough memory to open this file.");
  } catch (const std::length_error&) {
    return Refuse("The file is too large to open as a data table.");
  }
}

bool StartsWithUtf8Mark(std::string_view text) {
  return text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
         static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF;
}

bool StartsWithUtf16Mark(std::string_view text) {
  if (text.size() < 2) return false;
  const auto b0 = static_cast<unsigned char>(text[0]), b1 = static_cast<unsigned char>(text[1]);
  return (b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF);
}

const char* const kEmpty = "The file holds no data: it is empty.";
const char* const kBinary = "The file holds binary data, not text, so it cannot be read as a data table.";

}  // namespace

ReadResult ReadDataText(String text, const ReadOptions& options) {
  return Guarded([&] {
    if (StartsWithUtf8Mark(text)) text.erase(0, 3);
    Platform::DecodeMarkedUtf16(text);  // UTF-16 text holds NUL bytes but is not binary
    if (IsBlankText(text)) return Refuse(kEmpty);
    if (LooksBinary(text)) return Refuse(kBinary);
    bool latin1 = false;
    if (!IsValidUtf8(text)) {
      text = Latin1ToUtf8(text);
      latin1 = true;
    }
    return ReadSettledText(text, options, latin1);
  });
}

ReadResult ReadDataFile(const String& path, const ReadOptions& options) {
  const String name = Platform::FilePath{path}.Name();
  std::uint64_t size = 0;
  String reason;
  if (!Platform::FileSize(path, size, reason)) return Refuse("Could not open \"" + name + "\": " + reason + ".");
  const Integer limit = options.MemoryLimit > 0 ? options.MemoryLimit : Platform::AvailableMemory();
  const Integer needed = MemoryNeededFor(static_cast<Integer>(size));
  if (limit > 0 && needed > limit)
    return Refuse("\"" + name + "\" is too large to open: it needs about " + AvailableMemoryText(needed) +
                  " of memory and " + AvailableMemoryText(limit) + " are free.");
  // Read whole into a block of its own: its pages come large where the
  // system has them, and UTF-8 text (nearly every file) is read from it in
  // place, with no copy into a string.
  std::vector<char, Platform::LargeBlockAllocator<char>> bytes;
  try {
    const Platform::FileReader file(path);
    if (!file.IsOpen()) return Refuse("Could not open \"" + name + "\" for reading.");
    bytes.resize(static_cast<std::size_t>(size));
    // A large file is read in pieces on every core: copying it out of the
    // system's cache is otherwise a tenth of the whole open.
    const std::size_t total = bytes.size();
    const Integer pieces = static_cast<Integer>(std::min<std::size_t>(total / (std::size_t{4} << 20) + 1, 64));
    std::vector<std::size_t> got(static_cast<std::size_t>(pieces), 0);
    std::vector<String> failed(static_cast<std::size_t>(pieces));
    Workers::RunOver(static_cast<Integer>(total), pieces, [&](Integer k) {
      const std::size_t from = total / static_cast<std::size_t>(pieces) * static_cast<std::size_t>(k);
      const std::size_t to = k + 1 == pieces ? total : total / static_cast<std::size_t>(pieces) * static_cast<std::size_t>(k + 1);
      got[static_cast<std::size_t>(k)] = file.ReadAt(bytes.data() + from, to - from, from, failed[static_cast<std::size_t>(k)]);
    });
    // The text ends at the first piece that came short (the file shrank since
    // its size was taken); one that grew is read to its end.
    std::size_t length = 0;
    bool whole = true;
    for (Integer k = 0; k < pieces && whole; ++k) {
      const std::size_t k0 = static_cast<std::size_t>(k);
      if (!failed[k0].empty()) return Refuse("Could not read \"" + name + "\": " + failed[k0] + ".");
      const std::size_t from = total / static_cast<std::size_t>(pieces) * k0;
      const std::size_t to = k + 1 == pieces ? total : total / static_cast<std::size_t>(pieces) * (k0 + 1);
      length = from + got[k0];
      whole = length == to;
    }
    bytes.resize(length);
    if (whole) {
      std::vector<char> more(std::size_t{1} << 20);
      for (;;) {
        const std::size_t n = file.ReadAt(more.data(), more.size(), bytes.size(), reason);
        if (!reason.empty()) return Refuse("Could not read \"" + name + "\": " + reason + ".");
        if (n == 0) break;
        bytes.insert(bytes.end(), more.begin(), more.begin() + static_cast<std::ptrdiff_t>(n));
      }
    }
  } catch (const std::bad_alloc&) {
    return Refuse("There is not enough memory to open \"" + name + "\".");
  }
  std::string_view text(bytes.data(), bytes.size());
  ReadResult r;
  const TextCheck check = CheckText(text);
  if (StartsWithUtf16Mark(text) || !check.utf8) {
    String copy(text);
    decltype(bytes)().swap(bytes);
    r = ReadDataText(std::move(copy), options);
  } else {
    if (StartsWithUtf8Mark(text)) text.remove_prefix(3);
    r = Guarded([&] {
      if (IsBlankText(text)) return Refuse(kEmpty);
      if (check.binary) return Refuse(kBinary);
      return ReadSettledText(text, options, false, [&] { decltype(bytes)().swap(bytes); });
    });
  }
  r.Title = name;
  return r;
}

bool IsRingtoneText(const String& text) {
  const String t = Platform::TrimBlanks(text);
  if (Platform::FieldCount(t, ":") != 3) return false;
  Integer d = 0, o = 0, b = 0;
  return ParseSettings(Platform::FieldAt(t, ":", 2), d, o, b);
}

ReadResult ReadRingtone(const String& text) {
  const String t = Platform::TrimBlanks(text);
  Integer defaultDuration = 4, defaultOctave = 6, beats = 63;
  if (Platform::FieldCount(t, ":") != 3 || !ParseSettings(Platform::FieldAt(t, ":", 2), defaultDuration, defaultOctave, beats))
    return Refuse("The text is not a ringtone.");
  if (beats <= 0) beats = 63;
  if (defaultDuration <= 0) defaultDuration = 4;
  const String notes = Platform::FieldAt(t, ":", 3);
  ReadResult result;
  result.Title = Platform::TrimBlanks(Platform::FieldAt(t, ":", 1));
  CellTable& table = result.Table;
  table.BeginBuild({"Note", "Pitch", "Duration"});
  Integer count = 0, skipped = 0;
  const Integer n = Platform::FieldCount(notes, ",");
  for (Integer k = 1; k <= n; ++k) {
    const String token = Platform::ToLower(Platform::TrimBlanks(Platform::FieldAt(notes, ",", k)));
    std::size_t i = 0;
    auto number = [&](Integer& out) {
      std::size_t start = i;
      Integer v = 0;
      while (i < token.size() && token[i] >= '0' && token[i] <= '9' && i - start < 6) v = v * 10 + (token[i++] - '0');
      if (i > start) out = v;
      return i > start;
    };
    Integer duration = defaultDuration, octave = defaultOctave;
    number(duration);
    if (i >= token.size()) {
      if (!token.empty()) ++skipped;
      continue;
    }
    const char letter = token[i++];
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    int semitone = -1;
    bool pause = false;
    if (letter >= 'a' && letter <= 'g') semitone = kSemitone[letter - 'a'];
    else if (letter == 'h') semitone = 11;
    else if (letter == 'p') pause = true;
    else {
      ++skipped;
      continue;
    }
    bool dotted = false;
    if (i < token.size() && token[i] == '#') {
      ++semitone;
      ++i;
    }
    if (i < token.size() && token[i] == '.') {
      dotted = true;
      ++i;
    }
    number(octave);
    if (i < token.size() && token[i] == '.') {
      dotted = true;
      ++i;
    }
    if (i != token.size() || duration <= 0) {
      ++skipped;
      continue;
    }
    ++count;
    table.BeginRow();
    table.AddField(std::to_string(count));
    table.AddField(pause ? String() : std::to_string(12 * (octave + 1) + semitone));
    const double seconds = 240.0 / static_cast<double>(beats * duration) * (dotted ? 1.5 : 1.0);
    table.AddField(Platform::NumberText(seconds));
    table.EndRow();
  }
  table.EndBuild();
  if (count == 0) return Refuse("The ringtone holds no notes.");
  result.Opened = true;
  if (skipped > 0) AddNote(result, Plural(skipped, "note", "notes") + " of the ringtone could not be read and " +
                                       (skipped == 1 ? "was" : "were") + " left out.");
  return result;
}

ReadResult ReadPastedText(const String& text) {
  if (IsRingtoneText(text)) return ReadRingtone(text);
  ReadResult r = ReadDataText(text);
  if (!r.Opened && r.Message.rfind("The file holds no data", 0) == 0) r.Message = "The clipboard holds no data.";
  return r;
}

String WriteDataText(const CellTable& table) {
  String out;
  const Integer columns = table.ColumnCount();
  const bool single = columns == 1;
  for (Integer c = 0; c < columns; ++c) {
    if (c > 0) out.push_back(',');
    AppendCsvField(out, table.Heading(c), true);
  }
  out += "\r\n";
  for (Integer r = 0; r < table.RowCount(); ++r) {
    for (Integer c = 0; c < columns; ++c) {
      if (c > 0) out.push_back(',');
      // A row of one empty cell would be a blank line, which reading skips.
      AppendCsvField(out, table.CellView(r, c), single);
    }
    out += "\r\n";
  }
  return out;
}

bool WriteDataFile(const CellTable& table, const String& path, String& message) {
  // Written beside the old file and renamed over it: a failed save leaves
  // the old file as it was.
  String reason;
  if (!Platform::ReplaceFile(path, WriteDataText(table), reason)) {
    message = "Could not write \"" + Platform::FilePath{path}.Name() + "\": " + reason + ".";
    return false;
  }
  message.clear();
  return true;
}

String TableAsTabText(const CellTable& table) {
  String out;
  const String& eol = Platform::LineEnd();
  for (Integer c = 0; c < table.ColumnCount(); ++c) {
    if (c > 0) out.push_back('\t');
    AppendTabField(out, table.Heading(c));
  }
  out += eol;
  for (Integer r = 0; r < table.RowCount(); ++r) {
    for (Integer c = 0; c < table.ColumnCount(); ++c) {
      if (c > 0) out.push_back('\t');
      AppendTabField(out, table.CellView(r, c));
    }
    out += eol;
  }
  return out;
}

String TableAsLatex(const CellTable& table) {
  String out;
  const String& eol = Platform::LineEnd();
  for (Integer c = 0; c < table.ColumnCount(); ++c) {
    if (c > 0) out += " & ";
    out += LatexEscaped(table.Heading(c));
  }
  out += " \\\\" + eol + "\\hline" + eol;
  for (Integer r = 0; r < table.RowCount(); ++r) {
    for (Integer c = 0; c < table.ColumnCount(); ++c) {
      if (c > 0) out += " & ";
      out += LatexEscaped(table.CellView(r, c));
    }
    out += " \\\\" + eol;
  }
  return out;
}

String TableAsBraceList(const CellTable& table) {
  String out = "{{";
  for (Integer c = 0; c < table.ColumnCount(); ++c) {
    if (c > 0) out += ", ";
    const String h = table.Heading(c);
    out.push_back('"');
    for (char ch : h) {
      if (ch == '"') out.push_back('"');
      out.push_back(ch);
    }
    out.push_back('"');
  }
  out += "}";
  for (Integer r = 0; r < table.RowCount(); ++r) {
    out += ", {";
    for (Integer c = 0; c < table.ColumnCount(); ++c) {
      if (c > 0) out += ", ";
      AppendBraceField(out, table.CellView(r, c));
    }
    out += "}";
  }
  out += "}";
  return out;
}

}  // namespace DataFiles

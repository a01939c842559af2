#include "data/datafile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "data/fieldsplitter.h"
#include "data/leveldictionary.h"
#include "data/numbercell.h"
#include "data/readinglayout.h"
#include "data/readnotes.h"
#include "data/textchecks.h"
#include "data/workers.h"
#include "platform/files.h"
#include "platform/largememory.h"
#include "platform/memory.h"
#include "platform/text.h"

namespace DataFiles {

using namespace Detail;

namespace {

constexpr Integer kMaxColumns = (Integer{1} << 24) - 1;

// Names are told apart without regard to letter case, so "X" beside "x" is
// renamed too: the note says so, lest a user look for a repeat in vain.
const char* const kRenamedHeadings =
    " empty or repeated (names that differ only in letter case count as the same) and got a numbered name, so "
    "that every column has its own name.";

struct Cancelled {};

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

// The hash of a heading's small-letter form. An ASCII heading of up to a
// line's width is lowered on the stack: a string made for each of a million
// headings took longer than their hashes.
std::uint64_t SmallLetterHash(std::string_view h) {
  char lowered[128];
  if (h.size() <= sizeof lowered) {
    unsigned char any = 0;
    for (std::size_t i = 0; i < h.size(); ++i) {
      const char c = h[i];
      any |= static_cast<unsigned char>(c);
      lowered[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    }
    if (any < 128) return HashText(std::string_view(lowered, h.size()));
  }
  return HashText(Platform::ToLower(String(h)));
}

// Whether none of the numbers comes twice. They are dealt by their top byte
// into 256 runs, each then looked through with a table of its own at most
// half full: one table for a million numbers is far larger than the cache,
// and a number put in it waited for its slot to be read from memory.
bool NoneRepeats(const std::vector<std::uint64_t>& numbers) {
  std::array<std::size_t, 257> start{};
  for (const std::uint64_t k : numbers) ++start[(k >> 56) + 1];
  for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
  std::vector<std::uint64_t> dealt(numbers.size());
  {
    std::array<std::size_t, 256> next;
    std::copy(start.begin(), start.end() - 1, next.begin());
    for (const std::uint64_t k : numbers) dealt[next[k >> 56]++] = k;
  }
  std::vector<std::uint64_t> slots;
  bool zero = false;
  for (std::size_t b = 0; b < 256; ++b) {
    const std::size_t from = start[b], to = start[b + 1];
    const std::size_t n = std::max<std::size_t>(16, std::bit_ceil((to - from) * 2)), mask = n - 1;
    const int shift = 64 - std::countr_zero(n);
    slots.assign(n, 0);  // 0: an empty slot, and so 0 is counted apart
    for (std::size_t i = from; i < to; ++i) {
      const std::uint64_t k = dealt[i];
      if (k == 0) {
        if (zero) return false;
        zero = true;
        continue;
      }
      for (std::size_t pos = static_cast<std::size_t>((k * 0x9E3779B97F4A7C15ULL) >> shift);; pos = (pos + 1) & mask) {
        if (slots[pos] == k) return false;
        if (slots[pos] == 0) {
          slots[pos] = k;
          break;
        }
      }
    }
  }
  return true;
}

// Whether each of count headings is its own already (letter case ignored)
// and none is empty, as nearly always: the hashes of their small-letter
// forms tell it without a set of a million strings (two equal hashes are
// looked at in full by MakeHeadingsUnique).
template <typename HeadingAt>
bool HeadingsUnique(std::size_t count, HeadingAt&& headingAt) {
  std::vector<std::uint64_t> hashes(count);
  for (std::size_t c = 0; c < count; ++c) {
    const std::string_view h = headingAt(c);
    if (h.empty()) return false;
    hashes[c] = SmallLetterHash(h);
  }
  return NoneRepeats(hashes);
}

}  // namespace

Integer Detail::MakeHeadingsUnique(std::vector<String>& headings) {
  if (HeadingsUnique(headings.size(), [&](std::size_t c) -> const String& { return headings[c]; })) return 0;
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

namespace {

// The same for the headings of a table read.
Integer MakeTableHeadingsUnique(CellTable& table) {
  // Told from the table's own headings, without a copy of them.
  if (HeadingsUnique(static_cast<std::size_t>(table.ColumnCount()),
                     [&](std::size_t c) { return table.HeadingText(static_cast<Integer>(c)); }))
    return 0;
  std::vector<String> all(static_cast<std::size_t>(table.ColumnCount()));
  for (Integer c = 0; c < table.ColumnCount(); ++c) all[static_cast<std::size_t>(c)] = table.Heading(c);
  const Integer renamed = MakeHeadingsUnique(all);
  if (renamed > 0)
    for (Integer c = 0; c < table.ColumnCount(); ++c) table.SetHeading(c, all[static_cast<std::size_t>(c)]);
  return renamed;
}

String AvailableMemoryText(Integer bytes) { return std::to_string(bytes / (1024 * 1024)) + " MB"; }

// The rows of one part of the text, read into a table of their own.
struct PartRead {
  std::size_t start = 0;  // where the part's first line starts
  std::size_t stop = 0;   // where its reading stopped
  Integer rows = 0, shortRows = 0, longRows = 0;
  Integer commaNumbers = 0;  // numbers read with a decimal comma
  bool tooWide = false;
  std::size_t unclosedQuote = std::string_view::npos;
  CellTable table;
};

// Hands back the memory of the text behind the parts as they read it, when
// the text is the caller's to free: a file's text is as large as the file,
// and by the time the last part ends their tables take about as much again.
// Only a text whose parts hold no quote at all is handed back: no field then
// runs over a line end, so no part is read again and no unclosed quote is
// counted in lines, the readings of the text that follow the parts. Until
// every part has been searched for quotes nothing is handed back.
class TextRelease {
 public:
  TextRelease(std::string_view text, const std::vector<std::size_t>& starts)
      : text_(text), from_(starts), quotes_(starts.size()) {
    for (std::atomic<int>& q : quotes_) q.store(kUnknown, std::memory_order_relaxed);
  }

  // Searches part k, which ends at until, for a quote.
  void Search(std::size_t k, std::size_t until) {
    const std::size_t from = from_[k];
    const bool quote = until > from && std::memchr(text_.data() + from, '"', until - from) != nullptr;
    quotes_[k].store(quote ? kQuote : kNone, std::memory_order_release);
  }

  // Part k has stored every row before offset done.
  void Read(std::size_t k, std::size_t done) {
    if (done < from_[k] + kStep) return;
    for (const std::atomic<int>& q : quotes_)
      if (q.load(std::memory_order_acquire) != kNone) return;
    from_[k] += Platform::ReleaseLargePages(const_cast<char*>(text_.data()) + from_[k], done - from_[k]);
  }

 private:
  // At least a large page's worth at a time, so that each call may give one back.
  static constexpr std::size_t kStep = std::size_t{2} << 20;
  static constexpr int kUnknown = 0, kNone = 1, kQuote = 2;
  std::string_view text_;
  std::vector<std::size_t> from_;  // by part: where the text not yet given back starts
  std::vector<std::atomic<int>> quotes_;
};

// Reads the lines that start from part.start up to until into part.table.
// report(offset) is called after about every step bytes; it returns false to
// stop the reading.
// With decimalComma, a field that is a number written with a decimal comma
// is kept with a point; a quoted field is kept as it stands.
// With release given (this part's number k), the text of the rows stored
// may be handed back as the reading goes.
template <typename Report>
void ReadPart(FieldSplitter& splitter, CompactTexts headings, bool decimalComma, std::size_t until,
              PartRead& part, std::size_t step, Report&& report, TextRelease* release = nullptr, std::size_t k = 0) {
  const Integer width = static_cast<Integer>(headings.size());
  CellTable& table = part.table;
  table.BeginBuildOf(std::move(headings), static_cast<Integer>(until - part.start));
  // The rows go to the table a block at a time, except those of a wide
  // table (field by field). A field is a view of the text, which outlives
  // the reading, unless the splitter or the decimal comma made it anew: the
  // block keeps a copy of those.
  std::optional<CellTable::RowBlock> block;
  if (CellTable::RowBlock::Worthwhile(width)) block.emplace(width);
  else table.BeginRow();
  Integer fields = 0;
  std::size_t nextReport = part.start + step;
  String pointed;
  part.stop = splitter.Run(
      part.start, until,
      [&](std::string_view f) {
        bool made = !splitter.LastFieldInText();
        if (decimalComma && !splitter.LastFieldQuoted() && DecimalCommaNumber(f, pointed)) {
          f = pointed;
          made = true;
          ++part.commaNumbers;
        }
        if (fields >= kMaxColumns) part.tooWide = true;
        else if (block) block->AddField(f, made);
        else table.AddField(f);
        ++fields;
      },
      [&](std::size_t consumed) {
        if (fields < width) ++part.shortRows;
        if (fields > width) ++part.longRows;
        if (block) {
          block->EndRow();
          if (block->Full()) {
            table.AddRows(*block);
            if (release) release->Read(k, consumed);
          }
        } else {
          table.EndRow();
          table.BeginRow();
          if (release) release->Read(k, consumed);
        }
        ++part.rows;
        fields = 0;
        if (consumed >= nextReport) {
          nextReport = consumed + step;
          if (!report(consumed)) return false;
        }
        return !part.tooWide;
      });
  part.unclosedQuote = splitter.UnclosedQuote();
  if (block) table.AddRows(*block);
  table.EndBuild();
}

// Semicolons separate the fields when the heading line holds them and no tab
// outside quotes, and every line holds as many of them outside quotes: a
// semicolon that is only text in a field leaves the separator as it was.
bool SemicolonSeparated(std::string_view text, char eol) {
  SemicolonReading reading(eol);
  FieldSplitter split(text, ';', eol);
  split.Run(
      0, text.size(), [&](std::string_view f) { reading.Field(f, split.LastFieldQuoted()); },
      [&](std::size_t) { return reading.LineEnd(); });
  return reading.Widths() && reading.Look(text) && reading.Result();
}

}  // namespace

void Detail::SemicolonReading::Field(std::string_view f, bool quoted) {
  ++fields_;
  if (width_ < 0 && !quoted && f.find('\t') != std::string_view::npos) tab_ = true;
}

bool Detail::SemicolonReading::LineEnd() {
  if (width_ < 0) {
    width_ = fields_;
    if (tab_ || width_ < 2) same_ = false;
  } else if (fields_ != width_) {
    same_ = false;
  }
  fields_ = 0;
  return same_;
}

bool Detail::SemicolonReading::Look(std::string_view piece) {
  // A quote opens and closes wherever it stands, so a semicolon inside a
  // quoted text that does not start its field ("a,b","c;d") is no
  // separator either: every line must hold width - 1 semicolons outside
  // quotes by that reading too, or the file is not read with semicolons.
  // Blank lines, which the reading skips, are left out here too.
  for (const char c : piece) {
    if (c == '"') {
      quoted_ = !quoted_;
    } else if (!quoted_ && c == ';') {
      ++outside_;
    } else if (!quoted_ && c == eol_) {
      if (!blank_ && outside_ + 1 != width_) return false;
      outside_ = 0;
      blank_ = true;
      continue;
    }
    if (c != '\r' && c != '\n' && c != ' ') blank_ = false;
  }
  return true;
}

bool Detail::SemicolonReading::Result() const { return quoted_ || blank_ || outside_ + 1 == width_; }

TextLayout Detail::LayoutFrom(char eol, bool semicolons, char detected, char heading) {
  TextLayout layout;
  layout.Eol = eol;
  layout.Semicolons = semicolons;
  layout.Separator = layout.Semicolons ? ';' : detected;
  // Semicolons between the fields may come with a decimal comma in the
  // numbers: any is read with a point. So may one column, as a spreadsheet
  // writes it where the comma is the decimal mark: a heading line with no
  // separator is one column, and commas in its data lines are not
  // separators (they are decimal commas where they stand between digits).
  layout.DecimalComma = layout.Semicolons;
  if (!layout.Semicolons && layout.Separator != '\t') {
    if (layout.Separator == ',' && (heading == ' ' || heading == '\0')) layout.Separator = '\0';
    if (layout.Separator == '\0' || heading == '\0') layout.DecimalComma = true;
  }
  return layout;
}

TextLayout Detail::LayoutOf(std::string_view text) {
  const char eol = LinesEndAtCarriageReturns(text) ? '\r' : '\n';
  const bool semicolons = SemicolonSeparated(text, eol);
  const char detected = semicolons ? ';' : DetectSeparator(text, eol);
  const char heading = semicolons || detected == '\t' ? '\0' : HeadingSeparator(text, eol);
  return LayoutFrom(eol, semicolons, detected, heading);
}

namespace {

// The line end of the heading line, which ends at offset end; the default
// when it ends the text.
String LineEndBefore(std::string_view text, std::size_t end) {
  if (end >= 2 && text[end - 2] == '\r' && text[end - 1] == '\n') return "\r\n";
  if (end >= 1 && (text[end - 1] == '\n' || text[end - 1] == '\r')) return String(1, text[end - 1]);
  return TextForm().LineEnd;
}

// Reads the body of the text, from offset body on, into parts of about
// equal size, each starting after a line end, read on as many threads. A
// part's start may fall inside a quoted field holding line ends: then the
// part before it reads past that start, and the part is read again from
// where that one stopped, so that each part starts where the one before it
// stopped. With handBackText the reading may hand back the memory of the
// text it has read.
std::vector<PartRead> ReadParts(std::string_view text, const TextLayout& layout, FieldSplitter& splitter,
                                CompactTexts headings, std::size_t body, const ReadOptions& options,
                                bool handBackText) {
  const std::size_t size = text.size();
  const bool chosen = Workers::ThreadCountSet();
  const std::size_t threads = static_cast<std::size_t>(Workers::ThreadCount());
  // Each part is a table as wide as the file: one of few lines, however
  // long (a wide file), is read in one part, or its parts would hold many
  // times its columns for a few cells each. The heading line tells the
  // length of a line.
  const std::size_t lines = (size - body) / std::max<std::size_t>(body, 1);
  const std::size_t wanted =
      chosen ? threads : std::min({threads, (size - body) / (1 << 18) + 1, lines / 1024 + 1});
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
  const bool decimalComma = layout.DecimalComma;
  constexpr std::size_t kMegabyte = 1 << 20;
  std::optional<TextRelease> handBack;
  if (handBackText) handBack.emplace(text, starts);
  TextRelease* const release = handBack ? &*handBack : nullptr;
  if (parts.size() == 1) {
    if (release) release->Search(0, size);
    // The one part's table takes the headings: a wide file's are not copied.
    ReadPart(
        splitter, std::move(headings), decimalComma, size, parts[0], kMegabyte,
        [&](std::size_t consumed) {
          progress(consumed);
          return true;
        },
        release, 0);
    return parts;
  }
  // The threads count what they read and nudge this thread, which shows
  // it, after every megabyte read in all.
  std::atomic<std::size_t> read{body};
  std::atomic<bool> stopped{false};
  Workers::Run(
      static_cast<Integer>(parts.size()),
      [&](Integer k) {
        FieldSplitter own(text, layout.Separator, layout.Eol);
        const auto index = static_cast<std::size_t>(k);
        PartRead& part = parts[index];
        std::size_t counted = part.start;
        if (release) release->Search(index, untilOf(index));
        ReadPart(
            own, headings, decimalComma, untilOf(index), part, kMegabyte / 16,
            [&](std::size_t consumed) {
              const std::size_t before = read.fetch_add(consumed - counted);
              if (before / kMegabyte != (before + consumed - counted) / kMegabyte) Workers::Nudge();
              counted = consumed;
              return !stopped;
            },
            release, index);
      },
      [&] {
        try {
          progress(std::min<std::size_t>(read, size));
        } catch (const Cancelled&) {
          stopped = true;
          throw;
        }
      });
  std::size_t at = parts[0].stop;
  for (std::size_t k = 1; k < parts.size() && !parts[k - 1].tooWide; ++k) {
    PartRead& part = parts[k];
    if (part.start != at) {
      const std::size_t until = untilOf(k);
      part = PartRead();
      part.start = at;
      if (at < until) {
        ReadPart(splitter, headings, decimalComma, until, part, kMegabyte, [&](std::size_t consumed) {
          progress(consumed);
          return true;
        });
      } else {
        part.stop = at;  // read whole by the parts before
      }
    }
    at = part.stop;
  }
  return parts;
}

// What the parts of a reading found in all.
struct ReadTally {
  Integer rows = 0, shortRows = 0, longRows = 0, commaNumbers = 0;
  Integer unclosedLine = 0;  // the line of a quote never closed; 0 for none
  Integer width = 0;         // the heading line's fields
  Integer renamed = 0;       // headings made unique
};

// The notes of a reading of the text laid out so: how it was split, and
// what in it was not as a data table's lines are.
void NoteTheReading(ReadResult& result, const TextLayout& layout, const ReadTally& tally) {
  const Integer added = result.Table.ColumnCount() - tally.width;
  if (layout.Semicolons)
    AddNote(result, tally.commaNumbers > 0 ? "Read with ; between fields and , as the decimal point." : "Read with ; between fields.");
  else if (layout.Separator == '\0')
    AddNote(result, tally.commaNumbers > 0 ? "Read as one column, with , as the decimal point: the heading line has no separator."
                                           : "Read as one column: the heading line has no separator.");
  else if (tally.commaNumbers > 0)
    AddNote(result, "Read with , as the decimal point: the heading line has no separator.");
  if (tally.rows == 0) AddNote(result, "The file has a heading line but no observations.");
  if (tally.longRows > 0)
    AddNote(result, Plural(tally.longRows, "row has", "rows have") + " more fields than the heading line; the extra fields are in " +
                        Plural(added, "new column", "new columns") + " at the right.");
  if (tally.shortRows > 0)
    AddNote(result, Plural(tally.shortRows, "row has", "rows have") +
                        " fewer fields than the heading line; the missing fields are empty.");
  if (tally.unclosedLine > 0)
    AddNote(result, "A quote (\") that opens a field in line " + std::to_string(tally.unclosedLine) +
                        " is never closed; it was read as an ordinary character of that field.");
  const Integer renamedOwn = tally.renamed - added;
  if (renamedOwn > 0)
    AddNote(result, Plural(renamedOwn, "heading was", "headings were") + kRenamedHeadings);
}

// doneWithText, when given, is called once every cell has been read, before
// the parts are joined: the caller may free the text then. The reading may
// then hand back the memory of text it has read before that too (it is not
// read again afterwards).
ReadResult ReadRows(std::string_view text, const ReadOptions& options, bool latin1,
                    const std::function<void()>& doneWithText) {
  ReadResult result;
  if (latin1) AddNote(result, "The file is not UTF-8 text; its characters were read as Windows-1252 (Latin-1).");
  // Lines that end in both ways (a file edited by programs of two kinds)
  // are read from a copy whose line ends are all carriage returns; the
  // heading line's own line end is the one new lines get.
  const std::string_view given = text;
  String lines;
  if (MixedLineEnds(text, true)) {
    lines = WithReturnsForFeeds(text);
    text = lines;
  }
  const TextLayout layout = LayoutOf(text);
  FieldSplitter splitter(text, layout.Separator, layout.Eol);

  // Kept as the table keeps them, so that a million headings are not each
  // made a string, copied and freed.
  CompactTexts headings;
  bool tooWide = false, headed = false;
  const std::size_t body = splitter.Run(
      0, text.size(),
      [&](std::string_view f) {
        if (static_cast<Integer>(headings.size()) < kMaxColumns) headings.push_back(f);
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
  ReadTally tally;
  tally.width = static_cast<Integer>(headings.size());
  TextForm form;
  form.LineEnd = LineEndBefore(given, body);

  std::vector<PartRead> parts =
      ReadParts(text, layout, splitter, std::move(headings), body, options, static_cast<bool>(doneWithText));
  std::size_t unclosedQuote = splitter.UnclosedQuote();
  for (const PartRead& part : parts) {
    if (part.tooWide) return Refuse(tooWideMessage);
    tally.rows += part.rows;
    tally.commaNumbers += part.commaNumbers;
    tally.shortRows += part.shortRows;
    tally.longRows += part.longRows;
    unclosedQuote = std::min(unclosedQuote, part.unclosedQuote);
  }
  // Its line, counted while the text is at hand.
  if (unclosedQuote != std::string_view::npos)
    tally.unclosedLine = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(unclosedQuote), layout.Eol);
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
  tally.renamed = MakeTableHeadingsUnique(table);
  // The file is saved with decimal commas only if it had them.
  form.DecimalComma = tally.commaNumbers > 0;
  // One column has no separator of its own: it is written with commas, or
  // with the semicolons of a spreadsheet that writes decimal commas.
  if (layout.Semicolons || form.DecimalComma) form.Separator = ';';
  else if (tally.width > 1) form.Separator = layout.Separator;
  form.FromLines = true;
  form.Columns = table.ColumnCount();
  table.SetForm(form);
  result.Opened = true;
  NoteTheReading(result, layout, tally);
  return result;
}

ReadResult ReadBraceRows(const std::vector<std::vector<String>>& rows, bool latin1) {
  ReadResult result;
  if (latin1) AddNote(result, "The file is not UTF-8 text; its characters were read as Windows-1252 (Latin-1).");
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
  const Integer renamed = MakeTableHeadingsUnique(table);
  result.Opened = true;
  if (rows.size() == 1) AddNote(result, "The list has a heading row but no observations.");
  if (longRows > 0) AddNote(result, Plural(longRows, "row has", "rows have") + " more fields than the heading row; the extra fields are in new columns at the right.");
  if (shortRows > 0) AddNote(result, Plural(shortRows, "row has", "rows have") + " fewer fields than the heading row; the missing fields are empty.");
  const Integer renamedOwn = renamed - (table.ColumnCount() - static_cast<Integer>(width));
  if (renamedOwn > 0) AddNote(result, Plural(renamedOwn, "heading was", "headings were") + kRenamedHeadings);
  return result;
}


}  // namespace

// Measured on a table of a million rows: opening it (the text, its index and
// the typed arrays of a data window) takes about twice the file at its peak;
// the rest leaves room for what the plots and analyses of it make.
Integer MemoryNeededFor(Integer fileBytes) { return fileBytes * 5; }

namespace {

// The text once its encoding is settled (UTF-8, or Windows-1252 turned into it).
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

const char* const kStopped = "Opening the file was stopped.";

template <class Read>
ReadResult Guarded(Read read) {
  try {
    return read();
  } catch (const Cancelled&) {
    return Refuse(kStopped);
  } catch (const std::bad_alloc&) {
    return Refuse("There is not enough memory to open this file.");
  } catch (const std::length_error&) {
    return Refuse("The file is too large to open as a data table.");
  }
}

const char* const kEmpty = "The file holds no data: it is empty.";

// Refuses a text that holds a NUL byte (at offset nul), saying where it
// stands: its line, as a text editor counts them (a line feed, a carriage
// return and line feed, or a lone carriage return ends one), and its byte
// in the file when that is known (both counted from 1; byte 0 for not
// known), so that a stray one in a large file can be found and taken out.
ReadResult RefuseBinary(std::string_view text, std::size_t nul, std::size_t byte) {
  Integer line = 1;
  for (std::size_t i = 0; i < nul; ++i)
    if (text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n')) ++line;
  return Refuse(
      "The file holds binary data, not text, so it cannot be read as a data table: its first NUL byte is in line " +
      std::to_string(line) + (byte > 0 ? ", byte " + std::to_string(byte) + " of the file." : "."));
}

// Where the first bytes of UTF-16 text (behind its byte-order mark) stand
// that are no whole character: a unit of a pair without the other, or a
// last byte alone; npos when every unit is in place.
std::size_t Utf16Flaw(std::string_view text) {
  const bool little = static_cast<unsigned char>(text[0]) == 0xFF;
  const auto unit = [&](std::size_t i) {
    const unsigned a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(text[i + 1]);
    return little ? a | (b << 8) : (a << 8) | b;
  };
  std::size_t i = 2;
  for (; i + 1 < text.size(); i += 2) {
    const unsigned u = unit(i);
    if (u >= 0xDC00 && u <= 0xDFFF) return i;
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 3 >= text.size()) return i;
      const unsigned low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return i;
      i += 2;
    }
  }
  return i < text.size() ? i : std::string_view::npos;
}

// Text of that kind is read with a stand-in character for those bytes, and
// saved with it in their place: the note says so, and where the first stand
// (bytes counted from 1), so that the user is not misled by the text shown.
String Utf16FlawNote(std::string_view text, std::size_t flaw) {
  const String what = flaw + 1 == text.size()
                          ? "its last byte is half a character (the file may be cut short)"
                          : "bytes " + std::to_string(flaw + 1) + " and " + std::to_string(flaw + 2) +
                                " are half of a character written in four (the file may be damaged)";
  return "The file is UTF-16 text, but " + what +
         "; each such is shown as \xEF\xBF\xBD, and a save writes that character in its place.";
}

// The reader's messages speak of "the file"; one read from the disk is
// named in them, so that a user who opened several learns which one each
// message is about.
String NameTheFile(const String& message, const String& name) {
  const String quoted = "\"" + name + "\"";
  String named;
  for (std::size_t start = 0;;) {
    const std::size_t end = std::min(message.find('\n', start), message.size());
    String note = message.substr(start, end - start);
    if (note.rfind("The file ", 0) == 0) note.replace(0, 8, quoted);
    if (const std::size_t at = note.find("this file"); at != String::npos) note.replace(at, 9, quoted);
    named += note;
    if (end == message.size()) return named;
    named += '\n';
    start = end + 1;
  }
}

// A table read keeps the encoding and byte-order mark of its text in its form.
void KeepEncoding(ReadResult& r, const TextForm& coded) {
  TextForm form = r.Table.Form();
  form.Encoding = coded.Encoding;
  form.ByteOrderMark = coded.ByteOrderMark;
  r.Table.SetForm(form);
}

}  // namespace

void Detail::SettleEncoding(String& text, TextForm& form) {
  form.Encoding = TextEncoding::Utf8;
  form.ByteOrderMark = StartsWithUtf8Mark(text) || StartsWithUtf16Mark(text);
  if (StartsWithUtf16Mark(text)) {
    form.Encoding = static_cast<unsigned char>(text[0]) == 0xFF ? TextEncoding::Utf16Little : TextEncoding::Utf16Big;
    Platform::DecodeMarkedUtf16(text);  // UTF-16 text holds NUL bytes but is not binary
    return;
  }
  if (StartsWithUtf8Mark(text)) text.erase(0, 3);
  // Text that is not UTF-8 is read as Windows-1252, behind a UTF-8 mark too
  // (a program that wrote the mark before such text): kept as it stood, its
  // bytes would be no characters at all.
  if (!LooksBinary(text) && !IsValidUtf8(text)) {
    text = Platform::FromWindows1252(text);
    form.Encoding = TextEncoding::Windows1252;
  }
}

ReadResult ReadDataText(String text, const ReadOptions& options) {
  return Guarded([&] {
    TextForm coded;
    const std::size_t marked = StartsWithUtf8Mark(text) ? 3 : 0;
    const String flawNote = StartsWithUtf16Mark(text) ? [&] {
      const std::size_t flaw = Utf16Flaw(text);
      return flaw != std::string_view::npos ? Utf16FlawNote(text, flaw) : String();
    }() : String();
    SettleEncoding(text, coded);
    if (IsBlankText(text)) return Refuse(kEmpty);
    // Decoded UTF-16 text no longer holds the file's bytes: only its line is
    // known. Text with a NUL is left as it was read, so the offset is the file's.
    const bool decoded = coded.Encoding == TextEncoding::Utf16Little || coded.Encoding == TextEncoding::Utf16Big;
    if (const std::size_t nul = text.find('\0'); nul != String::npos)
      return RefuseBinary(text, nul, decoded ? 0 : marked + nul + 1);
    ReadResult r = ReadSettledText(text, options, coded.Encoding == TextEncoding::Windows1252);
    KeepEncoding(r, coded);
    if (r.Opened && !flawNote.empty()) AddNote(r, flawNote);
    return r;
  });
}

namespace {

// The text of a file read whole; doneWithText lets go of it once every cell
// is read. UTF-8 text (nearly every file) is read in place, with no copy.
ReadResult ReadFileText(std::string_view whole, const ReadOptions& options, const std::function<void()>& doneWithText) {
  std::string_view text = whole;
  const TextCheck check = CheckText(text);
  if (StartsWithUtf16Mark(text) || !check.utf8) {
    String copy(text);
    doneWithText();
    return ReadDataText(std::move(copy), options);
  }
  TextForm coded;
  coded.ByteOrderMark = StartsWithUtf8Mark(text);
  if (coded.ByteOrderMark) text.remove_prefix(3);
  ReadResult r = Guarded([&] {
    if (IsBlankText(text)) return Refuse(kEmpty);
    if (check.binary) return RefuseBinary(whole, check.firstNul, check.firstNul + 1);
    return ReadSettledText(text, options, false, doneWithText);
  });
  KeepEncoding(r, coded);
  return r;
}

// The file copied whole into a block of its own, for a file that cannot be
// mapped or that changed while it was: its pages come large where the
// system has them.
ReadResult ReadFileCopied(const String& path, const String& name, const ReadOptions& options) {
  String reason;
  std::uint64_t size = 0;
  if (!Platform::FileSize(path, size, reason)) return Refuse("Could not open \"" + name + "\": " + reason + ".");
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
  return ReadFileText(std::string_view(bytes.data(), bytes.size()), options, [&] { decltype(bytes)().swap(bytes); });
}

}  // namespace

ReadResult ReadDataFile(const String& path, const ReadOptions& options) {
  const String name = Platform::FilePath{path}.Name();
  std::uint64_t size = 0;
  String reason;
  if (!Platform::FileSize(path, size, reason)) return Refuse("Could not open \"" + name + "\": " + reason + ".");
  const Integer limit = options.MemoryLimit > 0 ? options.MemoryLimit : Platform::AvailableMemory();
  const Integer needed = MemoryNeededFor(static_cast<Integer>(size));
  if (limit > 0 && needed > limit)
    // The need is rounded up and the free memory down, so that a need just
    // above what is free never reads as the same number of megabytes.
    return Refuse("\"" + name + "\" is too large to open: it needs about " +
                  AvailableMemoryText(needed + (1024 * 1024 - 1)) + " of memory and " + AvailableMemoryText(limit) +
                  " are free.");
  // The file is read where the system keeps it, mapped: a copy would cost
  // fresh memory that the system clears before the bytes are copied in,
  // which is most of the reading's own time. What was read from a file that
  // another program changed meanwhile (shortened, or wrote to) is put aside
  // and the file read again as it stands, copied.
  ReadResult r;
  bool read = false;
  {
    Platform::MappedFile mapped(path);
    if (mapped.IsOpen()) {
      r = ReadFileText(mapped.Bytes(), options, [&] { mapped.Close(); });
      mapped.Close();
      read = !mapped.Changed() || (!r.Opened && r.Message == kStopped);
    }
  }
  if (!read) r = ReadFileCopied(path, name, options);
  r.Title = name;
  r.Message = NameTheFile(r.Message, name);
  return r;
}

ReadResult ReadPastedText(const String& text) {
  if (IsRingtoneText(text)) return ReadRingtone(text);
  ReadResult r = ReadDataText(text);
  if (!r.Opened && r.Message.rfind("The file holds no data", 0) == 0) r.Message = "The clipboard holds no data.";
  // Pasted data come from no file: saved, they make a new one.
  r.Table.SetForm(TextForm());
  return r;
}

bool ReadsWithSemicolons(std::string_view text) {
  if (MixedLineEnds(text)) return SemicolonSeparated(WithReturnsForFeeds(text), '\r');
  return SemicolonSeparated(text, LinesEndAtCarriageReturns(text) ? '\r' : '\n');
}

}  // namespace DataFiles

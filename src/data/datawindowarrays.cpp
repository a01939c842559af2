// The typed arrays of a data window built from its table: each numeric
// column parsed (in parts of rows on every core), its presence flags and
// values filled, and the number texts of a column that may group numbered as
// its levels.

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <memory>

#include "data/datawindow.h"
#include "data/hashconstants.h"
#include "data/numbercell.h"
#include "data/partnumbering.h"
#include "data/workers.h"
#include "platform/checked.h"
#include "platform/largememory.h"
#include "platform/onebased.h"

namespace {

// The vector index of a 1-based position.
constexpr auto* At = &Platform::Index;

// The continuous variables that may be added to a data set before its
// values are moved to a larger block.
constexpr Integer kAddedColumnRoom = 8;

// The most distinct numbers a numeric column of observations may hold and
// still be a possible grouping variable.
Integer GroupingLimit(Integer observations) { return Platform::FloorToInteger(0.2 * static_cast<Double>(observations)); }

// Marks the numbers of observations first to last in seen, their hashes'
// top bits (64 - shift of them) the places, until more than limit are set;
// returns how many are.
Integer MarkRange(const Double* valueOf, const FlagGrid& present, Integer c, Integer first, Integer last, Integer limit,
                  int shift, std::vector<std::uint64_t>& seen) {
  Integer set = 0;
  for (Integer i = first; i <= last && set <= limit; ++i) {
    if (!present(c, i)) continue;
    const std::uint64_t h = (std::bit_cast<std::uint64_t>(valueOf[i]) * HashConstants::kGoldenRatio) >> shift;
    std::uint64_t& word = seen[static_cast<std::size_t>(h >> 6)];
    const std::uint64_t mask = std::uint64_t{1} << (h & 63);
    if (word & mask) continue;
    word |= mask;
    ++set;
  }
  return set;
}

// At least how many distinct numbers numeric column c holds (values and
// present as the data window keeps them), counted up to one more than limit.
// Its texts can only be levels when the column holds few distinct texts, and
// there are at least as many of them as distinct numbers, which the parsed
// values tell at once: a column of many numbers is decided without reading a
// text again. The numbers are marked in a table of bits by their hash: two
// numbers may share a bit, so the bits set are never more than the distinct
// numbers. The table is small enough to stay in the cache (sixteen bits for
// each level that may be).
Integer MarkedNumbers(const Double* valueOf, const FlagGrid& present, Integer c, Integer n, Integer limit) {
  const std::size_t bits = std::bit_ceil(static_cast<std::size_t>(std::max<Integer>(limit, 64)) * 16);
  std::vector<std::uint64_t> seen(bits / 64, 0);
  return MarkRange(valueOf, present, c, 1, n, limit, 64 - std::countr_zero(bits), seen);
}

// The same with observations 1 to n marked in parts on threads, each in a
// table of its own, the tables then joined: the same count where it is at
// most limit, and more than limit where that is.
Integer MarkedNumbersInParts(const Double* valueOf, const FlagGrid& present, Integer c, Integer n, Integer limit,
                             Integer parts) {
  const std::size_t bits = std::bit_ceil(static_cast<std::size_t>(std::max<Integer>(limit, 64)) * 16);
  const int shift = 64 - std::countr_zero(bits);
  const std::size_t words = bits / 64;
  if (parts <= 1) return MarkedNumbers(valueOf, present, c, n, limit);
  std::vector<std::vector<std::uint64_t>> seen(static_cast<std::size_t>(parts));
  std::vector<Integer> setOf(static_cast<std::size_t>(parts), 0);
  Workers::RunOver(n, parts, [&](Integer p) {
    std::vector<std::uint64_t>& own = seen[static_cast<std::size_t>(p)];
    own.assign(words, 0);
    setOf[static_cast<std::size_t>(p)] = MarkRange(valueOf, present, c, n * p / parts + 1, n * (p + 1) / parts, limit, shift, own);
  });
  if (const Integer most = *std::max_element(setOf.begin(), setOf.end()); most > limit) return most;
  // The bits set in any part, counted a stretch of the words on each thread.
  std::vector<Integer> countOf(static_cast<std::size_t>(parts), 0);
  Workers::RunOver(n, parts, [&](Integer p) {
    Integer count = 0;
    for (std::size_t w = words * static_cast<std::size_t>(p) / static_cast<std::size_t>(parts);
         w < words * static_cast<std::size_t>(p + 1) / static_cast<std::size_t>(parts); ++w) {
      std::uint64_t word = 0;
      for (const std::vector<std::uint64_t>& own : seen) word |= own[w];
      count += std::popcount(word);
    }
    countOf[static_cast<std::size_t>(p)] = count;
  });
  Integer set = 0;
  for (const Integer count : countOf) set += count;
  return set;
}

// Numbers the texts of the number cells of a plain column (numeric column c
// of the window) in levels, in one pass; false, with levels cleared, once
// there are more than limit of them.
bool NumberPlainTexts(const CellTable& table, Integer column, const FlagGrid& present, Integer c, Integer n,
                      Integer limit, LevelDictionary& levels) {
  bool few = true;
  table.VisitColumn(column, [&](Integer r, std::string_view cell) {
    if (!few || r >= n || !present(c, r + 1)) return;
    Double value = 0;
    std::uint64_t key = 0;
    ParseNumberCell(cell, value, key);
    levels.Set(r + 1, key ? levels.InternKey(key, cell) : levels.Intern(cell));
    if (levels.Count() > limit) {
      few = false;
      levels.Clear();
    }
  });
  return few;
}

// Numbers the texts of a column in d, for observations 1 to observations;
// returns the count of non-empty cells.
Integer NumberTexts(const CellTable& table, Integer column, Integer observations, LevelDictionary& d) {
  d.Reset(observations);
  Integer filled = 0;
  const Integer codes = table.ColumnCodeCount(column);
  if (codes >= 0) {
    // A column of few distinct texts: number each text once.
    // Numbered in the order the texts first appear, as the table numbers them.
    std::vector<std::uint32_t> numberOf(At(codes) + 1, 0);
    for (Integer code = 1; code <= codes; ++code)
      numberOf[At(code)] = d.Intern(table.CodeText(column, static_cast<std::uint32_t>(code)));
    if (const std::uint32_t* cells = table.CodeCells(column); cells && observations == table.RowCount())
      for (Integer code = 1; code <= codes; ++code) filled += cells[code];
    else
      table.VisitCodes(column, observations, [&](Integer, std::uint32_t code) { filled += code != 0 ? 1 : 0; });
    d.UseTableCodes(column, std::move(numberOf));
    return filled;
  }
  table.VisitColumn(column, [&](Integer r, std::string_view cell) {
    if (r >= observations || cell.empty()) return;
    ++filled;
    d.Set(r + 1, d.Intern(cell));
  });
  return filled;
}

}  // namespace

// Fills the arrays of continuous variable c from its column. With levels
// given, also numbers the distinct number texts as long as there are at most
// 0.2 times as many as observations (a possible grouping variable) and
// returns whether there are; levels is then that variable's dictionary.
bool DataWindow::FillNumericColumn(Integer c, LevelDictionary* levels, bool inParts) {
  const Integer column = continuousColumn_[At(c)];
  const Integer limit = GroupingLimit(Observations);
  bool few = levels != nullptr;
  if (levels) levels->Reset(Observations);
  Integer present = 0, junk = 0;
  const Integer codes = table_.ColumnCodeCount(column);
  if (codes >= 0) {
    // A column of few distinct texts: test and number each text once.
    struct Parsed {
      bool done = false, number = false;
      Double value = 0;
      std::uint32_t level = 0;
    };
    std::vector<Parsed> parsed(At(codes) + 1);
    Double* valueOf = &Continuous(c, 0);
    table_.VisitCodes(column, Observations, [&](Integer r, std::uint32_t code) {
      const Integer i = r + 1;
      Parsed& p = parsed[code];
      if (!p.done) {
        const std::string_view cell = table_.CodeText(column, code);
        std::uint64_t key = 0;
        p.number = ParseNumberCell(cell, p.value, key);
        p.done = true;
      }
      if (!p.number && code != 0) ++junk;
      Present.Set(c, i, p.number);
      valueOf[i] = p.number ? p.value : 0;
      present += p.number ? 1 : 0;
      if (few && p.number && p.level == 0) {
        p.level = levels->Intern(table_.CodeText(column, code));
        if (levels->Count() > limit) {
          few = false;
          levels->Clear();
        }
      }
    });
    Values[At(column) + 1] = present;
    NonNumberCells[At(c)] = junk;
    if (few) {
      // A text that is not a number has no level.
      std::vector<std::uint32_t> numberOf(parsed.size(), 0);
      for (std::size_t k = 1; k < parsed.size(); ++k) numberOf[k] = parsed[k].number ? parsed[k].level : 0;
      levels->UseTableCodes(column, std::move(numberOf));
    }
    return few;
  }
  const Integer n = Observations, parts = inParts ? Workers::PartsFor(n, 16384) : 1;
  // Each part ends at a whole word of the presence flags.
  auto bound = [n, parts](Integer q) { return q == 0 ? 0 : q == parts ? n : std::min(n, (n * q / parts) | 63); };
  std::vector<Integer> presentOf(At(parts), 0), junkOf(At(parts), 0);
  std::vector<NumberShape> shapeOf(At(parts));
  // Numbered in parts, the texts are found by the keys the parsing gives,
  // kept here rather than each cell parsed again.
  std::vector<std::uint64_t, Platform::LargeBlockAllocator<std::uint64_t>> keys;
  if (inParts && levels && parts > 1) keys.resize(At(n));
  Workers::RunOver(n, parts, [&](Integer p) {
    ParseNumericRows(c, bound(p), bound(p + 1), presentOf[At(p)], junkOf[At(p)], &shapeOf[At(p)],
                     keys.empty() ? nullptr : keys.data());
  });
  NumberShape shape;
  for (Integer p = 0; p < parts; ++p) present += presentOf[At(p)], junk += junkOf[At(p)], shape.Join(shapeOf[At(p)]);
  if (!inParts) return FinishPlainNumericColumn(c, levels, present, junk);
  FinishPlainNumericColumn(c, nullptr, present, junk);
  return NumberPlainInParts(c, levels, parts, shape, keys.empty() ? nullptr : keys.data());
}

bool DataWindow::NumberPlainInParts(Integer c, LevelDictionary* levels, Integer parts, const NumberShape& shape,
                                    const std::uint64_t* keys) {
  const Integer column = continuousColumn_[At(c)], n = Observations, limit = GroupingLimit(n);
  if (!levels) return false;
  const Integer marked = MarkedNumbersInParts(&Continuous(c, 0), Present, c, n, limit, parts);
  if (marked > limit) {
    levels->Clear();
    return false;
  }
  // The texts numbered as a whole classification numbers them: in parts on
  // every core where the column is long enough, the parts' keys merged.
  if (parts > 1 || shape.TellsTextsApart()) {
    PartNumbering numbering(table_, column, n, parts, marked, &shape);
    numbering.UseValues(&Continuous(c, 0), Present.Row(c));
    numbering.UseKeys(keys);
    numbering.KeepSlots();
    if (parts > 1 || numbering.ByWholeNumber()) {
      Workers::RunOver(n, parts, [&](Integer p) { numbering.Gather(p); });
      switch (numbering.Merge(*levels, limit)) {
        case PartNumbering::Outcome::Few:
          Workers::RunOver(n, parts, [&](Integer p) { numbering.Write(p, *levels); });
          return true;
        case PartNumbering::Outcome::Many:
          return false;
        case PartNumbering::Outcome::Unsure:
          break;
      }
    }
  }
  return NumberPlainTexts(table_, column, Present, c, n, limit, *levels);
}

bool DataWindow::ParseCodes(Integer column, LevelDictionary* levels, Integer limit, CodedNumbers& parsed) {
  const Integer codes = table_.ColumnCodeCount(column);
  parsed.number[0] = 0;
  parsed.value[0] = 0.0;
  Integer numbers = 0;
  for (Integer code = 1; code <= codes; ++code) {
    std::uint64_t key = 0;
    const bool number = ParseNumberCell(table_.CodeText(column, static_cast<std::uint32_t>(code)), parsed.value[At(code)], key);
    parsed.number[At(code)] = number ? 1 : 0;
    numbers += number ? 1 : 0;
  }
  if (!levels) return false;
  levels->Reset(Observations);
  // Every text stands in some row, and the first rows of texts come in the
  // order of their codes: those that are numbers are the levels, in that
  // order, as a pass over the rows would number them.
  if (numbers > limit) {
    levels->Clear();
    return false;
  }
  levels->Reserve(numbers);
  std::vector<std::uint32_t> numberOf(At(codes) + 1, 0);
  for (Integer code = 1; code <= codes; ++code)
    if (parsed.number[At(code)]) numberOf[At(code)] = levels->Intern(table_.CodeText(column, static_cast<std::uint32_t>(code)));
  levels->UseTableCodes(column, std::move(numberOf));
  return true;
}

void DataWindow::FillCodedRows(Integer c, const CodedNumbers& parsed, Integer from, Integer until, Integer& present,
                               Integer& junk) {
  const Integer column = continuousColumn_[At(c)];
  Double* valueOf = &Continuous(c, 0);
  const char* number = parsed.number;
  const Double* value = parsed.value;
  // Counted here and added once: the counts of the parts lie side by side,
  // and threads writing them at every row would share their cache line.
  Integer numbers = 0, others = 0;
  table_.VisitCodes(column, from, std::min(until, Observations), [&](Integer r, std::uint32_t code) {
    const bool isNumber = number[code] != 0;
    others += !isNumber && code != 0 ? 1 : 0;
    Present.Set(c, r + 1, isNumber);
    valueOf[r + 1] = isNumber ? value[code] : 0;
    numbers += isNumber ? 1 : 0;
  });
  present += numbers;
  junk += others;
}

void DataWindow::ParseNumericRows(Integer c, Integer from, Integer until, Integer& present, Integer& junk,
                                  NumberShape* shape, std::uint64_t* keys) {
  const Integer column = continuousColumn_[At(c)];
  Double* valueOf = &Continuous(c, 0);
  // Counted here and added once, as FillCodedRows does; the shape too.
  Integer numbers = 0, others = 0;
  NumberShape own;
  table_.VisitColumnRows(column, from, std::min(until, Observations), [&](Integer r, std::string_view cell) {
    Double value = 0;
    std::uint64_t key = 0;
    const bool number = ParseNumberCell(cell, value, key);
    if (!number && !cell.empty()) ++others;
    if (number) own.Add(key, value);
    if (keys && number) keys[r] = key;
    Present.Set(c, r + 1, number);
    valueOf[r + 1] = number ? value : 0;
    numbers += number ? 1 : 0;
  });
  present += numbers;
  junk += others;
  if (shape) shape->Join(own);
}

bool DataWindow::FinishPlainNumericColumn(Integer c, LevelDictionary* levels, Integer present, Integer junk) {
  const Integer column = continuousColumn_[At(c)];
  Values[At(column) + 1] = present;
  NonNumberCells[At(c)] = junk;
  if (!levels) return false;
  const Integer limit = GroupingLimit(Observations);
  if (MarkedNumbers(&Continuous(c, 0), Present, c, Observations, limit) > limit) {
    levels->Clear();
    return false;
  }
  return NumberPlainTexts(table_, column, Present, c, Observations, limit, *levels);
}

void DataWindow::BuildTextDictionary(Integer v) {
  const Integer column = categoricalColumn_[At(v)];
  Values[At(column) + 1] = NumberTexts(table_, column, Observations, dictionary_[At(v)]);
}

// What the steps of BuildArrays share: each table column's kind, and the
// numeric columns that are filled in parts of rows, with what their parts
// count.
struct DataWindow::ArrayBuild {
  Integer columns = 0;
  Integer n = 0;
  // By column, one byte each (a wide table has millions of columns): its
  // kind, and whether a numeric one may group.
  enum Kind : char {
    Text,     // numbered as levels
    Numeric,  // parsed whole by FillNumericColumn
    Plain,    // numeric, kept by the table as plain text, parsed in parts
    Coded     // numeric, kept by the table coded with its codes in row order
  };
  std::vector<char> kind;
  std::vector<char> groupingColumn;
  bool IsNumeric(Integer col) const { return kind[At(col)] != Text; }
  // A numeric column may group when it holds at most limit distinct numbers.
  Integer limit = 0;
  // The coded columns, and their texts counted once each with the empty one.
  Integer codedColumns = 0, codedTexts = 0;
  // Parts of rows that a column filled in parts is split into.
  Integer parts = 1;
  // Column numbers and counts of texts fit 32 bits (a table has fewer than
  // 2^24 columns, a coded column at most 65,535 texts).
  // The plain columns, then each part's counts.
  std::vector<Integer> plain;
  std::vector<Integer> partPresent, partJunk;
  std::vector<NumberShape> partShape;
  // The coded columns of a table filled in parts, and the table's count of
  // each one's texts: each text parsed once, the rows filled from the codes
  // in parts. A table filled in one part (a wide one among them) lists none:
  // each coded column is a task of its own, like the other columns.
  std::vector<std::int32_t> coded, codedCount;
  // Coded column k's parsed texts start at codedStart[k] in codedNumber and
  // codedValue (see NumbersOf).
  std::vector<std::size_t> codedStart;
  std::vector<char> codedNumber;
  std::vector<Double> codedValue;
  std::vector<Integer> codedPresent, codedJunk;
  // A dictionary only for a column that may need one: a wide table would
  // make one for each of its columns. By column, and empty when no column
  // can have one (every column numeric and none able to group).
  std::vector<std::unique_ptr<LevelDictionary>> levels;

  CodedNumbers NumbersOf(Integer k) {
    const std::size_t start = codedStart[At(k)];
    return CodedNumbers{codedNumber.data() + start, codedValue.data() + start};
  }
  // A coded column of a table filled in one part is parsed and filled in a
  // task of its own, its parsed texts held only while it runs: a wide
  // table would hold them for all its columns at once.
  bool CodedWhole() const { return parts == 1; }
  Integer PlainParts() const { return static_cast<Integer>(plain.size()) * parts; }
  Integer CodedParts() const { return static_cast<Integer>(coded.size()) * parts; }
  // Each part starts at an observation that begins a word of the flags.
  Integer Bound(Integer q) const { return q == 0 ? 0 : q == parts ? n : std::min(n, (n * q / parts) | 63); }
  LevelDictionary& DictionaryOf(Integer col) {
    std::unique_ptr<LevelDictionary>& d = levels[At(col)];
    if (!d) d = std::make_unique<LevelDictionary>();
    return *d;
  }
  // The dictionary of a numeric column that may group; none when no numeric
  // column can (with fewer than five observations).
  LevelDictionary* GroupingDictionary(Integer col) { return limit > 0 ? &DictionaryOf(col) : nullptr; }
};

void DataWindow::BuildArrays() {
  HoldLevelsAsTheyStand();
  ArrayBuild b;
  SetUpContinuousVariables(b);
  PlanPartedColumns(b);
  FillReached(kFillShares.Planned);
  FillColumns(b);
  FillReached(kFillShares.Filled);
  if (Workers::Stopped()) return;
  NumberPlainColumns(b);
  FillReached(kFillShares.Numbered);
  if (Workers::Stopped()) return;
  SetUpCategoricalVariables(b);
}

void DataWindow::SetUpContinuousVariables(ArrayBuild& b) {
  b.columns = table_.ColumnCount();
  b.n = Observations;
  const Integer columns = b.columns;
  b.kind.assign(At(columns), ArrayBuild::Text);
  b.groupingColumn.assign(At(columns), 0);
  Integer numeric = 0;
  // The names keep their block while they stand: its holders (the menus)
  // share it rather than each holding a block of the same names.
  bool same = Variable.size() == At(columns) + 1;
  for (Integer col = 0; col < columns && same; ++col) same = Variable.View(At(col) + 1) == table_.HeadingText(col);
  if (!same) {
    std::size_t chars = 0;
    for (Integer col = 0; col < columns; ++col) chars += table_.HeadingText(col).size();
    Variable.Clear(static_cast<std::size_t>(columns), chars);
    for (Integer col = 0; col < columns; ++col) Variable.push_back(table_.HeadingText(col));
  }
  for (Integer col = 0; col < columns; ++col) {
    if (FirstCellIsNumber(col)) {
      b.kind[At(col)] = ArrayBuild::Numeric;
      ++numeric;
    }
  }
  TreatAsContinuous.assign(1, false);
  continuousColumn_.assign(1);
  columnContinuous_.assign(At(columns));
  columnCategorical_.assign(At(columns));
  // No count passes the rows.
  Values.assign(At(columns) + 1, 0, b.n);
  NonNumberCells.assign(At(numeric) + 1, 0, b.n);
  // The old arrays go before the new ones are made.
  Continuous = Grid<Double>();
  Present = FlagGrid();
  Code = PackedCodes();
  dictionary_.assign(1, LevelDictionary());
  // Fresh zero pages: nothing is written until the columns are parsed, each
  // on the thread that parses it. With them, room for the columns a user
  // adds (Transform, Combine, Split): a new variable's values go after the
  // others' rather than into a copy of them all. Untouched, the room costs
  // address space, not memory.
  Continuous.Resize(numeric, b.n, 0.0, numeric + kAddedColumnRoom);
  Present.Resize(numeric, b.n, 0);
  // Where every column is numeric the continuous variables are named as
  // the variables are, with no list of which they are.
  const bool every = numeric == columns;
  std::vector<std::int32_t> named(1, 0);
  if (!every) named.reserve(At(numeric) + 1);
  for (Integer col = 0; col < columns; ++col) {
    if (!b.IsNumeric(col)) continue;
    if (!every) named.push_back(static_cast<std::int32_t>(col + 1));
    TreatAsContinuous.push_back(true);
    continuousColumn_.push_back(static_cast<std::int32_t>(col));
    columnContinuous_.Set(At(col), static_cast<std::int32_t>(continuousColumn_.size()) - 1);
  }
  if (every)
    ContinuousVariable = Variable;
  else
    ContinuousVariable.ViewOf(Variable, std::move(named));
}

void DataWindow::PlanPartedColumns(ArrayBuild& b) {
  const Integer columns = b.columns;
  b.parts = Workers::PartsFor(b.n, 16384);
  // A numeric column the table keeps as plain text (a number on nearly
  // every row, an id) costs a parse per cell: it is parsed in parts of rows
  // on every core, or it alone would keep the other cores waiting.
  // A numeric column the table keeps coded, its codes in row order (as
  // read, CellTable::CodesInRowOrder): its levels are its number texts in
  // the table's order, and its rows are filled as a plain column's are
  // parsed. Each column's count of texts is read once here where a list
  // keeps it, and again in its own task where none does.
  const bool inOrder = !table_.Reordered();
  Integer numeric = 0;
  for (Integer col = 0; col < columns; ++col) {
    if (!b.IsNumeric(col)) continue;
    ++numeric;
    const Integer codes = table_.ColumnCodeCount(col);
    if (codes < 0) {
      b.kind[At(col)] = ArrayBuild::Plain;
      b.plain.push_back(col);
    } else if (inOrder) {
      b.kind[At(col)] = ArrayBuild::Coded;
      ++b.codedColumns;
      b.codedTexts += codes + 1;
      if (!b.CodedWhole()) {
        b.coded.push_back(static_cast<std::int32_t>(col));
        b.codedCount.push_back(static_cast<std::int32_t>(codes));
      }
    }
  }
  b.partPresent.assign(At(b.PlainParts()), 0);
  b.partJunk.assign(At(b.PlainParts()), 0);
  b.partShape.resize(At(b.PlainParts()));
  b.limit = GroupingLimit(b.n);
  if (b.limit > 0 || numeric < columns) b.levels.resize(At(columns));
}

void DataWindow::FillColumns(ArrayBuild& b) {
  // The columns apart, on every core: each fills only its own arrays.
  const Integer codeCount = b.codedTexts;
  const bool whole = b.CodedWhole();
  if (!whole) {
    b.codedStart.resize(b.coded.size());
    b.codedNumber.assign(static_cast<std::size_t>(codeCount), 0);
    b.codedValue.assign(static_cast<std::size_t>(codeCount), 0.0);
    std::size_t start = 0;
    for (std::size_t k = 0; k < b.coded.size(); ++k) {
      b.codedStart[k] = start;
      start += static_cast<std::size_t>(b.codedCount[k] + 1);
    }
  }
  // The other columns, each a task of its own, beside the parts: the text
  // columns numbered, the numeric ones the table keeps coded (but not in
  // row order) filled from their codes. They come first, being the longer
  // tasks.
  const Integer columns = b.columns, plainParts = b.PlainParts(), parts = b.parts;
  // The opener's progress moves with the rows each task has filled: a whole
  // column's, or a part's.
  auto rowsOf = [&](Integer t) {
    if (t >= columns) return b.Bound((t - columns) % parts + 1) - b.Bound((t - columns) % parts);
    const char kind = b.kind[At(t)];
    return kind == ArrayBuild::Text || kind == ArrayBuild::Numeric ? b.n : 0;
  };
  const Integer tasks = columns + plainParts + b.CodedParts();
  Integer rows = whole ? b.n * b.codedColumns : 0;
  for (Integer t = 0; t < tasks; ++t) rows += rowsOf(t);
  std::atomic<Integer> filled{0};
  struct Counting {
    // The count ends with the step, however it ends.
    ~Counting() { FillStepCounted(nullptr, 0, 0); }
  } counting;
  FillStepCounted(&filled, rows, kFillShares.Filled);
  auto taskDone = [&](Integer rowsFilled) {
    filled.fetch_add(rowsFilled, std::memory_order_relaxed);
    Workers::Nudge();
    if (AfterFillTask) AfterFillTask();
  };
  // A whole column's task fills its rows besides parsing its texts.
  if (whole && b.codedColumns > 0)
    Workers::RunOver(std::max(codeCount, b.n), columns, [&](Integer col) {
      if (b.kind[At(col)] != ArrayBuild::Coded) return;
      FillCodedColumn(b, col);
      taskDone(b.n);
    });
  Workers::RunOver(codeCount, static_cast<Integer>(b.coded.size()), [&](Integer k) {
    const Integer col = b.coded[At(k)];
    CodedNumbers parsed = b.NumbersOf(k);
    b.groupingColumn[At(col)] = ParseCodes(col, b.GroupingDictionary(col), b.limit, parsed) ? 1 : 0;
  });
  b.codedPresent.assign(At(b.CodedParts()), 0);
  b.codedJunk.assign(At(b.CodedParts()), 0);
  Workers::RunOver(b.n, tasks, [&](Integer t) {
    FillTask(b, t);
    taskDone(rowsOf(t));
  });
  for (std::size_t k = 0; k < b.coded.size() && !whole; ++k) {
    const Integer col = b.coded[k];
    Integer present = 0, junk = 0;
    for (Integer p = 0; p < parts; ++p) {
      present += b.codedPresent[At(static_cast<Integer>(k) * parts + p)];
      junk += b.codedJunk[At(static_cast<Integer>(k) * parts + p)];
    }
    Values[At(col) + 1] = present;
    NonNumberCells[At(columnContinuous_[At(col)])] = junk;
  }
}

void DataWindow::FillCodedColumn(ArrayBuild& b, Integer col) {
  const Integer c = columnContinuous_[At(col)];
  const std::size_t count = static_cast<std::size_t>(table_.ColumnCodeCount(col)) + 1;
  // The parsed texts of a column of a few on the stack.
  constexpr std::size_t kFew = 32;
  char fewNumbers[kFew];
  Double fewValues[kFew];
  std::vector<char> numbers;
  std::vector<Double> values;
  CodedNumbers parsed{fewNumbers, fewValues};
  if (count > kFew) {
    numbers.assign(count, 0);
    values.assign(count, 0.0);
    parsed = CodedNumbers{numbers.data(), values.data()};
  }
  b.groupingColumn[At(col)] = ParseCodes(col, b.GroupingDictionary(col), b.limit, parsed) ? 1 : 0;
  Integer present = 0, junk = 0;
  FillCodedRows(c, parsed, 0, b.n, present, junk);
  Values[At(col) + 1] = present;
  NonNumberCells[At(c)] = junk;
}

void DataWindow::FillTask(ArrayBuild& b, Integer t) {
  const Integer columns = b.columns, plainParts = b.PlainParts(), parts = b.parts;
  if (t < columns) {
    FillWholeColumn(b, t);
  } else if (t >= columns + plainParts) {
    const Integer u = t - columns - plainParts;
    const Integer k = u / parts, p = u % parts, col = b.coded[At(k)];
    FillCodedRows(columnContinuous_[At(col)], b.NumbersOf(k), b.Bound(p), b.Bound(p + 1),
                  b.codedPresent[At(u)], b.codedJunk[At(u)]);
  } else {
    const Integer u = t - columns;
    const Integer col = b.plain[At(u / parts)], p = u % parts;
    ParseNumericRows(columnContinuous_[At(col)], b.Bound(p), b.Bound(p + 1), b.partPresent[At(u)],
                     b.partJunk[At(u)], &b.partShape[At(u)]);
  }
}

void DataWindow::FillWholeColumn(ArrayBuild& b, Integer col) {
  if (b.kind[At(col)] == ArrayBuild::Text)
    Values[At(col) + 1] = NumberTexts(table_, col, b.n, b.DictionaryOf(col));
  else if (b.kind[At(col)] == ArrayBuild::Numeric)
    b.groupingColumn[At(col)] = FillNumericColumn(columnContinuous_[At(col)], b.GroupingDictionary(col)) ? 1 : 0;
}

void DataWindow::NumberPlainColumns(ArrayBuild& b) {
  const Integer n = b.n, parts = b.parts, limit = b.limit;
  // The plain columns' counts, and which of them may group: their parsed
  // numbers tell most at once. Those that may have their texts numbered in
  // parts on threads.
  std::vector<std::unique_ptr<PartNumbering>> inParts(b.plain.size());
  Workers::RunOver(n, static_cast<Integer>(b.plain.size()), [&](Integer k) {
    const Integer col = b.plain[At(k)], c = columnContinuous_[At(col)];
    Integer present = 0, junk = 0;
    NumberShape shape;
    for (Integer p = 0; p < parts; ++p) {
      present += b.partPresent[At(k * parts + p)];
      junk += b.partJunk[At(k * parts + p)];
      shape.Join(b.partShape[At(k * parts + p)]);
    }
    FinishPlainNumericColumn(c, nullptr, present, junk);
    if (limit == 0) return;
    LevelDictionary& own = b.DictionaryOf(col);
    own.Reset(n);
    const Integer marked = MarkedNumbers(&Continuous(c, 0), Present, c, n, limit);
    if (marked > limit) {
      own.Clear();
      return;
    }
    // On one part the table of keys gains nothing over numbering the texts
    // in one pass; numbers placed by their whole numbers gain even then.
    if (parts > 1 || shape.TellsTextsApart()) {
      auto numbering = std::make_unique<PartNumbering>(table_, col, n, parts, marked, &shape);
      numbering->UseValues(&Continuous(c, 0), Present.Row(c));
      if (parts > 1 || numbering->ByWholeNumber()) {
        inParts[At(k)] = std::move(numbering);
        return;
      }
    }
    b.groupingColumn[At(col)] = NumberPlainTexts(table_, col, Present, c, n, limit, own) ? 1 : 0;
  });
  std::vector<Integer> gathering;
  for (std::size_t k = 0; k < inParts.size(); ++k)
    if (inParts[k]) gathering.push_back(static_cast<Integer>(k));
  Workers::RunOver(n, static_cast<Integer>(gathering.size()) * parts,
                   [&](Integer t) { inParts[At(gathering[At(t / parts)])]->Gather(t % parts); });
  // The texts numbered in order of first appearance, each column on a
  // thread of its own; then each part writes its rows' numbers.
  std::vector<char> written(gathering.size(), 0);
  Workers::RunOver(n, static_cast<Integer>(gathering.size()), [&](Integer g) {
    const Integer k = gathering[At(g)], col = b.plain[At(k)];
    LevelDictionary& own = b.DictionaryOf(col);
    switch (inParts[At(k)]->Merge(own, limit)) {
      case PartNumbering::Outcome::Few:
        b.groupingColumn[At(col)] = 1;
        written[At(g)] = 1;
        break;
      case PartNumbering::Outcome::Many:
        break;
      case PartNumbering::Outcome::Unsure:
        b.groupingColumn[At(col)] =
            NumberPlainTexts(table_, col, Present, columnContinuous_[At(col)], n, limit, own) ? 1 : 0;
        break;
    }
  });
  std::vector<Integer> writing;
  for (std::size_t g = 0; g < gathering.size(); ++g)
    if (written[g]) writing.push_back(gathering[g]);
  Workers::RunOver(n, static_cast<Integer>(writing.size()) * parts, [&](Integer t) {
    const Integer k = writing[At(t / parts)];
    inParts[At(k)]->Write(t % parts, *b.levels[At(b.plain[At(k)])]);
  });
}

void DataWindow::SetUpCategoricalVariables(ArrayBuild& b) {
  const Integer columns = b.columns;
  CategoricalVariable.assign(1, String());
  TreatAsCategorical.assign(1, false);
  PossiblyContinuous.assign(1, false);
  categoricalColumn_.assign(1, 0);
  categoricalNumeric_.assign(1, 0);
  for (Integer col = 0; col < columns; ++col) {
    const bool isNumeric = b.IsNumeric(col);
    if (isNumeric && !b.groupingColumn[At(col)]) continue;
    CategoricalVariable.push_back(Variable[At(col) + 1]);
    TreatAsCategorical.push_back(!isNumeric);
    PossiblyContinuous.push_back(isNumeric);
    categoricalColumn_.push_back(col);
    categoricalNumeric_.push_back(isNumeric ? columnContinuous_[At(col)] : 0);
    columnCategorical_.Set(At(col), static_cast<std::int32_t>(CategoricalVariable.size()) - 1);
    // A text column, or a numeric one that may group: levels has its entry.
    dictionary_.push_back(b.levels[At(col)] ? std::move(*b.levels[At(col)]) : LevelDictionary());
  }
  const Integer categorical = static_cast<Integer>(CategoricalVariable.size()) - 1;
  Group.assign(At(categorical) + 1, StringVector());
  Groups.assign(At(categorical) + 1, 0);
  Code.Resize(categorical, b.n);
  // The leading columns stay editable, later ones take the default type.
  for (Integer col = 0; col < columns; ++col) table_.SetColumnEditable(col, col < OriginalVariables);
  if (ColourVariable > columns) ColourVariable = 0;
}

bool DataWindow::ArraysCurrent() const {
  return built_.version == table_.Version() && built_.table == &table_ && built_.observations == Observations &&
         built_.columns == table_.ColumnCount() && Observations == table_.RowCount();
}

void DataWindow::ClassifyAddedColumn(bool whole) {
  const Integer col = table_.ColumnCount() - 1;
  if (col < 0 || built_.table != &table_ || built_.observations != Observations || built_.columns != col ||
      Observations != table_.RowCount() || dictionary_.size() != CategoricalVariable.size() ||
      static_cast<Integer>(Variable.size()) != col + 1 || Code.Rows() != static_cast<Integer>(Group.size()) - 1)
    return ClassifyVariables();
  sliceWork_.reset();
  Variable.push_back(table_.HeadingText(col));
  // The types the user chose go back to the inferred ones, as a whole
  // classification leaves them.
  std::fill(TreatAsContinuous.begin() + 1, TreatAsContinuous.end(), true);
  for (std::size_t v = 1; v < TreatAsCategorical.size(); ++v) TreatAsCategorical[v] = !PossiblyContinuous[v];
  Values.push_back(0);
  const bool numeric = FirstCellIsNumber(col);
  Integer c = 0;
  LevelDictionary levels;
  bool grouping = false;
  if (numeric) {
    Continuous.AddRow();
    Present.AddRow();
    NonNumberCells.push_back(0);
    TreatAsContinuous.push_back(true);
    continuousColumn_.push_back(static_cast<std::int32_t>(col));
    c = static_cast<Integer>(continuousColumn_.size()) - 1;
    columnContinuous_.push_back(static_cast<std::int32_t>(c));
    grouping = FillNumericColumn(c, GroupingLimit(Observations) > 0 ? &levels : nullptr, true);
  } else {
    columnContinuous_.push_back(0);
  }
  // The continuous variables name the variables' new block, as a whole
  // classification names it.
  if (c == col + 1) {
    ContinuousVariable = Variable;
  } else {
    std::vector<std::int32_t> named(1, 0);
    named.reserve(continuousColumn_.size());
    for (std::size_t k = 1; k < continuousColumn_.size(); ++k) named.push_back(continuousColumn_[k] + 1);
    ContinuousVariable.ViewOf(Variable, std::move(named));
  }
  Integer v = 0;
  if (!numeric || grouping) {
    CategoricalVariable.push_back(Variable[At(col) + 1]);
    TreatAsCategorical.push_back(!numeric);
    PossiblyContinuous.push_back(numeric);
    categoricalColumn_.push_back(col);
    categoricalNumeric_.push_back(c);
    v = static_cast<Integer>(CategoricalVariable.size()) - 1;
    columnCategorical_.push_back(static_cast<std::int32_t>(v));
    dictionary_.push_back(std::move(levels));
    if (!numeric) BuildTextDictionary(v);
    Group.emplace_back();
    Groups.push_back(0);
    Code.AddRow();
  } else {
    columnCategorical_.push_back(0);
  }
  for (Integer k = 0; k <= col; ++k) table_.SetColumnEditable(k, k < OriginalVariables);
  NoteBuilt();
  // Levels counted over every observation in their own order stay as they
  // are, the other columns being as they were: only the new one's are
  // counted, and the slice (none) is the same.
  const bool sliced = std::any_of(Slices.begin() + 1, Slices.end(), [](const SliceCondition* s) { return s; });
  if (whole && !sliced) {
    if (v > 0) GetGroupsQuiet(v);
    else UpdateVariableTally();
    whole_ = {true, table_.Version(), Observations};
  }
  UpdateSliced();
}

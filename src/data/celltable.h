#pragma once
// The table of a data set: rows of text cells under a heading row. The empty
// text is a missing value, and so is "*": storing "*" stores the empty text.
//
// A table read from a file can hold millions of cells, so the cells are not
// one heap string each. The text read in is stored column by column. A column
// of few distinct texts (a category, a number with few values) keeps each
// text once and a small number per cell, packed into as few bits as the
// count of its texts needs (at most 65,535 texts, and not a column whose
// first 16,384 texts came within about as many cells: nearly every cell a
// text of its own); any other column keeps its text in one large
// buffer, cell after cell, with a one-byte length per cell and the buffer
// offset of every 16th cell. Cells written later (edits, added columns, the
// fields of a row longer than the heading) are kept beside these in a map.
// Rows are shown through an order array, so sorting moves no text. A wide
// table of a few rows holds a million columns of a few cells each: such a
// column keeps its texts and numbers in its own record (see Column).
//
// Rows and columns are counted from 0 here, as the table control counts them.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/compacttext.h"
#include "data/inlinevector.h"
#include "platform/largememory.h"
#include "platform/types.h"

// The encodings data text is read in: UTF-8, UTF-16 (with its byte-order
// mark) and, for text that is neither, Windows-1252.
enum class TextEncoding { Utf8, Utf16Little, Utf16Big, Windows1252 };

// The form of the data text a table was read from, which saving keeps: the
// separator of its fields, whether its numbers have a decimal comma, its
// line end, its encoding and byte-order mark, and whether the table's rows
// are the lines of that text (not a brace list), and how many columns the
// text gave (rows longer than the heading line add some). A table made in
// the program has the form of the files it writes new: commas, decimal
// points, CR LF, UTF-8 without a mark.
struct TextForm {
  char Separator = ',';
  bool DecimalComma = false;
  String LineEnd = "\r\n";
  TextEncoding Encoding = TextEncoding::Utf8;
  bool ByteOrderMark = false;
  bool FromLines = false;
  Integer Columns = 0;
  bool operator==(const TextForm&) const = default;
};

class CellTable {
 public:
  CellTable() = default;
  // The words a column's numbers are packed into: one word holds those of a
  // column of a wide table of few rows.
  using Words = InlineVector<std::uint64_t, 1>;

  Integer RowCount() const { return rows_; }
  Integer ColumnCount() const { return columns_; }
  // Raising the count shows cells already written beyond it; lowering it keeps
  // them stored.
  void SetColumnCount(Integer count);

  String Heading(Integer column) const;
  // The same, as the table holds it (the empty text beyond its headings),
  // valid until the table is next changed.
  std::string_view HeadingText(Integer column) const;
  void SetHeading(Integer column, const String& text);

  // The text of a cell; "" for a missing cell and for any cell outside the
  // table. The view stays valid until the table is next changed.
  std::string_view CellView(Integer row, Integer column) const;
  String Cell(Integer row, Integer column) const { return String(CellView(row, column)); }
  // Writes a cell, also one beyond the column count; rows beyond the last are
  // not created (use AddRow).
  void SetCell(Integer row, Integer column, const String& text);

  // Writes every cell of column, the first beyond those the table stores and
  // holding no cell yet (a column just added at the right end), in one pass:
  // cellOf(row) for each row, kept as a column read from a file is. The
  // cells read back as SetCell on each would leave them. False, with nothing
  // changed, for any other column, whose cells are then written one by one.
  // cellOf may be called on several threads at once (a long column is
  // stored a part of its rows on each core).
  bool StoreNewColumn(Integer column, const std::function<std::string_view(Integer row)>& cellOf);

  // Appends a row whose first cell is firstCell and whose other cells are empty.
  void AddRow(const String& firstCell = String());

  // Shows the rows in a new order: afterwards row r shows what row newOrder[r]
  // showed before. newOrder must be a permutation of 0 to RowCount() - 1.
  void ReorderRows(const std::vector<Integer>& newOrder);

  // The column widths as one comma-separated text ("80,80,100"); the table
  // control and the data window's width read it. Headings left to be
  // measured (SetCellFittedWidths) are measured first.
  const String& ColumnWidths() const;
  void SetColumnWidths(const String& widths) {
    columnWidths_ = widths;
    headingPending_.clear();
    headingsPending_ = 0;
    cellsPending_ = 0;
  }
  // Widths fitted to the cells alone, whose headings are measured only when
  // their columns first show (FitHeadings) or the whole text is read: a
  // table of 10^6 columns shows a few of them, and measuring a heading is
  // most of the work of fitting its column. A heading wider than its
  // column's width widens it to the heading's width, rounded up, so that
  // each column ends as wide as one fitted to its heading and cells at once.
  // The cells of the columns from cellsFitted on are not measured yet either
  // (their entries the least width, 80): they are fitted with their
  // headings, and fitted to the cells they hold now before any is changed.
  void SetCellFittedWidths(const String& widths, Integer cellsFitted = -1);
  // The widths of columns first to until - 1 fitted to their cells (and
  // their headings too with withHeadings), in column order to take(column,
  // width).
  void FitCells(Integer first, Integer until, bool withHeadings,
                const std::function<void(Integer column, Integer width)>& take) const;
  // The widths as far as the headings are measured: a column whose heading
  // is not may still widen.
  const String& WidthsSoFar() const { return columnWidths_; }
  // Replaces the widths text of the columns as they stand (a column added
  // at the right), their headings still to be measured staying so.
  void SetWidthsSoFar(const String& widths) { columnWidths_ = widths; }
  bool HeadingsPending() const { return headingsPending_ > 0; }
  // Measures the headings of columns first to last that are not measured
  // yet; true when a column widened.
  bool FitHeadings(Integer first, Integer last) const;

  // The form the table was read in (a new build starts with the default).
  const TextForm& Form() const { return form_; }
  void SetForm(const TextForm& form) { form_ = form; }

  // The row of the file the table was read from (or last saved to) that a
  // shown row stands for: a built table's rows are the file's in their
  // order; -1 for a row added since.
  Integer FileRow(Integer row) const;
  // After a save: the file's rows are the rows as they are shown now.
  void TakeShownRowsAsFileRows();

  // Whether the user may edit a column's cells (the default type is not editable).
  bool ColumnEditable(Integer column) const;
  void SetColumnEditable(Integer column, bool editable);
  bool ColumnRightAligned(Integer column) const;
  void SetColumnRightAligned(Integer column, bool right);

  // Building a table field by field, as the file reader does. Starting a
  // build empties the table; the heading fixes how many fields each row
  // stores in the column stores (a shorter row gets empty cells, the fields
  // of a longer one are stored beside them and the column count grows).
  // expectedTextBytes, the size of the text to come, is a hint only. The
  // table counts as changed (Version) when the build begins and ends.
  void BeginBuild(const std::vector<String>& headings, Integer expectedTextBytes = 0);
  // The same with the headings kept as the table keeps them (a reader of a
  // million headings makes them so at once).
  void BeginBuildOf(CompactTexts headings, Integer expectedTextBytes);
  void BeginRow();
  void AddField(std::string_view text);
  void EndRow();
  void EndBuild();

  // Rows gathered to be added to a build at once (AddRows), as BeginRow,
  // AddField for each field and EndRow would add them one by one. A block
  // holds the fields below the heading's count column by column, so that
  // AddRows stores one column's cells together: for a file of many rows that
  // keeps each column's look-ups of its texts close in memory, and is
  // quicker than field by field. A field's view must stay valid until the
  // block is added, unless it is given with copy set (the text is then kept
  // in the block).
  class RowBlock {
   public:
    // For a table whose build began with width headings.
    explicit RowBlock(Integer width);
    // Whether a block for that width holds rows enough to be quicker than
    // field by field (a block for a wide table holds only a few).
    static bool Worthwhile(Integer width) { return CapacityFor(width) >= 16; }
    // Whether the block holds as many rows as it takes (at most 256, fewer
    // for a wide table, so that a block stays small).
    bool Full() const { return rows_ == capacity_; }
    void AddField(std::string_view text, bool copy = false) {
      if (copy) text = Keep(text);
      if (next_ != rowEnd_) {
        *next_ = text;
        next_ += stride_;
      } else {
        beyond_.push_back({rows_, width_ + beyondInRow_++, text});
      }
    }
    void EndRow() {
      Integer missing = 0;
      for (; next_ != rowEnd_; next_ += stride_, ++missing) *next_ = std::string_view();
      fields_ += width_ - missing + beyondInRow_;
      beyondInRow_ = 0;
      ++rows_;
      StartRow();
    }

   private:
    friend class CellTable;
    struct Beyond {
      Integer Row, Column;
      std::string_view Text;
    };
    // The rows a block takes for that width: a power of two dividing 4,096
    // (1 at the least).
    static Integer CapacityFor(Integer width);
    std::string_view Keep(std::string_view text);
    void StartRow() {
      next_ = cells_.data() + rows_;
      rowEnd_ = next_ + width_ * stride_;
    }
    void Clear();
    // Where the row's next field goes (a column's cells are stride_ apart).
    std::string_view* next_ = nullptr;
    Integer width_, capacity_;
    // One column's cells from the next's: for a block of many rows a little
    // more than the rows, so that the columns of a row do not all fall in
    // the same cache sets.
    Integer stride_;
    std::vector<std::string_view> cells_;  // field c of row r at c * stride_ + r
    Integer rows_ = 0;
    Integer fields_ = 0;       // of the rows ended (the heading's count or more)
    Integer beyondInRow_ = 0;  // fields of the row beyond the heading's count
    std::vector<Beyond> beyond_;           // the fields of rows longer than the heading
    // Where the row's fields below the heading's count end. Declared apart
    // from next_, so that the compiler does not read the two as one wider
    // value just after next_ was written (which stalls the read).
    std::string_view* rowEnd_ = nullptr;
    // Copied texts, in pieces that never move once made.
    std::vector<std::unique_ptr<char[]>> kept_;
    std::size_t keptUsed_ = 0, keptRoom_ = 0;
    std::size_t firstRoom_ = 0;  // the size of kept_'s first piece
  };
  // Adds the block's rows (complete ones; a row begun and not ended is left
  // out) to the build, and empties the block; also after the build, as
  // AddRow and SetCell would. The block must be as wide as the build's headings.
  void AddRows(RowBlock& block);
  // Makes the table of tables built apart, each of the rows that follow the
  // previous one's (as a reader splitting its text does), all begun with the
  // same headings; the parts are left empty. The columns are joined on up to
  // Workers::ThreadCount() threads.
  void JoinBuilt(std::vector<CellTable>& parts);

  // Calls visit(row, text) for every row of a column in order, as CellView
  // would give it: a plain column's cells are found by carrying their offset
  // along rather than by adding the lengths before each.
  template <typename Visit>
  void VisitColumn(Integer column, Visit&& visit) const {
    VisitColumnRows(column, 0, rows_, visit);
  }
  // The same for rows from to until - 1 alone (a part of a column read on a
  // thread of its own).
  template <typename Visit>
  void VisitColumnRows(Integer column, Integer from, Integer until, Visit&& visit) const {
    from = std::max<Integer>(from, 0);
    until = std::min(until, rows_);
    const Column* c = column >= 0 && column < columns_ && column < baseWidth_ ? StoreOf(column) : nullptr;
    const bool edited = column >= 0 && column < static_cast<Integer>(extraInColumn_.size()) &&
                        extraInColumn_[static_cast<std::size_t>(column)] > 0;
    if (!c || c->coded || edited || !order_.empty()) {
      for (Integer r = from; r < until; ++r) visit(r, CellView(r, column));
      return;
    }
    const Integer stored = std::min<Integer>(until, c->cells);
    const Plain& plain = c->plain();
    const std::uint8_t* length = plain.length.data();
    const char* text = plain.text.data();
    // The offset of the first cell: its block's, and the cells before it in the block.
    std::size_t offset = 0;
    if (from < stored) {
      const std::size_t k = static_cast<std::size_t>(from);
      offset = plain.blockStart[k / kBlock];
      for (std::size_t j = k - k % kBlock; j < k; ++j) offset += length[j] == kLong ? 0 : length[j];
    }
    for (Integer r = from; r < stored; ++r) {
      const std::uint8_t len = length[static_cast<std::size_t>(r)];
      if (len == kLong) {
        visit(r, BaseCell(r, column));
        continue;
      }
      visit(r, std::string_view(text + offset, len));
      offset += len;
    }
    for (Integer r = std::max(from, stored); r < until; ++r) visit(r, std::string_view());
  }

  // The cells of rows from to until - 1 (inside the table), as CellView
  // gives them, of every column: column c's in out[c * (until - from)] on.
  // Rows shown in another order than they are stored (as a sort leaves
  // them) are read in their stored order, each column's store from its
  // start towards its end: for many rows, far apart in memory, that is
  // several times as quick as reading them one after another as shown.
  void RowsCells(Integer from, Integer until, std::string_view* out) const;

  // A column kept as numbers standing for its few distinct texts, for
  // readers that work per text rather than per cell: the count of its
  // non-empty texts, or -1 when the column is kept as plain text or holds
  // cells written since it was read. CellCode is a row's number (0 for the
  // empty text) and CodeText the text of a number; both only for such a
  // column, and until the table is next changed.
  Integer ColumnCodeCount(Integer column) const;
  std::uint32_t CellCode(Integer row, Integer column) const {
    const Column* c = StoreOf(column);
    return c ? CodeAt(*c, StoredRow(row)) : 0;
  }
  std::string_view CodeText(Integer column, std::uint32_t code) const;
  // Whether a coded column's numbers stand for its texts in the order the
  // rows first give them (text 1 in the first non-empty row, and so on), as
  // a build numbers them: true until the rows are reordered.
  bool CodesInRowOrder(Integer column) const { return !Reordered() && ColumnCodeCount(column) >= 0; }
  // Whether the rows show in another order than they are stored (ReorderRows).
  bool Reordered() const { return !order_.empty(); }
  // How many cells of a coded column (ColumnCodeCount at least 0) hold each
  // of its numbers: entry k for number k, 1 to ColumnCodeCount (entry 0 is
  // not kept). Counted as the cells are stored, so that a reader wanting
  // only the counts reads no cell; null for any other column, and for one
  // of fewer than 4,096 rows, whose cells are quickly read.
  const std::uint32_t* CodeCells(Integer column) const;
  // Calls visit(row, CellCode(row, column)) for rows 0 to rows - 1 in turn,
  // reading the numbers one after another rather than each afresh.
  template <typename Visit>
  void VisitCodes(Integer column, Integer rows, Visit&& visit) const {
    VisitCodes(column, 0, rows, visit);
  }
  // The same for rows from to until - 1 alone (a part read on a thread of its own).
  template <typename Visit>
  void VisitCodes(Integer column, Integer from, Integer until, Visit&& visit) const {
    from = std::max<Integer>(from, 0);
    const bool inside = column >= 0 && column < baseWidth_ && column < static_cast<Integer>(base_.size());
    const Column* c = inside ? StoreOf(column) : nullptr;
    if (!c || !order_.empty()) {
      for (Integer r = from; r < until; ++r) visit(r, c && r < rows_ ? CellCode(r, column) : 0u);
      return;
    }
    std::uint64_t local[kFewWords];
    std::size_t words = 0;
    const std::uint64_t* packed = c->CodeWords(local, words);
    const unsigned bits = static_cast<unsigned>(c->bits);
    const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
    std::uint64_t bit = static_cast<std::uint64_t>(from) * bits;
    for (Integer r = from; r < until; ++r, bit += bits) {
      const std::size_t word = static_cast<std::size_t>(bit >> 6);
      const unsigned offset = static_cast<unsigned>(bit & 63);
      std::uint32_t code = 0;
      if (word < words) {
        std::uint64_t v = packed[word] >> offset;
        if (offset + bits > 64 && word + 1 < words) v |= packed[word + 1] << (64 - offset);
        code = static_cast<std::uint32_t>(v & mask);
      }
      visit(r, code);
    }
  }

  // Counts the changes of cells, headings, rows and the column count, so that
  // a reader of the table can tell whether it changed since it last looked.
  std::uint64_t Version() const { return version_; }

  // Bytes held, for the memory estimates of the reader.
  Integer MemoryBytes() const;

 private:
  using Key = std::uint64_t;
  static Key KeyOf(Integer storedRow, Integer column) {
    return (static_cast<Key>(storedRow) << 24) | static_cast<Key>(column);
  }
  // The staged numbers of a column (see Column::staged).
  using Staged = InlineVector<std::uint16_t, 8>;
  // Plain: the text of cell after cell.
  struct Plain {
    // Of blocks that come zeroed: a column joined from parts is sized at
    // once and each part's text written in on its own thread, no pass of
    // zeros before.
    std::vector<char, Platform::LargeBlockAllocator<char>> text;
    std::vector<std::uint8_t> length;       // per cell; kLong: the text is in extra_
    std::vector<std::uint64_t> blockStart;  // offset of cells 0, 16, 32, ...
  };
  // The stores of a column of many cells or texts, or of a plain one, held
  // apart from its record.
  struct Full {
    // Coded: text k is the bytes of pool after text k - 1's up to its own
    // end (poolEnd); text 0 is the empty text. Each cell's number takes
    // bits bits of packed.
    Words packed;
    InlineVector<char, 16> pool;
    // Where text k ends in pool, for k = 1 to CodeCount() - 1, in entry
    // k - 1 (text 1 begins at 0; text 0, the empty one, needs none).
    InlineVector<std::uint32_t, 4> poolEnd;
    // See CodeCells; counted from the first full chunk of staged numbers
    // on (a column of few rows has none, and makes no array for them).
    std::vector<std::uint32_t> cellsOfCode;
    // Open addressing over the texts' keys (see TextKey; 0: an empty
    // slot), at most half full: n keys of eight bytes, then the n slots'
    // codes of two, in one block. A look-up per cell is the reading's main
    // work: the key and the code are read from places known at once, so
    // that the two reads overlap rather than the second waiting for the
    // first, and a key of a text of up to seven bytes is the text itself,
    // so that no text is compared. The slots of a column of ten thousand
    // texts take 320 KB; a column of a few cells and texts has none.
    std::vector<std::uint16_t> slots;
    // Of a plain column alone, which a coded one makes no room for.
    std::unique_ptr<Plain> plain;
    Full() = default;
    Full(const Full& other)
        : packed(other.packed),
          pool(other.pool),
          poolEnd(other.poolEnd),
          cellsOfCode(other.cellsOfCode),
          slots(other.slots),
          plain(other.plain ? std::make_unique<Plain>(*other.plain) : nullptr) {}
    Full& operator=(const Full&) = delete;
  };
  // The bytes a record holds inside itself for a column of few cells and
  // texts, and the most words the numbers of such a column take.
  static constexpr std::size_t kFewInside = 24;
  static constexpr std::size_t kFewWords = 4;
  // The record of a column. The table keeps its columns' records side by
  // side rather than each in a block of its own: a wide table holds a
  // million of them, each of a few cells, so a record is small. A coded
  // column of at most kFewCells cells and kFewCodes texts (each shorter
  // than 256 bytes) keeps them in its few form: the bytes of its numbers,
  // packed as in Full::packed, then each text as its length in a byte and
  // its bytes, inside the record while they fit, else in a block of their
  // own (its room in the first four bytes). Any other column keeps a Full.
  struct Column {
    // The cells a column holds in its own store, one per stored row (a table
    // holds fewer than 2^32 rows).
    std::uint32_t cells = 0;
    std::uint8_t bits = 1;  // of each cell's number
    bool coded : 1 = true;
    // While a build is on, a coded column's latest numbers are kept two
    // bytes each (no column keeps more than 65,535 texts coded), so that
    // adding a cell shifts no bits; they are packed kStageChunk at a time
    // (PackedCells so far, a whole number of chunks) and by EndBuild. Cells
    // are read back only after the build. They are kept in the table's
    // staged_, not here: the record is kept while the table lives.
    bool staged : 1 = false;
    // Whether the column has a store at all: none while every stored cell is
    // empty.
    bool made : 1 = false;
    bool isFull : 1 = false;    // its stores are in full
    bool fewApart : 1 = false;  // its few form is in fewBlock
    std::uint8_t fewTexts = 0;      // of the few form, the empty one not counted
    std::uint8_t fewCodeBytes = 0;  // of the few form's numbers
    union {
      char fewInside[kFewInside];
      char* fewBlock;
      Full* full;
    };
    Column() { std::memset(fewInside, 0, sizeof fewInside); }
    Column(const Column& other) { CopyFrom(other); }
    Column(Column&& other) noexcept { TakeFrom(other); }
    Column& operator=(const Column& other) {
      if (this != &other) {
        Free();
        CopyFrom(other);
      }
      return *this;
    }
    Column& operator=(Column&& other) noexcept {
      if (this != &other) {
        Free();
        TakeFrom(other);
      }
      return *this;
    }
    ~Column() { Free(); }

    // The few form's bytes, and room for count of them (moved apart when
    // they outgrow the record).
    const char* Few() const { return fewApart ? fewBlock + 4 : fewInside; }
    char* Few() { return fewApart ? fewBlock + 4 : fewInside; }
    char* FewRoom(std::size_t count);
    // The few form's bytes of texts.
    std::size_t FewTextBytes() const;
    // Its stores in full, made from the few form when it has one.
    Full& MakeFull();
    const std::vector<std::uint16_t>& slots() const {
      static const std::vector<std::uint16_t> none;
      return isFull ? full->slots : none;
    }
    const std::vector<std::uint32_t>& cellsOfCode() const {
      static const std::vector<std::uint32_t> none;
      return isFull ? full->cellsOfCode : none;
    }
    // A plain column's cells (made by MakePlainPart).
    Plain& plain() { return *full->plain; }
    const Plain& plain() const { return *full->plain; }
    void MakePlainPart() {
      made = true;
      coded = false;
      if (Full& f = MakeFull(); !f.plain) f.plain = std::make_unique<Plain>();
    }
    // The packed numbers as words: a few form's copied into local.
    const std::uint64_t* CodeWords(std::uint64_t (&local)[kFewWords], std::size_t& count) const {
      if (isFull) {
        count = full->packed.size();
        return full->packed.data();
      }
      std::memset(local, 0, sizeof local);
      std::memcpy(local, Few(), fewCodeBytes);
      count = (fewCodeBytes + 7u) / 8u;
      return local;
    }

   private:
    void Free();
    void CopyFrom(const Column& other);
    // All but the stores themselves.
    void TakeFields(const Column& other);
    void TakeFrom(Column& other);
  };
  std::string_view BaseCell(Integer storedRow, Integer column) const;
  void Touch();
  void PutExtra(Integer storedRow, Integer column, std::string_view text);
  void AppendBaseCell(Integer storedRow, Integer column, std::string_view text);
  void AppendPlain(Integer column, std::string_view text);
  void AppendPlain(Column& c, Integer column, std::string_view text);
  // Cells for rows firstRow to firstRow + count - 1 of a column, as
  // AppendBaseCell for each in turn would store them.
  void AppendColumnCells(Integer column, const std::string_view* cells, Integer count, Integer firstRow);
  // Stores cells[0] to cells[count - 1] in a staged coded column; returns
  // how many it stored, fewer than count when a text makes the column too
  // varied to stay coded.
  static Integer AppendStagedCodes(Column& c, Staged& staged, const std::string_view* cells, Integer count);
  // Makes the store of column record c (not made before, so as a new record
  // is) for its first non-empty cell, in stored row storedRow. Made in
  // place: a wide table makes a million of them.
  void MakeColumn(Column& c, Staged& staged, Integer storedRow) const;
  // A column's staged numbers while a build is on.
  Staged& StagedOf(Integer column);
  static std::uint32_t CodeAt(const Column& c, Integer cell);
  static void PutCode(Words& packed, int bits, Integer cell, std::uint32_t code);
  // The same in a column's own store, of either form.
  static void PutCellCode(Column& c, Integer cell, std::uint32_t code);
  // A few form's numbers in count bytes (the texts moved after them).
  static void SetFewCodeBytes(Column& c, std::size_t count);
  // Cells 0 to cells - 1 of a few form, bits wide from now on.
  static void RepackFew(Column& c, Integer cells, int bits);
  static void AddFewText(Column& c, std::string_view text);
  // Widens a coded column's numbers where its new number k needs it.
  static void WidenFor(Column& c, std::uint32_t k, std::uint32_t packedCells);
  static std::string_view PoolText(const Column& c, std::uint32_t code);
  // The number of text in a coded column, adding it when new; false when the
  // column has too many texts to stay coded.
  static bool CodeOf(Column& c, std::string_view text, std::uint32_t& code);
  // The number of a text already in a coded column, or kNoCode.
  static std::uint32_t FindCode(const Column& c, std::string_view text, std::uint64_t key);
  // The same, among the n slots at slots (the column's), of a key whose Spread is spread.
  static std::uint32_t FindCodeIn(const Column& c, const std::uint16_t* slots, std::size_t n, std::string_view text,
                                  std::uint64_t key, std::uint64_t spread);
  // packedCells: those of a staged column (PackedCells), which a new
  // number wider than the others repacks.
  static bool AddCode(Column& c, std::string_view text, std::uint64_t key, std::uint32_t& code,
                      std::uint32_t packedCells = 0);
  // Lets go of a coded column's slots, and makes them again from its texts.
  static void DropSlots(Column& c);
  // A built column's slots are let go of when they are many, or when the
  // column holds at most kFewCodes texts (with the empty one), which a
  // column of few cells finds by comparing them.
  static bool KeepsNoSlots(const Column& c) {
    const std::size_t n = c.slots().size() / 5;
    return n > kKeptSlots || (n > 0 && CodeCount(c) <= kFewCodes);
  }
  static void RestoreSlots(Column& c);
  static void PackStaged(Column& c, Staged& staged);
  // The codes a coded column has given, the empty text's 0 among them.
  static std::uint32_t CodeCount(const Column& c) {
    return c.isFull ? static_cast<std::uint32_t>(c.full->poolEnd.size() + 1) : std::uint32_t{c.fewTexts} + 1;
  }
  // Packs the staged numbers after the packed ones; last: the build ends.
  static void FlushStaged(Column& c, Staged& staged, bool last);
  // The packed numbers of a staged column, bits wide from now on.
  static void RepackStaged(Column& c, std::uint32_t packedCells, int bits);
  // The cells of a staged column that are packed: those before its staged
  // ones.
  static std::uint32_t PackedCells(const Column& c, const Staged& staged) {
    return c.cells - static_cast<std::uint32_t>(staged.size());
  }
  void MakePlain(Integer column);
  // One column of JoinBuilt; long cells go to longCells (stored row, text).
  // The texts are numbered as if numberedAfter cells came before them: a
  // count beyond the first cells a column of nearly every cell a new text
  // is told by (AddCode) numbers every text the parts hold.
  static Column JoinColumn(std::vector<CellTable>& parts, std::size_t column,
                                            std::vector<std::pair<Integer, String>>& longCells, Integer numberedAfter = 0);
  // By number, the first cell of a coded column that holds it.
  static std::vector<std::uint32_t> FirstCellOfCodes(const Column& c);
  // CodeOf for a text whose first cell in the whole column is row.
  static bool CodeOfAt(Column& joined, std::string_view text, Integer row, std::uint32_t& code);
  // JoinColumn's numbering of a file's parts, the first of them at row 0:
  // a numbered part's texts get their joined numbers in renumber, a plain
  // part's cells theirs in cellCodes; false when the joined column has too
  // many texts to stay numbered.
  static bool NumberParts(const std::vector<CellTable>& parts, std::size_t column, Column& joined,
                          std::vector<std::vector<std::uint32_t>>& renumber,
                          std::vector<std::vector<std::uint32_t>>& cellCodes);
  // The joined numbers of the cells of p's plain column, numbered in turn
  // as after rowsBefore rows.
  static bool NumberPlainCells(const CellTable& p, std::size_t column, Column& joined, Integer rowsBefore,
                               std::vector<std::uint32_t>& codes);
  // The plain parts' column 0 (a part may have none) joined, each part's
  // copied in on a thread of its own and let go of there; long cells go to
  // longCells (stored row, text), as JoinColumn gives them.
  static Column JoinPlainParts(std::vector<CellTable>& parts, std::vector<std::pair<Integer, String>>& longCells);
  // StoreNewColumn's cells stored a part of the rows on each thread and the
  // parts joined; false, with nothing changed, where the rows are too few to
  // share out.
  // shownOf: the row each stored row shows at, empty in the stored order.
  // While a part of a column's rows is stored on this thread: the column's
  // cells before the part, which count towards the first cells of the
  // column (AddCode).
  static thread_local Integer cellsBeforePart;
  // Whether the texts of parts' numbered columns (column 0 of each), all
  // numbered in one column as after numberedAfter cells, fit its numbers.
  static bool JoinedTextsFit(const std::vector<CellTable>& parts, Integer numberedAfter);
  bool StoreNewColumnInParts(const std::function<std::string_view(Integer row)>& cellOf,
                             const std::vector<std::uint32_t>& shownOf);
  // Reserves each column's room for the rows the build is expected to reach,
  // so that the stores grow in one step and leave no freed copies behind.
  void ReserveExpected();

  std::uint64_t version_ = 0;
  Integer columns_ = 1;
  Integer baseWidth_ = 0;  // fields per stored row in the buffer
  // In one block, an offset each.
  CompactTexts headings_;
  // By column, a record for each (one not made for a column whose stored
  // cells are all empty).
  std::vector<Column> base_;
  // The record of a column that has a store, or null.
  const Column* StoreOf(Integer column) const {
    const Column& c = base_[static_cast<std::size_t>(column)];
    return c.made ? &c : nullptr;
  }
  Integer rows_ = 0;
  // Shown row -> stored row; empty while the rows are in their stored order.
  std::vector<std::uint32_t> order_;
  Integer StoredRow(Integer row) const { return order_.empty() ? row : order_[static_cast<std::size_t>(row)]; }
  std::unordered_map<Key, String> extra_;
  std::vector<Integer> extraInColumn_;     // how many extra_ entries each column has
  // The widths, and by column whether its heading is still to be measured
  // (empty when none is).
  mutable String columnWidths_;
  mutable std::vector<char> headingPending_;
  mutable Integer headingsPending_ = 0;
  // What headingPending_ holds for a column: its heading, and its cells too,
  // still to be measured.
  static constexpr char kHeadingPending = 1, kCellsPending = 2;
  // Measures what of columns first to last is still to be measured, of
  // what: kHeadingPending, kCellsPending or both; true when a column widened.
  bool FitPending(Integer first, Integer last, char what) const;
  // Fits the cells of columns first to last that are still to be fitted, as
  // they stand, before they change.
  void FitCellsBeforeChange(Integer first, Integer last) {
    if (cellsPending_ > 0) FitPending(first, last, kCellsPending);
  }
  mutable Integer cellsPending_ = 0;
  TextForm form_;
  // The rows the file holds, and by stored row the file's row, kNoFileRow
  // for none; empty while stored row r is the file's row r.
  Integer fileRows_ = 0;
  std::vector<std::uint32_t> fileRowOf_;
  static constexpr std::uint32_t kNoFileRow = 0xFFFFFFFFu;
  std::vector<char> editable_;
  std::vector<char> rightAligned_;
  // Building
  Integer fieldInRow_ = 0;
  Integer storedRows_ = 0;
  Integer expectedBytes_ = 0;  // of the text to come when the build began
  Integer builtBytes_ = 0;     // of the fields so far, a separator each
  Integer expectedRows_ = 0;

  // By column while a build is on, the numbers of its staged cells (see
  // Column::staged); let go of when the build ends.
  std::vector<Staged> staged_;

  static constexpr std::uint8_t kLong = 255;
  static constexpr Integer kBlock = 16;
  static constexpr std::uint32_t kMaxCodes = 65535;
  static constexpr std::uint32_t kEarlyCodes = 16384;  // see AddCode
  static constexpr std::uint32_t kNoCode = 0xFFFFFFFFu;
  static constexpr std::size_t kKeptSlots = 1024;  // see EndBuild
  static constexpr std::uint32_t kFewCodes = 8;     // see AddCode
  static constexpr Integer kFewCells = 64;
  // A few form's text at most (its length in a byte), and its numbers at
  // most: kFewCodes texts take 4 bits each, so that a number lies within
  // two bytes and kFewCells of them within kFewWords words.
  static constexpr std::size_t kFewLongest = 255;
  static_assert(kFewCodes < 16 && kFewCells * 4 <= 64 * static_cast<Integer>(kFewWords));
  // A multiple of 64, so that every chunk's numbers end at a word's end.
  static constexpr std::size_t kStageChunk = 4096;
  // A row block's rows at most, and the fields it aims to hold.
  static constexpr Integer kMaxBlockRows = 256;
  static constexpr Integer kBlockCells = 4096;
  bool building_ = false;
};

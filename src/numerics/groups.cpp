#include "numerics/groups.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <cmath>
#include <limits>

#include "numerics/descriptive.h"
#include "platform/paintguard.h"
#include "platform/text.h"

namespace Numerics {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The values of each level, exactly as extracting the variable within each
// level in turn gives them (present, inside the slice, in observation
// order), gathered in two passes over the observations instead of one per
// level: the first counts each level's values, so that the second fills
// arrays of their final size.
std::vector<std::vector<double>> ValuesByLevel(const DataWindow& data, Integer variable, Integer category,
                                               Integer levels) {
  if (levels < 1) return std::vector<std::vector<double>>(1, std::vector<double>(1, 0.0));
  // The rows of the flags and codes are looked up once: the loops below run
  // over every observation, twice.
  const bool usable = variable >= 1 && variable <= data.Present.Rows() && category >= 0 && category <= data.Code.Rows();
  const Integer last = usable ? std::min({data.Observations, data.Present.Columns(), data.Code.Columns(),
                                          static_cast<Integer>(data.Sliced.size()) - 1})
                              : 0;
  const FlagGrid::RowView present = usable ? data.Present.Row(variable) : FlagGrid::RowView();
  const PackedCodes::RowView code = usable ? data.Code.Row(category) : PackedCodes::RowView();
  auto levelAt = [&](Integer i) -> Integer {
    if (i > last || !present(i) || !data.InSlice(i)) return 0;
    const Integer level = code(i);
    return level >= 1 && level <= levels ? level : 0;
  };
  std::vector<Integer> counts(static_cast<std::size_t>(levels) + 1, 0);
  for (Integer i = 1; i <= data.Observations; ++i) ++counts[static_cast<std::size_t>(levelAt(i))];
  std::vector<std::vector<double>> byLevel(static_cast<std::size_t>(levels) + 1);
  for (Integer level = 0; level <= levels; ++level) {
    auto& values = byLevel[static_cast<std::size_t>(level)];
    values.reserve(static_cast<std::size_t>(level == 0 ? 0 : counts[static_cast<std::size_t>(level)]) + 1);
    values.push_back(0.0);
  }
  for (Integer i = 1; i <= data.Observations; ++i) {
    const Integer level = levelAt(i);
    if (level == 0) continue;
    byLevel[static_cast<std::size_t>(level)].push_back(data.Value(variable, i));
  }
  return byLevel;
}

}  // namespace

void GroupCounts(const DataWindow& data, Integer category, Integer weight, std::vector<double>& counts) {
  Platform::NotInPaint("Numerics::GroupCounts");
  Integer levels = data.LevelCount(category);
  counts.assign(static_cast<std::size_t>(levels) + 1, 0.0);
  for (Integer i = 1; i <= data.Observations; ++i) {
    Integer level = data.CodeOf(category, i);
    if (level < 1 || level > levels) continue;
    if (data.CategoricalText(category, i).empty() || !data.InSlice(i)) continue;
    if (weight >= 1) {
      if (data.IsPresent(weight, i)) counts[static_cast<std::size_t>(level)] += data.Value(weight, i);
    } else {
      counts[static_cast<std::size_t>(level)] += 1;
    }
  }
}

void GroupMeans(const DataWindow& data, Integer variable, Integer category, std::vector<double>& means) {
  Platform::NotInPaint("Numerics::GroupMeans");
  Integer levels = data.LevelCount(category);
  means.assign(static_cast<std::size_t>(levels) + 1, 0.0);
  auto byLevel = ValuesByLevel(data, variable, category, levels);
  for (Integer level = 1; level <= levels; ++level)
    means[static_cast<std::size_t>(level)] = Mean(byLevel[static_cast<std::size_t>(level)]);
}

void GroupStats(const DataWindow& data, Integer variable, Integer category, std::vector<Integer>& counts,
                std::vector<double>& means, std::vector<double>& deviations) {
  Platform::NotInPaint("Numerics::GroupStats");
  Integer levels = data.LevelCount(category);
  counts.assign(static_cast<std::size_t>(levels) + 1, 0);
  means.assign(static_cast<std::size_t>(levels) + 1, 0.0);
  deviations.assign(static_cast<std::size_t>(levels) + 1, 0.0);
  auto byLevel = ValuesByLevel(data, variable, category, levels);
  for (Integer level = 1; level <= levels; ++level) {
    const auto& values = byLevel[static_cast<std::size_t>(level)];
    std::size_t l = static_cast<std::size_t>(level);
    counts[l] = static_cast<Integer>(values.size()) - 1;
    means[l] = Mean(values);
    // One value has no spread to estimate; a stale number must not stand in.
    deviations[l] = counts[l] > 1 ? StandardDeviation(values) : kNaN;
  }
}

double CorrelationJK(const DataWindow& data, Integer xVariable, Integer yVariable) {
  Platform::NotInPaint("Numerics::CorrelationJK");
  // Two passes: the sums of squares and products are taken about the means,
  // since the raw-sum form cancels away every digit for values far from 0.
  double n = 0, sx = 0, sy = 0;
  for (Integer i = 1; i <= data.Observations; ++i) {
    if (!data.IsPresent(xVariable, i) || !data.IsPresent(yVariable, i)) continue;
    n += 1;
    sx += data.Value(xVariable, i);
    sy += data.Value(yVariable, i);
  }
  double mx = sx / n, my = sy / n;
  double sxx = 0, syy = 0, sxy = 0;
  for (Integer i = 1; i <= data.Observations; ++i) {
    if (!data.IsPresent(xVariable, i) || !data.IsPresent(yVariable, i)) continue;
    double dx = data.Value(xVariable, i) - mx;
    double dy = data.Value(yVariable, i) - my;
    sxx += dx * dx;
    syy += dy * dy;
    sxy += dx * dy;
  }
  double deviationX = std::sqrt(sxx / (n - 1));
  double deviationY = std::sqrt(syy / (n - 1));
  return sxy / ((n - 1) * deviationX * deviationY);
}

namespace {

Integer ColumnOf(const DataWindow& data, const String& heading) {
  const CellTable& table = data.DataBox();
  for (Integer c = 0; c < table.ColumnCount(); ++c)
    if (Platform::SameText(heading, table.Heading(c))) return c;
  return -1;
}

}  // namespace

String Observation(const DataWindow& data, Integer observation, const String& heading) {
  Integer column = ColumnOf(data, heading);
  if (column < 0) return String();
  return data.DataBox().Cell(observation - 1, column);
}

void GetGroups(const DataWindow& data, const String& heading, std::vector<String>& groups) {
  Platform::NotInPaint("Numerics::GetGroups");
  GroupCollector collector(heading);
  collector.Step(data, data.Observations);
  groups = std::move(collector.Groups());
}

Integer TextNumbers::Find(std::string_view text) const {
  if (slots_.empty()) return 0;
  return slots_[SlotOf(text, Hash(text))].number;
}

std::size_t TextNumbers::SlotOf(std::string_view text, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  const auto high = static_cast<std::uint32_t>(hash >> 32);
  for (std::size_t at = static_cast<std::size_t>(hash) & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.number == 0 || (slot.hash == high && texts_[slot.number] == text)) return at;
  }
}

std::uint64_t TextNumbers::Hash(std::string_view text) { return std::hash<std::string_view>()(text); }

void TextNumbers::Prefetch(std::uint64_t hash) const {
  if (!slots_.empty()) __builtin_prefetch(&slots_[static_cast<std::size_t>(hash) & (slots_.size() - 1)]);
}

bool TextNumbers::Add(std::string_view text) { return Add(text, Hash(text)); }

bool TextNumbers::Add(std::string_view text, std::uint64_t hash) {
  if (2 * (texts_.size() + 1) > slots_.size()) Grow(std::max<std::size_t>(64, 2 * slots_.size()));
  Slot& slot = slots_[SlotOf(text, hash)];
  if (slot.number != 0) return false;
  slot = {static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(hash >> 32)};
  texts_.emplace_back(text);
  hashes_.push_back(hash);
  return true;
}

void TextNumbers::Reserve(std::size_t texts) {
  if (2 * (texts + 1) > slots_.size()) Grow(std::bit_ceil(2 * (texts + 1)));
}

void TextNumbers::Grow(std::size_t slots) {
  slots_.assign(slots, Slot());
  const std::size_t mask = slots - 1;
  for (std::size_t k = 1; k < texts_.size(); ++k) {
    std::size_t at = static_cast<std::size_t>(hashes_[k]) & mask;
    while (slots_[at].number != 0) at = (at + 1) & mask;
    slots_[at] = {static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(hashes_[k] >> 32)};
  }
}

void TextNumbers::Clear() { *this = TextNumbers(); }

void GroupCollector::Start(const DataWindow& data) {
  started_ = true;
  groups_.assign(1, String());
  numberOf_.Clear();
  numbered_ = false;
  met_.clear();
  const CellTable& table = data.DataBox();
  column_ = ColumnOf(data, heading_);
  version_ = table.Version();
  rows_ = data.Observations;
  next_ = rows_;
  if (column_ < 0) return;
  // A column kept as numbers in the order its rows first give them, with
  // the count of each, has its texts in order already: no row is read.
  const Integer codes = table.ColumnCodeCount(column_);
  const std::uint32_t* cells = codes > 0 ? table.CodeCells(column_) : nullptr;
  if (cells && table.CodesInRowOrder(column_) && table.RowCount() == rows_) {
    for (Integer code = 1; code <= codes; ++code) {
      const auto k = static_cast<std::uint32_t>(code);
      const String text(table.CodeText(column_, k));
      if (cells[k] > 0 && !text.empty() && numberOf_.Add(Platform::ToLower(text))) groups_.push_back(text);
    }
    return;
  }
  next_ = 0;
  // A text column the data set numbered when it classified it: each row's
  // number is read, and a text looked up only where its number is new,
  // once for each distinct text instead of once for each row.
  const LevelDictionary* levels = data.CellTextsNumbered(column_);
  numbered_ = levels != nullptr;
  met_.assign(levels ? static_cast<std::size_t>(levels->Count()) + 1 : 0, 0);
  // Room for as many texts as rows (or texts numbered), up to a million,
  // made at once: a table of a million texts made again as it grows would
  // hold up the step that grows it.
  numberOf_.Reserve(static_cast<std::size_t>(std::min({rows_, Integer{1} << 20, levels ? levels->Count() : rows_})));
}

namespace {

// A cell's text in small letters (ASCII ones turned at once).
void LowerInto(std::string_view cell, String& lower) {
  lower.assign(cell);
  if (std::all_of(cell.begin(), cell.end(), [](char c) { return static_cast<unsigned char>(c) < 128; })) {
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  } else {
    lower = Platform::ToLower(lower);
  }
}

}  // namespace

bool GroupCollector::Step(const DataWindow& data, Integer rows) {
  const CellTable& table = data.DataBox();
  if (!started_ || table.Version() != version_ || data.Observations != rows_) Start(data);
  rows = std::max<Integer>(rows, 1);
  const LevelDictionary* levels = numbered_ ? data.CellTextsNumbered(column_) : nullptr;
  if (levels && static_cast<std::size_t>(levels->Count()) + 1 == met_.size()) {
    // A number read costs about a sixteenth of a text looked up: a step
    // reads as many more numbers as the texts new to it leave time for.
    for (Integer spent = 0; next_ < rows_ && spent < rows * kNumbersPerRow;) {
      const Integer until = std::min(rows_, next_ + rows);
      spent += until - next_ + kNumbersPerRow * ReadNumbers(table, *levels, next_, until);
      next_ = until;
    }
  } else {
    // The numbering went since the start (the table's version would tell a
    // change of its cells): every row is read again from its cell.
    if (numbered_) {
      numbered_ = false;
      groups_.assign(1, String());
      numberOf_.Clear();
      next_ = 0;
    }
    const Integer until = std::min(rows_, next_ + rows);
    ReadCells(table, next_, until);
    next_ = std::max(next_, until);
  }
  return next_ >= rows_;
}

Integer GroupCollector::ReadNumbers(const CellTable& table, const LevelDictionary& levels, Integer from,
                                    Integer until) {
  String lower;
  Integer met = 0;
  // Observation i is row i - 1.
  levels.VisitNumbers(table, from + 1, until, [&](Integer, std::uint32_t number) {
    if (number == 0 || met_[number]) return;
    met_[number] = 1;
    ++met;
    const std::string_view text = levels.Text(number);
    LowerInto(text, lower);
    if (numberOf_.Add(lower)) groups_.emplace_back(text);
  });
  return met;
}

void GroupCollector::ReadCells(const CellTable& table, Integer from, Integer until) {
  // Texts seen so far, by their lower-case form: one look-up per row instead
  // of a comparison with every text found before. The rows are looked up a
  // batch at a time, the place of each in the table asked for from memory
  // before the first is compared: a table of a million texts lies far
  // outside the caches.
  constexpr std::size_t kBatch = 16;
  struct Row {
    String cell, lower;
    std::uint64_t hash = 0;
  };
  std::array<Row, kBatch> batch;
  std::size_t waiting = 0;
  auto lookUp = [&] {
    for (std::size_t k = 0; k < waiting; ++k)
      if (numberOf_.Add(batch[k].lower, batch[k].hash)) groups_.push_back(batch[k].cell);
    waiting = 0;
  };
  table.VisitColumnRows(column_, from, until, [&](Integer, std::string_view cell) {
    if (cell.empty()) return;
    Row& row = batch[waiting];
    row.cell.assign(cell);
    LowerInto(cell, row.lower);
    row.hash = TextNumbers::Hash(row.lower);
    numberOf_.Prefetch(row.hash);
    if (++waiting == kBatch) lookUp();
  });
  lookUp();
}

}  // namespace Numerics

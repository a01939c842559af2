#include "data/partnumbering.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

#include "data/hashconstants.h"
#include "data/numbercell.h"

namespace {

constexpr std::uint64_t kNoRow = std::numeric_limits<std::uint64_t>::max();

using HashConstants::Spread;

// The distinct keys found, (first row, slot), in the order of their first
// rows, which are distinct: a radix sort of the rows, eleven bits a pass, as
// many passes as rows below rows need.
void SortByFirstRow(std::vector<std::pair<std::uint64_t, std::size_t>>& found, std::uint64_t rows) {
  constexpr int kBits = 11;
  constexpr std::size_t kDigits = std::size_t{1} << kBits;
  std::vector<std::pair<std::uint64_t, std::size_t>> other(found.size());
  for (int shift = 0; shift < 64 && (rows - 1) >> shift != 0; shift += kBits) {
    std::vector<std::size_t> start(kDigits + 1, 0);
    for (const auto& f : found) ++start[((f.first >> shift) & (kDigits - 1)) + 1];
    for (std::size_t d = 1; d <= kDigits; ++d) start[d] += start[d - 1];
    for (const auto& f : found) other[start[(f.first >> shift) & (kDigits - 1)]++] = f;
    found.swap(other);
  }
}

}  // namespace

PartNumbering::PartNumbering(const CellTable& table, Integer column, Integer rows, Integer parts,
                             Integer distinctAtLeast, const NumberShape* shape)
    : table_(table), column_(column), rows_(std::max<Integer>(rows, 0)), parts_(std::max<Integer>(parts, 1)) {
  const std::size_t known = static_cast<std::size_t>(std::max<Integer>(distinctAtLeast, 0));
  if (shape && shape->TellsTextsApart()) {
    // The span of whole numbers, if short: at most four slots for each
    // number known, so that the array is no larger than a table would be.
    const double power = std::pow(10.0, shape->Decimals);
    const double least = std::round(shape->Least * power), most = std::round(shape->Most * power);
    const double span = most - least + 1;
    if (std::fabs(least) < 0x1p49 && std::fabs(most) < 0x1p49 && span <= static_cast<double>(4 * known + 4096)) {
      span_ = static_cast<std::size_t>(span);
      least_ = static_cast<std::int64_t>(least);
      decimals_ = shape->Decimals;
      firsts_ = std::make_unique<std::atomic<std::uint64_t>[]>(span_);
      for (std::size_t k = 0; k < span_; ++k) firsts_[k].store(kNoRow, std::memory_order_relaxed);
      mask_ = span_ - 1;
      capacity_ = span_;
      return;
    }
  }
  // Room for half as many texts again as the numbers known, for texts that
  // write one number in two ways ("1.5", "1.50"); at most three quarters
  // full.
  capacity_ = known + known / 2 + 1024;
  // Each part may add one key after the count reached the capacity: room
  // for those too, so that a probe always ends at an empty slot.
  const std::size_t slots = std::bit_ceil(capacity_ + capacity_ / 3 + static_cast<std::size_t>(parts_) + 1);
  mask_ = slots - 1;
  keys_ = std::make_unique<std::atomic<std::uint64_t>[]>(slots);
  firsts_ = std::make_unique<std::atomic<std::uint64_t>[]>(slots);
  for (std::size_t k = 0; k < slots; ++k) {
    keys_[k].store(0, std::memory_order_relaxed);
    firsts_[k].store(kNoRow, std::memory_order_relaxed);
  }
}

bool PartNumbering::SlotOf(std::uint64_t key, std::size_t& pos) {
  if (span_ > 0) {
    std::int64_t scaled = 0;
    if (!NumberShape::Scaled(key, decimals_, scaled)) return false;
    const std::int64_t k = scaled - least_;
    if (k < 0 || static_cast<std::uint64_t>(k) >= span_) return false;
    pos = static_cast<std::size_t>(k);
    return true;
  }
  if (key == 0) return false;
  pos = Spread(key) & mask_;
  for (;;) {
    std::uint64_t there = keys_[pos].load(std::memory_order_relaxed);
    if (there == 0) {
      if (count_.load(std::memory_order_relaxed) >= capacity_) return false;
      if (keys_[pos].compare_exchange_strong(there, key, std::memory_order_relaxed)) {
        count_.fetch_add(1, std::memory_order_relaxed);
        return true;
      }
      // Another part took the slot meanwhile: there is its key now.
    }
    if (there == key) return true;
    pos = (pos + 1) & mask_;
  }
}

void PartNumbering::UseValues(const Double* values, FlagGrid::RowView present) {
  values_ = values;
  present_ = present;
}

bool PartNumbering::ValueSlot(Double value, std::size_t& pos) const {
  // A value is its text's whole number over 10^decimals, correctly rounded:
  // below 2^49, times the power it is within a quarter of that whole
  // number, which rounding gives back exactly.
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const double k = std::round(value * kPowers[decimals_]) - static_cast<double>(least_);
  if (!(k >= 0 && k < static_cast<double>(span_))) return false;
  pos = static_cast<std::size_t>(k);
  return true;
}

void PartNumbering::NoteRow(std::size_t pos, Integer r) {
  // The earliest row any part found the key in.
  const std::uint64_t row = static_cast<std::uint64_t>(r);
  std::uint64_t first = firsts_[pos].load(std::memory_order_relaxed);
  while (row < first) {
    if (firsts_[pos].compare_exchange_weak(first, row, std::memory_order_relaxed)) {
      // Placed by its whole number, a text is counted as its slot is first taken.
      if (span_ > 0 && first == kNoRow) count_.fetch_add(1, std::memory_order_relaxed);
      break;
    }
  }
}

void PartNumbering::KeepSlots() {
  // The slots of a table of keys are fewer than 2^32 (its capacity is a
  // bound on the distinct numbers of a grouping column).
  if (span_ == 0 && mask_ < kNoSlot) slotOfRow_.resize(static_cast<std::size_t>(rows_));
}

void PartNumbering::Gather(Integer part) {
  if (values_ && span_ > 0) {
    for (Integer r = Bound(part); r < Bound(part + 1); ++r) {
      if (!present_(r + 1)) continue;
      std::size_t pos = 0;
      if (!ValueSlot(values_[r + 1], pos)) {
        unsure_ = true;
        return;
      }
      NoteRow(pos, r);
    }
    return;
  }
  bool stop = false;
  std::uint32_t* slotOf = slotOfRow_.empty() ? nullptr : slotOfRow_.data();
  // Row r's cell, a number when number, of key.
  auto take = [&](Integer r, bool number, std::uint64_t key) {
    if (!number) {
      if (slotOf) slotOf[r] = kNoSlot;
      return;
    }
    std::size_t pos = 0;
    if (((r & 4095) == 0 && unsure_.load(std::memory_order_relaxed)) || !SlotOf(key, pos)) {
      unsure_ = true;
      stop = true;
      return;
    }
    if (slotOf) slotOf[r] = static_cast<std::uint32_t>(pos);
    NoteRow(pos, r);
  };
  if (keysOfRows_ && values_) {
    for (Integer r = Bound(part); r < Bound(part + 1) && !stop; ++r) {
      const bool number = present_(r + 1);
      take(r, number, number ? keysOfRows_[r] : 0);
    }
    return;
  }
  table_.VisitColumnRows(column_, Bound(part), Bound(part + 1), [&](Integer r, std::string_view cell) {
    if (stop) return;
    Double value = 0;
    std::uint64_t key = 0;
    const bool number = ParseNumberCell(cell, value, key);
    take(r, number, key);
  });
}

PartNumbering::Outcome PartNumbering::Merge(LevelDictionary& levels, Integer limit) {
  const std::size_t count = count_.load();
  if (count > static_cast<std::size_t>(std::max<Integer>(limit, 0))) {
    levels.Clear();
    return Outcome::Many;
  }
  if (unsure_) return Outcome::Unsure;
  std::vector<std::pair<std::uint64_t, std::size_t>> found;  // first row, slot
  found.reserve(count);
  for (std::size_t pos = 0; pos <= mask_; ++pos) {
    const std::uint64_t first = firsts_[pos].load(std::memory_order_relaxed);
    if (span_ > 0 ? first != kNoRow : keys_[pos].load(std::memory_order_relaxed) != 0) found.emplace_back(first, pos);
  }
  SortByFirstRow(found, static_cast<std::uint64_t>(rows_));
  // The keys are distinct: each is numbered by its place in that order,
  // with the text at its first row.
  std::size_t chars = 0;
  for (const auto& [row, pos] : found) chars += table_.CellView(static_cast<Integer>(row), column_).size();
  levels.StartKeyedTexts(static_cast<Integer>(found.size()), chars);
  for (std::size_t k = 0; k < found.size(); ++k) {
    levels.AddKeyedText(table_.CellView(static_cast<Integer>(found[k].first), column_));
    firsts_[found[k].second].store(k + 1, std::memory_order_relaxed);
  }
  levels.PrepareFor(static_cast<std::uint32_t>(levels.Count()));
  return Outcome::Few;
}

std::size_t PartNumbering::Find(std::uint64_t key) const {
  if (span_ > 0) {
    // Every key was placed while gathering, or the column would be unsure.
    std::int64_t scaled = 0;
    NumberShape::Scaled(key, decimals_, scaled);
    return static_cast<std::size_t>(scaled - least_);
  }
  std::size_t pos = Spread(key) & mask_;
  while (keys_[pos].load(std::memory_order_relaxed) != key) pos = (pos + 1) & mask_;
  return pos;
}

void PartNumbering::Write(Integer part, LevelDictionary& levels) const {
  if (values_ && span_ > 0) {
    // Every value was placed while gathering, or the column would be unsure.
    for (Integer r = Bound(part); r < Bound(part + 1); ++r) {
      std::size_t pos = 0;
      if (present_(r + 1) && ValueSlot(values_[r + 1], pos))
        levels.Set(r + 1, static_cast<std::uint32_t>(firsts_[pos].load(std::memory_order_relaxed)));
    }
    return;
  }
  if (!slotOfRow_.empty()) {
    for (Integer r = Bound(part); r < Bound(part + 1); ++r)
      if (const std::uint32_t pos = slotOfRow_[static_cast<std::size_t>(r)]; pos != kNoSlot)
        levels.Set(r + 1, static_cast<std::uint32_t>(firsts_[pos].load(std::memory_order_relaxed)));
    return;
  }
  table_.VisitColumnRows(column_, Bound(part), Bound(part + 1), [&](Integer r, std::string_view cell) {
    Double value = 0;
    std::uint64_t key = 0;
    if (!ParseNumberCell(cell, value, key)) return;
    levels.Set(r + 1, static_cast<std::uint32_t>(firsts_[Find(key)].load(std::memory_order_relaxed)));
  });
}

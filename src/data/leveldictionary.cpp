#include "data/leveldictionary.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>

#include "data/hashconstants.h"
#include "data/numbercell.h"
#include "data/workers.h"
#include "platform/memory.h"

std::uint64_t HashText(std::string_view text) {
  std::uint64_t h = HashConstants::kGoldenRatio ^ (text.size() * HashConstants::kLengthMix);
  const char* p = text.data();
  std::size_t n = text.size();
  auto mix = [&](std::uint64_t k) {
    h ^= k;
    h *= HashConstants::kFirstMix;
    h ^= h >> 31;
  };
  while (n >= 8) {
    std::uint64_t k;
    std::memcpy(&k, p, 8);
    mix(k);
    p += 8;
    n -= 8;
  }
  if (n > 0) {
    std::uint64_t k = 0;
    std::memcpy(&k, p, n);
    mix(k);
  }
  h ^= h >> 29;
  h *= HashConstants::kSecondMix;
  h ^= h >> 32;
  return h;
}

void LevelDictionary::Reset(Integer observations) {
  Clear();
  // The numbers' array is made at the first Set: a column whose table codes
  // serve never needs it.
  observations_ = observations;
}

void LevelDictionary::UseTableCodes(Integer column, std::vector<std::uint32_t> numberOfCode) {
  column_ = column;
  numberOfCode_ = std::move(numberOfCode);
  width_ = 1;
  decltype(narrow_)().swap(narrow_);
  decltype(mid_)().swap(mid_);
  decltype(wide_)().swap(wide_);
  std::vector<Edit>().swap(edited_);
  maybeUnused_ = 0;
}

void LevelDictionary::SetEdited(Integer i, std::string_view text) {
  if (i < 1 || i > observations_) return;
  const std::uint32_t number = text.empty() ? 0 : NumberForEdit(text);
  ++maybeUnused_;
  if (column_ < 0) return Set(i, number);
  auto at = std::lower_bound(edited_.begin(), edited_.end(), i, [](const Edit& e, Integer k) { return e.observation < k; });
  if (at != edited_.end() && at->observation == i) at->number = number;
  else edited_.insert(at, Edit{i, number});
}

std::uint32_t LevelDictionary::NumberForEdit(std::string_view text) {
  if (!finished_) return Intern(text);
  // The texts are distinct: a part that finds it has found the one. A
  // text interned by its key is a number cell's, which Intern never gives.
  const Integer texts = static_cast<Integer>(Texts());
  const Integer parts = Workers::PartsFor(texts, 65536);
  std::atomic<std::uint32_t> found{0};
  Workers::RunOver(texts, parts, [&](Integer p) {
    for (Integer k = std::max<Integer>(1, texts * p / parts); k < texts * (p + 1) / parts; ++k) {
      const auto number = static_cast<std::uint32_t>(k);
      if (!byKey_[static_cast<std::size_t>(k)] && Text(number) == text) {
        found.store(number, std::memory_order_relaxed);
        return;
      }
    }
  });
  if (const std::uint32_t number = found.load(); number != 0) return number;
  if (Texts() >= kByKey) throw std::length_error("too many texts");
  chars_.insert(chars_.end(), text.begin(), text.end());
  start_.push_back(chars_.size());
  byKey_.push_back(false);
  return static_cast<std::uint32_t>(Texts() - 1);
}

bool LevelDictionary::CanCountEveryObservation(const CellTable& table) const {
  return column_ >= 0 && observations_ == table.RowCount() && table.CodesInRowOrder(column_) &&
         table.CodeCells(column_) != nullptr && static_cast<Integer>(numberOfCode_.size()) > table.ColumnCodeCount(column_);
}

void LevelDictionary::CountEveryObservation(const CellTable& table, std::vector<std::uint32_t>& counts,
                                            std::vector<std::uint32_t>& firstSeen) const {
  const std::uint32_t* cells = table.CodeCells(column_);
  const Integer codes = table.ColumnCodeCount(column_);
  // Code k first stands in a later row than code k - 1: the numbers in the
  // order of their least codes are in the order of their first rows.
  for (Integer code = 1; code <= codes; ++code) {
    const std::uint32_t number = numberOfCode_[static_cast<std::size_t>(code)];
    const std::uint32_t n = cells[code];
    if (number == 0 || n == 0) continue;
    if (counts[number] == 0) firstSeen.push_back(number);
    counts[number] += n;
  }
}

void LevelDictionary::Clear() {
  const bool large = Texts() > 65536;
  observations_ = 0;
  std::vector<char>().swap(chars_);
  start_.assign(2, 0);
  start_.shrink_to_fit();
  hashes_.assign(1, 0);
  hashes_.shrink_to_fit();
  heads_.assign(1, Head());
  heads_.shrink_to_fit();
  std::vector<Slot>().swap(slots_);
  finished_ = false;
  std::vector<bool>().swap(byKey_);
  width_ = 1;
  decltype(narrow_)().swap(narrow_);
  column_ = -1;
  std::vector<std::uint32_t>().swap(numberOfCode_);
  decltype(mid_)().swap(mid_);
  decltype(wide_)().swap(wide_);
  std::vector<Edit>().swap(edited_);
  maybeUnused_ = 0;
  // A large dictionary given up (a column with too many texts to group by)
  // leaves megabytes of small freed blocks in the heap: hand their pages
  // back, or the arrays built next cannot use them and the heap only grows.
  if (large) Platform::ReturnFreedMemory();
}

void LevelDictionary::Reserve(Integer texts) {
  if (finished_) RestoreLookups();
  const std::size_t wanted = static_cast<std::size_t>(std::max<Integer>(texts, 0)) + 1;
  start_.reserve(wanted + 1);
  hashes_.reserve(wanted);
  heads_.reserve(wanted);
  // At most half full, as the growing keeps it.
  while (slots_.size() < wanted * 2) GrowSlots();
}

void LevelDictionary::GrowSlots() {
  // A sparse table keeps the probes short: at most half full after the
  // growth, however many texts are there already.
  std::size_t size = slots_.empty() ? 32 : slots_.size() * 2;
  while (size < Texts() * 2) size *= 2;
  std::vector<Slot> slots(size);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t k = 1; k < Texts(); ++k) {
    std::size_t pos = hashes_[k] & mask;
    while (slots[pos].number != 0) pos = (pos + 1) & mask;
    slots[pos] = {hashes_[k], static_cast<std::uint32_t>(k) | (heads_[k].size == kKeySize ? kByKey : 0)};
  }
  slots_.swap(slots);
}

std::uint32_t LevelDictionary::AddText(std::string_view text, std::uint64_t h, const Head& head, std::size_t pos,
                                       std::uint32_t byKey) {
  if (Texts() >= kByKey) throw std::length_error("too many texts");
  const std::uint32_t k = static_cast<std::uint32_t>(Texts());
  chars_.insert(chars_.end(), text.begin(), text.end());
  start_.push_back(chars_.size());
  hashes_.push_back(h);
  heads_.push_back(head);
  slots_[pos] = {h, k | byKey};
  return k;
}

namespace {

// The hash of a text interned by its key: each step can be undone, so keys
// of one hash are one.
std::uint64_t KeyHash(std::uint64_t key) {
  std::uint64_t h = key * HashConstants::kFirstMix;
  h ^= h >> 31;
  h *= HashConstants::kSecondMix;
  h ^= h >> 32;
  return h;
}

}  // namespace

void LevelDictionary::StartKeyedTexts(Integer count, std::size_t chars) {
  const std::size_t texts = static_cast<std::size_t>(std::max<Integer>(count, 0)) + 1;
  if (texts > kByKey) throw std::length_error("too many texts");
  std::vector<char>().swap(chars_);
  chars_.reserve(chars);
  start_.assign(2, 0);
  start_.reserve(texts + 1);
  std::vector<std::uint64_t>().swap(hashes_);
  std::vector<Head>().swap(heads_);
  std::vector<Slot>().swap(slots_);
  byKey_.assign(1, false);
  byKey_.reserve(texts);
  finished_ = true;
}

void LevelDictionary::AddKeyedText(std::string_view text) {
  if (Texts() >= kByKey) throw std::length_error("too many texts");
  chars_.insert(chars_.end(), text.begin(), text.end());
  start_.push_back(chars_.size());
  byKey_.push_back(true);
}

void LevelDictionary::FinishNumbering() {
  if (finished_ || Texts() <= 4096) return;
  byKey_.assign(Texts(), false);
  for (std::size_t k = 1; k < Texts(); ++k) byKey_[k] = heads_[k].size == kKeySize;
  std::vector<std::uint64_t>().swap(hashes_);
  std::vector<Head>().swap(heads_);
  std::vector<Slot>().swap(slots_);
  // The room the growing left over.
  chars_.shrink_to_fit();
  start_.shrink_to_fit();
  finished_ = true;
}

void LevelDictionary::RestoreLookups() {
  finished_ = false;
  hashes_.assign(1, 0);
  heads_.assign(1, Head());
  hashes_.reserve(Texts());
  heads_.reserve(Texts());
  for (std::size_t k = 1; k < Texts(); ++k) {
    Head head;
    std::uint64_t h;
    if (byKey_[k]) {
      // A keyed text is a number cell's own text: it gives its key again.
      Double value = 0;
      ParseNumberCell(Text(static_cast<std::uint32_t>(k)), value, head.a);
      head.size = kKeySize;
      h = KeyHash(head.a);
    } else {
      h = TextHead(Text(static_cast<std::uint32_t>(k)), head);
    }
    hashes_.push_back(h);
    heads_.push_back(head);
  }
  std::vector<bool>().swap(byKey_);
  std::vector<Slot>().swap(slots_);
  GrowSlots();
}

std::uint64_t LevelDictionary::TextHead(std::string_view text, Head& head) {
  head.size = text.size();
  // Overlapping loads: given the size they still tell every text apart.
  const char* p = text.data();
  const std::size_t n = text.size();
  if (n >= 8) {
    std::memcpy(&head.a, p, 8);
    std::memcpy(&head.b, p + (n <= 16 ? n - 8 : 8), 8);
  } else if (n >= 4) {
    std::uint32_t lo, hi;
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + n - 4, 4);
    head.a = lo | (static_cast<std::uint64_t>(hi) << 32);
  } else {
    head.a = static_cast<unsigned char>(p[0]) | (static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8) |
             (static_cast<std::uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16);
  }
  if (text.size() > 16) return HashText(text);
  std::uint64_t h = (head.a ^ (head.size * HashConstants::kGoldenRatio)) * HashConstants::kFirstMix;
  h ^= (h >> 31) ^ head.b;
  h *= HashConstants::kSecondMix;
  h ^= h >> 32;
  return h;
}

std::uint32_t LevelDictionary::Intern(std::string_view text) {
  if (text.empty()) return 0;
  if (finished_) RestoreLookups();
  if ((Texts() + 1) * 2 > slots_.size()) GrowSlots();
  Head head;
  const std::uint64_t h = TextHead(text, head);
  const std::size_t mask = slots_.size() - 1;
  std::size_t pos = h & mask;
  for (;;) {
    const Slot& slot = slots_[pos];
    if (slot.number == 0) break;
    if (slot.hash == h && (slot.number & kByKey) == 0) {
      const std::uint32_t k = slot.number;
      const Head& other = heads_[k];
      if (other.a == head.a && other.b == head.b && other.size == head.size && (text.size() <= 16 || Text(k) == text))
        return k;
    }
    pos = (pos + 1) & mask;
  }
  return AddText(text, h, head, pos, 0);
}

std::uint32_t LevelDictionary::InternKey(std::uint64_t key, std::string_view text) {
  if (text.empty()) return 0;
  if (finished_) RestoreLookups();
  if ((Texts() + 1) * 2 > slots_.size()) GrowSlots();
  Head head;
  head.a = key;
  head.size = kKeySize;
  const std::uint64_t h = KeyHash(key);
  const std::size_t mask = slots_.size() - 1;
  std::size_t pos = h & mask;
  for (;;) {
    const Slot& slot = slots_[pos];
    if (slot.number == 0) break;
    if (slot.hash == h && (slot.number & kByKey) != 0) return slot.number & ~kByKey;
    pos = (pos + 1) & mask;
  }
  return AddText(text, h, head, pos, kByKey);
}

void LevelDictionary::PrepareFor(std::uint32_t largest) {
  const int width = WidthFor(largest);
  if (!(width_ == 1 && narrow_.empty())) {
    if (width > width_) Widen(width);
    return;
  }
  // Nothing set yet: no narrower array to copy from.
  const std::size_t n = static_cast<std::size_t>(observations_) + 1;
  if (width == 1) narrow_.resize(n);
  else if (width == 2) mid_.resize(n);
  else wide_.resize(n * static_cast<std::size_t>(width) + 1);
  width_ = width;
}

void LevelDictionary::Widen(int width) {
  const std::size_t n = static_cast<std::size_t>(observations_) + 1;
  if (width == 2) {
    mid_.resize(n);
    for (std::size_t k = 0; k < n; ++k) mid_[k] = narrow_[k];
    decltype(narrow_)().swap(narrow_);
  } else {
    decltype(wide_) wide(n * static_cast<std::size_t>(width) + 1);
    for (std::size_t k = 0; k < n; ++k) {
      const std::uint32_t number = At(static_cast<Integer>(k));
      std::memcpy(wide.data() + k * static_cast<std::size_t>(width), &number, static_cast<std::size_t>(width));
    }
    wide_.swap(wide);
    decltype(narrow_)().swap(narrow_);
    decltype(mid_)().swap(mid_);
  }
  width_ = width;
}

void LevelDictionary::Reorder(const std::vector<Integer>& order) {
  const Integer n = observations_;
  if (column_ >= 0 && !edited_.empty() && static_cast<Integer>(order.size()) == n) {
    // The table's codes moved with its rows; the typed cells' numbers are
    // moved here to the observations their rows now are.
    std::vector<bool> typed(static_cast<std::size_t>(n) + 1, false);
    for (const Edit& e : edited_) typed[static_cast<std::size_t>(e.observation)] = true;
    std::vector<Edit> moved;
    moved.reserve(edited_.size());
    for (Integer i = 1; i <= n && moved.size() < edited_.size(); ++i) {
      const Integer was = order[static_cast<std::size_t>(i - 1)] + 1;
      if (!typed[static_cast<std::size_t>(was)]) continue;
      const auto at = std::lower_bound(edited_.begin(), edited_.end(), was,
                                       [](const Edit& e, Integer k) { return e.observation < k; });
      moved.push_back(Edit{i, at->number});
    }
    edited_.swap(moved);
    return;
  }
  if (column_ >= 0 || (width_ == 1 && narrow_.empty()) || static_cast<Integer>(order.size()) != n) return;
  std::vector<std::uint32_t> numbers(static_cast<std::size_t>(n) + 1, 0);
  // In stretches on several threads: the numbers are all there already, so
  // none widens the array, and each Set writes its own bytes alone.
  const Integer parts = Workers::PartsFor(n, 16384);
  auto overParts = [&](auto&& work) {
    Workers::RunOver(n, parts, [&](Integer k) {
      for (Integer i = n * k / parts + 1; i <= n * (k + 1) / parts; ++i) work(i);
    });
  };
  overParts([&](Integer i) { numbers[static_cast<std::size_t>(i)] = At(order[static_cast<std::size_t>(i - 1)] + 1); });
  overParts([&](Integer i) { Set(i, numbers[static_cast<std::size_t>(i)]); });
}

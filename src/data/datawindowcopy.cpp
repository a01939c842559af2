// A copy of some variables of a data set, which work beside the main thread
// reads while the data set itself may be edited or closed.

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "data/datawindow.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"

using Platform::At;
using Platform::Index;
using Platform::UpperBound;

namespace {

// The variables of the names (in order, each once) that lookUp finds.
template <typename LookUp>
std::vector<Integer> Found(const std::vector<String>& names, LookUp lookUp) {
  std::vector<Integer> out(1, 0);
  for (const String& name : names)
    if (const Integer v = lookUp(name); v > 0 && std::find(out.begin() + 1, out.end(), v) == out.end())
      out.push_back(v);
  return out;
}

}  // namespace

std::unique_ptr<DataWindow> DataWindow::CopyOfVariables(const std::vector<String>& continuous,
                                                        const std::vector<String>& categorical) const {
  Platform::NotInPaint("DataWindow::CopyOfVariables");
  const std::vector<Integer> numbers = Found(continuous, [this](const String& n) { return ContinuousID(n); });
  const std::vector<Integer> groups = Found(categorical, [this](const String& n) { return CategoricalID(n); });
  auto copy = std::make_unique<DataWindow>();
  const Integer n = Observations, count = UpperBound(numbers), levelled = UpperBound(groups);
  copy->Observations = n;
  auto name = [&](const String& variable) {
    if (std::none_of(copy->Variable.begin() + 1, copy->Variable.end(),
                     [&](const String& v) { return Platform::SameText(v, variable); }))
      copy->Variable.push_back(variable);
  };

  copy->Continuous.Resize(count, n);
  copy->Present.Resize(count, n);
  for (Integer k = 1; k <= count; ++k) {
    const Integer v = At(numbers, k);
    copy->ContinuousVariable.push_back(At(ContinuousVariable, v));
    copy->TreatAsContinuous.push_back(v < static_cast<Integer>(TreatAsContinuous.size()) && TreatAsContinuous[Index(v)]);
    name(At(ContinuousVariable, v));
    CopyContinuous(v, k, 1, n, *copy);
  }

  BeginCategoricalCopies(groups, *copy);
  for (Integer k = 1; k <= levelled; ++k) {
    Integer all = std::numeric_limits<Integer>::max();
    CopyLevels(At(groups, k), k, all, *copy);
    CopyCategorical(At(groups, k), k, 1, n, *copy);
  }

  copy->Sliced = Sliced;
  copy->ConfidenceLevel = ConfidenceLevel;
  for (Integer k = 1; k <= levelled; ++k) name(At(copy->CategoricalVariable, k));
  return copy;
}

void DataWindow::CopyContinuous(Integer v, Integer k, Integer first, Integer last, DataWindow& copy) const {
  const Integer n = Observations;
  if (v >= 1 && v <= Continuous.Rows() && Continuous.Columns() == n && v <= Present.Rows() && Present.Columns() == n &&
      first >= 1 && last <= n) {
    // A run at a time: the copy is made on the main thread, which must not
    // stall on a large data set. A cell without a number holds 0, as in a
    // copy made cell by cell.
    if (last >= first) std::copy_n(&Continuous(v, first), Index(last - first + 1), &copy.Continuous(k, first));
    const FlagGrid::RowView present = Present.Row(v);
    for (Integer i = first; i <= last; ++i) {
      if (present(i))
        copy.Present.Set(k, i, true);
      else
        copy.Continuous(k, i) = 0;
    }
    return;
  }
  for (Integer i = first; i <= last; ++i) {
    if (!PresentCell(v, i)) continue;
    copy.Present.Set(k, i, true);
    copy.Continuous(k, i) = ValueCell(v, i);
  }
}

void DataWindow::BeginCategoricalCopies(const std::vector<Integer>& groups, DataWindow& copy) const {
  const Integer n = Observations, levelled = UpperBound(groups);
  auto flag = [](const std::vector<bool>& flags, Integer at) {
    return at < static_cast<Integer>(flags.size()) && flags[Index(at)];
  };
  copy.Code.Resize(levelled, n);
  copy.copiedTexts_.assign(static_cast<std::size_t>(levelled) + 1, CopiedTexts());
  for (Integer k = 1; k <= levelled; ++k) {
    const Integer v = At(groups, k);
    copy.CategoricalVariable.push_back(At(CategoricalVariable, v));
    copy.TreatAsCategorical.push_back(flag(TreatAsCategorical, v));
    copy.PossiblyContinuous.push_back(flag(PossiblyContinuous, v));
    // The level names come with CopyLevels.
    copy.Group.emplace_back();
    copy.Groups.push_back(v < static_cast<Integer>(Groups.size()) ? Groups[Index(v)] : 0);
    // The codes as wide as this data set holds them, observation 0 (code 0)
    // included.
    copy.Code.Prepare(k, v >= 0 && v <= Code.Rows() ? Code.Largest(v) : 0);

    // The cell texts as CategoricalText reads them: a column the table
    // keeps as numbers for its texts is copied by those numbers, a text
    // column by its dictionary's, any other by its distinct texts. The
    // numbers take their room as the parts are copied: zeroing them all at
    // once would hold the main thread on a large data set.
    CopiedTexts& out = copy.copiedTexts_[Index(k)];
    out.number.reserve(static_cast<std::size_t>(n) + 1);
    out.number.push_back(0);
    if (TableCodeTexts(v) >= 0)
      out.from = CopiedTexts::From::TableCodes;
    else if (DictionaryTexts(v) >= 0)
      out.from = CopiedTexts::From::Dictionary;
  }
}

Integer DataWindow::TableCodeTexts(Integer v) const {
  const Integer column = At(categoricalColumn_, v);
  return column >= 0 && column < table_.ColumnCount() ? table_.ColumnCodeCount(column) : -1;
}

Integer DataWindow::DictionaryTexts(Integer v) const {
  const LevelDictionary* numbered = v < static_cast<Integer>(dictionary_.size()) ? &dictionary_[Index(v)] : nullptr;
  const bool usable = At(categoricalNumeric_, v) == 0 && numbered && numbered->Observations() >= Observations &&
                      (!numbered->UsesTableCodes() || numbered->Edited());
  return usable ? numbered->Count() : -1;
}

Integer DataWindow::CopyLevels(Integer v, Integer k, Integer& most, DataWindow& copy) const {
  static const std::vector<String> kNone(1);
  const std::vector<String>& names = v >= 1 && v < static_cast<Integer>(Group.size()) ? Group[Index(v)].Name : kNone;
  std::vector<String>& copiedNames = copy.Group[Index(k)].Name;
  copiedNames.resize(std::max<std::size_t>(copiedNames.size(), 1));
  // Room for them all at once: growing would move a million names at a step.
  copiedNames.reserve(names.size());
  const Integer namesLeft = UpperBound(names) - UpperBound(copiedNames);
  if (namesLeft < 0) return -1;
  const Integer nameCount = std::min(namesLeft, std::max<Integer>(most, 0));
  const auto from = names.begin() + static_cast<std::ptrdiff_t>(copiedNames.size());
  copiedNames.insert(copiedNames.end(), from, from + static_cast<std::ptrdiff_t>(nameCount));
  most -= nameCount;

  // The texts as far as the source numbers them now: one that numbers
  // fewer than were copied, or none at all, is no longer the one they came
  // from.
  CopiedTexts& out = copy.copiedTexts_[Index(k)];
  if (out.from == CopiedTexts::From::Cells) return namesLeft - nameCount;
  const bool coded = out.from == CopiedTexts::From::TableCodes;
  const Integer texts = coded ? TableCodeTexts(v) : DictionaryTexts(v), copied = UpperBound(out.text);
  if (texts < copied) return -1;
  const Integer last = copied + std::min(texts - copied, std::max<Integer>(most, 0));
  out.text.reserve(static_cast<std::size_t>(texts) + 1);
  for (Integer c = copied + 1; c <= last; ++c) {
    const auto number = static_cast<std::uint32_t>(c);
    out.text.emplace_back(coded ? table_.CodeText(At(categoricalColumn_, v), number)
                                : dictionary_[Index(v)].Text(number));
  }
  most -= last - copied;
  return namesLeft - nameCount + texts - last;
}

void DataWindow::CopyCategorical(Integer v, Integer k, Integer first, Integer last, DataWindow& copy) const {
  const Integer n = Observations;
  if (first > last || first < 1 || last > n) return;
  // The codes a word at a time where the part begins a word of the copy's
  // row, else one at a time.
  const Integer start = first == 1 ? 0 : first;
  if (start % 64 == 0) {
    PackedCodes::RowWriter codes(copy.Code, k, start);
    if (start == 0) codes.Put(0);
    for (Integer i = first; i <= last; ++i) codes.Put(static_cast<std::uint32_t>(CodeCell(v, i)));
    codes.Finish();
  } else {
    for (Integer i = first; i <= last; ++i) copy.Code.Set(k, i, static_cast<std::int32_t>(CodeCell(v, i)));
  }

  CopiedTexts& out = copy.copiedTexts_[Index(k)];
  if (out.number.size() < static_cast<std::size_t>(last) + 1) out.number.resize(static_cast<std::size_t>(last) + 1, 0);
  const Integer column = At(categoricalColumn_, v), numeric = At(categoricalNumeric_, v);
  if (out.from == CopiedTexts::From::TableCodes) {
    // Only the numbers of the texts copied are known.
    const auto coded = static_cast<std::uint32_t>(UpperBound(out.text));
    bool known = true;
    table_.VisitCodes(column, first - 1, std::min(last, table_.RowCount()), [&](Integer row, std::uint32_t code) {
      const Integer i = row + 1;
      known = known && code <= coded;
      out.number[Index(i)] = numeric > 0 && !Present(numeric, i) ? 0 : code;
    });
    if (known) return;
    // A code the table does not list: the texts are read cell by cell,
    // those of the parts before again.
    out.text.resize(1);
    std::fill(out.number.begin(), out.number.end(), 0);
    out.from = CopiedTexts::From::Cells;
    return CopyCellTexts(v, 1, last, out);
  }
  if (out.from == CopiedTexts::From::Dictionary) {
    dictionary_[Index(v)].VisitNumbers(table_, first, last,
                                       [&](Integer i, std::uint32_t number) { out.number[Index(i)] = number; });
    return;
  }
  CopyCellTexts(v, first, last, out);
}

void DataWindow::CopyCellTexts(Integer v, Integer first, Integer last, CopiedTexts& out) const {
  for (Integer i = first; i <= last; ++i) {
    const std::string_view text = CategoricalText(v, i);
    if (text.empty()) continue;
    auto at = out.seen.find(text);
    if (at == out.seen.end()) {
      at = out.seen.emplace(String(text), static_cast<std::uint32_t>(out.text.size())).first;
      out.text.emplace_back(text);
    }
    out.number[Index(i)] = at->second;
  }
}

// A copy of some variables of a data set, which work beside the main thread
// reads while the data set itself may be edited or closed.

#include <algorithm>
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

  PrepareCategoricalCopy(levelled, *copy);
  for (Integer k = 1; k <= levelled; ++k) CopyCategorical(At(groups, k), k, *copy);

  copy->Sliced = Sliced;
  copy->ConfidenceLevel = ConfidenceLevel;
  for (Integer k = 1; k <= levelled; ++k) name(At(copy->CategoricalVariable, k));
  return copy;
}

void DataWindow::PrepareCategoricalCopy(Integer count, DataWindow& copy) const {
  copy.Code.Resize(count, copy.Observations);
  copy.copiedTexts_.resize(static_cast<std::size_t>(count) + 1);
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

void DataWindow::CopyCategorical(Integer v, Integer k, DataWindow& copy) const {
  const Integer n = Observations;
  auto flag = [](const std::vector<bool>& flags, Integer at) {
    return at < static_cast<Integer>(flags.size()) && flags[Index(at)];
  };
  copy.CategoricalVariable.push_back(At(CategoricalVariable, v));
  copy.TreatAsCategorical.push_back(flag(TreatAsCategorical, v));
  copy.PossiblyContinuous.push_back(flag(PossiblyContinuous, v));
  copy.Group.push_back(v < static_cast<Integer>(Group.size()) ? Group[Index(v)] : StringVector());
  copy.Groups.push_back(v < static_cast<Integer>(Groups.size()) ? Groups[Index(v)] : 0);

  // The codes, observation 0 (code 0) included: the row whole where the
  // arrays are of one size, as they are but while the data set is built.
  if (v >= 1 && v <= Code.Rows() && Code.Columns() == n && copy.Code.Columns() == n) {
    copy.Code.CopyRow(k, Code, v);
  } else {
    std::uint32_t largest = 0;
    for (Integer i = 1; i <= n; ++i) largest = std::max(largest, static_cast<std::uint32_t>(CodeCell(v, i)));
    copy.Code.Prepare(k, largest);
    PackedCodes::RowWriter codes(copy.Code, k);
    codes.Put(0);
    for (Integer i = 1; i <= n; ++i) codes.Put(static_cast<std::uint32_t>(CodeCell(v, i)));
    codes.Finish();
  }

  // The cell texts as CategoricalText reads them: a column the table keeps
  // as numbers for its texts is copied by those numbers, a text column by
  // its dictionary's, any other by its distinct texts.
  CopiedTexts& out = copy.copiedTexts_[Index(k)];
  out.number.assign(static_cast<std::size_t>(n) + 1, 0);
  const Integer column = At(categoricalColumn_, v), numeric = At(categoricalNumeric_, v);
  const Integer coded = column >= 0 && column < table_.ColumnCount() ? table_.ColumnCodeCount(column) : -1;
  if (coded >= 0) {
    for (Integer c = 1; c <= coded; ++c) out.text.emplace_back(table_.CodeText(column, static_cast<std::uint32_t>(c)));
    bool known = true;
    table_.VisitCodes(column, 0, std::min(n, table_.RowCount()), [&](Integer row, std::uint32_t code) {
      const Integer i = row + 1;
      known = known && code <= static_cast<std::uint32_t>(coded);
      out.number[Index(i)] = numeric > 0 && !Present(numeric, i) ? 0 : code;
    });
    if (known) return;
    out = CopiedTexts();
    out.number.assign(static_cast<std::size_t>(n) + 1, 0);
  }
  // A text column's dictionary numbers its cells' texts as CategoricalText
  // reads them.
  const LevelDictionary* numbered = v < static_cast<Integer>(dictionary_.size()) ? &dictionary_[Index(v)] : nullptr;
  if (numeric == 0 && numbered && numbered->Observations() >= n && !numbered->UsesTableCodes()) {
    for (Integer c = 1; c <= numbered->Count(); ++c) out.text.emplace_back(numbered->Text(static_cast<std::uint32_t>(c)));
    numbered->VisitNumbers(table_, n, [&](Integer i, std::uint32_t number) { out.number[Index(i)] = number; });
    return;
  }
  std::unordered_map<std::string_view, std::uint32_t> seen;
  for (Integer i = 1; i <= n; ++i) {
    const std::string_view text = CategoricalText(v, i);
    if (text.empty()) continue;
    auto [at, added] = seen.try_emplace(text, static_cast<std::uint32_t>(out.text.size()));
    if (added) out.text.emplace_back(text);
    out.number[Index(i)] = at->second;
  }
}

// The levels of the data set's categorical variables inside the slice:
// their texts ordered by count, and each observation's code.

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "data/datawindow.h"
#include "data/workers.h"
#include "numerics/sorting.h"
#include "platform/app.h"
#include "platform/memory.h"
#include "platform/onebased.h"
#include "platform/text.h"

namespace {
// The vector index of a 1-based position.
constexpr auto* At = &Platform::Index;
}  // namespace

const LevelDictionary* DataWindow::CellTextsNumbered(Integer column) const {
  if (!copiedTexts_.empty() || column < 0 || column >= table_.ColumnCount() ||
      column >= static_cast<Integer>(columnCategorical_.size()) || table_.ColumnCodeCount(column) >= 0 ||
      table_.RowCount() < Observations)
    return nullptr;
  const Integer v = columnCategorical_[At(column)];
  if (v < 1 || v >= static_cast<Integer>(dictionary_.size()) || v >= static_cast<Integer>(categoricalColumn_.size()) ||
      v >= static_cast<Integer>(categoricalNumeric_.size()) || categoricalColumn_[At(v)] != column || categoricalNumeric_[At(v)] != 0)
    return nullptr;
  const LevelDictionary& d = dictionary_[At(v)];
  // Table codes with typed cells laid over them serve as numbers of its own:
  // the table no longer offers its codes for the column.
  return d.Observations() >= Observations && (!d.UsesTableCodes() || d.Edited()) ? &d : nullptr;
}

void DataWindow::GetGroups() {
  GetGroupsQuiet();
}

void DataWindow::GetGroupsQuiet(Integer only) {
  const Integer categorical = static_cast<Integer>(CategoricalVariable.size()) - 1;
  if (static_cast<Integer>(Group.size()) != categorical + 1) {
    Group.assign(At(categorical) + 1, StringVector());
    Groups.assign(At(categorical) + 1, 0);
  }
  if (Code.Rows() != categorical || Code.Columns() != Observations) Code.Resize(categorical, Observations);
  NonIndexVariables = 0;
  BinaryVariables = 0;
  std::vector<char> inside(Sliced.size());
  if (!inside.empty()) inside[0] = Sliced[0];
  ForEachPart(static_cast<Integer>(Sliced.size()) - 1, [&](Integer first, Integer last, Integer) {
    for (Integer i = first; i <= last; ++i) inside[At(i)] = Sliced[At(i)];
  });
  if (Observations > 0 && std::find(inside.begin() + 1, inside.end(), 1) == inside.end()) {
    // No observation in the slice (a slice window opened with nothing
    // ticked): every level list is empty and every code 0, as counting
    // would find, without a pass over the observations.
    const Integer counted = std::min<Integer>(categorical, static_cast<Integer>(dictionary_.size()) - 1);
    for (Integer v = 1; v <= counted; ++v) {
      Code.Prepare(v, 0);
      Group[At(v)].Name.assign(1, String());
      Groups[At(v)] = 0;
    }
    UpdateVariableTally();
    return;
  }
  // Each variable writes only its own levels and codes. A large one is
  // counted and written in parts of its observations too, or the variable
  // of most levels would keep the other cores waiting: the parts count
  // apart and the counts are added, so the levels come in the order one
  // pass gives them.
  const Integer parts = Workers::PartsFor(Observations, 16384);
  std::vector<GroupCount> counted(At(categorical) * At(parts));
  auto partsOf = [&](Integer v) {
    // A part's counts take four bytes a level: together at most as many as
    // the observations.
    const Integer texts = v < static_cast<Integer>(dictionary_.size()) ? dictionary_[At(v)].Count() : 0;
    return texts * parts <= Observations ? parts : 1;
  };
  // With no observation left out, a variable whose numbers are the table's
  // codes takes its counts from the table, which counted its cells.
  const bool everyone = std::find(inside.begin() + 1, inside.end(), 0) == inside.end();
  std::vector<char> byTable(At(categorical) + 1, 0);
  for (Integer v = 1; v <= categorical; ++v)
    byTable[At(v)] = everyone && GroupObservations(v, inside) == Observations &&
                     dictionary_[At(v)].CanCountEveryObservation(table_);
  auto skipped = [only](Integer v) { return only > 0 && v != only; };
  Workers::RunOver(Observations, categorical * parts, [&](Integer t) {
    const Integer v = t / parts + 1, p = t % parts;
    if (skipped(v)) return;
    if (byTable[At(v)]) {
      if (p > 0) return;
      GroupCount& c = counted[At(t)];
      c.counts.assign(At(dictionary_[At(v)].Count()) + 1, 0);
      c.counts[0] = 1;
      dictionary_[At(v)].CountEveryObservation(table_, c.counts, c.firstSeen);
      return;
    }
    if (p < partsOf(v)) CountGroupPart(v, inside, p, partsOf(v), counted[At(t)]);
  });
  std::vector<std::vector<LevelCode>> levelOf(At(categorical) + 1);
  Workers::RunOver(Observations, categorical, [&](Integer k) {
    if (skipped(k + 1)) return;
    const auto first = counted.begin() + static_cast<std::ptrdiff_t>(k * parts);
    levelOf[At(k) + 1] = OrderGroup(k + 1, std::span<GroupCount>(first, At(partsOf(k + 1))));
  });
  counted.clear();
  // What the counting and ordering freed on the worker threads stays in
  // their heaps; a large data set's codes, written next, would come on top.
  if (Observations >= 65536) Platform::ReturnFreedMemory();
  Workers::RunOver(Observations, categorical * parts, [&](Integer t) {
    const Integer v = t / parts + 1, p = t % parts;
    if (!skipped(v) && p < partsOf(v)) WriteGroupPart(v, inside, levelOf[At(v)], p, partsOf(v));
  });
  UpdateVariableTally();
}

void DataWindow::GetGroup(Integer v) {
  std::vector<char> inside(Sliced.begin(), Sliced.end());
  GetGroupInside(v, inside);
}

void DataWindow::GetGroupInside(Integer v, const std::vector<char>& inside) {
  GroupCount counted;
  CountGroupPart(v, inside, 0, 1, counted);
  WriteGroupPart(v, inside, OrderGroup(v, std::span<GroupCount>(&counted, 1)), 0, 1);
}

Integer DataWindow::GroupObservations(Integer v, const std::vector<char>& inside) const {
  if (v < 1 || v >= static_cast<Integer>(CategoricalVariable.size()) || v >= static_cast<Integer>(dictionary_.size()))
    return -1;
  return std::min({Observations, dictionary_[At(v)].Observations(), static_cast<Integer>(inside.size()) - 1});
}

namespace {
// The columns of the codes (observation i at column i) that part of parts
// starts at: each but the first at a multiple of 64, so that each part
// writes whole words of the packed codes.
Integer GroupPartStart(Integer n, Integer part, Integer parts) {
  if (part <= 0) return 0;
  if (part >= parts) return n + 1;
  return std::min(n + 1, ((n + 1) * part / parts) & ~Integer{63});
}
}  // namespace

Integer DataWindow::PartsOf(Integer n) { return Workers::PartsFor(n, 16384); }

void DataWindow::ForEachPart(Integer n, const std::function<void(Integer first, Integer last, Integer part)>& work) {
  const Integer parts = PartsOf(n);
  Workers::RunOver(n, parts, [&](Integer part) {
    const Integer first = std::max<Integer>(1, GroupPartStart(n, part, parts)), last = GroupPartStart(n, part + 1, parts) - 1;
    if (first <= last) work(first, last, part);
  });
}

std::vector<DataWindow::SliceRule> DataWindow::SliceRules() const {
  std::vector<SliceRule> rules;
  for (std::size_t k = 1; k < Slices.size(); ++k) {
    const SliceCondition* slice = Slices[k];
    if (!slice) continue;
    SliceRule rule;
    const Integer a = CategoricalID(slice->SliceVariableName());
    if (a == 0 || a >= static_cast<Integer>(dictionary_.size())) {
      // No such variable: every observation's value is the empty text.
      rule.keeps.assign(1, slice->IncludeCase(String()) ? 1 : 0);
    } else {
      // Ask the slice window once per distinct text, not once per observation.
      rule.variable = a;
      const LevelDictionary& d = dictionary_[At(a)];
      rule.keeps.resize(At(d.Count()) + 1);
      for (std::uint32_t t = 0; t <= static_cast<std::uint32_t>(d.Count()); ++t)
        rule.keeps[t] = slice->IncludeCase(String(d.Text(t))) ? 1 : 0;
    }
    rule.any = std::find(rule.keeps.begin(), rule.keeps.end(), 1) != rule.keeps.end();
    rules.push_back(std::move(rule));
  }
  return rules;
}

template <typename Out>
void DataWindow::LeftOut(const SliceRule& rule, Integer first, Integer last, Out&& out) const {
  first = std::max<Integer>(first, 1);
  last = std::min(last, Observations);
  if (rule.variable == 0) {
    if (!rule.any)
      for (Integer i = first; i <= last; ++i) out(i);
    return;
  }
  const LevelDictionary& d = dictionary_[At(rule.variable)];
  last = std::min(last, d.Observations());
  if (!rule.any) {
    // No text inside (a slice window with nothing ticked).
    for (Integer i = first; i <= last; ++i) out(i);
    return;
  }
  if (first <= last)
    d.VisitNumbers(table_, first, last, [&](Integer i, std::uint32_t number) {
      if (!rule.keeps[number]) out(i);
    });
}

void DataWindow::ComputeSliced() {
  // The slice worked out here replaces any change under way.
  sliceWork_.reset();
  Sliced.assign(At(Observations) + 1, true);
  for (const SliceRule& rule : SliceRules())
    ForEachPart(Observations, [&](Integer first, Integer last, Integer) {
      LeftOut(rule, first, last, [&](Integer i) { Sliced[At(i)] = false; });
    });
}

void DataWindow::CountGroupPart(Integer v, const std::vector<char>& inside, Integer part, Integer parts,
                                GroupCount& counted) const {
  const Integer n = GroupObservations(v, inside);
  if (n < 0) return;
  // Slot 0 (missing or outside) starts at 1 so that it never looks new.
  counted.counts.assign(At(dictionary_[At(v)].Count()) + 1, 0);
  counted.counts[0] = 1;
  CountGroupRange(v, inside, GroupPartStart(n, part, parts), GroupPartStart(n, part + 1, parts) - 1, counted);
}

void DataWindow::CountGroupRange(Integer v, const std::vector<char>& inside, Integer first, Integer last,
                                 GroupCount& counted) const {
  const Integer n = GroupObservations(v, inside);
  if (n <= 0 || counted.counts.empty()) return;
  first = std::max<Integer>(first, 1);
  last = std::min(last, n);
  if (last < first) return;
  // Count the texts inside the slice, noting the order they first appear in.
  const char* in = inside.data();
  dictionary_[At(v)].VisitNumbers(table_, first, last, [&](Integer i, std::uint32_t number) {
    const std::uint32_t k = number * static_cast<std::uint32_t>(in[i]);
    if (++counted.counts[k] == 1) counted.firstSeen.push_back(k);
  });
}

namespace {

// The levels (firstSeen(1) to its end, in the order first met) by
// decreasing count: order(j) is the place in firstSeen of the level ranked
// j. The sort of the negated counts; where that sort is a stable one, equal
// counts keep the order first met, which counting the levels out by their
// counts gives at once (a column of 100,000 distinct numbers has counts of
// a few each).
std::vector<Integer> ByDecreasingCount(const std::vector<Integer>& counts, const std::vector<std::uint32_t>& firstSeen) {
  const Integer levels = static_cast<Integer>(firstSeen.size()) - 1;
  Integer most = 0;
  for (Integer j = 1; j <= levels; ++j) most = std::max(most, counts[firstSeen[At(j)]]);
  std::vector<Integer> order;
  if (levels <= SortingRoutines::kStableSortAbove || most > 4 * levels) {
    std::vector<Double> keys(At(levels) + 1, 0.0);
    for (Integer j = 1; j <= levels; ++j) keys[At(j)] = -static_cast<Double>(counts[firstSeen[At(j)]]);
    SortingRoutines::DoQuickSort(keys, order);
    return order;
  }
  // Where the levels of each count start, the largest count first.
  std::vector<Integer> start(At(most) + 2, 0);
  for (Integer j = 1; j <= levels; ++j) ++start[At(most - counts[firstSeen[At(j)]]) + 1];
  start[0] = 1;
  for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
  order.assign(At(levels) + 1, 0);
  for (Integer j = 1; j <= levels; ++j) order[At(start[At(most - counts[firstSeen[At(j)]])]++)] = j;
  return order;
}

// The levels met (firstSeen(1) on, in the order first met) in the order
// they are listed: by decreasing count (ByDecreasingCount), but "Yes"
// before "No" where those are the only two. textOf(j) is the text of the
// level first met j-th.
template <typename TextOf>
std::vector<Integer> LevelOrder(const std::vector<Integer>& counts, const std::vector<std::uint32_t>& firstSeen,
                                TextOf&& textOf) {
  std::vector<Integer> order = ByDecreasingCount(counts, firstSeen);
  if (firstSeen.size() == 3 && Platform::SameText(textOf(order[1]), "Yes") && Platform::SameText(textOf(order[2]), "No"))
    std::swap(order[1], order[2]);
  return order;
}

}  // namespace

bool DataWindow::GroupsOfReorderedRows(const std::vector<Integer>& perm) {
  const Integer categorical = static_cast<Integer>(CategoricalVariable.size()) - 1, n = Observations;
  if (static_cast<Integer>(perm.size()) != n || Code.Rows() != categorical || Code.Columns() != n ||
      static_cast<Integer>(Group.size()) != categorical + 1 || static_cast<Integer>(Groups.size()) != categorical + 1 ||
      static_cast<Integer>(dictionary_.size()) <= categorical)
    return false;
  for (Integer v = 1; v <= categorical; ++v)
    if (dictionary_[At(v)].Observations() != n || static_cast<Integer>(Group[At(v)].Name.size()) != Groups[At(v)] + 1)
      return false;
  // Each observation's code, gathered from the row it came from; the parts
  // start at multiples of 64 and write words of their own.
  const Integer parts = Workers::PartsFor(n, 16384);
  auto partOf = [&](Integer t, auto&& work) {
    const Integer v = t / parts + 1, p = t % parts;
    const Integer first = GroupPartStart(n, p, parts), last = GroupPartStart(n, p + 1, parts) - 1;
    if (first <= last) work(v, first, last);
  };
  PackedCodes moved;
  moved.Resize(categorical, n);
  for (Integer v = 1; v <= categorical; ++v) moved.Prepare(v, Code.Largest(v));
  Workers::RunOver(n, categorical * parts, [&](Integer t) {
    partOf(t, [&](Integer v, Integer first, Integer last) {
      const PackedCodes::RowView was = Code.Row(v);
      PackedCodes::RowWriter codes(moved, v, first);
      for (Integer i = first; i <= last; ++i) codes.Put(i == 0 ? 0u : static_cast<std::uint32_t>(was(perm[At(i - 1)] + 1)));
      codes.Finish();
    });
  });
  // The levels in the order the rows now first give them, each with its
  // count, ordered as counting them afresh orders them.
  std::vector<std::vector<LevelCode>> levelOf(At(categorical) + 1);
  std::vector<StringVector> group(At(categorical) + 1);
  std::vector<char> sound(At(categorical) + 1, 1);
  Workers::RunOver(n, categorical, [&](Integer k) {
    const Integer v = k + 1, levels = Groups[At(v)];
    const PackedCodes::RowView codes = moved.Row(v);
    std::vector<Integer> counts(At(levels) + 1, 0);
    counts[0] = 1;  // never new
    std::vector<std::uint32_t> firstSeen(1, 0);
    for (Integer i = 1; i <= n; ++i) {
      const std::int32_t code = codes(i);
      if (code > levels) {
        sound[At(v)] = 0;
        return;
      }
      if (++counts[At(code)] == 1) firstSeen.push_back(static_cast<std::uint32_t>(code));
    }
    if (static_cast<Integer>(firstSeen.size()) != levels + 1) {
      sound[At(v)] = 0;
      return;
    }
    const std::vector<String>& names = Group[At(v)].Name;
    const std::vector<Integer> order = LevelOrder(counts, firstSeen, [&](Integer j) { return names[firstSeen[At(j)]]; });
    levelOf[At(v)].assign(At(levels) + 1, 0);
    group[At(v)].Name.resize(At(levels) + 1);
    for (Integer r = 1; r <= levels; ++r) {
      const std::uint32_t was = firstSeen[At(order[At(r)])];
      levelOf[At(v)][was] = static_cast<LevelCode>(r);
      group[At(v)].Name[At(r)] = names[was];
    }
  });
  if (std::find(sound.begin(), sound.end(), 0) != sound.end()) return false;
  for (Integer v = 1; v <= categorical; ++v) {
    Code.Prepare(v, static_cast<std::uint32_t>(Groups[At(v)]));
    Group[At(v)] = std::move(group[At(v)]);
  }
  Workers::RunOver(n, categorical * parts, [&](Integer t) {
    partOf(t, [&](Integer v, Integer first, Integer last) {
      const PackedCodes::RowView was = moved.Row(v);
      const std::vector<LevelCode>& to = levelOf[At(v)];
      PackedCodes::RowWriter codes(Code, v, first);
      for (Integer i = first; i <= last; ++i) codes.Put(static_cast<std::uint32_t>(to[At(was(i))]));
      codes.Finish();
    });
  });
  UpdateVariableTally();
  return true;
}

std::vector<LevelCode> DataWindow::OrderGroup(Integer v, std::span<GroupCount> counted) {
  if (v < 1 || v >= static_cast<Integer>(Group.size()) || v >= static_cast<Integer>(Groups.size())) return {};
  return OrderGroupInto(v, counted, Code, Group[At(v)], Groups[At(v)]);
}

std::vector<LevelCode> DataWindow::OrderGroupInto(Integer v, std::span<GroupCount> counted, PackedCodes& code,
                                                  StringVector& group, Integer& groups) const {
  if (v < 1 || v >= static_cast<Integer>(CategoricalVariable.size()) || v >= static_cast<Integer>(dictionary_.size()))
    return {};
  const LevelDictionary& d = dictionary_[At(v)];
  // The parts' counts added, and the texts in the order the parts first met
  // them, part after part.
  std::vector<Integer> counts(At(d.Count()) + 1, 0);
  std::vector<std::uint32_t> firstSeen(1, 0);
  for (const GroupCount& part : counted) {
    if (part.counts.size() != counts.size()) continue;
    for (const std::uint32_t k : part.firstSeen)
      if (counts[k] == 0) firstSeen.push_back(k);
    for (std::size_t k = 1; k < counts.size(); ++k) counts[k] += part.counts[k];
  }
  const Integer levels = static_cast<Integer>(firstSeen.size()) - 1;
  const std::vector<Integer> order =
      LevelOrder(counts, firstSeen, [&](Integer j) { return String(d.Text(firstSeen[At(j)])); });
  std::vector<Integer> rank = order;
  Numerics::InvertPermutation(rank);
  std::vector<LevelCode> levelOf(At(d.Count()) + 1, 0);
  for (Integer j = 1; j <= levels; ++j) levelOf[firstSeen[At(j)]] = static_cast<LevelCode>(rank[At(j)]);
  StringVector g;
  g.Name.resize(At(levels) + 1);
  for (Integer k = 1; k <= levels; ++k) g.Name[At(k)] = String(d.Text(firstSeen[At(order[At(k)])]));
  code.Prepare(v, static_cast<std::uint32_t>(levels));
  group = std::move(g);
  groups = levels;
  return levelOf;
}

void DataWindow::WriteGroupPart(Integer v, const std::vector<char>& inside, const std::vector<LevelCode>& levelOf,
                                Integer part, Integer parts) {
  const Integer n = GroupObservations(v, inside);
  if (n > 0)
    WriteGroupRange(v, inside, levelOf, GroupPartStart(n, part, parts), GroupPartStart(n, part + 1, parts) - 1, Code);
}

void DataWindow::WriteGroupRange(Integer v, const std::vector<char>& inside, const std::vector<LevelCode>& levelOf,
                                 Integer first, Integer last, PackedCodes& code) const {
  const Integer n = GroupObservations(v, inside);
  if (n <= 0 || levelOf.empty()) return;
  last = std::min(last, n);
  if (last < first) return;
  const LevelDictionary& d = dictionary_[At(v)];
  const char* in = inside.data();
  PackedCodes::RowWriter codes(code, v, first);
  if (first == 0) codes.Put(0);  // observation 0
  // The numbers come for observations first to last in turn.
  d.VisitNumbers(table_, std::max<Integer>(first, 1), last, [&](Integer i, std::uint32_t number) {
    codes.Put(static_cast<std::uint32_t>(levelOf[number * static_cast<std::uint32_t>(in[i])]));
  });
  codes.Finish();
}

void DataWindow::UpdateVariableTally() {
  NonIndexVariables = 0;
  BinaryVariables = 0;
  for (std::size_t v = 1; v < CategoricalVariable.size(); ++v) {
    if (!TreatAsCategorical[v]) continue;
    if (!IndexVariable(static_cast<Integer>(v))) ++NonIndexVariables;
    if (Groups[v] == 2) ++BinaryVariables;
  }
}

// ---- A slice change worked out a part at each turn ----------------------------------------

namespace {

// The levels of one variable, more than the quick sort orders, put in order
// of decreasing count a part at each step, equal counts in the order first
// met: what the stable sort of the ordering at once gives. The levels are
// counted out by their counts, after the few whose count is over four times
// the levels (fewer than the observations over four levels), which a stable
// sort of their own puts first; then each is given its rank and text.
class SteppedLevelOrder {
 public:
  // counts by text number and firstSeen (no 0) must stay as they are until the order is whole.
  SteppedLevelOrder(const LevelDictionary& d, const std::vector<std::uint32_t>& counts,
                    const std::vector<std::uint32_t>& firstSeen)
      : d_(d), counts_(counts), firstSeen_(firstSeen), levels_(static_cast<Integer>(firstSeen.size())),
        cap_(4 * levels_) {}

  // Does the next budget levels' (or buckets') work; true once the order is whole.
  bool Step(Integer budget) {
    const Integer until = std::min(next_ + budget, stage_ == Stage::Sum ? Buckets() : levels_);
    switch (stage_) {
      case Stage::Most:
        for (Integer j = next_; j < until; ++j) {
          const Integer c = CountOf(j);
          if (c > cap_) big_.push_back(j);
          else most_ = std::max(most_, c);
        }
        break;
      case Stage::Count:
        for (Integer j = next_; j < until; ++j)
          if (const Integer c = CountOf(j); c <= cap_) ++start_[At(most_ - c) + 1];
        break;
      case Stage::Sum:
        for (Integer b = std::max<Integer>(next_, 1); b < until; ++b) start_[At(b)] += start_[At(b) - 1];
        break;
      case Stage::Place:
        for (Integer j = next_; j < until; ++j)
          if (const Integer c = CountOf(j); c <= cap_) order_[At(start_[At(most_ - c)]++)] = j;
        break;
      case Stage::Name:
        for (Integer k = next_ + 1; k <= until; ++k) {
          const std::uint32_t t = firstSeen_[At(order_[At(k)])];
          levelOf_[t] = static_cast<LevelCode>(k);
          names_.Name[At(k)] = String(d_.Text(t));
        }
        break;
    }
    next_ = until;
    if (next_ < (stage_ == Stage::Sum ? Buckets() : levels_)) return false;
    next_ = 0;
    switch (stage_) {
      case Stage::Most:
        // The levels of the largest counts first, in the order met where equal.
        std::stable_sort(big_.begin(), big_.end(), [&](Integer a, Integer b) { return CountOf(a) > CountOf(b); });
        order_.assign(At(levels_) + 1, 0);
        for (std::size_t k = 0; k < big_.size(); ++k) order_[k + 1] = big_[k];
        start_.assign(At(most_) + 2, 0);
        start_[0] = static_cast<Integer>(big_.size()) + 1;
        stage_ = Stage::Count;
        return false;
      case Stage::Count:
        stage_ = Stage::Sum;
        return false;
      case Stage::Sum:
        stage_ = Stage::Place;
        return false;
      case Stage::Place:
        start_ = {};
        levelOf_.assign(At(d_.Count()) + 1, 0);
        names_.Name.resize(At(levels_) + 1);
        stage_ = Stage::Name;
        return false;
      case Stage::Name:
        return true;
    }
    return true;
  }

  Integer Levels() const { return levels_; }
  std::vector<LevelCode> TakeLevelOf() { return std::move(levelOf_); }
  StringVector TakeNames() { return std::move(names_); }

 private:
  // The count of the level first met at place j (0-based) of firstSeen.
  Integer CountOf(Integer j) const { return counts_[firstSeen_[At(j)]]; }
  Integer Buckets() const { return static_cast<Integer>(start_.size()); }

  const LevelDictionary& d_;
  const std::vector<std::uint32_t>& counts_;
  const std::vector<std::uint32_t>& firstSeen_;
  const Integer levels_, cap_;
  enum class Stage { Most, Count, Sum, Place, Name } stage_ = Stage::Most;
  Integer next_ = 0;
  Integer most_ = 0;          // the largest count of cap_ or less
  std::vector<Integer> big_;  // the places of the levels of larger counts
  // Where the next level of each count (largest first) goes, by most_ - count.
  std::vector<Integer> start_;
  std::vector<Integer> order_;  // by rank: the level's place in firstSeen
  std::vector<LevelCode> levelOf_;
  StringVector names_;
};

}  // namespace

struct DataWindow::SliceWork {
  // The table and variables the change was begun on: any other makes it stale.
  std::uint64_t version = 0;
  Integer observations = 0, categorical = 0;
  // The observations (a multiple of 64) that one step works on.
  Integer rows = 64;
  std::vector<SliceRule> rules;
  enum class Phase { Slice, Count, Order, Write, Land } phase = Phase::Slice;
  // The observation the next step begins at (0 for the first).
  Integer next = 0;
  std::vector<char> inside;  // by observation
  std::vector<bool> sliced;
  std::vector<GroupCount> counted;  // by categorical variable
  // The variables whose levels are put in order a part at each turn.
  std::vector<std::unique_ptr<SteppedLevelOrder>> ordering;  // by categorical variable
  bool orderBegun = false;
  std::vector<std::vector<LevelCode>> levelOf;
  // The levels and codes that land.
  PackedCodes code;
  std::vector<StringVector> group;
  std::vector<Integer> groups;
};

namespace {
// Where part of parts of observations first .. last begins: each but the
// first at a multiple of 64, as first itself is (or 0), so that no two
// parts write one word of the packed codes or of the slice.
Integer RangePartStart(Integer first, Integer last, Integer part, Integer parts) {
  if (part <= 0) return first;
  if (part >= parts) return last + 1;
  return std::min(last + 1, first + (((last - first + 1) * part / parts) & ~Integer{63}));
}
}  // namespace

void DataWindow::StartSliceWork() {
  auto work = std::make_shared<SliceWork>();
  work->version = table_.Version();
  work->observations = Observations;
  work->categorical = static_cast<Integer>(CategoricalVariable.size()) - 1;
  work->rules = SliceRules();
  const Integer perRow = std::max<Integer>({1, work->categorical, static_cast<Integer>(work->rules.size())});
  work->rows = std::max<Integer>(64, (SliceStepCells / perRow) & ~Integer{63});
  work->inside.assign(At(Observations) + 1, 1);
  work->sliced.assign(At(Observations) + 1, true);
  work->counted.resize(At(work->categorical) + 1);
  work->levelOf.resize(At(work->categorical) + 1);
  work->code.Resize(work->categorical, Observations);
  work->group.resize(At(work->categorical) + 1);
  work->groups.assign(At(work->categorical) + 1, 0);
  sliceWork_ = std::move(work);
  PostSliceStep();
}

void DataWindow::PostSliceStep() {
  std::weak_ptr<SliceWork> weak = sliceWork_;
  Platform::AppShell::PostTask([this, weak] {
    // A data set closed, or a newer change, drops the work.
    const std::shared_ptr<SliceWork> work = weak.lock();
    if (work && work == sliceWork_) SliceStep(*work);
  });
}

void DataWindow::SliceStep(SliceWork& w) {
  const Integer categorical = static_cast<Integer>(CategoricalVariable.size()) - 1;
  if (w.version != table_.Version() || w.observations != Observations || w.categorical != categorical ||
      static_cast<Integer>(dictionary_.size()) != categorical + 1) {
    // The table changed under the work: begin it again on the table as it is.
    UpdateSliced();
    return;
  }
  const Integer first = w.next, last = std::min(Observations, first + w.rows - 1);
  const Integer parts = Workers::PartsFor(last - first + 1, 16384);
  auto part = [&](Integer p, auto&& work) {
    const Integer a = RangePartStart(first, last, p, parts), b = RangePartStart(first, last, p + 1, parts) - 1;
    if (a <= b) work(a, b);
  };
  using Phase = SliceWork::Phase;
  switch (w.phase) {
    case Phase::Slice:
      Workers::RunOver(last - first + 1, parts, [&](Integer p) {
        part(p, [&](Integer a, Integer b) {
          for (const SliceRule& rule : w.rules)
            LeftOut(rule, a, b, [&](Integer i) {
              w.inside[At(i)] = 0;
              w.sliced[At(i)] = false;
            });
        });
      });
      break;
    case Phase::Count:
      Workers::RunOver(last - first + 1, categorical,
                       [&](Integer k) { CountGroupRange(k + 1, w.inside, first, last, w.counted[At(k) + 1]); });
      break;
    case Phase::Order:
      if (OrderSliceLevels(w)) {
        w.counted.clear();
        w.ordering.clear();
        w.phase = Phase::Write;
      }
      w.next = 0;
      return PostSliceStep();
    case Phase::Write:
      Workers::RunOver(last - first + 1, categorical * parts, [&](Integer t) {
        const Integer v = t / parts + 1;
        part(t % parts, [&](Integer a, Integer b) { WriteGroupRange(v, w.inside, w.levelOf[At(v)], a, b, w.code); });
      });
      break;
    case Phase::Land:
      break;
  }
  w.next = last + 1;
  if (w.next <= Observations) return PostSliceStep();
  w.next = 0;
  if (w.phase == Phase::Slice) {
    if (std::find(w.inside.begin() + 1, w.inside.end(), 1) == w.inside.end()) {
      // No observation in the slice: every level list empty and every code 0.
      for (Integer v = 1; v <= categorical; ++v) {
        w.code.Prepare(v, 0);
        w.group[At(v)].Name.assign(1, String());
      }
      w.phase = Phase::Land;
    } else {
      for (Integer v = 1; v <= categorical; ++v) {
        // Slot 0 (missing or outside) starts at 1 so that it never looks new.
        GroupCount& c = w.counted[At(v)];
        c.counts.assign(At(dictionary_[At(v)].Count()) + 1, 0);
        c.counts[0] = 1;
      }
      w.phase = Phase::Count;
    }
  } else if (w.phase == Phase::Count) {
    w.phase = Phase::Order;
  } else {
    w.phase = Phase::Land;
  }
  if (w.phase == Phase::Land) return LandSliceWork(w);
  PostSliceStep();
}

bool DataWindow::OrderSliceLevels(SliceWork& w) {
  const Integer categorical = w.categorical;
  if (!w.orderBegun) {
    // The variables of few levels inside the slice are put in order at
    // once, by the quick sort whose order of equal counts the table's
    // numbering relies on; the others a part at each turn.
    w.orderBegun = true;
    w.ordering.resize(At(categorical) + 1);
    for (Integer v = 1; v <= categorical; ++v) {
      const GroupCount& c = w.counted[At(v)];
      if (static_cast<Integer>(c.firstSeen.size()) > SortingRoutines::kStableSortAbove &&
          c.counts.size() == At(dictionary_[At(v)].Count()) + 1)
        w.ordering[At(v)] = std::make_unique<SteppedLevelOrder>(dictionary_[At(v)], c.counts, c.firstSeen);
    }
    Workers::RunOver(Observations, categorical, [&](Integer k) {
      const Integer v = k + 1;
      if (!w.ordering[At(v)])
        w.levelOf[At(v)] = OrderGroupInto(v, std::span<GroupCount>(&w.counted[At(v)], 1), w.code, w.group[At(v)],
                                          w.groups[At(v)]);
    });
    return std::none_of(w.ordering.begin(), w.ordering.end(), [](const auto& o) { return o != nullptr; });
  }
  // A turn's levels shared between the variables still at work, each on a
  // thread of its own: a level costs about as much as a few cells.
  std::vector<Integer> open;
  for (Integer v = 1; v <= categorical; ++v)
    if (w.ordering[At(v)]) open.push_back(v);
  const auto variables = static_cast<Integer>(open.size());
  const Integer budget = std::max<Integer>(64, SliceStepCells / 16 / std::max<Integer>(1, variables));
  std::vector<char> whole(open.size(), 0);
  Workers::RunOver(budget * variables, variables, [&](Integer k) {
    const Integer v = open[At(k)];
    SteppedLevelOrder& order = *w.ordering[At(v)];
    if (!order.Step(budget)) return;
    whole[At(k)] = 1;
    w.levelOf[At(v)] = order.TakeLevelOf();
    w.group[At(v)] = order.TakeNames();
    w.groups[At(v)] = order.Levels();
    w.code.Prepare(v, static_cast<std::uint32_t>(order.Levels()));
  });
  bool done = true;
  for (std::size_t k = 0; k < open.size(); ++k) {
    if (whole[k]) w.ordering[At(open[k])].reset();
    else done = false;
  }
  return done;
}

void DataWindow::FinishSliceWork() {
  // A step on a changed table begins the work anew, which then lands too.
  for (std::shared_ptr<SliceWork> work = sliceWork_; work; work = sliceWork_) SliceStep(*work);
}

void DataWindow::LandSliceWork(SliceWork& work) {
  // The slice, levels and codes come in together, the colours with them,
  // before the table and the children are shown them.
  sliceWork_.reset();  // the caller holds the work
  const std::uint64_t version = table_.Version();
  const bool codesWhole = whole_.valid && whole_.version == version && whole_.observations == Observations;
  Sliced.swap(work.sliced);
  if (codesWhole && CanSetAsideCodes()) SetAsideWholeLevels();
  // Element 0 names no variable: it keeps what it held.
  if (!Group.empty()) work.group[0] = std::move(Group[0]);
  if (!Groups.empty()) work.groups[0] = Groups[0];
  Code = std::move(work.code);
  Group = std::move(work.group);
  Groups = std::move(work.groups);
  UpdateVariableTally();
  ColourQuiet();
  RepaintTable();
  whole_ = {false, version, Observations};
  NotifyChildren();
}

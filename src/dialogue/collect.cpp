/*
 * Turns data windows into functions over persons and hands them to the reasoner. TakeSnapshot
 * copies a window, CollectData appends the copy's categorical columns and then its continuous ones
 * to a DataRules, and CollectAllData does so for a list of windows before drawing the conjectures
 * and returning their text. The lists of DataRules run in parallel by function number, so each
 * function pushes one entry to every list that needs it, even when halted. The optional work is
 * passed down to the row loops and checked again between the larger steps.
 */
#include "dialogue/collect.h"

#include "data/datawindow.h"
#include "numerics/kmeans.h"
#include "platform/text.h"

namespace Dialogue {

namespace {

// The heading of the function just appended, as the data set writes it.
void KeepHeading(DataRules& data, const String& heading) {
  // Relies on the function having been pushed already. With slot 0 and three functions the size is
  // 4, so the list is brought to 3 entries and the heading lands at index 3; functions that came
  // without a heading get an empty one.
  data.Headings.resize(data.Functions.size() - 1);
  data.Headings.push_back(heading);
}

void CollectCategorical(DataRules& data, const DataSnapshot& w, ReasonerWork* work) {
  for (const DataSnapshot::CategoricalColumn& column : w.Categorical) {
    const String name = Platform::ToLower(column.Name);
    // Tested before anything is pushed, since this column yields the list of persons and must not
    // take up a function number.
    if (column.Names) {
      StringVector all;
      for (Integer row = 1; row <= w.Observations; ++row) {
        const String& person = w.Persons[static_cast<std::size_t>(row)];
        if (!person.empty()) all.Append(person);
      }
      data.AllNames = std::move(all);
      continue;
    }
    data.Categorical.push_back(true);
    data.Functions.push_back(name);
    KeepHeading(data, column.Name);
    StringVector persons, values;
    // Slot 0 of Levels is unused: three entries mean two levels, numbered 1 and 2.
    const Integer levels = static_cast<Integer>(column.Levels.size()) - 1;
    StringVectors subsets(levels);
    for (Integer l = 1; l <= levels; ++l)
      subsets.Name[static_cast<std::size_t>(l)] = column.Levels[static_cast<std::size_t>(l)];
    for (Integer row = 1; row <= w.Observations; ++row) {
      const auto r = static_cast<std::size_t>(row);
      const String& value = column.Cells[r];
      if (value.empty()) continue;
      const String& person = w.Persons[r];
      if (person.empty()) continue;
      persons.Append(person);
      values.Append(value);
      // A row outside the slice has level 0 and joins no level.
      const Integer code = column.Codes[r];
      if (code >= 1 && code <= levels) subsets.Vector[static_cast<std::size_t>(code)].Append(person);
      // Stepping comes after the appends, so a halt never leaves a person without a value.
      if (!DataRules::Step(work)) break;
    }
    // A halted function keeps its lists parallel to the others'.
    data.Names.push_back(std::move(persons));
    data.Values.push_back(std::move(values));
    data.Subsets.push_back(std::move(subsets));
    // Only continuous functions have clusters; the null keeps the later ones at their function's
    // index.
    data.Clusters.push_back(nullptr);
    if (DataRules::Halted(work)) return;
  }
}

void CollectContinuous(DataRules& data, const DataSnapshot& w, ReasonerWork* work) {
  for (const DataSnapshot::ContinuousColumn& column : w.Continuous) {
    const String name = Platform::ToLower(column.Name);
    data.Categorical.push_back(false);
    data.Functions.push_back(name);
    KeepHeading(data, column.Name);
    // The present values inside the slice shape the clusters.
    std::vector<double> values(1);
    for (Integer row = 1; row <= w.Observations; ++row) {
      const auto r = static_cast<std::size_t>(row);
      if (column.Present[r] && w.Sliced[r]) values.push_back(column.Values[r]);
    }
    // The count must match the five subsets below, because the category found for a value is used
    // as an index into them.
    std::shared_ptr<Numerics::Clustering> clusters = Numerics::KMeans(values, 5);
    StringVectors subsets(5);
    for (Integer k = 1; k <= 5; ++k) subsets.Name[static_cast<std::size_t>(k)] = DataRules::Category(name, k);
    StringVector persons, words;
    std::vector<double> numbers(1);
    for (Integer row = 1; row <= w.Observations; ++row) {
      const auto r = static_cast<std::size_t>(row);
      if (!column.Present[r]) continue;
      const String& person = w.Persons[r];
      if (person.empty()) continue;
      persons.Append(person);
      numbers.push_back(column.Values[r]);
      // A category below 1 is raised to 1, so that no value falls into the unused slot 0. The same
      // number picks the word and the subset, which keeps the two in agreement.
      const Integer c = std::max<Integer>(1, clusters->Category(column.Values[r]));
      words.Append(DataRules::Category(name, c));
      subsets.Vector[static_cast<std::size_t>(c)].Append(person);
      if (!DataRules::Step(work)) break;
    }
    data.Names.push_back(std::move(persons));
    data.Values.push_back(std::move(words));
    data.Subsets.push_back(std::move(subsets));
    data.Clusters.push_back(std::move(clusters));
    // Categorical functions push nothing to Numbers, so the gap is filled with empty vectors here.
    // If functions 1 and 2 are categorical and this is 3, the list grows to 3 entries and the
    // numbers go to index 3. Categorical functions that follow the last continuous one have no
    // entry at all.
    data.Numbers.resize(data.Functions.size() - 1);
    data.Numbers.push_back(std::move(numbers));
    if (DataRules::Halted(work)) return;
  }
}

}  // namespace

// Must run where the window may be read. All row vectors get n + 1 entries, so observation numbers
// index them directly.
DataSnapshot TakeSnapshot(const DataWindow& w, const String& title) {
  DataSnapshot s;
  s.Title = title;
  s.NameVariable = w.CategoricalID("Name");
  if (s.NameVariable == 0) return s;
  const Integer n = w.Observations;
  const auto rows = static_cast<std::size_t>(n) + 1;
  s.Observations = n;
  s.Sliced = w.Sliced;
  // Gives every row an entry even if the window's slice is shorter; rows added here count as
  // outside it.
  s.Sliced.resize(rows, false);
  s.Persons.resize(rows);
  for (Integer row = 1; row <= n; ++row) s.Persons[static_cast<std::size_t>(row)] = w.Categorical(s.NameVariable, row);
  const Integer categorical = static_cast<Integer>(w.CategoricalVariable.size()) - 1;
  s.Categorical.resize(static_cast<std::size_t>(categorical));
  for (Integer k = 1; k <= categorical; ++k) {
    const auto kk = static_cast<std::size_t>(k);
    // The window's arrays start at 1 but the snapshot's list of columns starts at 0, hence the
    // shift.
    DataSnapshot::CategoricalColumn& column = s.Categorical[kk - 1];
    column.Name = w.CategoricalVariable[kk];
    column.Names = Platform::ToLower(column.Name) == "name";
    // Its cells are already in Persons, so levels, cells and codes stay unfilled.
    if (column.Names) continue;
    const Integer levels = w.LevelCount(k);
    column.Levels.resize(static_cast<std::size_t>(levels) + 1);
    for (Integer l = 1; l <= levels; ++l)
      column.Levels[static_cast<std::size_t>(l)] = w.Group[kk].Name[static_cast<std::size_t>(l)];
    column.Cells.resize(rows);
    column.Codes.resize(rows);
    for (Integer row = 1; row <= n; ++row) {
      const auto r = static_cast<std::size_t>(row);
      column.Cells[r] = w.CategoricalText(k, row);
      column.Codes[r] = w.CodeOf(k, row);
    }
  }
  const Integer continuous = static_cast<Integer>(w.ContinuousVariable.size()) - 1;
  s.Continuous.resize(static_cast<std::size_t>(continuous));
  for (Integer i = 1; i <= continuous; ++i) {
    DataSnapshot::ContinuousColumn& column = s.Continuous[static_cast<std::size_t>(i) - 1];
    column.Name = w.ContinuousVariable[static_cast<std::size_t>(i)];
    column.Values.resize(rows);
    column.Present.resize(rows);
    for (Integer row = 1; row <= n; ++row) {
      const auto r = static_cast<std::size_t>(row);
      column.Present[r] = w.IsPresent(i, row);
      // An absent value stays 0 in the copy, so Present has to be asked before Values is used.
      if (column.Present[r]) column.Values[r] = w.Value(i, row);
    }
  }
  return s;
}

void CollectData(DataRules& data, const DataSnapshot& window, const LogLine& log, ReasonerWork* work) {
  log("Collected data from " + window.Title);
  if (window.NameVariable == 0) {
    log("No names in " + window.Title);
    return;
  }
  CollectCategorical(data, window, work);
  // Without this check a halted work would still go on to cluster the first continuous column.
  if (DataRules::Halted(work)) return;
  CollectContinuous(data, window, work);
}

void CollectData(DataRules& data, const DataWindow& window, const String& title, const LogLine& log) {
  CollectData(data, TakeSnapshot(window, title), log);
}

String ConjectureText(const DataRules& data, bool withFunctions, ReasonerWork* work) {
  String text;
  // A line at a time, as StringVector::ToString writes them.
  const auto add = [&](const std::optional<StringVector>& lines) {
    // A list that was never drawn counts as written, so the next one still follows; only a stop
    // gives false and ends the chain below.
    if (!lines) return true;
    for (Integer k = 1; k <= lines->Number(); ++k) {
      if (DataRules::StopAsked(work)) return false;
      text += lines->Name[static_cast<std::size_t>(k)] + Platform::LineEnd();
    }
    return true;
  };
  if (add(data.SConjectures) && withFunctions && add(data.FConjectures)) add(data.Predictions);
  return text;
}

String CollectAllData(DataRules& data, const std::vector<DataSnapshot>& windows, Integer support, const LogLine& log,
                      ReasonerWork* work) {
  for (const DataSnapshot& w : windows) {
    CollectData(data, w, log, work);
    // The work is not passed on, as its stop would cut the text short. No conjectures are drawn
    // here, so the text holds only what data already had.
    if (DataRules::Halted(work)) return ConjectureText(data, true);
  }
  // Set before the drawing, which skips premises with fewer persons than this.
  data.Support = support;
  data.SubsetConjectures(work);
  data.FunctionConjectures(work);
  return ConjectureText(data, true);
}

String CollectAllData(DataRules& data, const std::vector<TitledData>& windows, Integer support, const LogLine& log) {
  std::vector<DataSnapshot> snapshots;
  // Entries without a window are passed over; the others keep their order, which decides the
  // function numbers.
  for (const TitledData& w : windows)
    if (w.Data) snapshots.push_back(TakeSnapshot(*w.Data, w.Title));
  return CollectAllData(data, snapshots, support, log);
}

}  // namespace Dialogue

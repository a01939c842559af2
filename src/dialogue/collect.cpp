#include "dialogue/collect.h"

#include "data/datawindow.h"
#include "numerics/kmeans.h"
#include "platform/coop.h"
#include "platform/text.h"

namespace Dialogue {

namespace {

void CollectCategorical(DataRules& data, const DataWindow& w, Integer nv) {
  const Integer variables = static_cast<Integer>(w.CategoricalVariable.size()) - 1;
  for (Integer k = 1; k <= variables; ++k) {
    const String name = Platform::ToLower(w.CategoricalVariable[static_cast<std::size_t>(k)]);
    if (name == "name") {
      StringVector all;
      for (Integer row = 1; row <= w.Observations; ++row) {
        String person = w.Categorical(nv, row);
        if (!person.empty()) all.Append(person);
      }
      data.AllNames = std::move(all);
      continue;
    }
    data.Categorical.push_back(true);
    data.Functions.push_back(name);
    StringVector persons, values;
    const Integer levels = w.Groups[static_cast<std::size_t>(k)];
    StringVectors subsets(levels);
    for (Integer l = 1; l <= levels; ++l)
      subsets.Name[static_cast<std::size_t>(l)] = w.Group[static_cast<std::size_t>(k)].Name[static_cast<std::size_t>(l)];
    for (Integer row = 1; row <= w.Observations; ++row) {
      String value = w.Categorical(k, row);
      if (value.empty()) continue;
      String person = w.Categorical(nv, row);
      if (person.empty()) continue;
      persons.Append(person);
      values.Append(value);
      // A row outside the slice has level 0 and joins no level.
      const Integer code = w.Code(k, row);
      if (code >= 1 && code <= levels) subsets.Vector[static_cast<std::size_t>(code)].Append(person);
      Platform::YieldNow();
    }
    data.Names.push_back(std::move(persons));
    data.Values.push_back(std::move(values));
    data.Subsets.push_back(std::move(subsets));
    data.Clusters.push_back(nullptr);
  }
}

void CollectContinuous(DataRules& data, const DataWindow& w, Integer nv) {
  const Integer variables = static_cast<Integer>(w.ContinuousVariable.size()) - 1;
  for (Integer i = 1; i <= variables; ++i) {
    const String name = Platform::ToLower(w.ContinuousVariable[static_cast<std::size_t>(i)]);
    data.Categorical.push_back(false);
    data.Functions.push_back(name);
    // The present values inside the slice shape the clusters. They are read
    // here, not through the extraction, whose row map the plots rely on.
    std::vector<double> values(1);
    for (Integer row = 1; row <= w.Observations; ++row)
      if (w.Present(i, row) && w.Sliced[static_cast<std::size_t>(row)]) values.push_back(w.Continuous(i, row));
    std::shared_ptr<Numerics::Clustering> clusters = Numerics::KMeans(values, 5);
    StringVectors subsets(5);
    for (Integer k = 1; k <= 5; ++k) subsets.Name[static_cast<std::size_t>(k)] = DataRules::Category(name, k);
    StringVector persons, words;
    for (Integer row = 1; row <= w.Observations; ++row) {
      if (!w.Present(i, row)) continue;
      String person = w.Categorical(nv, row);
      if (person.empty()) continue;
      persons.Append(person);
      const Integer c = std::max<Integer>(1, clusters->Category(w.Continuous(i, row)));
      words.Append(DataRules::Category(name, c));
      subsets.Vector[static_cast<std::size_t>(c)].Append(person);
      Platform::YieldNow();
    }
    data.Names.push_back(std::move(persons));
    data.Values.push_back(std::move(words));
    data.Subsets.push_back(std::move(subsets));
    data.Clusters.push_back(std::move(clusters));
  }
}

}  // namespace

void CollectData(DataRules& data, const DataWindow& window, const String& title, const LogLine& log) {
  log("Collected data from " + title);
  const Integer nv = window.CategoricalID("Name");
  if (nv == 0) {
    log("No names in " + title);
    return;
  }
  CollectCategorical(data, window, nv);
  CollectContinuous(data, window, nv);
}

String ConjectureText(const DataRules& data, bool withFunctions) {
  String text = data.SConjectures ? data.SConjectures->ToString() : String();
  if (withFunctions) {
    if (data.FConjectures) text += data.FConjectures->ToString();
    if (data.Predictions) text += data.Predictions->ToString();
  }
  return text;
}

String CollectAllData(DataRules& data, const std::vector<TitledData>& windows, Integer support, const LogLine& log) {
  for (const TitledData& w : windows)
    if (w.Data) CollectData(data, *w.Data, w.Title, log);
  data.Support = support;
  data.SubsetConjectures();
  data.FunctionConjectures();
  return ConjectureText(data, true);
}

}  // namespace Dialogue

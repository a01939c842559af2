/*
 * Computes the numbers of both tabs without drawing. Compute gathers the factor means through
 * ComputeFactors and the level statistics through Effects::Compute; if these can be drawn, it adds
 * the columns and the list of responses, and ComputeColourLevels then splits that list by colour.
 * Levels, responses and columns are numbered from 1, with element 0 as a placeholder. LevelColour
 * and NamesRead tell a caller what a copy of the data must hold and what to pass along with it.
 */
#include "plots/factorplots.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "numerics/descriptive.h"
#include "numerics/extraction.h"
#include "numerics/groups.h"
#include "numerics/optiontext.h"
#include "platform/coop.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "plots/categoricaltally.h"

namespace FactorPlots {

namespace {

using Platform::CheckedElement;
using Platform::UpperBound;

// The responses of each colour level and their cell means.
void ComputeColourLevels(const DataWindow& data, EffectsShown& r);

}  // namespace

// The captions must stay those of the window's tab strip, which hands its caption here at a change
// of tab.
FactorTab TabFromText(const String& caption) {
  static constexpr std::pair<const char*, FactorTab> tabs[] = {{"Factors", FactorTab::Factors},
                                                               {"Effects", FactorTab::Effects}};
  return Numerics::OptionFromText(caption, tabs, "tab");
}

FactorsSummary ComputeFactors(const DataWindow& data, const String& response) {
  return ComputeFactors(data, response, data.NonIndexMenuItems());
}

FactorsSummary ComputeFactors(const DataWindow& data, const String& response, const std::vector<String>& factors) {
  FactorsSummary f;
  const Integer variable = data.ContinuousID(response);
  if (variable < 1) return f;
  std::vector<double> values;
  Numerics::NumericalData(data, variable, values, "");
  if (UpperBound(values) < 1) return f;
  f.Drawable = true;
  f.GrandMean = Numerics::Mean(values);
  // Starting from the grand mean keeps its line inside the plotted range, even when no factor
  // contributes a mean.
  f.Lowest = f.Highest = f.GrandMean;
  for (const String& name : factors) {
    const Integer v = data.CategoricalID(name);
    // A name that is not a categorical variable is passed over, so Factors can be shorter than the
    // list given.
    if (v < 1) continue;
    FactorsSummary::Factor factor;
    factor.Name = name;
    factor.Levels = data.LevelCount(v);
    std::vector<double> means;
    Numerics::GroupMeans(data, variable, v, means);  // one pass over the observations
    for (Integer g = 1; g <= factor.Levels && g <= UpperBound(means); ++g) {
      const double m = means[static_cast<std::size_t>(g)];
      if (std::isnan(m)) continue;  // a level without values has no mean
      factor.SortedMeans.push_back(m);
      f.Highest = std::max(f.Highest, m);
      f.Lowest = std::min(f.Lowest, m);
    }
    // Sorting drops the link between a mean and its level. Levels keeps the full count, which the
    // drawing needs for its spacing.
    std::sort(factor.SortedMeans.begin(), factor.SortedMeans.end());
    f.Factors.push_back(std::move(factor));
    Platform::YieldNow();
  }
  return f;
}

EffectsShown Compute(const DataWindow& data, const EffectsSettings& settings) {
  return Compute(data, settings, data.NonIndexMenuItems(), LevelColour(data));
}

String LevelColour(const DataWindow& data) {
  const Integer cv = data.ColourVariable;
  // With no colour variable, or a number outside the list, there is no level colouring and the
  // result is empty.
  if (cv < 1 || cv > UpperBound(data.Variable)) return {};
  const String& name = data.Variable[static_cast<std::size_t>(cv)];
  return data.IsCategorical(name) ? name : String();
}

EffectsShown Compute(const DataWindow& data, const EffectsSettings& settings, const std::vector<String>& factors,
                     const String& levelColour) {
  Platform::NotInPaint("FactorPlots::Compute");
  EffectsShown r;
  // The settings travel with the numbers, so a drawing labels its axis by the choices the numbers
  // came from, whatever the controls show by then.
  r.Settings = settings;
  const EffectsSettings& s = r.Settings;
  r.FactorsResponse = s.Response;
  r.Factors = ComputeFactors(data, s.Response, factors);
  r.Effects = Effects::Compute(data, s);
  const EffectsSummary& e = r.Effects;
  const Integer k = e.Levels;
  // Otherwise Response, Main and Colour stay 0 and the lists empty, while the Factors part may
  // still be drawable.
  if (e.Drawable && k >= 1) {
    r.Response = data.ContinuousID(s.Response);
    r.Main = data.CategoricalID(s.MainEffect);
    const Integer colour = levelColour.empty() ? 0 : data.CategoricalID(levelColour);
    r.Colour = colour;
    std::vector<Integer>& pos = r.Position;
    pos.assign(static_cast<std::size_t>(k + 1), 0);
    // Position is the inverse of Order: if columns 1, 2, 3 show levels 3, 1, 2, then Position is
    // 2, 3, 1 for levels 1, 2, 3.
    for (Integer p = 1; p <= k; ++p) pos[static_cast<std::size_t>(e.Order[static_cast<std::size_t>(p)])] = p;
    std::vector<double> counts;
    r.Observations = Numerics::NumericalDataGroup(data, r.Response, r.Main, r.Values, r.Groups, counts, "");
    // Comes last because it reads the Position, Values, Groups, Observations and Colour set above.
    if (colour > 0) ComputeColourLevels(data, r);
  }
  return r;
}

void NamesRead(const DataWindow& data, const EffectsSettings& s, std::vector<String>& continuous,
               std::vector<String>& categorical) {
  continuous = {s.Response, s.MainEffect};
  categorical.clear();
  std::vector<String> named = data.NonIndexMenuItems();
  named.push_back(s.MainEffect);
  if (String level = LevelColour(data); !level.empty()) named.push_back(std::move(level));
  // A name twice is copied once.
  for (const String& name : named)
    if (std::none_of(categorical.begin(), categorical.end(), [&](const String& n) { return Platform::SameText(n, name); }))
      categorical.push_back(name);
}

namespace {

void ComputeColourLevels(const DataWindow& data, EffectsShown& r) {
  const Integer k = r.Effects.Levels;
  const Integer colour = r.Colour;
  const std::vector<Integer>& pos = r.Position;
  const std::vector<double>& values = r.Values;
  const std::vector<Integer>& groups = r.Groups;
  const Integer levels = data.LevelCount(colour);
  r.ColourLevels = levels;
  // One pass gathers each colour level's points and tallies the cells.
  const Integer n = UpperBound(values);
  std::vector<std::vector<Integer>>& byColour = r.ByColour;
  byColour.assign(static_cast<std::size_t>(levels + 1), {});
  LevelTally tally({k, levels}, n);
  for (Integer i = 1; i <= n; ++i) {
    // i counts responses, not observations, so the colour code has to be looked up through
    // Observations.
    const Integer obs = CheckedElement(r.Observations, i, Integer{0});
    const Integer j = data.CodeOf(colour, obs);
    const Integer level = CheckedElement(groups, i, Integer{0});
    // A response without a valid level on either side enters neither a list nor a cell, so the
    // lists together may hold fewer than n.
    if (j < 1 || j > levels || level < 1 || level > k) continue;
    byColour[static_cast<std::size_t>(j)].push_back(i);
    tally.Add(level, j, 1, values[static_cast<std::size_t>(i)]);
  }
  // Cell means by colour level, in column order.
  using CellMean = EffectsShown::CellMean;
  std::vector<std::vector<CellMean>>& cells = r.Cells;
  cells.assign(static_cast<std::size_t>(levels + 1), {});
  for (const LevelTally::Cell& c : tally.Cells()) {
    // An empty cell is left out, not stored as zero; the drawing sees the gap in Column and breaks
    // the line there.
    if (c.Count < 1) continue;
    cells[static_cast<std::size_t>(c.B)].push_back(
        {pos[static_cast<std::size_t>(c.A)], c.Sum / static_cast<double>(c.Count)});
  }
  // The tally's cells are keyed by level number, while display order may differ; the drawing joins
  // neighbours in the chain, so they must stand in column order.
  for (std::vector<CellMean>& chain : cells)
    std::sort(chain.begin(), chain.end(), [](const CellMean& a, const CellMean& b) { return a.Column < b.Column; });
}

}  // namespace

}  // namespace FactorPlots

#include "plots/categoricalplots.h"

#include <algorithm>
#include <utility>

#include "data/workers.h"
#include "numerics/optiontext.h"
#include "platform/checked.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"

namespace CategoricalPlots {

namespace {

using CategoricalColours::CodeOf;
using CategoricalColours::Colouring;
using CategoricalColours::LevelOf;
using CategoricalColours::PresentOf;
using Platform::At;

// The position of the categorical variable a menu text names; 0 for a name
// that is not one, also for a numeric column that Edit > Types has made a
// number again (it keeps its place among the categorical variables, and its
// codes, but is no grouping variable any more).
Integer GroupingID(const DataWindow& d, const String& name) {
  return d.IsCategorical(name) ? d.CategoricalID(name) : 0;
}

// The variable's level texts from element 1, and their number.
Integer LevelNames(const DataWindow& d, Integer v, std::vector<String>& names) {
  names.assign(1, String());
  const Integer levels = d.LevelCount(v);
  if (levels == 0) return 0;
  d.Names(v, names);
  return levels;
}

// Pairs of level numbers fewer than this are counted in a table of their
// own on each core.
constexpr Integer kMostPairs = Integer{1} << 16;

// The observations 1 to n counted by the pair of level numbers pair(o)
// gives them, (a, b) at (a - 1) * nb + b - 1, those outside 1 to na and 1 to
// nb not counted. Ten million observations take one core a tenth of a
// second, so they are shared out in parts, each counted on a core of its
// own into a table of its own; counts add exactly, so the sum is that of
// one walk in order.
template <class Pair>
std::vector<Integer> PairCounts(Integer n, Integer na, Integer nb, const Pair& pair) {
  const auto cells = static_cast<std::size_t>(std::max<Integer>(na, 0) * std::max<Integer>(nb, 0));
  const Integer parts = std::max<Integer>(Workers::PartsFor(n, ObservationsPerPart), 1);
  std::vector<std::vector<Integer>> partCounts(static_cast<std::size_t>(parts), std::vector<Integer>(cells, 0));
  Workers::RunOver(n, parts, [&](Integer part) {
    std::vector<Integer>& counts = partCounts[static_cast<std::size_t>(part)];
    for (Integer o = 1 + n * part / parts; o <= n * (part + 1) / parts; ++o) {
      const auto [a, b] = pair(o);
      if (a >= 1 && a <= na && b >= 1 && b <= nb) ++counts[static_cast<std::size_t>((a - 1) * nb + b - 1)];
    }
  });
  std::vector<Integer> counts(cells, 0);
  for (const std::vector<Integer>& part : partCounts)
    for (std::size_t k = 0; k < cells; ++k) counts[k] += part[k];
  return counts;
}

LevelCounts CountLevels(const DataWindow& d, Integer v, Integer levels, const Colouring& colour) {
  LevelCounts c;
  c.Count.assign(Platform::Index(levels) + 1, 0.0);
  c.Coloured.assign(Platform::Index(levels) + 1, 0);
  c.Shade.assign(Platform::Index(levels) + 1, 0.0);
  const bool shaded = colour.Kind == Colouring::Continuous;
  // Unshaded, every observation counted is coloured. The shades' sums stay
  // in one walk, in order, so that they come out as they always have.
  const bool inParts = !shaded && levels <= kMostPairs;
  if (inParts) {
    const std::vector<Integer> counts =
        PairCounts(d.Observations, levels, 1, [&d, v](Integer o) { return std::pair{d.CodeCell(v, o), Integer{1}}; });
    for (Integer k = 1; k <= levels; ++k) {
      At(c.Count, k) = static_cast<double>(counts[static_cast<std::size_t>(k - 1)]);
      At(c.Coloured, k) = counts[static_cast<std::size_t>(k - 1)];
    }
  }
  for (Integer o = 1; !inParts && o <= d.Observations; ++o) {
    const Integer k = CodeOf(d, v, o);
    if (k < 1 || k > levels) continue;
    At(c.Count, k) += 1;
    if (!shaded) {
      ++At(c.Coloured, k);
    } else if (PresentOf(d, colour.Index, o)) {
      ++At(c.Coloured, k);
      At(c.Shade, k) += LevelOf(d, o);
    }
  }
  for (Integer k = 1; k <= levels; ++k) {
    c.Total += At(c.Count, k);
    c.Maximum = std::max(c.Maximum, At(c.Count, k));
  }
  return c;
}

ColourTable TallyColours(const DataWindow& d, Integer v, Integer levels, const Colouring& colour) {
  ColourTable t;
  t.Rows.assign(Platform::Index(levels) + 1, {});
  t.RowTotal.assign(Platform::Index(levels) + 1, 0.0);
  // Read as the extraction walks read, once the walk has reported itself.
  auto pair = [&d, v, &colour](Integer o) { return std::pair{d.CodeCell(v, o), d.CodeCell(colour.Index, o)}; };
  std::vector<LevelTally::Cell> cells;
  if (static_cast<double>(levels) * static_cast<double>(colour.Levels) <= static_cast<double>(kMostPairs)) {
    const std::vector<Integer> counts = PairCounts(d.Observations, levels, colour.Levels, pair);
    for (Integer a = 1; a <= levels; ++a)
      for (Integer b = 1; b <= colour.Levels; ++b)
        if (const Integer n = counts[static_cast<std::size_t>((a - 1) * colour.Levels + b - 1)]; n > 0)
          cells.push_back({a, b, 1, n, 0});
  } else {
    LevelTally tally({levels, colour.Levels}, d.Observations);
    for (Integer o = 1; o <= d.Observations; ++o) {
      const auto [a, b] = pair(o);
      if (a > 0 && b > 0) tally.Add(a, b);
    }
    cells = tally.Cells();
  }
  for (const LevelTally::Cell& cell : cells) {
    At(t.Rows, cell.A).push_back(cell);
    At(t.RowTotal, cell.A) += static_cast<double>(cell.Count);
    t.Total += static_cast<double>(cell.Count);
  }
  return t;
}

// The cells of the area plot split by a second variable: by (split level,
// plotted level), all observations, and those with a colour value.
void TallyAreaGrid(const DataWindow& d, CategoricalResult& r) {
  const Colouring& colour = r.Colour;
  const Integer v = r.Variable, g = r.Split;
  const Integer nv = r.Levels, ng = r.SplitLevels;
  LevelTally all({ng, nv}, d.Observations), shaded({ng, nv}, d.Observations);
  LevelTally triples({ng, nv, colour.Levels}, d.Observations);
  std::vector<double>& rowTotal = r.RowTotal;
  std::vector<double>& columnTotal = r.ColumnTotal;
  rowTotal.assign(Platform::Index(std::max<Integer>(ng, 0)) + 1, 0.0);
  columnTotal.assign(Platform::Index(std::max<Integer>(nv, 0)) + 1, 0.0);
  double& maxSum = r.MostInCell;
  std::vector<LevelTally::Cell>& cells = r.Cells;
  std::vector<LevelTally::Cell>& colouredCells = r.ColouredCells;
  if (nv > 0 && ng > 0) {
    for (Integer o = 1; o <= d.Observations; ++o) {
      const Integer a = CodeOf(d, v, o), b = CodeOf(d, g, o);
      if (a < 1 || b < 1) continue;
      all.Add(b, a);
      if (colour.Kind == Colouring::Continuous && PresentOf(d, colour.Index, o)) {
        shaded.Add(b, a, 1, LevelOf(d, o));
      } else if (colour.Kind == Colouring::Categorical) {
        triples.Add(b, a, CodeOf(d, colour.Index, o));
      }
    }
    cells = all.Cells();
    if (colour.Kind == Colouring::Continuous) colouredCells = shaded.Cells();
    if (colour.Kind == Colouring::Categorical) colouredCells = triples.Cells();
    for (const LevelTally::Cell& cell : cells) {
      At(rowTotal, cell.A) += static_cast<double>(cell.Count);
      At(columnTotal, cell.B) += static_cast<double>(cell.Count);
      maxSum = std::max(maxSum, static_cast<double>(cell.Count));
    }
  }
}

}  // namespace

CategoricalTab TabFromText(const String& caption) {
  static constexpr std::pair<const char*, CategoricalTab> tabs[] = {{"Bar", CategoricalTab::Bar},
                                                                    {"Area", CategoricalTab::Area}};
  return Numerics::OptionFromText(caption, tabs, "tab");
}

AreaShape ShapeFromText(const String& text) {
  static constexpr std::pair<const char*, AreaShape> shapes[] = {{"Bar", AreaShape::Bar},
                                                                 {"Square", AreaShape::Square}};
  return Numerics::OptionFromText(text, shapes, "shape");
}

CategoricalResult Compute(const DataWindow& d, const CategoricalSettings& s) {
  Platform::NotInPaint("CategoricalPlots::Compute");
  CategoricalResult r;
  r.Shown = s;
  const Integer column = d.VariableID(s.Variable);
  r.Variable = GroupingID(d, s.Variable);
  r.Split = s.Split ? GroupingID(d, *s.Split) : 0;
  r.Levels = LevelNames(d, r.Variable, r.Names);
  r.Colour = CategoricalColours::Classify(d);
  // A column not yet read draws nothing and leaves the "Stack" box as it is.
  r.Unread = column > 0 && Platform::CheckedElement(d.Values, column, Integer{0}) == 0;
  const Integer n = r.Levels;
  if (n >= 1 && !r.Unread) {
    r.Counts = CountLevels(d, r.Variable, n, r.Colour);
    if (r.Colour.Kind == Colouring::Categorical) r.Table = TallyColours(d, r.Variable, n, r.Colour);
    r.StackShown = r.Colour.Kind == Colouring::Categorical;
  }
  if (s.Split) {
    r.SplitLevels = LevelNames(d, r.Split, r.SplitNames);
    TallyAreaGrid(d, r);
  }
  return r;
}

}  // namespace CategoricalPlots

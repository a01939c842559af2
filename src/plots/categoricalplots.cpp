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

// Combinations of level numbers no more than this are counted in a table
// of their own on each core.
constexpr Integer kMostCounted = Integer{1} << 16;

// Whether the combinations of levels (a, b, c) from 1 to these counts are
// few enough to count in parts.
bool Countable(Integer na, Integer nb, Integer nc = 1) {
  return static_cast<double>(na) * static_cast<double>(nb) * static_cast<double>(nc) <=
         static_cast<double>(kMostCounted);
}

// The counts that count(o, counts) adds observations 1 to n into, a table
// of `cells` counts. Ten million observations take one core a tenth of a
// second or more, so they are shared out in parts, each counted on a core of
// its own into a table of its own; counts add exactly, so the sum is that of
// one walk in order.
template <class Count>
std::vector<Integer> CountedInParts(Integer n, std::size_t cells, const Count& count) {
  const Integer parts = std::max<Integer>(Workers::PartsFor(n, ObservationsPerPart), 1);
  std::vector<std::vector<Integer>> partCounts(static_cast<std::size_t>(parts), std::vector<Integer>(cells, 0));
  Workers::RunOver(n, parts, [&](Integer part) {
    std::vector<Integer>& counts = partCounts[static_cast<std::size_t>(part)];
    for (Integer o = 1 + n * part / parts; o <= n * (part + 1) / parts; ++o) count(o, counts);
  });
  std::vector<Integer> counts(cells, 0);
  for (const std::vector<Integer>& part : partCounts)
    for (std::size_t k = 0; k < cells; ++k) counts[k] += part[k];
  return counts;
}

// The place of (a, b, c) in a table of na by nb by nc counts, c varying
// fastest; none (the table's size) for numbers out of range.
std::size_t Place(Integer a, Integer b, Integer c, Integer na, Integer nb, Integer nc) {
  if (a < 1 || b < 1 || c < 1 || a > na || b > nb || c > nc) return static_cast<std::size_t>(na * nb * nc);
  return static_cast<std::size_t>(((a - 1) * nb + b - 1) * nc + c - 1);
}

// The combinations met of such a table, from `from` on, as LevelTally gives
// them: in increasing (A, B, C) order.
std::vector<LevelTally::Cell> CellsOf(const std::vector<Integer>& counts, std::size_t from, Integer na, Integer nb,
                                      Integer nc = 1) {
  std::vector<LevelTally::Cell> cells;
  for (Integer a = 1; a <= na; ++a)
    for (Integer b = 1; b <= nb; ++b)
      for (Integer c = 1; c <= nc; ++c)
        if (const Integer n = counts[from + Place(a, b, c, na, nb, nc)]; n > 0) cells.push_back({a, b, c, n, 0});
  return cells;
}

LevelCounts CountLevels(const DataWindow& d, Integer v, Integer levels, const Colouring& colour) {
  LevelCounts c;
  c.Count.assign(Platform::Index(levels) + 1, 0.0);
  c.Coloured.assign(Platform::Index(levels) + 1, 0);
  c.Shade.assign(Platform::Index(levels) + 1, 0.0);
  const bool shaded = colour.Kind == Colouring::Continuous;
  // Unshaded, every observation counted is coloured. The shades' sums stay
  // in one walk, in order, so that they come out as they always have.
  const bool inParts = !shaded && Countable(levels, 1);
  if (inParts) {
    // Read as the extraction walks read, once the walk has reported itself;
    // the one place past the table holds those of no level.
    const std::vector<Integer> counts =
        CountedInParts(d.Observations, Platform::Index(levels) + 1, [&d, v, levels](Integer o, std::vector<Integer>& n) {
          ++n[Place(d.CodeCell(v, o), 1, 1, levels, 1, 1)];
        });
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
  const Integer nc = colour.Levels;
  std::vector<LevelTally::Cell> cells;
  if (Countable(levels, nc)) {
    const std::vector<Integer> counts = CountedInParts(
        d.Observations, Platform::Index(levels * nc) + 1, [&d, v, &colour, levels, nc](Integer o, std::vector<Integer>& n) {
          ++n[Place(d.CodeCell(v, o), d.CodeCell(colour.Index, o), 1, levels, nc, 1)];
        });
    cells = CellsOf(counts, 0, levels, nc);
  } else {
    LevelTally tally({levels, nc}, d.Observations);
    for (Integer o = 1; o <= d.Observations; ++o) {
      const Integer a = CodeOf(d, v, o), b = CodeOf(d, colour.Index, o);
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
  std::vector<double>& rowTotal = r.RowTotal;
  std::vector<double>& columnTotal = r.ColumnTotal;
  rowTotal.assign(Platform::Index(std::max<Integer>(ng, 0)) + 1, 0.0);
  columnTotal.assign(Platform::Index(std::max<Integer>(nv, 0)) + 1, 0.0);
  double& maxSum = r.MostInCell;
  std::vector<LevelTally::Cell>& cells = r.Cells;
  std::vector<LevelTally::Cell>& colouredCells = r.ColouredCells;
  const bool categorical = colour.Kind == Colouring::Categorical;
  const Integer nc = categorical ? colour.Levels : 0;
  const bool inParts = nv > 0 && ng > 0 && colour.Kind != Colouring::Continuous && Countable(ng, nv, nc + 1);
  if (inParts) {
    // All observations' cells first, then those of the colour levels; the
    // place past each holds those of no cell.
    const std::size_t pairs = Platform::Index(ng * nv) + 1;
    const std::vector<Integer> counts = CountedInParts(
        d.Observations, pairs + Platform::Index(ng * nv * nc) + 1, [&](Integer o, std::vector<Integer>& n) {
          const Integer a = d.CodeCell(v, o), b = d.CodeCell(g, o);
          if (a < 1 || b < 1) return;
          ++n[Place(b, a, 1, ng, nv, 1)];
          if (categorical) ++n[pairs + Place(b, a, d.CodeCell(colour.Index, o), ng, nv, nc)];
        });
    cells = CellsOf(counts, 0, ng, nv);
    if (categorical) colouredCells = CellsOf(counts, pairs, ng, nv, nc);
  }
  if (nv > 0 && ng > 0 && !inParts) {
    LevelTally all({ng, nv}, d.Observations), shaded({ng, nv}, d.Observations);
    LevelTally triples({ng, nv, colour.Levels}, d.Observations);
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
  }
  if (nv > 0 && ng > 0) {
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

/*
 * Turns the window's colour choice into a kind and an index, which callers then hand to the
 * per-observation readers below.
 */
#include "plots/categoricalcolours.h"

#include "platform/onebased.h"

namespace CategoricalColours {

using Platform::At;
using Platform::UpperBound;

Colouring Classify(const DataWindow& d) {
  Colouring c;
  // Positions count from 1, so 0 or one past the list leaves Kind None and Index 0.
  if (d.ColourVariable < 1 || d.ColourVariable > UpperBound(d.Variable)) return c;
  const String& name = At(d.Variable, d.ColourVariable);
  if (d.IsCategorical(name)) {
    c.Kind = Colouring::Categorical;
    c.Index = d.CategoricalID(name);
    c.Levels = d.LevelCount(c.Index);
  } else {
    c.Kind = Colouring::Continuous;
    c.Index = d.ContinuousID(name);
  }
  return c;
}

// Variable 0 stands for none and gives code 0, which tallies skip.
Integer CodeOf(const DataWindow& d, Integer v, Integer o) { return v < 1 ? 0 : d.CodeOf(v, o); }

bool PresentOf(const DataWindow& d, Integer c, Integer o) { return d.IsPresent(c, o); }

double LevelOf(const DataWindow& d, Integer o) {
  return d.ObservationLevel(o);
}

}  // namespace CategoricalColours

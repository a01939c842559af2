#pragma once
// What the categorical and two-sample plots read of the data window beside
// the extractions: how it colours its observations (classified once per
// drawing), and the level codes, presence flags and colour levels of single
// observations, read safely: a variable or observation outside the arrays
// (a menu text that no longer names a variable) reads as empty.

#include "data/datawindow.h"
#include "platform/types.h"

namespace CategoricalColours {

struct Colouring {
  enum Kind { None, Continuous, Categorical } Kind = None;
  Integer Index = 0;   // categorical or continuous index of the colour variable
  Integer Levels = 0;  // its levels, when categorical
};

Colouring Classify(const DataWindow& data);

// The level code of observation o of categorical variable v; 0 when empty,
// outside the slice or outside the arrays.
Integer CodeOf(const DataWindow& data, Integer v, Integer o);
// Whether continuous variable c has a value for observation o.
bool PresentOf(const DataWindow& data, Integer c, Integer o);
// The observation's colour level (its shade value under a numeric colouring).
double LevelOf(const DataWindow& data, Integer o);

}  // namespace CategoricalColours

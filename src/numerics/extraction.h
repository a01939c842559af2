#pragma once
// Drawing the usable values of continuous variables out of a data window.
//
// Every extractor empties its output arrays, walks the observations in
// increasing order, keeps an observation only when every variable it reads
// is present, the observation lies in the current slice and it passes the
// member's category and transform tests, appends the kept values (1-based
// arrays, element 0 unused) and returns the observation numbers of the kept
// values in the same order: element k of what it returns is the observation
// behind element k of every output. The data window is only read, so two
// windows extracting from one data set never disturb each other. Every
// extractor is written on the same reader of the usable observations, whose
// filters (presence, slice, transform, category level, group, and the
// censoring flag it reads) stack, so that the extractors keep the same
// observations for the same tests.
//
// A grouped extractor keeps only the observations whose grouping cell is not
// empty and whose level code lies within the grouping variable's level list
// (1 to Groups), so a level list out of date with the cells never yields a
// code beyond it.
//
// Variables are continuous-variable numbers as DataWindow::ContinuousID gives
// them, categories categorical-variable numbers as CategoricalID gives them,
// levels level codes. A number outside the data window's variables selects
// nothing (0 is what the lookups give for an unknown name).

#include <vector>

#include "data/datawindow.h"
#include "platform/types.h"

namespace Numerics {

// The observation numbers of an extraction's values, 1-based (element 0
// unused).
using Observations = std::vector<Integer>;

// One variable, transformed.
Observations NumericalData(const DataWindow& data, Integer variable, std::vector<double>& values,
                           const String& transform);

// Two variables observed together. Category 0 takes every observation, a
// category above 0 those whose code equals level (level 0: an empty cell),
// a negative category none.
Observations NumericalDataBi(const DataWindow& data, Integer xVariable, Integer yVariable, std::vector<double>& x,
                             std::vector<double>& y, Integer category, Integer level, const String& xTransform,
                             const String& yTransform);

// Three variables observed together, each by its own transform.
Observations NumericalDataTri(const DataWindow& data, Integer xVariable, Integer yVariable, Integer zVariable,
                              std::vector<double>& x, std::vector<double>& y, std::vector<double>& z,
                              const String& xTransform, const String& yTransform, const String& zTransform);

// One variable within one level of a category, transformed. Category and
// level are compared as given (category 0 has code 0 everywhere).
Observations NumericalCut(const DataWindow& data, Integer variable, Integer category, Integer level,
                          std::vector<double>& values, const String& transform);

// One variable within a level of each of two categories, untransformed.
Observations NumericalCutCut(const DataWindow& data, Integer variable, Integer firstCategory, Integer firstLevel,
                             Integer secondCategory, Integer secondLevel, std::vector<double>& values);

// One variable within either of two levels, with group code 1 (first level)
// or 2 for each value. The transform only selects: values stay untransformed.
Observations NumericalCutTwoGroups(const DataWindow& data, Integer variable, Integer category, Integer firstLevel,
                                   Integer secondLevel, std::vector<double>& values, std::vector<Integer>& groups,
                                   const String& transform);

// Splits paired arrays already extracted: the pairs whose code equals level.
// Reads no data window.
void NumericalCutBi(const std::vector<double>& x, const std::vector<double>& y, const std::vector<Integer>& codes,
                    Integer level, std::vector<double>& xOut, std::vector<double>& yOut);

// One variable with the level code of a grouping variable for each value
// (observations with an empty grouping cell are left out) and the number of
// values of each level in counts(1 .. Groups(grouping)).
Observations NumericalDataGroup(const DataWindow& data, Integer variable, Integer grouping, std::vector<double>& values,
                                std::vector<Integer>& groups, std::vector<double>& counts, const String& transform);

// Two variables with the grouping variable's code for each pair, untransformed.
Observations NumericalDataBiGroup(const DataWindow& data, Integer xVariable, Integer yVariable, Integer grouping,
                                  std::vector<double>& x, std::vector<double>& y, std::vector<Integer>& groups);

// One variable within a level of a category, with grouping codes and counts
// as NumericalDataGroup, untransformed.
Observations NumericalCutGroup(const DataWindow& data, Integer variable, Integer category, Integer level,
                               Integer grouping, std::vector<double>& values, std::vector<Integer>& groups,
                               std::vector<double>& counts);

// Times with a censoring flag each: True exactly when the censoring
// variable's cell reads "Yes" (letter case ignored); all False for censoring
// variable 0. Times are returned as they stand, 0 and negative ones too.
Observations NumericalDataCensored(const DataWindow& data, Integer timeVariable, Integer censoringVariable,
                                   std::vector<double>& times, std::vector<bool>& censored);

// The same within one level of a category.
Observations NumericalCutCensored(const DataWindow& data, Integer timeVariable, Integer censoringVariable,
                                  Integer category, Integer level, std::vector<double>& times,
                                  std::vector<bool>& censored);

}  // namespace Numerics

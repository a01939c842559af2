#pragma once
// The statistics of many random samples drawn with replacement from a data
// set, as the rows of a new data set:
//   proportions     (categorical response) 1000 samples: the share of the
//                   sample whose text equals row 1's, over every row;
//   means           (no predictor) 1000 samples: mean, standard deviation,
//                   z and t of the response's usable values;
//   least squares   (continuous predictor) 100 samples of whole pairs: the
//                   intercept and slope of the least-squares line.
// Every statistic is written as every stored number is (StoredNumberText),
// so that the samples of a variable far from 0, or of a small slope, keep
// the figures in which they differ; one that is not finite (t of a sample
// of equal values, the slope of equal x values) is an empty cell.

#include "data/celltable.h"
#include "data/datawindow.h"
#include "platform/types.h"

namespace Learn {

struct SamplingSettings {
  String Response;
  String Predictor;  // empty for the "None" row of its menu
  Integer SampleSize = 4;
};

struct SamplingResult {
  // False with Message when nothing can be generated (a categorical predictor).
  bool Made = false;
  String Message;
  String Title;
  CellTable Table;
  Integer OriginalVariables = 0;
};

namespace Sampling {

// The table of sample statistics, from the data set and the settings alone.
SamplingResult Compute(const DataWindow& data, const SamplingSettings& settings);

}  // namespace Sampling

}  // namespace Learn

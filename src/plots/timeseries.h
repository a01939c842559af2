#pragma once
// The series of a Time Plot drawing and the numbers its views show, apart
// from any window: the pairs (time, response) of a data set, split by a
// categorical colour variable in one pass; the autocorrelations; the
// variance-time points; the spectrum.
//
// Arrays are 1-based (element 0 holds no value).

#include <optional>
#include <vector>

#include "data/datawindow.h"
#include "platform/types.h"
#include "plots/axistransforms.h"

namespace TimeSeries {

// The re-expressions of the response: the plots' one transform menu, whose
// texts are read into a kind in one place, ParseTransform, which refuses a
// text that names none.
using Transform = AxisTransform;
// The menu's rows, in the menu's order.
inline const std::vector<String>& TransformItems() { return AxisTransforms::MenuItems(); }
// The kind a menu text names (in any letter case); nothing for another text.
inline std::optional<Transform> ParseTransform(const String& text) { return AxisTransforms::Parse(text); }
// The menu text of a kind, which is also its name in the extraction.
inline const String& TransformText(Transform transform) { return AxisTransforms::Text(transform); }

struct Series {
  std::vector<double> X = std::vector<double>(1);  // times
  std::vector<double> Y = std::vector<double>(1);  // responses, transformed
  Integer N = 0;
  bool Split = false;
  Integer K = 0;                                     // levels of the colour variable, when split
  std::vector<double> Counts = std::vector<double>(1);  // observations of each level in the slice
  // When split: each level's pairs in time order, levels 1 to K.
  std::vector<std::vector<double>> GroupX, GroupY;
  String Title;  // the response's axis title
};

// The present pairs inside the slice whose response suits the transform;
// the single series ordered by time, a split series by observation, with
// each level's pairs ordered by time.
Series Extract(const DataWindow& data, const String& time, const String& response, Transform transform);

// R(1..maxLag) of v(1..m): lagged products of the centred values over their
// full sum of squares (0 past the series' end); empty when the sum of
// squares is 0 or maxLag < 1. Summed by a zero-padded Fourier transform.
std::vector<double> Autocorrelations(const std::vector<double>& v, Integer maxLag);

// The correlogram of a series: the largest lag M (half the series' length,
// or half the largest level count of a split series) and the
// autocorrelations R(1..M) of each of its series, Lines[0] the single
// series', Lines[k] level k's (empty where the sum of squares is 0).
struct Correlogram {
  Integer MaxLag = 0;
  std::vector<std::vector<double>> Lines;
};
Correlogram Correlate(const Series& s);

// The points (log10 j, log10 variance of the block means of size j) for
// j = 1 to maxBlock, leaving out sizes with fewer than two blocks or with
// equal block means; x and y from element 1.
void VariancePoints(const std::vector<double>& v, Integer maxBlock, std::vector<double>& x, std::vector<double>& y);

// The spectrum of v(1..n) less its mean, zero-padded to m, a power of two:
// element k + 1 the value at frequency k/m for k = 0 to m/2, |F(k)|/m²
// (doubled inside). Empty for fewer than two values; m is set.
std::vector<double> Spectrum(const std::vector<double>& v, Integer& m);

}  // namespace TimeSeries

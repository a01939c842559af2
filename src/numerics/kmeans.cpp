#include "numerics/kmeans.h"

#include <limits>

#include "numerics/descriptive.h"

namespace Numerics {

void Clustering::CopyMeans(const std::vector<double>& means) {
  Means.assign(means.empty() ? 1 : means.size(), 0.0);
  for (std::size_t i = 1; i < means.size(); ++i) Means[i] = means[i];
}

Integer Clustering::Category(double x) const {
  if (Means.size() < 2) return 0;
  double best = (x - Means[1]) * (x - Means[1]);
  Integer result = 1;
  for (std::size_t i = 2; i < Means.size(); ++i) {
    double d = (x - Means[i]) * (x - Means[i]);
    if (best > d) {
      best = d;
      result = static_cast<Integer>(i);
    }
  }
  return result;
}

std::shared_ptr<Clustering> KMeans(const std::vector<double>& values, Integer k) {
  auto clustering = std::make_shared<Clustering>();
  if (k < 1) return clustering;
  std::size_t clusters = static_cast<std::size_t>(k);
  std::vector<double>& means = clustering->Means;
  if (values.size() < 2) {
    means.assign(clusters + 1, std::numeric_limits<double>::quiet_NaN());
    return clustering;
  }
  means.assign(clusters + 1, 0.0);
  double min = Minimum(values);
  double max = Maximum(values);
  for (std::size_t i = 1; i <= clusters; ++i) {
    means[i] = min + (2.0 * static_cast<double>(i) - 1) * (max - min) / (2.0 * static_cast<double>(k));
  }
  std::vector<double> sums(clusters + 1);
  std::vector<Integer> counts(clusters + 1);
  for (int pass = 1; pass <= 5; ++pass) {
    sums.assign(clusters + 1, 0.0);
    counts.assign(clusters + 1, 0);
    // Every value is assigned with the means as they stood at the start of the pass.
    for (std::size_t j = 1; j < values.size(); ++j) {
      Integer c = clustering->Category(values[j]);
      sums[static_cast<std::size_t>(c)] += values[j];
      ++counts[static_cast<std::size_t>(c)];
    }
    for (std::size_t c = 1; c <= clusters; ++c) {
      if (counts[c] > 0) means[c] = sums[c] / static_cast<double>(counts[c]);
    }
    // An empty cluster shares its lower neighbour's mean: ties go to the
    // lower number, so it stays empty, and its boundaries coincide with that
    // neighbour's mean instead of being 0/0. Cluster 1 holds the smallest
    // value, so only a degenerate list (NaN values) leaves it empty; it then
    // takes the first mean that there is.
    for (std::size_t c = 1; c <= clusters; ++c) {
      if (counts[c] > 0) continue;
      if (c > 1) {
        means[c] = means[c - 1];
      } else {
        for (std::size_t d = 2; d <= clusters; ++d) {
          if (counts[d] > 0) {
            means[1] = means[d];
            break;
          }
        }
      }
    }
  }
  return clustering;
}

}  // namespace Numerics

#pragma once
// One-dimensional k-means: a list of numbers divided into k clusters along
// the number line, and the rule that assigns any number to the cluster of the
// nearest mean.

#include <memory>
#include <vector>

#include "platform/types.h"

namespace Numerics {

class Clustering {
 public:
  virtual ~Clustering() = default;

  // Resizes Means to the upper bound of means and copies elements 1 onwards.
  virtual void CopyMeans(const std::vector<double>& means);

  // The number of the cluster whose mean is nearest to x; on equal distances
  // the lower number. A mean that is not a number is never nearer than
  // another. 0 when there are no means at all.
  virtual Integer Category(double x) const;

  // The cluster means, elements 1 to k (element 0 unused).
  std::vector<double> Means = std::vector<double>(1, 0.0);
};

// Five passes of Lloyd's algorithm from the centres of k equal bins of the
// range of values(1 .. upper bound). Clusters are contiguous runs of the
// sorted values and their means never decrease with the cluster number. A
// cluster that ends up with no value takes the mean of the nearest lower
// cluster, so every boundary between neighbouring means is a number and
// Category never chooses the empty cluster. With no values every mean is NaN;
// with k below 1 there are no means.
std::shared_ptr<Clustering> KMeans(const std::vector<double>& values, Integer k);

}  // namespace Numerics

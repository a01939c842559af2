#include "numerics/vectors.h"

#include <algorithm>
#include <cmath>

Integer DoubleVector::Number() const {
  return Element.empty() ? 0 : static_cast<Integer>(Element.size()) - 1;
}

void DoubleVector::Sort() {
  if (Element.size() < 3) return;
  // NaN has no place in an ordering of numbers; putting it last keeps the
  // comparison a strict weak order, so a NaN can never corrupt the sort.
  std::sort(Element.begin() + 1, Element.end(), [](Double a, Double b) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a < b;
  });
}

Integer IntegerVector::Number() const {
  return Element.empty() ? 0 : static_cast<Integer>(Element.size()) - 1;
}

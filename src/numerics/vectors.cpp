/*
 * Counts and sorts 1-based vectors by handing Element to shared array helpers, caching no count.
 */
#include "numerics/vectors.h"

#include "numerics/sorting.h"
#include "platform/onebased.h"

Integer DoubleVector::Number() const {
  return Platform::UpperBound(Element);
}

void DoubleVector::Sort() { Numerics::OneSort(Element); }

Integer IntegerVector::Number() const {
  return Platform::UpperBound(Element);
}

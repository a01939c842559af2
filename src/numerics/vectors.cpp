#include "numerics/vectors.h"

#include "numerics/sorting.h"

Integer DoubleVector::Number() const {
  return Element.empty() ? 0 : static_cast<Integer>(Element.size()) - 1;
}

void DoubleVector::Sort() { Numerics::OneSort(Element); }

Integer IntegerVector::Number() const {
  return Element.empty() ? 0 : static_cast<Integer>(Element.size()) - 1;
}

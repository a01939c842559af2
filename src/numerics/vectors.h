#pragma once
// Three small list objects: a list of values that has to be an object (the
// result of a function, a field of another object, an element of an array of
// objects). Each wraps one 1-based array: a vector of n values holds them in
// Element[1..n] and Element[0] holds no value, so Element has size n + 1.
// The creator sizes Element itself (resize to n + 1, or push_back) and fills
// it; users read and write Element[k] directly.

#include <vector>

#include "platform/types.h"

class DoubleVector {
 public:
  // A new vector holds only element 0, with the value 0, and no values.
  std::vector<Double> Element = std::vector<Double>(1, 0.0);

  virtual ~DoubleVector() = default;

  // The number of values n (the upper bound of Element; 0 when Element is empty).
  virtual Integer Number() const;
  // Sorts Element[1..n] into ascending order in place; Element[0] is not touched.
  virtual void Sort();
};

class IntegerVector {
 public:
  std::vector<Integer> Element = std::vector<Integer>(1, 0);

  virtual ~IntegerVector() = default;

  virtual Integer Number() const;
};

class BooleanVector {
 public:
  std::vector<Boolean> Element = std::vector<Boolean>(1, false);

  virtual ~BooleanVector() = default;
};

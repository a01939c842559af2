#pragma once
// Every 1-based array goes through these helpers. The program keeps the
// observations, variables and levels in std::vector with element 0 unused,
// so that element k is observation k as the user counts it; the helpers say
// once what "the last element" is and how an Integer position becomes a
// vector index, so the arithmetic is not written out (and slightly
// differently) in every file:
//   UpperBound(v)   the last usable position, 0 for an empty array (or one
//                   holding only element 0);
//   Index(i)        the vector index of position i (i from 0);
//   At(v, i)        element i, bounds the caller's;
//   CheckedElement  element i when 1 <= i <= UpperBound(v), else a fallback,
//                   for a position that comes from a user's choice or
//                   another array and may lie outside.

#include <cstddef>
#include <vector>

#include "platform/types.h"

namespace Platform {

template <class T>
Integer UpperBound(const std::vector<T>& v) {
  return v.empty() ? 0 : static_cast<Integer>(v.size()) - 1;
}

// The same as a vector index, for loops that count in std::size_t.
template <class T>
std::size_t UpperIndex(const std::vector<T>& v) {
  return v.empty() ? 0 : v.size() - 1;
}

inline std::size_t Index(Integer i) { return static_cast<std::size_t>(i); }

template <class T>
decltype(auto) At(const std::vector<T>& v, Integer i) {
  return v[Index(i)];
}

template <class T>
decltype(auto) At(std::vector<T>& v, Integer i) {
  return v[Index(i)];
}

template <class T>
T CheckedElement(const std::vector<T>& v, Integer i, T fallback = T{}) {
  return i >= 1 && i <= UpperBound(v) ? v[Index(i)] : fallback;
}

}  // namespace Platform

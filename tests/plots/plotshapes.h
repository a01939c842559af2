#pragma once
// The shapes of one kind that a plot recorded, in drawing order.

#include <vector>

#include "plot/plotclass.h"

template <class T>
std::vector<const T*> ShapesOfKind(const PlotClass& plot) {
  std::vector<const T*> out;
  for (const auto& s : *plot.Vectors) {
    if (const T* t = s->template As<T>()) out.push_back(t);
  }
  return out;
}

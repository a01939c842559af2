/*
 * One table pairs the menu texts with their kernels. Parsing, the menu rows and the names are read
 * from it, so a kernel added there reaches the three together.
 */
#include "plots/densitykernels.h"

#include <cstddef>
#include <utility>

#include "numerics/optiontext.h"

namespace DensityKernels {

namespace {

using K = DensityKernel;

constexpr std::pair<const char*, DensityKernel> kKernels[] = {
    {"Uniform", K::Uniform},     {"Triangle", K::Triangle},   {"Epanechnikov", K::Epanechnikov},
    {"Biweight", K::Biweight},   {"Triweight", K::Triweight}, {"Gaussian", K::Gaussian},
    {"Cosine", K::Cosine},
};

}  // namespace

DensityKernel FromText(const String& text) { return Numerics::OptionFromText(text, kKernels, "kernel"); }

const std::vector<String>& MenuItems() {
  // Built on the first call and kept for the program's life, because Name returns references into
  // it.
  static const std::vector<String> items = [] {
    std::vector<String> names;
    for (const auto& row : kKernels) names.emplace_back(row.first);
    return names;
  }();
  return items;
}

const String& Name(DensityKernel kernel) {
  const std::vector<String>& names = MenuItems();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // names was filled row by row from kKernels, so index i means the same kernel in both.
    if (kKernels[i].second == kernel) return names[i];
  }
  return names.front();  // never reached: every kernel has its row
}

}  // namespace DensityKernels

#include "plots/densitykernels.h"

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

String Name(DensityKernel kernel) {
  for (const auto& [name, k] : kKernels) {
    if (k == kernel) return name;
  }
  return "Gaussian";
}

}  // namespace DensityKernels

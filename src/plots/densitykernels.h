#pragma once
// The kernels a density plot's "Kernel:" menu offers. The menu's text is
// read into a kind in one place, FromText, which refuses a text that names
// no kernel; the density code is then handed the kernel's own name.

#include <vector>

#include "platform/types.h"

enum class DensityKernel { Uniform, Triangle, Epanechnikov, Biweight, Triweight, Gaussian, Cosine };

namespace DensityKernels {

// The kernel a menu text names (in any letter case); std::invalid_argument
// for a text that names none.
DensityKernel FromText(const String& text);
// The kernel's name, as the menu shows it and the density code reads it.
const String& Name(DensityKernel kernel);
// The menu's rows, in the menu's order.
const std::vector<String>& MenuItems();

}  // namespace DensityKernels

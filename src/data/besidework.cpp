// The copy of the variables that a window's work beside the main thread
// reads.

#include "data/besidework.h"

namespace BesideWork {

std::unique_ptr<const DataWindow> ContinuousCopy(const DataWindow& data, const std::vector<String>& names) {
  return data.CopyOfVariables(names, {});
}

std::unique_ptr<const DataWindow> Copy(const DataWindow& data, const std::vector<String>& continuous,
                                       const std::vector<String>& categorical) {
  return data.CopyOfVariables(continuous, categorical);
}

}  // namespace BesideWork

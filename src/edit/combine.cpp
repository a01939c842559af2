#include "edit/combine.h"

#include <utility>

#include "data/columnwriter.h"
#include "numerics/optiontext.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"

namespace {

constexpr std::pair<const char*, Combine::Operation> kOperations[] = {
    {"X-Y", Combine::Operation::Difference},
    {"X/Y", Combine::Operation::Quotient},
    {"X+Y", Combine::Operation::Sum},
    {"X*Y", Combine::Operation::Product}};

}  // namespace

Combine::Operation Combine::OperationFromText(const String& text) {
  return Numerics::OptionFromText(text, kOperations, "operation of Combine");
}

CombineResult Combine::Compute(const DataWindow& data, const CombineSettings& settings) {
  Platform::NotInPaint("Combine::Compute");
  const Operation operation = settings.Operation;
  CombineResult result;
  // The operator between the variables, as the menu writes it ("X/Y").
  result.Heading = settings.X + Numerics::OptionName(operation, kOperations).substr(1, 1) + settings.Y;
  std::vector<String>& cells = result.Cells;
  cells.resize(Platform::Index(data.Observations) + 1);
  const Integer a = data.ContinuousID(settings.X);
  const Integer b = data.ContinuousID(settings.Y);
  if (a == 0 || b == 0) return result;
  for (Integer i = 1; i <= data.Observations; ++i) {
    if (!data.IsPresent(a, i) || !data.IsPresent(b, i)) continue;
    const Double u = data.Value(a, i);
    const Double v = data.Value(b, i);
    Double value = 0;
    switch (operation) {
      case Operation::Sum: value = u + v; break;
      case Operation::Product: value = u * v; break;
      case Operation::Quotient:
        if (v == 0) continue;
        value = u / v;
        break;
      case Operation::Difference: value = u - v; break;
    }
    // Written as every stored number is, without the noise of the binary
    // sum in its last digits (0.2 - 0.8 is -0.6); an overflow is left empty.
    cells[Platform::Index(i)] = StoredNumberText(value);
  }
  return result;
}

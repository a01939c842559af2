#include "edit/combine.h"

#include "data/columnwriter.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"

CombineResult Combine::Compute(const DataWindow& data, const CombineSettings& settings) {
  Platform::NotInPaint("Combine::Compute");
  const String& operation = settings.Operation;
  CombineResult result;
  result.Heading = settings.X + (operation.size() > 1 ? operation.substr(1, 1) : String()) + settings.Y;
  std::vector<String>& cells = result.Cells;
  cells.resize(Platform::Index(data.Observations) + 1);
  const Integer a = data.ContinuousID(settings.X);
  const Integer b = data.ContinuousID(settings.Y);
  if (a == 0 || b == 0) return result;
  const char op = operation.size() > 1 ? operation[1] : '-';
  for (Integer i = 1; i <= data.Observations; ++i) {
    if (!data.IsPresent(a, i) || !data.IsPresent(b, i)) continue;
    const Double u = data.Value(a, i);
    const Double v = data.Value(b, i);
    Double value = 0;
    switch (op) {
      case '+': value = u + v; break;
      case '*': value = u * v; break;
      case '/':
        if (v == 0) continue;
        value = u / v;
        break;
      default: value = u - v; break;
    }
    // Written as every stored number is, without the noise of the binary
    // sum in its last digits (0.2 - 0.8 is -0.6); an overflow is left empty.
    cells[Platform::Index(i)] = StoredNumberText(value);
  }
  return result;
}

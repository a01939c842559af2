#include "learn/discretecalculator.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include "numerics/discrete.h"
#include "numerics/optiontext.h"
#include "numerics/stringroutines.h"
#include "platform/checked.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"
#include "platform/text.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// 2^63: the first whole number beyond the Integer range.
constexpr double kIntegerLimit = 9223372036854775808.0;

DiscreteCalculator::Results Texts(double exact, double atLeast, double atMost) {
  return {Numerics::PValue(exact), Numerics::PValue(atLeast), Numerics::PValue(atMost), ""};
}

// What a field's number must be for the distribution: "" when it may be
// that number, else what it is not.
using Domain = const char* (*)(double);
const char* AnyNumber(double) { return ""; }
const char* TrialCount(double v) {
  return v >= 0 && v == std::floor(v) ? "" : "is not a whole number of 0 or more.";
}
const char* Probability(double v) { return v >= 0 && v <= 1 ? "" : "is not a probability from 0 to 1."; }
const char* Mean(double v) { return v >= 0 ? "" : "is not a mean of 0 or more."; }

struct Field {
  const char* Caption;
  const String* Text;
  Domain Allowed;
};

// The numbers of a page's fields; false, with the message of the first
// field that holds no number or a number outside its domain, named by its
// caption, when one does.
bool ReadFields(std::initializer_list<Field> fields, std::vector<double>& values, String& message) {
  for (const Field& f : fields) {
    const Platform::TypedNumber number = Platform::ReadTypedNumber(*f.Text, 0, Platform::DecimalComma::Taken);
    String why = number.Message;
    if (const char* outside = f.Allowed(number.Value); why.empty() && *outside)
      why = "\"" + Platform::TrimBlanks(*f.Text) + "\" " + outside;
    if (!why.empty()) {
      message = String(f.Caption) + ": " + why;
      return false;
    }
    values.push_back(number.Value);
  }
  return true;
}

}  // namespace

DiscreteCalculator::Results DiscreteCalculator::Binomial(const String& nText, const String& pText,
                                                     const String& xText) {
  std::vector<double> v;
  String message;
  if (!ReadFields({{"n", &nText, TrialCount}, {"p", &pText, Probability}, {"x", &xText, AnyNumber}}, v, message))
    return {"", "", "", message};
  if (!(v[0] < kIntegerLimit)) return Texts(kNaN, kNaN, kNaN);
  const Integer n = Platform::TruncToInteger(v[0]);
  const double p = v[1], x = v[2];
  // X takes the whole values 0 to n: P(X = x) is 0 unless x is one of them,
  // P(X <= x) is the tail up to the whole number at or below x and P(X >= x)
  // the tail from the whole number at or above it.
  const double nd = static_cast<double>(n);
  const double below = std::floor(x), above = std::ceil(x);
  auto atMost = [&](double k) {  // P(X <= k), k whole
    if (k < 0) return 0.0;
    return k >= nd ? 1.0 : Numerics::BinomialCumulative(Platform::TruncToInteger(k), n, p);
  };
  const double e = below == x && x >= 0 && x <= nd ? Numerics::Binomial(Platform::TruncToInteger(x), n, p) : 0.0;
  return Texts(e, 1.0 - atMost(above - 1), atMost(below));
}

DiscreteCalculator::Results DiscreteCalculator::Poisson(const String& lambdaText, const String& xText) {
  std::vector<double> v;
  String message;
  if (!ReadFields({{"λ", &lambdaText, Mean}, {"x", &xText, AnyNumber}}, v, message)) return {"", "", "", message};
  const double lambda = v[0], x = v[1];
  // X takes whole values only: P(X >= x) is the tail from the first whole
  // number at or above x (every value for an x of 0 or below), and P(X <= x)
  // is what remains of it once P(X = x), 0 unless x is whole, is added back.
  const double e = Numerics::PoissonExact(lambda, x);
  const double u = x <= 0.0 ? 1.0 : Numerics::PoissonCumulative(lambda, std::ceil(x));
  return Texts(e, u, 1.0 - u + e);
}

CalculatorPage DiscreteCalculator::PageFromText(const String& caption) {
  static constexpr std::pair<const char*, CalculatorPage> options[] = {{"Binomial", CalculatorPage::Binomial},
                                                                       {"Poisson", CalculatorPage::Poisson}};
  return Numerics::OptionFromText(caption, options, "distribution of the calculator");
}

DiscreteCalculator::Results DiscreteCalculator::Compute(const CalculatorSettings& settings) {
  Platform::NotInPaint("DiscreteCalculator::Compute");
  switch (settings.Page) {
    case CalculatorPage::Poisson: return Poisson(settings.Lambda, settings.PoissonX);
    case CalculatorPage::Binomial: break;
  }
  return Binomial(settings.N, settings.P, settings.X);
}

#pragma once
// The computation of the Calculate Probabilities window: the point and tail
// probabilities of a binomial or a Poisson distribution, from the fields of
// one page as typed, shown with four decimals.
//
// A field holds a number or is empty (0); any other text, or a number the
// distribution does not take (n not a whole number of 0 or more, p outside
// 0 to 1, λ below 0), computes nothing: the results are empty and the
// message says which field it is and why. Both pages count X as whole:
// P(X = x) is 0 for an x that is not whole, and the tails are those of the
// whole numbers at or beyond x (x 2.5: P(X >= 3) and P(X <= 2)). An n beyond
// the Integer range shows "*".

#include "platform/types.h"

// The pages, by their captions "Binomial" and "Poisson".
enum class CalculatorPage { Binomial, Poisson };

// The fields of the page computed, as typed.
struct CalculatorSettings {
  CalculatorPage Page = CalculatorPage::Binomial;  // the page shown
  String N, P, X;                                  // NField, PField, XField
  String Lambda;                                   // λField
  String PoissonX;                                 // PoissonXField
};

namespace DiscreteCalculator {

// The page a caption names; a caption that names none is refused with
// std::invalid_argument.
CalculatorPage PageFromText(const String& caption);

// The three texts, in the order P(X = x), P(X >= x), P(X <= x).
struct Results {
  String Exact;
  String AtLeast;
  String AtMost;
  String Message;  // why nothing is computed ("n: \"abc\" is not a number."), else empty
};
Results Binomial(const String& nText, const String& pText, const String& xText);
Results Poisson(const String& lambdaText, const String& xText);
// The page the settings name.
Results Compute(const CalculatorSettings& settings);

}  // namespace DiscreteCalculator

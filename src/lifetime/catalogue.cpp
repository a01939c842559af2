// The catalogue of lifetime-model names and their parameter lists, and the
// plotting positions of the Weibull probability plot.

#include <array>
#include <cmath>

#include "lifetime/reliability.h"
#include "platform/text.h"

namespace Reliability {
namespace {

// One row of the catalogue. The parameters are comma-separated in the order in which the fit
// numbers them from 1, so reordering a list would mislabel fitted values.
struct Entry {
  const char* name;
  Model model;
  const char* parameters;
};

// The size must equal the number of rows: one row too many does not compile, while one too few
// leaves an entry with a null name for the lookups to compare.
constexpr std::array<Entry, 23> kCatalogue{{
    {"Normal", Model::Normal, "Mu,Sigma,Error"},
    {"Exponential", Model::Exponential, "Mu,Error"},
    {"Cubic", Model::Cubic, "b0,b1,b2,b3"},
    {"Phase 2", Model::Phase2, "Mu1,Lambda1,Mu2,Error"},
    {"Phase 3", Model::Phase3, "Mu1,Lambda1,Mu2,Lambda2,Mu3,Error"},
    {"Weibull", Model::Weibull, "Shape,Scale,Error"},
    {"Delayed Weibull", Model::DelayedWeibull, "Shape,Scale,Delay,Error"},
    {"Weibull Mixture", Model::WeibullMixture, "Mixing,Shape1,Shape2,Scale1,Scale2,Error"},
    {"Weibull Mixture Common", Model::WeibullMixtureCommon, "Mixing,Shape,Scale1,Scale2,Error"},
    {"Weibull Mixture GA", Model::WeibullMixtureGA, "Mixing,Shape1,Shape2,Scale1,Scale2,Error"},
    {"Weibull Multiplicative", Model::WeibullMultiplicative, "Shape1,Shape2,Scale1,Scale2,Error"},
    {"Weibull Competing Risk", Model::WeibullCompetingRisk, "Shape1,Shape2,Scale1,Scale2,Error"},
    {"Weibull Competing Risk 3", Model::WeibullCompetingRisk3, "Shape1,Shape2,Shape3,Scale1,Scale2,Scale3,Error"},
    {"Weibull Sectional", Model::WeibullSectional, "Shape1,Shape2,Scale1,Scale2,t0,Delay,Error"},
    {"Inverse Weibull", Model::InverseWeibull, "Scale,Shape,Error"},
    {"Modified Weibull", Model::ModifiedWeibull, "Lambda,Shape,Nu,Error"},
    {"Extended Weibull", Model::ExtendedWeibull, "Scale,Shape,Nu,Error"},
    {"Exponentiated Weibull", Model::ExponentiatedWeibull, "Scale,Shape,Nu,Error"},
    {"Weibull Mixture 2 3", Model::WeibullMixture23, "Mixing,Shape1,Shape2,Scale1,Scale2,Delay1,Error"},
    {"Weibull Mixture 3 3", Model::WeibullMixture33, "Mixing,Shape1,Shape2,Scale1,Scale2,Delay1,Delay2,Error"},
    {"Weibull Mixture 2 2 2", Model::WeibullMixture222,
     "Mixing1,Shape1,Shape2,Scale1,Scale2,Mixing2,Shape3,Scale3,Error"},
    {"Weibull Mixture 2 2 3", Model::WeibullMixture223,
     "Mixing1,Shape1,Shape2,Scale1,Scale2,Mixing2,Shape3,Scale3,Delay,Error"},
    // A density of its own, without a parameter list.
    {"Standard Normal", Model::StandardNormal, ""},
}};

}  // namespace

Model ModelOf(const String& name) {
  for (const Entry& e : kCatalogue)
    if (Platform::SameText(name, e.name)) return e.model;
  // "Delayed Weibull GA" has no row and also ends here; FitWeibull recognises that name itself.
  return Model::None;
}

String WeibullParameters(const String& model) {
  for (const Entry& e : kCatalogue)
    if (Platform::SameText(model, e.name)) return e.parameters;
  return "";
}

Integer WeibullParameterCount(const String& model) {
  // The list has six parameters before Error, but only the two shapes and two scales are searched;
  // t0 and Delay are computed from them after the fit.
  if (ModelOf(model) == Model::WeibullSectional) return 4;
  // The last field is not counted: "Shape,Scale,Error" gives 2. FitWeibull raises the result to at
  // least 1, which covers names without a list.
  return Platform::FieldCount(WeibullParameters(model), ",") - 1;
}

// Computes median-rank plotting positions, with ranks adjusted for censoring. The arrays count
// from 1, and the times must already be sorted with their flags in step, since only the position
// of a time is used, not its value.
void ReliabilityEstimates(const std::vector<Double>& times, const std::vector<bool>& censored,
                          std::vector<Double>& r) {
  const Integer n = times.empty() ? 0 : static_cast<Integer>(times.size()) - 1;
  r.assign(static_cast<std::size_t>(n + 1), 0.0);
  const Double nn = static_cast<Double>(n);
  Double rank = 0;
  for (Integer i = 1; i <= n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // A censored time keeps its 0 in r and leaves the rank as it is, but widens the later steps. A
    // time beyond the end of the flags counts as a failure.
    if (k < censored.size() && censored[k]) continue;
    // Without censoring each step is 1. With three times and the second censored, the ranks are 1
    // and 1 + (4 - 1) / (5 - 3) = 2.5, giving r of about 0.794 and 0.353.
    rank += (nn + 1 - rank) / (nn + 2 - static_cast<Double>(i));
    r[k] = 1 - (rank - 0.3) / (nn + 0.4);
  }
}

void WPPEstimates(std::vector<Double>& r) {
  // Turns 0.794 into about -1.47. The 0 of a censored place becomes infinity, so Prepare cuts
  // those places out before it fits the line.
  for (std::size_t i = 1; i < r.size(); ++i) r[i] = std::log(-std::log(r[i]));
}

}  // namespace Reliability

/*
 * Pairs menu texts with their options in constant tables and answers the lookups in both
 * directions from them. The FromText functions hand their table to Numerics::OptionFromText to go
 * from text to option. The Items functions build a list of texts from a table at the first call
 * and keep it for the rest of the program. The Text functions go from option to text by finding
 * the option's row and returning the list entry at the same position, so a list and its table must
 * stay in step.
 */
#include "plots/univariateoptions.h"

#include <cstddef>
#include <utility>

#include "numerics/optiontext.h"

namespace UnivariateOptions {

namespace {

using Reliability::Model;

// One row, despite the name: the text first, the option second. The tables built of it have static
// storage, which lets ItemsOf take them by reference as template arguments.
template <typename Option>
using Rows = std::pair<const char*, Option>;

constexpr Rows<Tab> kTabs[] = {{"Dot", Tab::Dot},
                               {"Histogram", Tab::Histogram},
                               {"Density", Tab::Density},
                               {"Box", Tab::Box},
                               {"Quantile", Tab::Quantile}};

// These texts go beyond the menu: Extract passes them to the extraction as the transform's name
// and puts them before the variable in the label, as in Ln(x).
constexpr Rows<Transform> kTransforms[] = {
    {"None", Transform::None},           {"Ln", Transform::Ln},
    {"Log10", Transform::Log10},         {"Exp", Transform::Exp},
    {"Exp10", Transform::Exp10},         {"Reciprocal", Transform::Reciprocal},
    {"Square Root", Transform::SquareRoot}, {"Square", Transform::Square},
    {"Cube Root", Transform::CubeRoot},  {"Cube", Transform::Cube}};

// ComputeDensity passes these texts on as the kernel's name, so a changed text must also be known
// to the kernel estimates.
constexpr Rows<Kernel> kKernels[] = {{"Uniform", Kernel::Uniform},   {"Triangle", Kernel::Triangle},
                                     {"Epanechnikov", Kernel::Epanechnikov}, {"Biweight", Kernel::Biweight},
                                     {"Triweight", Kernel::Triweight}, {"Gaussian", Kernel::Gaussian},
                                     {"Cosine", Kernel::Cosine}};

constexpr Rows<Display> kDisplays[] = {
    {"Count", Display::Count}, {"Proportion", Display::Proportion}, {"Density", Display::Density}};

// IsMeanBar counts every option but None and BoxPlot as a bar about the mean; a new option of
// another kind must be excluded there.
constexpr Rows<ErrorBar> kErrorBars[] = {{"None", ErrorBar::None},         {"Mean ± SD", ErrorBar::MeanSD},
                                         {"Mean ± SE", ErrorBar::MeanSE},  {"Mean ± CI", ErrorBar::MeanCI},
                                         {"Mean ± PI", ErrorBar::MeanPI},  {"Box Plot", ErrorBar::BoxPlot}};

constexpr Rows<QuantileView> kViews[] = {{"Empirical", QuantileView::Empirical},
                                         {"Normal", QuantileView::Normal},
                                         {"Weibull", QuantileView::Weibull},
                                         {"Tukey's λ", QuantileView::Tukey}};

// The models the menu offers, each under the exact name the fitting takes.
constexpr Rows<Model> kModels[] = {{"None", Model::None},
                                   {"Normal", Model::Normal},
                                   {"Exponential", Model::Exponential},
                                   {"Weibull", Model::Weibull},
                                   {"Delayed Weibull", Model::DelayedWeibull},
                                   {"Weibull Mixture", Model::WeibullMixture},
                                   {"Weibull Mixture Common", Model::WeibullMixtureCommon},
                                   {"Weibull Multiplicative", Model::WeibullMultiplicative},
                                   {"Weibull Competing Risk", Model::WeibullCompetingRisk},
                                   {"Weibull Competing Risk 3", Model::WeibullCompetingRisk3},
                                   {"Weibull Sectional", Model::WeibullSectional},
                                   {"Inverse Weibull", Model::InverseWeibull},
                                   {"Modified Weibull", Model::ModifiedWeibull},
                                   {"Exponentiated Weibull", Model::ExponentiatedWeibull},
                                   {"Weibull Mixture 2 3", Model::WeibullMixture23},
                                   {"Weibull Mixture 2 2 2", Model::WeibullMixture222}};

// The second member is a plain number rather than an enumerator: ComputeDots hands it to KMeans,
// and 0 skips the clustering.
constexpr Rows<Integer> kClusters[] = {{"None", 0}, {"2-means", 2}, {"3-means", 3}, {"4-means", 4}, {"5-means", 5}};

// The rows' texts of a table, made once.
template <const auto& rows>
const std::vector<String>& ItemsOf() {
  // Each table makes its own instance of this function and so its own static list, built once even
  // when several threads ask first. References to the list and its strings therefore stay valid.
  static const std::vector<String> items = [] {
    std::vector<String> texts;
    for (const auto& row : rows) texts.emplace_back(row.first);
    return texts;
  }();
  return items;
}

// The row's text of an option (the first row when none holds it, which the
// tables above never leave).
template <typename Option, std::size_t N>
const String& TextOf(const std::vector<String>& items, const Rows<Option> (&rows)[N], Option option) {
  // Position i means the same row in both arguments, so items must have been made from rows; a
  // list from another table would give a wrong text without notice.
  for (std::size_t i = 0; i < N; ++i) {
    if (rows[i].second == option) return items[i];
  }
  return items.front();
}

}  // namespace

Tab TabFromText(const String& caption) { return Numerics::OptionFromText(caption, kTabs, "tab"); }
Transform TransformFromText(const String& text) { return Numerics::OptionFromText(text, kTransforms, "transform"); }
Kernel KernelFromText(const String& text) { return Numerics::OptionFromText(text, kKernels, "kernel"); }
Display DisplayFromText(const String& text) { return Numerics::OptionFromText(text, kDisplays, "display"); }
ErrorBar ErrorBarFromText(const String& text) { return Numerics::OptionFromText(text, kErrorBars, "error bar"); }
QuantileView QuantileViewFromText(const String& text) {
  return Numerics::OptionFromText(text, kViews, "quantile view");
}
Model ModelFromText(const String& text) { return Numerics::OptionFromText(text, kModels, "model"); }
Integer ClustersFromText(const String& text) { return Numerics::OptionFromText(text, kClusters, "clustering"); }

const std::vector<String>& TransformItems() { return ItemsOf<kTransforms>(); }
const std::vector<String>& KernelItems() { return ItemsOf<kKernels>(); }
const std::vector<String>& DisplayItems() { return ItemsOf<kDisplays>(); }
const std::vector<String>& ErrorBarItems() { return ItemsOf<kErrorBars>(); }
const std::vector<String>& QuantileViewItems() { return ItemsOf<kViews>(); }
const std::vector<String>& ModelItems() { return ItemsOf<kModels>(); }
const std::vector<String>& ClusterItems() { return ItemsOf<kClusters>(); }

// The option's type picks the overload, and each one passes the list and the table of the same
// menu. The reference returned points into the static list, so callers may keep it.
const String& Text(Transform option) { return TextOf(TransformItems(), kTransforms, option); }
const String& Text(Kernel option) { return TextOf(KernelItems(), kKernels, option); }
const String& Text(Display option) { return TextOf(DisplayItems(), kDisplays, option); }
const String& Text(Model option) { return TextOf(ModelItems(), kModels, option); }

}  // namespace UnivariateOptions

/*
 * Turns the level counts of one categorical variable into a chi-square goodness-of-fit test or a
 * one-proportion z test, and writes the first out as table rows. Compute picks one of the two by
 * the tab shown; both begin with LevelsOf, whose message ends the work when there is nothing to
 * count. The typed probabilities come in with the settings and go back in the chi-square result,
 * perhaps reset, so the caller must keep the returned list for the next run. Vectors by level are
 * 1-based with element 0 unused, while the probability list is 0-based and matched by name.
 */
#include "analysis/categoricalanalysis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <unordered_map>
#include <utility>

#include "analysis/resultrows.h"
#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "numerics/optiontext.h"
#include "numerics/stringroutines.h"
#include "platform/checked.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "platform/onebased.h"

namespace CategoricalAnalysis {

namespace {

constexpr Double kNaN = std::numeric_limits<Double>::quiet_NaN();

using Platform::Index;

String CountText(Integer n) { return Platform::NumberText(static_cast<Double>(n)); }

TableRow Row(const String& first, const String& second = "") { return {{first, second, "", ""}, false, ""}; }

// The data window's level names and counts over the slice, and the variable
// number; the message for a variable without observations.
struct Levels {
  Integer Variable = 0;
  std::vector<String> Names;
  std::vector<Integer> Counts;
  Integer N = 0;
  String Message;
};

// An ID of 0 means that no variable was found and is reported ahead of the empty slice, so the
// user is first asked for a variable. Callers test Message before they use the counts.
Levels LevelsOf(const DataWindow& data, const String& variable) {
  Levels l;
  l.Variable = data.CategoricalID(variable);
  l.Names = OneVariable::LevelNames(data, l.Variable);
  l.Counts = OneVariable::LevelCountsInSlice(data, l.Variable);
  for (std::size_t i = 1; i < l.Counts.size(); ++i) l.N += l.Counts[i];
  if (l.Variable == 0) l.Message = "No categorical variable is chosen.";
  else if (l.N == 0) l.Message = variable + " has no observations in the current slice.";
  return l;
}

// The first match wins, so of two entries that differ only in letter case the earlier one answers.
// The pointer leads into the list and holds only while the list is unchanged.
const LevelProbability* EntryOf(const std::vector<LevelProbability>& list, const String& level) {
  for (const LevelProbability& p : list)
    if (Platform::SameText(p.Level, level)) return &p;
  return nullptr;
}

// The cast matters where char is signed: a byte of 128 or more would be negative there and pass as
// below 128.
bool IsAsciiText(const String& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
}

// EntryOf for every level of a variable, by a table of the entries' texts:
// a variable of 100,000 levels otherwise searches the list once a level,
// ten billion comparisons. Texts of plain letters match as their lower
// case; any other text is looked up as EntryOf looks it up.
class EntryFinder {
 public:
  explicit EntryFinder(const std::vector<LevelProbability>& list) : list_(list) {
    // A single entry with a byte of 128 or more leaves the table empty, and Find then searches the
    // list for each level.
    ascii_ = std::all_of(list.begin(), list.end(), [](const LevelProbability& p) { return IsAsciiText(p.Level); });
    if (!ascii_) return;
    first_.reserve(list.size());
    // Going backwards lets an earlier entry overwrite a later one with the same key: with "Red" at
    // 0 and "red" at 3 the key ends at 0, the entry EntryOf would give.
    for (std::size_t k = list.size(); k-- > 0;) first_[Platform::ToLower(list[k].Level)] = k;  // the earliest stays
  }
  const LevelProbability* Find(const String& level) const {
    if (!ascii_ || !IsAsciiText(level)) return EntryOf(list_, level);
    const auto it = first_.find(Platform::ToLower(level));
    return it == first_.end() ? nullptr : &list_[it->second];
  }

 private:
  // A reference, not a copy. The list must outlive the finder and stay unchanged while it is used,
  // because the table holds positions and Find returns pointers into the list.
  const std::vector<LevelProbability>& list_;
  bool ascii_ = false;
  std::unordered_map<String, std::size_t> first_;
};

// Why a level's typed text gives no probability.
String RefusedMessage(const String& level, const String& typed) {
  // The text is read again for its reason. SetProbability also refuses a text whose value is NaN,
  // as for an empty cell; where that text counts as a number here, it gets the general wording.
  const Platform::TypedNumber number = Platform::ReadTypedNumber(typed);
  return level + ": " + (number.IsNumber() ? String("no probability is typed.") : number.Message);
}

// Why the probabilities admit no test; empty when they do.
String FitMessage(Numerics::FitRefusal refusal) {
  switch (refusal) {
    case Numerics::FitRefusal::None: return "";
    case Numerics::FitRefusal::NegativeProbability: return "Each probability must be a number of 0 or more.";
    case Numerics::FitRefusal::NoPositiveProbability: return "At least one probability must be above 0.";
    case Numerics::FitRefusal::OnePositiveLevel: return "Only one level has a probability above 0: no test.";
  }
  return "";
}

// Said below the table when the typed probabilities are not used as they
// stand: their sum divides each (what the Probability column shows).
void AddSumNote(std::vector<TableRow>& rows, const GoodnessOfFit& fit) {
  // The tolerance absorbs rounding, as when 0.1 is added ten times. Typing 0.33 for three levels
  // gives 0.99 and brings the note.
  if (std::fabs(fit.Total - 1.0) <= 1e-12) return;
  rows.push_back(Row(""));
  rows.push_back(
      Row("The typed probabilities sum to " + StringRoutines::EasySigFigs(fit.Total) + "; each is divided by it."));
}

// Whether the fit gave an expected count for each of k levels.
bool HasExpected(const GoodnessOfFit& fit, Integer k) { return fit.Expected.size() == Index(k) + 1; }

}  // namespace

Double ProbabilityOf(const std::vector<LevelProbability>& list, const String& level) {
  const LevelProbability* p = EntryOf(list, level);
  return p ? p->Probability : kNaN;
}

void SetProbability(std::vector<LevelProbability>& list, const String& level, const String& typed) {
  // NaN as the value for an empty text lets an emptied cell be told from a typed 0.
  const Platform::TypedNumber number = Platform::ReadTypedNumber(typed, kNaN);
  const bool refused = !number.IsNumber() || std::isnan(number.Value);
  // The first entry of the level is changed in place, so the level gets no second one. With 0.25
  // stored, typing "abc" keeps 0.25 and sets Refused; typing 0.4 then replaces the number and
  // clears Refused.
  for (LevelProbability& p : list) {
    if (Platform::SameText(p.Level, level)) {
      if (refused) {
        p.Refused = typed;
      } else {
        p.Probability = number.Value;
        p.Refused.reset();
      }
      return;
    }
  }
  // A level whose first text is refused still gets an entry, with 0 in place of a number.
  // ComputeChiSquare runs no fit while Refused is set, so that 0 is not tested.
  if (refused)
    list.push_back({level, 0.0, typed});
  else
    list.push_back({level, number.Value, std::nullopt});
}

Settings SettingsFrom(const DataWindow& data, const String& variable, const String& success,
                      const String& hypothesisText, const String& standardErrorText,
                      const String& alternativeText, std::vector<LevelProbability> probabilities) {
  Settings s;
  s.Variable = variable;
  s.Probabilities = std::move(probabilities);
  s.Success = success;
  const Platform::TypedNumber hypothesis = Platform::ReadTypedNumber(hypothesisText);
  // The value alone does not show whether the text was a number, so the message must be looked at
  // before the value is used, as ComputeProportion does.
  s.Hypothesis = hypothesis.Value;
  s.HypothesisMessage = hypothesis.Message;
  s.StandardError = Numerics::ProportionErrorFromText(standardErrorText);
  s.Side = OneVariable::AlternativeFromText(alternativeText);
  s.Alpha = data.ConfidenceAlpha();
  return s;
}

// ---- Goodness of fit ------------------------------------------------------------

ChiSquareResult ComputeChiSquare(const DataWindow& data, const Settings& settings) {
  ChiSquareResult r;
  // The list is copied before the early returns, so a slice without observations or a variable of
  // one level hands the typed probabilities back unchanged.
  r.Probabilities = settings.Probabilities;
  Levels l = LevelsOf(data, settings.Variable);
  r.N = l.N;
  if (!l.Message.empty()) {
    r.Message = l.Message;
    return r;
  }
  r.Levels = l.Names;
  r.Counts = l.Counts;
  // LevelsOf found at least one observation, so k is 1 or more from here on.
  const Integer k = static_cast<Integer>(r.Counts.size()) - 1;
  if (k == 1) {
    r.Message = "One level: no test.";
    return r;
  }
  // Every level keeps the probability typed for its name; a level without
  // one (another variable, a new level) starts all of them afresh.
  bool complete = true;
  {
    // This finder describes the list as it stands now. Its block ends before the list may be
    // cleared, and a new finder is built for the final list below.
    const EntryFinder typed(r.Probabilities);
    for (Integer i = 1; i <= k && complete; ++i) {
      const LevelProbability* entry = typed.Find(r.Levels[Index(i)]);
      if (!entry || std::isnan(entry->Probability)) complete = false;
    }
  }
  if (!complete) {
    // The whole list is replaced, not just the gaps. With levels A, B and C and numbers for A and
    // B alone, all three become 1/3, and refused texts are dropped as well. Entries for names that
    // are not levels of this variable do not cause a reset.
    r.Probabilities.clear();
    for (Integer i = 1; i <= k; ++i) r.Probabilities.push_back({r.Levels[Index(i)], 1.0 / static_cast<Double>(k)});
  }
  // p is another name for r.Probability. It holds the numbers as typed until the fit has run and
  // the numbers used afterwards: 1, 1 and 2 have the total 4 and become 0.25, 0.25 and 0.5.
  // r.Probabilities keeps 1, 1 and 2 for the next run.
  std::vector<Double>& p = r.Probability;
  p.assign(Index(k) + 1, 0.0);
  r.Refused.assign(Index(k) + 1, std::nullopt);
  String refusal;  // of the first level whose typed text is no number
  const EntryFinder entries(r.Probabilities);
  for (Integer i = 1; i <= k; ++i) {
    // Find cannot fail here: either the check above found an entry for each level, or the list was
    // just rebuilt from the level names.
    const LevelProbability* entry = entries.Find(r.Levels[Index(i)]);
    p[Index(i)] = entry->Probability;
    r.Refused[Index(i)] = entry->Refused;
    if (entry->Refused && refusal.empty()) refusal = RefusedMessage(r.Levels[Index(i)], *entry->Refused);
  }
  // One refused text stops the fit for all levels. The message names the first of them, while each
  // refused cell still shows its own text.
  if (refusal.empty()) {
    r.Fit = ChiSquareGoodnessOfFit(r.Counts, p);
    refusal = FitMessage(r.Fit.Refusal);
  }
  // The probabilities shown are those used.
  if (HasExpected(r.Fit, k))
    for (Integer i = 1; i <= k; ++i) p[Index(i)] /= r.Fit.Total;
  if (!r.Fit.HasTest) r.Message = refusal;
  return r;
}

std::vector<TableRow> ChiSquareRows(const ChiSquareResult& r) {
  const Integer k = static_cast<Integer>(r.Levels.size()) - 1;
  // Levels keeps its default size of 1 when ComputeChiSquare stops for want of observations, so k
  // is 0 and the message is the whole table.
  if (k < 1) return {Row(r.Message)};
  if (k == 1) return {Row("", "Observed"), Row(r.Levels[1], CountText(r.Counts[1])), Row(""), Row(r.Message)};
  std::vector<TableRow> rows;
  rows.push_back({{"", "Observed", "Probability", "Expected"}, false, ""});
  const bool expected = HasExpected(r.Fit, k);
  for (Integer i = 1; i <= k; ++i) {
    const String& name = r.Levels[Index(i)];
    // The probability used, or the text that gave none.
    const std::optional<String>& typed = r.Refused[Index(i)];
    const String probability = typed ? *typed : StringRoutines::EasySigFigs(r.Probability[Index(i)]);
    rows.push_back({{name, CountText(r.Counts[Index(i)]), probability,
                     expected ? StringRoutines::EasySigFigs(r.Fit.Expected[Index(i)]) : String()},
                    true,
                    name});
  }
  rows.push_back(Row(""));
  if (!r.Fit.HasTest) {
    rows.push_back(Row(r.Message));
    // The probabilities were divided by their sum only where there are expected counts, so the
    // note depends on the same condition.
    if (expected) AddSumNote(rows, r.Fit);
    return rows;
  }
  rows.push_back(Row("Chi-square", StringRoutines::EasySigFigs(r.Fit.Statistic)));
  rows.push_back(Row("DF", CountText(r.Fit.Df)));
  rows.push_back(Row("P", Numerics::PValueTable(r.Fit.P)));
  AddSumNote(rows, r.Fit);
  return rows;
}

// ---- One proportion -------------------------------------------------------------

ProportionResult ComputeProportion(const DataWindow& data, const Settings& settings) {
  ProportionResult r;
  Levels l = LevelsOf(data, settings.Variable);
  // The level is looked up only when LevelsOf left no message, so GroupID is not asked about
  // variable 0.
  if (l.Message.empty() && data.GroupID(l.Variable, settings.Success) == 0)
    l.Message = "Choose a level of " + settings.Variable + " as success.";
  if (!l.Message.empty()) {
    r.Message = l.Message;
    r.Test = TestMessage(r.Message);
    return r;
  }
  const Integer level = data.GroupID(l.Variable, settings.Success);
  // A level number beyond the end of the counts is taken as no observations instead of being read
  // past the end.
  const Integer x = level < static_cast<Integer>(l.Counts.size()) ? l.Counts[Index(level)] : 0;
  const bool typed = settings.HypothesisMessage.empty();
  // A hypothesis that is no number tests nothing: NaN takes no test.
  const ProportionTest t = Numerics::OneProportion(x, l.N, typed ? settings.Hypothesis : kNaN, settings.StandardError,
                                                  settings.Side, settings.Alpha);
  r.HasCaption = true;
  r.TestCaption = "Test P(" + settings.Success + "):";
  TestResult& out = r.Test;
  out.Method = TestMethod::OneProportion;
  out.Name = settings.Success;
  out.N = l.N;
  out.Statistic = static_cast<Double>(x);
  out.Estimate = t.Proportion;
  out.StandardError = t.StandardError;
  out.Level = 1 - settings.Alpha;
  out.Lower = t.Lower;
  out.Upper = t.Upper;
  out.Null = settings.Hypothesis;
  out.Side = settings.Side;
  if (t.HasTest) {
    out.Z = t.Z;
    out.P = t.P;
  } else {
    // The order decides which reason is given when several hold: with x = 0 and an unreadable
    // hypothesis the empty level is named. The estimate and interval set above stay, so the
    // message replaces only Z and P.
    if (x == 0) r.Message = "No observation is in level " + settings.Success + ": no test.";
    else if (x == l.N) r.Message = "Every observation is in level " + settings.Success + ": no test.";
    else if (!typed) r.Message = r.TestCaption + " " + settings.HypothesisMessage;
    else r.Message = "The hypothesised proportion must lie between 0 and 1.";
    out.Message = r.Message;
  }
  return r;
}

Result Compute(const DataWindow& data, const Settings& settings) {
  Platform::NotInPaint("CategoricalAnalysis::Compute");
  Result r;
  r.Shown = settings.Shown;
  if (r.Shown == Tab::Proportion)
    r.Proportion = ComputeProportion(data, settings);
  else
    r.ChiSquare = ComputeChiSquare(data, settings);
  return r;
}

Tab TabFromText(const String& caption) {
  static constexpr std::pair<const char*, Tab> options[] = {{"Chi-Square", Tab::ChiSquare}, {"Proportion", Tab::Proportion}};
  return Numerics::OptionFromText(caption, options, "tab of the categorical variable");
}

}  // namespace CategoricalAnalysis

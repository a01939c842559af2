#include "analysis/continuousanalysis.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <utility>

#include "analysis/resultrows.h"
#include "numerics/optiontext.h"
#include "numerics/stringroutines.h"
#include "platform/checked.h"
#include "platform/coop.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"

namespace ContinuousAnalysis {

namespace {

using OneSample::RandomisationTest;
using Platform::FormatNumber;
using Platform::NumberText;

using Platform::Index;

const char* const kNoTest = "Every value equals the hypothesised value: no test.";

std::vector<ResultLine> TLines(const Settings& s, const OneSample::TTest& t) {
  const String f = DecimalsPattern(t.StandardError);
  // Without a standard error to set the decimals, the mean keeps four
  // significant figures rather than being rounded to a whole number.
  const bool spread = t.StandardError > 0 && std::isfinite(t.StandardError);
  std::vector<ResultLine> lines{
      {s.Variable, spread ? FormatNumber(t.Mean, f) : StringRoutines::EasySigFigs(t.Mean)}};
  if (t.N < 2) {
    lines.push_back({"One value: no standard error and no t test.", ""});
    return lines;
  }
  lines.push_back({"St Error", FormatNumber(t.StandardError, f)});
  lines.push_back({"df", NumberText(static_cast<Double>(t.Df))});
  if (!(t.StandardError > 0)) {
    lines.push_back({"All values are equal: no t test.", ""});
    return lines;
  }
  lines.push_back({ConfidenceText(s.Alpha) + " CI ", StringRoutines::IntervalText(FormatNumber(t.Lower, f), FormatNumber(t.Upper, f))});
  lines.push_back({"", ""});
  const String x0 = NumberText(s.Hypothesis);
  lines.push_back({"Test " + s.Variable + " = " + x0 + " against " + s.Variable + " " +
                       OneVariable::AlternativeSymbol(s.Side) + " " + x0,
                   ""});
  lines.push_back({"t", StringRoutines::TValue(t.T)});
  lines.push_back(OneVariable::PLine("P", t.P));
  return lines;
}

std::vector<ResultLine> SignLines(const OneSample::SignTest& t) {
  std::vector<ResultLine> lines{{"n", NumberText(static_cast<Double>(t.N))},
                                {"X", NumberText(static_cast<Double>(t.X))}};
  if (t.N == 0) lines.push_back({kNoTest, ""});
  else lines.push_back(OneVariable::PLine("Exact P", t.P));
  return lines;
}

std::vector<ResultLine> SignedRankLines(const OneSample::SignedRankTest& t) {
  if (t.N == 0) return {{kNoTest, ""}};
  std::vector<ResultLine> lines{{"Positive S", NumberText(t.S)}};
  if (t.HasExact) {
    lines.push_back(OneVariable::PLine("Exact P", t.ExactP));
    lines.push_back({"", ""});
  }
  lines.push_back({"E(S)", FormatNumber(t.E, "0.00")});
  lines.push_back({"sd(S)", FormatNumber(t.Sd, "0.00")});
  lines.push_back({"Z", FormatNumber(t.Z, "-0.00")});
  lines.push_back({"", ""});
  lines.push_back(OneVariable::PLine("P", t.P));
  return lines;
}

std::vector<ResultLine> FisherLines(const RandomisationTest& t) {
  switch (t.Result) {
    case RandomisationTest::Outcome::NoValues: return {};
    case RandomisationTest::Outcome::TooLarge: return {{"Data set is too large to calculate exact test.", ""}};
    case RandomisationTest::Outcome::AllAtHypothesis:
      return {{"n", NumberText(static_cast<Double>(t.N))}, {kNoTest, ""}};
    case RandomisationTest::Outcome::Computed: break;
  }
  return {{"n", NumberText(static_cast<Double>(t.N))},
          {"S", StringRoutines::EasySigFigs(t.S)},
          OneVariable::PLine("Exact P", t.P)};
}

}  // namespace

Tab TabFromText(const String& caption) {
  static constexpr std::pair<const char*, Tab> options[] = {
      {"t", Tab::T}, {"Sign", Tab::Sign}, {"Signed-Rank", Tab::SignedRank}, {"Fisher", Tab::Fisher}};
  return Numerics::OptionFromText(caption, options, "test of one variable");
}

Settings SettingsFrom(const DataWindow& data, const String& variable, const String& hypothesisText,
                      const String& alternativeText) {
  Settings s;
  s.Variable = variable;
  const Platform::TypedNumber hypothesis = Platform::ReadTypedNumber(hypothesisText);
  s.Hypothesis = hypothesis.Value;
  s.HypothesisMessage = hypothesis.Message;
  s.Side = OneVariable::AlternativeFromText(alternativeText);
  s.Alpha = data.ConfidenceAlpha();
  return s;
}

String DecimalsPattern(Double standardError) {
  if (!(standardError > 0) || std::isinf(standardError)) return Numerics::FormatString(0);
  // Two natural logarithms divided, as the decimals have always been found:
  // 0.1 gives -0.9999999999999998 and so three decimals.
  const Double r = std::log(standardError) / std::log(10.0);
  return Numerics::FormatString(3 - Platform::CeilToInteger(r));
}

Result Compute(const DataWindow& data, const Settings& settings) {
  Platform::NotInPaint("ContinuousAnalysis::Compute");
  Result r;
  r.VariableName = settings.Variable;
  r.VariableId = data.ContinuousID(settings.Variable);
  OneVariable::ValuesInSlice(data, r.VariableId, r.Values, r.Map);
  const Integer n = static_cast<Integer>(r.Values.size()) - 1;
  if (n == 0 || !settings.HypothesisMessage.empty()) {
    if (n == 0)
      r.Message = r.VariableId == 0 ? "No continuous variable is chosen."
                                    : settings.Variable + " has no values in the current slice.";
    else
      r.Message = "Hypothesis: " + settings.HypothesisMessage;
    const std::vector<ResultLine> message{{r.Message, ""}};
    r.TLines = r.SignLines = r.SignedRankLines = r.FisherLines = message;
    return r;
  }
  r.HasValues = true;

  const auto start = std::chrono::steady_clock::now();
  r.Fisher = OneSample::RandomisationTestOf(r.Values, settings.Hypothesis, settings.Side);
  r.FisherSeconds = std::chrono::duration<Double>(std::chrono::steady_clock::now() - start).count();
  r.T = OneSample::OneSampleT(r.Values, settings.Hypothesis, settings.Side, settings.Alpha);
  r.Sign = OneSample::SignTestOf(r.Values, settings.Hypothesis, settings.Side);
  r.SignedRank = OneSample::SignedRankTestOf(r.Values, settings.Hypothesis, settings.Side);
  r.Mean = r.T.Mean;
  r.StandardDeviation = r.T.StandardDeviation;

  r.TLines = TLines(settings, r.T);
  r.SignLines = SignLines(r.Sign);
  r.SignedRankLines = SignedRankLines(r.SignedRank);
  r.FisherLines = FisherLines(r.Fisher);
  if (r.Fisher.Size > 0) r.TimeNote = NumberText(r.Fisher.Size) + " / " + FormatNumber(r.FisherSeconds, "0.000");
  return r;
}

ResidualSeries ResidualsFor(const DataWindow& data, const Result& result) {
  ResidualSeries out;
  const Integer id = result.VariableId;
  if (!result.HasValues || id < 1 || data.ContinuousID(result.VariableName) != id || id > data.Present.Rows() ||
      id > data.Continuous.Rows())
    return out;
  const Integer n = std::min({data.Observations, data.Present.Columns(), data.Continuous.Columns()});
  out.Fits.assign(Index(n) + 1, 0.0);
  out.Residuals.assign(Index(n) + 1, 0.0);
  out.Present.assign(Index(n) + 1, false);
  out.HasFits = true;
  out.ResidualStandardDeviation = result.StandardDeviation;
  for (Integer i = 1; i <= n; ++i) {
    Platform::YieldNow();
    if (!data.IsPresent(id, i)) continue;
    out.Present[Index(i)] = true;
    out.Fits[Index(i)] = result.Mean;
    out.Residuals[Index(i)] = data.Value(id, i) - result.Mean;
  }
  return out;
}

}  // namespace ContinuousAnalysis

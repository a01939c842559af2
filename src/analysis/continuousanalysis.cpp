/*
 * Turns one continuous variable and the window's control texts into four tests of its centre
 * against a hypothesised value, and later into residuals from its mean. SettingsFrom reads the
 * texts first; Compute then collects the values in the slice, runs the numerical tests and has one
 * helper per test translate the numbers into a TestResult. A case that cannot be tested becomes a
 * message in that result, so one tab can fall back while the others still show numbers.
 * ResidualsFor takes a finished Result and checks it against the data again, since the data may
 * have changed in between.
 */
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

using Platform::Index;

const char* const kNoTest = "Every value equals the hypothesised value: no test.";

// A test of n values of the variable against the hypothesis.
TestResult Tested(TestMethod method, const Settings& s, Integer n) {
  TestResult out;
  out.Method = method;
  out.Name = s.Variable;
  out.N = n;
  out.Null = s.Hypothesis;
  out.Side = s.Side;
  return out;
}

// Fields are filled in stages, so an early return leaves the later ones at their defaults: one
// value gives only the mean, equal values add the standard error and df.
TestResult TTestOf(const Settings& s, const OneSample::TTest& t) {
  TestResult out = Tested(TestMethod::OneSampleT, s, t.N);
  out.Estimate = t.Mean;
  if (t.N < 2) {
    out.Message = "One value: no standard error and no t test.";
    return out;
  }
  out.StandardError = t.StandardError;
  out.Df = static_cast<Double>(t.Df);
  // Written as a negation so that a NaN standard error also ends here, not only zero.
  if (!(t.StandardError > 0)) {
    out.Message = "All values are equal: no t test.";
    return out;
  }
  // Alpha is the error rate and Level the coverage: 0.05 gives 0.95.
  out.Level = 1 - s.Alpha;
  out.Lower = t.Lower;
  out.Upper = t.Upper;
  out.Statistic = t.T;
  out.P = t.P;
  return out;
}

TestResult SignTestOf(const Settings& s, const OneSample::SignTest& t) {
  TestResult out = Tested(TestMethod::Sign, s, t.N);
  out.Statistic = static_cast<Double>(t.X);
  // X is already set here, so the tab keeps n and X above the message; the signed-rank test below
  // returns the message alone.
  if (t.N == 0) out.Message = kNoTest;
  else out.ExactP = t.P;
  return out;
}

TestResult SignedRankTestOf(const Settings& s, const OneSample::SignedRankTest& t) {
  if (t.N == 0) return TestMessage(kNoTest);
  TestResult out = Tested(TestMethod::SignedRank, s, t.N);
  out.Statistic = t.S;
  // ExactP is left unset when there is no exact value; Z and P are filled either way.
  if (t.HasExact) out.ExactP = t.ExactP;
  out.Expected = t.E;
  out.Sd = t.Sd;
  out.Z = t.Z;
  out.P = t.P;
  return out;
}

TestResult FisherTestOf(const Settings& s, const RandomisationTest& t) {
  switch (t.Result) {
    case RandomisationTest::Outcome::NoValues: return TestMessage("");
    case RandomisationTest::Outcome::TooLarge: return TestMessage("Data set is too large to calculate exact test.");
    case RandomisationTest::Outcome::AllAtHypothesis:
    case RandomisationTest::Outcome::Computed: break;
  }
  TestResult out = Tested(TestMethod::Randomisation, s, t.N);
  if (t.Result == RandomisationTest::Outcome::AllAtHypothesis) {
    out.Message = kNoTest;
    return out;
  }
  out.Statistic = t.S;
  out.ExactP = t.P;
  return out;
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
  // Text that is not a number is carried along as a message, which Compute turns into the result
  // of every tab.
  s.HypothesisMessage = hypothesis.Message;
  s.Side = OneVariable::AlternativeFromText(alternativeText);
  s.Alpha = data.ConfidenceAlpha();
  return s;
}

Result Compute(const DataWindow& data, const Settings& settings) {
  Platform::NotInPaint("ContinuousAnalysis::Compute");
  Result r;
  r.VariableName = settings.Variable;
  r.VariableId = data.ContinuousID(settings.Variable);
  OneVariable::ValuesInSlice(data, r.VariableId, r.Values, r.Map);
  // Values are counted from 1 and slot 0 is unused, so a vector of size 6 holds 5 values.
  const Integer n = static_cast<Integer>(r.Values.size()) - 1;
  // Having no values takes precedence over a bad hypothesis. In both cases HasValues stays false,
  // even if Values was filled, and ResidualsFor then returns empty arrays.
  if (n == 0 || !settings.HypothesisMessage.empty()) {
    if (n == 0)
      r.Message = r.VariableId == 0 ? "No continuous variable is chosen."
                                    : settings.Variable + " has no values in the current slice.";
    else
      r.Message = "Hypothesis: " + settings.HypothesisMessage;
    r.T = r.Sign = r.SignedRank = r.Fisher = TestMessage(r.Message);
    return r;
  }
  r.HasValues = true;

  // The clock covers the randomisation test alone; the other tests run after it has been read.
  const auto start = std::chrono::steady_clock::now();
  const RandomisationTest fisher = OneSample::RandomisationTestOf(r.Values, settings.Hypothesis, settings.Side);
  r.FisherSeconds = std::chrono::duration<Double>(std::chrono::steady_clock::now() - start).count();
  r.FisherSize = fisher.Size;
  const OneSample::TTest t = OneSample::OneSampleT(r.Values, settings.Hypothesis, settings.Side, settings.Alpha);
  r.Mean = t.Mean;
  r.StandardDeviation = t.StandardDeviation;

  r.T = TTestOf(settings, t);
  r.Sign = SignTestOf(settings, OneSample::SignTestOf(r.Values, settings.Hypothesis, settings.Side));
  r.SignedRank = SignedRankTestOf(settings, OneSample::SignedRankTestOf(r.Values, settings.Hypothesis, settings.Side));
  r.Fisher = FisherTestOf(settings, fisher);
  return r;
}

ResidualSeries ResidualsFor(const DataWindow& data, const Result& result) {
  ResidualSeries out;
  const Integer id = result.VariableId;
  // The name must still lead to the same id, and that id must lie within both tables, before any
  // cell is read.
  if (!result.HasValues || id < 1 || data.ContinuousID(result.VariableName) != id || id > data.Present.Rows() ||
      id > data.Continuous.Rows())
    return out;
  // The smallest of the three counts keeps every index inside both tables: 100 observations with
  // 90 columns in one table give 90.
  const Integer n = std::min({data.Observations, data.Present.Columns(), data.Continuous.Columns()});
  out.Fits.assign(Index(n) + 1, 0.0);
  out.Residuals.assign(Index(n) + 1, 0.0);
  out.Present.assign(Index(n) + 1, false);
  out.HasFits = true;
  out.ResidualStandardDeviation = result.StandardDeviation;
  for (Integer i = 1; i <= n; ++i) {
    Platform::YieldNow();
    // An absent observation keeps fit 0 and residual 0, so readers must look at Present first.
    // With a mean of 5, a present value of 7 gets fit 5 and residual 2.
    if (!data.IsPresent(id, i)) continue;
    out.Present[Index(i)] = true;
    out.Fits[Index(i)] = result.Mean;
    out.Residuals[Index(i)] = data.Value(id, i) - result.Mean;
  }
  return out;
}

}  // namespace ContinuousAnalysis

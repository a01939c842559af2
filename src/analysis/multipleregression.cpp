/*
 * Fits a continuous response by least squares on the ticked terms and writes the result as rows of
 * text for the tabs. Compute runs the whole path: the rows become a model, GetData picks the
 * complete cases and fills the design, the numerics library fits it, and the numbers go into one
 * Result that the table steps read and extend in turn. ShowCI and ResidualsFor work from that
 * Result later without fitting again, so a changed X value needs no new fit. The record in each
 * Result is what a later call takes as its previous fit for the partial F test.
 */
#include "analysis/multipleregression.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "analysis/resultrows.h"
#include "data/workers.h"
#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "numerics/optiontext.h"
#include "numerics/stringroutines.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"
#include "platform/text.h"

namespace MultipleRegression {

namespace {

using StringRoutines::EasySigFigs;


// Variable number 0 stands for the constant. The loop takes in entry 0 of the list as well, so
// that filler entry must be 0 too.
bool IsConstantTerm(const ModelClass& m, Integer j) {
  for (Integer id : m.Variable[static_cast<std::size_t>(j)].Element)
    if (id != 0) return false;
  return true;
}

// Continuous variable 3 with code 0 times code 1 of categorical variable 2 gives "1*c2:1*v3:0";
// the constant gives "1". Sorting makes A * B and B * A the same key, which the nesting test of
// PartialFTest relies on. A squared variable keeps its part twice.
String Key(const ModelClass& m, Integer j) {
  const auto& v = m.Variable[static_cast<std::size_t>(j)].Element;
  const auto& c = m.Categorical[static_cast<std::size_t>(j)].Element;
  const auto& l = m.Code[static_cast<std::size_t>(j)].Element;
  std::vector<String> parts;
  for (std::size_t f = 1; f < v.size(); ++f)
    if (v[f] != 0) parts.push_back((c[f] ? "c" : "v") + std::to_string(v[f]) + ":" + std::to_string(l[f]));
  std::sort(parts.begin(), parts.end());
  String key = "1";
  for (const String& p : parts) key += "*" + p;
  return key;
}

String ConditionText(double condition) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1e", condition);
  return text;
}

String Pattern4(Double x) { return Platform::FormatNumber(x, "-0.0000"); }

}  // namespace

Settings SettingsFrom(const DataWindow& data, const String& response, const ModelList& rows,
                      const FitRecord& previous) {
  Settings s;
  s.Response = response;
  s.Rows = rows;
  s.Alpha = data.ConfidenceAlpha();
  s.Previous = previous;
  return s;
}

// Works in two passes: the first finds the cases where the response and every variable of the
// model are present, the second computes their term values. Cases, terms and observations all
// count from 1. Without rows or without a complete case, HasMatrix is not set here, and Compute
// reports that instead of fitting.
Design GetData(const DataWindow& data, const ModelClass& model, Integer response, bool haveRows) {
  Design d;
  if (!haveRows) return d;
  const Integer p = model.Variables;
  auto present = [&](Integer v, Integer i) { return data.IsPresent(v, i); };
  // Each variable the terms name is tested once per observation, however
  // many level terms name it.
  std::vector<std::pair<Integer, bool>> named;
  for (Integer j = 1; j <= p; ++j) {
    const auto& ids = model.Variable[static_cast<std::size_t>(j)].Element;
    const auto& flags = model.Categorical[static_cast<std::size_t>(j)].Element;
    for (std::size_t f = 1; f < ids.size(); ++f) {
      // The flag is part of the identity: continuous variable 2 and categorical variable 2 are
      // different variables.
      std::pair<Integer, bool> v{ids[f], static_cast<bool>(flags[f])};
      if (v.first != 0 && std::find(named.begin(), named.end(), v) == named.end()) named.push_back(v);
    }
  }
  for (Integer i = 1; i <= data.Observations; ++i) {
    if (!data.InSlice(i)) continue;
    bool complete = present(response, i);
    for (std::size_t f = 0; f < named.size() && complete; ++f)
      complete = named[f].second ? !data.CategoricalText(named[f].first, i).empty() : present(named[f].first, i);
    if (complete) d.Map.push_back(i);
  }
  // Entry 0 of Map is a filler, so three complete observations give a size of 4 and 3 cases.
  d.Cases = static_cast<Integer>(d.Map.size()) - 1;
  if (d.Cases == 0) return d;
  d.HasMatrix = true;
  d.Terms = p;
  d.Y.resize(static_cast<std::size_t>(d.Cases) + 1);
  {
    // At most this many values of a case are not 0: the level terms of one
    // variable are 0 but for one of them.
    std::size_t perCase = 0;
    std::vector<Integer> levelsOf;
    for (Integer j = 1; j <= p; ++j) {
      const auto& ids = model.Variable[static_cast<std::size_t>(j)].Element;
      const auto& flags = model.Categorical[static_cast<std::size_t>(j)].Element;
      // With the filler at entry 0, a size of 2 means a single factor. Only such plain level terms
      // share one count per variable; a product with a level in it is counted in full, which keeps
      // perCase on the high side.
      if (ids.size() == 2 && flags[1] && ids[1] != 0) {
        if (std::find(levelsOf.begin(), levelsOf.end(), ids[1]) != levelsOf.end()) continue;
        levelsOf.push_back(ids[1]);
      }
      ++perCase;
    }
    // Zeros are left out only where they are most of the values.
    d.Packed = 2 * perCase < static_cast<std::size_t>(p);
    if (d.Packed) {
      d.Start.reserve(static_cast<std::size_t>(d.Cases) + 1);
      d.Column.reserve(perCase * static_cast<std::size_t>(d.Cases));
      d.Value.reserve(perCase * static_cast<std::size_t>(d.Cases));
    } else {
      d.Value.resize(static_cast<std::size_t>(p) * static_cast<std::size_t>(d.Cases));
    }
  }
  // The factors of each term (variable, categorical, level code), read
  // once for every case.
  struct Factor {
    Integer Id;
    bool Categorical;
    Integer Code;
  };
  // Factors with number 0 are left out, so the constant has an empty list and its value stays at
  // the 1 that the product starts from.
  std::vector<std::vector<Factor>> factors(static_cast<std::size_t>(p) + 1);
  for (Integer j = 1; j <= p; ++j) {
    const auto& ids = model.Variable[static_cast<std::size_t>(j)].Element;
    const auto& flags = model.Categorical[static_cast<std::size_t>(j)].Element;
    const auto& codes = model.Code[static_cast<std::size_t>(j)].Element;
    for (std::size_t f = 1; f < ids.size(); ++f)
      if (ids[f] != 0) factors[static_cast<std::size_t>(j)].push_back({ids[f], static_cast<bool>(flags[f]), codes[f]});
  }
  // Case k's response and values; a dense design's cases are filled on the
  // machine's threads, each part its own rows.
  auto fill = [&](Integer k) {
    Integer o = d.Map[static_cast<std::size_t>(k)];
    d.Y[static_cast<std::size_t>(k)] = data.Value(response, o);
    for (Integer j = 1; j <= p; ++j) {
      double w = 1;
      for (const Factor& f : factors[static_cast<std::size_t>(j)]) {
        if (f.Categorical) {
          // A case of another level sets the product to 0, whichever factors came before, and the
          // factors after it multiply that 0. For a level times a variable of value 3.5, a case of
          // that level gets 3.5 and the others 0.
          if (data.CodeOf(f.Id, o) != f.Code) w = 0;
        } else {
          w = data.Value(f.Id, o) * w;
        }
      }
      if (!d.Packed) {
        // Dense values lie case after case: with 3 terms, case 2 begins at place 3.
        d.Value[static_cast<std::size_t>((k - 1) * p + (j - 1))] = w;
      } else if (w != 0) {
        d.Column.push_back(static_cast<std::uint32_t>(j - 1));
        d.Value.push_back(w);
      }
    }
    // The end of case k is also where case k + 1 starts. It is pushed even when the case added no
    // value, or the cases after it would be read from the wrong place.
    if (d.Packed) d.Start.push_back(d.Value.size());
  };
  // Packed cases are appended to shared lists, so they must be filled one after another in case
  // order. Dense cases write only to places of their own, which is why they alone are spread over
  // threads.
  if (d.Packed) {
    for (Integer k = 1; k <= d.Cases; ++k) fill(k);
  } else {
    const Integer parts = Workers::PartsFor(d.Cases, 65536);
    Workers::RunOver(d.Cases, parts, [&](Integer t) {
      // The bounds leave no gap and no overlap: 10 cases in 3 parts are 1 to 3, 4 to 6 and 7 to
      // 10.
      for (Integer k = 1 + t * d.Cases / parts; k <= (t + 1) * d.Cases / parts; ++k) fill(k);
    });
  }
  return d;
}

namespace {

using Outcome = Numerics::LeastSquaresFit::Outcome;

// Why the design cannot be fitted, naming the term at fault.
String NoFitMessage(const Numerics::LeastSquaresFit& fit, const Design& d, const ModelBuilder::Terms& model) {
  // A function rather than a text, so that fit.Term is used as an index only for the outcomes that
  // name a term.
  auto text = [&] { return model.Texts[static_cast<std::size_t>(fit.Term)]; };
  switch (fit.Result) {
    case Outcome::TooFewCases:
      return "The model has " + std::to_string(d.Terms) + " terms but only " + std::to_string(d.Cases) +
             " complete cases: it cannot be fitted.";
    case Outcome::ConstantColumn:
      return text() + " is constant over the cases used, so it is collinear with the constant.";
    case Outcome::ZeroColumn:
      return text() + " is 0 in every case used.";
    case Outcome::ColumnTooLarge:
      return text() + " is too large to be fitted.";
    case Outcome::Collinear:
      return text() + " is collinear with the terms before it.";
    case Outcome::IllConditioned:
      return "The terms are too nearly collinear for a reliable fit (the scaled design's condition number is about " +
             ConditionText(fit.Condition) + ").";
    // Compute deals with these two outcomes before it asks for a message.
    case Outcome::Fitted:
    case Outcome::NoTerms:
      break;
  }
  return "";
}

// The numbers of the fit into the result, the cases' values stored by
// observation 1 .. observations.
void TakeFit(const Numerics::LeastSquaresFit& fit, Integer observations, Result& r) {
  const Design& d = r.Data;
  const auto size = static_cast<std::size_t>(observations) + 1;
  r.Fits.assign(size, 0.0);
  r.Residuals.assign(size, 0.0);
  r.Leverages.assign(size, 0.0);
  r.Present.assign(size, false);
  for (std::size_t k = 1; k <= static_cast<std::size_t>(d.Cases); ++k) {
    const auto o = static_cast<std::size_t>(d.Map[k]);
    r.Fits[o] = fit.Fits[k];
    r.Residuals[o] = fit.Residuals[k];
    r.Leverages[o] = fit.Leverages[k];
    r.Present[o] = true;
  }
  r.Fitted = true;
  // Copies only the summary part of the fit; the cases, tables and messages already in the result
  // stay.
  static_cast<Numerics::FitSummary&>(r) = fit;
  // Without error or total degrees of freedom no adjusted R-squared is shown.
  if (!(fit.Dfe > 0 && fit.TotalDf > 0)) r.AdjustedRSquared = 0;
}

// The rows of the terms: ModelBox's estimates, TBox and XBox.
void ShowTerms(const Numerics::LeastSquaresFit& fit, const Settings& settings, Result& r) {
  const bool errorDf = r.Dfe > 0;
  for (std::size_t j = 1; j <= r.TermRows.size(); ++j) {
    const auto row = static_cast<std::size_t>(r.TermRows[j - 1]);
    const String& label = settings.Rows[row].Text;
    const double bj = r.Estimate[j];
    r.ModelEstimates[row] = EasySigFigs(bj);
    TableRow trow{label, EasySigFigs(bj), "", "", ""};
    // Cells stay blank where there is no number to show: without error degrees of freedom only the
    // estimate is given, and an exact fit shows standard errors but no t or P.
    if (errorDf) {
      trow[2] = EasySigFigs(r.StandardError[j]);
      if (!r.ExactFit) {
        trow[3] = StringRoutines::TValue(fit.T[j]);
        trow[4] = Numerics::PValueTable(fit.P[j]);
      }
    }
    r.TRows.push_back(trow);
    r.XRows.push_back({label, StringRoutines::SigFigs(bj, 4), settings.Rows[row].CurrentValue});
    r.XEditable.push_back(!Platform::SameText(label, "Constant") && !settings.Rows[row].Categorical);
  }
}

// ANOVABox below its titles, and the S and R-squared line.
void ShowAnova(const Numerics::LeastSquaresFit& fit, Result& r) {
  const bool errorDf = r.Dfe > 0;
  // A model without degrees of freedom of its own, such as the constant alone, shows just the
  // Total row.
  if (r.ModelDf >= 1) {
    const double msr = r.SSR / r.ModelDf;
    r.AnovaRows.push_back({"Model", std::to_string(r.ModelDf), EasySigFigs(r.SSR), EasySigFigs(msr), "", ""});
    r.AnovaRows.push_back(
        {"Error", std::to_string(r.Dfe), EasySigFigs(r.SSE), errorDf ? EasySigFigs(r.ResidualVariance) : "", "", ""});
    if (errorDf && !r.ExactFit) {
      // Row 1 is the Model row because Compute has put the titles in row 0 beforehand.
      r.AnovaRows[1][4] = StringRoutines::SigFigs(fit.F, 4);
      r.AnovaRows[1][5] = Numerics::PValueTable(fit.FP);
    }
  }
  r.AnovaRows.push_back({"Total", std::to_string(r.TotalDf), EasySigFigs(r.SST), "", "", ""});

  String line;
  if (errorDf) line = "S = " + EasySigFigs(std::sqrt(r.ResidualVariance)) + ", ";
  line += "R-Squared = " + Pattern4(r.RSquared);
  if (errorDf && r.TotalDf > 0) line += ", Adj R-Squared = " + Pattern4(r.AdjustedRSquared);
  r.Summary.push_back(line);
  // The note must already be in the result, so Compute sets it before calling here.
  if (!errorDf) r.Summary.push_back(r.Note);
}

// Partial F: only against a fit nested in this one, of the same response
// on the same cases; the numerator has as many degrees of freedom as
// terms were added.
void PartialFTest(const FitRecord& prev, Result& r) {
  const Integer p = r.Data.Terms;
  // The cases must be the very same observations: adding a variable with missing values drops
  // cases, and the two error sums of squares could then not be compared.
  bool nested = prev.Valid && prev.Response == r.ResponseId && prev.Map == r.Data.Map && prev.Terms < p;
  for (std::size_t k = 0; nested && k < prev.Keys.size(); ++k)
    nested = std::find(r.Record.Keys.begin(), r.Record.Keys.end(), prev.Keys[k]) != r.Record.Keys.end();
  if (!nested || r.Dfe <= 0 || r.ExactFit) return;
  r.PartialF = true;
  r.PartialDf = p - prev.Terms;
  // If the previous fit had 3 terms and an error sum of squares of 120, and this one has 5 terms,
  // 80 and a residual variance of 4, then the difference is 40 on 2 degrees of freedom and F = 40
  // / 2 / 4 = 5.
  r.PartialSS = prev.SSE - r.SSE;
  r.PartialFValue = r.PartialSS / r.PartialDf / r.ResidualVariance;
  r.PartialP = Numerics::FCumulative(r.PartialFValue, r.PartialDf, r.Dfe);
  r.Summary.push_back("Partial F Test (from previous model) SSQ = " + EasySigFigs(r.PartialSS) +
                      ", F = " + EasySigFigs(r.PartialFValue) + ", P" + Numerics::PValueEquals(r.PartialP));
}

}  // namespace

// Must not run while a window is painting. Each early return leaves a result that can be shown:
// the estimates are blank for every row, the ANOVA titles are there, and Message says why there is
// no fit, except for a model with no terms, which is no failure.
Result Compute(const DataWindow& data, const Settings& settings) {
  Platform::NotInPaint("MultipleRegression::Compute");
  Result r;
  r.Response = settings.Response;
  r.ResponseId = data.ContinuousID(settings.Response);
  r.ModelEstimates.assign(settings.Rows.size(), "");
  r.AnovaRows.push_back({"Source", "df", "SS", "MS", "F", "P"});
  r.Model = ModelBuilder::GetVariables(data, settings.Rows);
  if (!r.Model.Message.empty()) {
    r.Message = r.Model.Message;
    return r;
  }
  const ModelClass& model = r.Model.Model;
  for (Integer j = 1; j <= model.Variables; ++j) r.TermRows.push_back(model.Index[static_cast<std::size_t>(j)]);
  r.Data = GetData(data, model, r.ResponseId, !settings.Rows.empty());
  const Design& d = r.Data;
  if (!d.HasMatrix) {
    r.Message = r.ResponseId == 0 ? String("Choose a response.")
                                  : "No observation in the slice has a value of " + settings.Response +
                                        " and of every variable of the model.";
    return r;
  }
  const Integer n = d.Cases;
  const Integer p = d.Terms;
  // Filled in before the fit because a model with no terms returns early and still serves as a
  // previous model. Its error sum of squares is then the plain sum of squares of the response. A
  // design that cannot be fitted takes the validity back below.
  r.Record.Valid = true;
  r.Record.Response = r.ResponseId;
  r.Record.Map = d.Map;
  for (Integer j = 1; j <= p; ++j) r.Record.Keys.push_back(Key(model, j));
  r.Record.Terms = p;

  // Stays 0 when the constant is not ticked; otherwise it is the number of the first constant
  // term.
  Integer constant = 0;
  for (Integer j = 1; j <= p && constant == 0; ++j)
    if (IsConstantTerm(model, j)) constant = j;
  // A large design's parts of cases are rotated on the machine's threads.
  const Numerics::LeastSquaresFit fit = Numerics::FitLeastSquares(
      d, constant, [](Integer parts, const std::function<void(Integer)>& task) { Workers::Run(parts, task); });
  if (fit.Result == Outcome::NoTerms) {
    r.AnovaRows.push_back({"Total", std::to_string(n), EasySigFigs(fit.SumOfSquares), "", "", ""});
    r.Record.SSE = fit.SumOfSquares;
    return r;
  }
  if (fit.Result != Outcome::Fitted) {
    r.Message = NoFitMessage(fit, d, r.Model);
    r.Record.Valid = false;
    return r;
  }
  TakeFit(fit, data.Observations, r);
  r.Record.SSE = r.SSE;
  // Set ahead of the table steps, since ShowAnova copies it into the summary; ShowCI and
  // ResidualsFor give it later as their reason for showing nothing.
  if (r.Dfe <= 0)
    r.Note = "No degrees of freedom are left for error: the " + std::to_string(p) + " terms fit the " +
             std::to_string(n) + " cases exactly, so there are no standard errors, tests or intervals.";
  ShowTerms(fit, settings, r);
  ShowAnova(fit, r);
  PartialFTest(settings.Previous, r);
  return r;
}

// The response is looked up as a continuous variable, and the separator and missing end mark are
// those Key writes. The map of cases is kept, so both numberings must count the observations
// alike.
FitRecord Renumbered(const FitRecord& record, const ModelBuilder::Renumbering& renumber) {
  FitRecord out = record;
  out.Response = renumber(false, record.Response);
  for (String& key : out.Keys) key = ModelBuilder::RenumberedKey(key, '*', false, renumber);
  return out;
}

bool AwaitsDefault(const DataWindow& data, const ModelBuilder::ModelRow& row) {
  // A product or square row may have an empty X value too, but its text is not the name of a
  // continuous variable, so it is left to be derived.
  return !row.Categorical && row.CurrentValue.empty() && data.ContinuousID(row.Text) > 0;
}

void FillDefaultValues(const DataWindow& data, ModelList& rows) {
  for (std::size_t r = 1; r < rows.size(); ++r)
    if (AwaitsDefault(data, rows[r])) rows[r].CurrentValue = ModelBuilder::MeanValue(data, data.ContinuousID(rows[r].Text));
}

// Works on the rows as they are now with the estimates of the last fit. One term without an X
// value ends it with a message and no intervals, since a partial sum would belong to no point.
Intervals ShowCI(const Result& result, const ModelList& rows, Double alpha) {
  Intervals out;
  out.Heading = ConfidenceText(alpha);
  if (!result.Fitted) return out;
  if (result.Dfe <= 0) {
    out.Message = result.Note;
    return out;
  }
  const Integer p = result.Data.Terms;
  std::vector<double> x0(static_cast<std::size_t>(p) + 1, 0.0);
  const ModelBuilder::ReadValue read = [&rows](Integer at, Double& v) {
    return RegressionAnalysis::ParseNumber(rows[static_cast<std::size_t>(at)].CurrentValue, v);
  };
  for (Integer k = 1; k <= p; ++k) {
    Integer row = result.TermRows[static_cast<std::size_t>(k) - 1];
    // The rows may have been rebuilt since the fit; a term whose row number no longer exists must
    // not be looked up.
    if (row < 0 || row >= static_cast<Integer>(rows.size())) {
      out.Message = "The model list has changed since the fit.";
      return out;
    }
    // Products and squares from their factors' values as typed, not from
    // the four-figure text shown for them.
    Integer failed = -1;
    if (!ModelBuilder::TermValue(rows, row, read, x0[static_cast<std::size_t>(k)], failed)) {
      out.Message = ModelBuilder::NoTermValue(rows, row, failed);
      return out;
    }
  }
  // The estimate is the sum of coefficient times X value. The double sum q runs over the unscaled
  // covariance, so the residual variance is multiplied in afterwards.
  double estimate = 0, q = 0;
  for (Integer i = 1; i <= p; ++i) {
    estimate += result.Estimate[static_cast<std::size_t>(i)] * x0[static_cast<std::size_t>(i)];
    for (Integer j = 1; j <= p; ++j)
      q += x0[static_cast<std::size_t>(i)] * x0[static_cast<std::size_t>(j)] * result.Covariance(i, j);
  }
  // An alpha of 0.05 puts 0.025 in each tail.
  const double t = Numerics::StudentsInverse(alpha / 2, result.Dfe);
  out.Estimate = estimate;
  out.SEMean = std::sqrt(result.ResidualVariance * q);
  // The added 1 is the scatter of a single new observation around the mean. With a residual
  // variance of 4 and q = 0.25, the standard error is 1 for the mean and about 2.24 for a
  // prediction.
  out.SEPrediction = std::sqrt((1 + q) * result.ResidualVariance);
  for (auto [label, se] : {std::pair<String, double>{"CI", out.SEMean}, {"PI", out.SEPrediction}})
    out.Rows.push_back({label, EasySigFigs(estimate), EasySigFigs(se),
                        StringRoutines::IntervalText(EasySigFigs(estimate - t * se), EasySigFigs(estimate + t * se))});
  return out;
}

ResidualColumns ResidualsFor(const DataWindow& data, const Result& result) {
  ResidualColumns c;
  // The columns are indexed by observation, so a result whose length no longer matches the data
  // set is refused. The message prefers the note on missing error degrees of freedom, then the
  // fit's own message, then a general sentence.
  if (!result.Fitted || result.Dfe <= 0 || static_cast<Integer>(result.Present.size()) != data.Observations + 1) {
    c.Message = result.Fitted && result.Dfe <= 0 ? result.Note
                : !result.Fitted && !result.Message.empty()
                    ? result.Message
                    : String("There is no fit of the model to take residuals from.");
    return c;
  }
  c.Fits = result.Fits;
  c.Residuals = result.Residuals;
  c.Leverage = result.Leverages;
  c.Present = result.Present;
  c.StandardDeviation = std::sqrt(result.ResidualVariance);
  return c;
}

// Fits again from the present data, so the residuals do not depend on a result that an edit may
// have left behind.
ResidualColumns ResidualsNow(const DataWindow& data, const Settings& settings) {
  return ResidualsFor(data, Compute(data, settings));
}

Tab TabFromText(const String& caption) {
  // Each caption stands beside its tab here, so a tab renamed in the window has to be renamed in
  // this table too.
  static constexpr std::pair<const char*, Tab> options[] = {{"Model", Tab::Model}, {"t", Tab::T}, {"ANOVA", Tab::Anova}, {"PI", Tab::PI}};
  return Numerics::OptionFromText(caption, options, "tab of the multiple regression");
}

}  // namespace MultipleRegression

#pragma once
// What the Multiple Regression window (Analyze > "Multiple Regression")
// computes and shows: the least-squares fit of one continuous response on
// the ticked rows of its model list (see modelbuilder.h).
//
//   ticked rows / cases                      "t" / "ANOVA" / "PI" tabs
//   no row, or no complete case              ANOVA heading only, Message
//   rows, none ticked                        ANOVA heading and "Total" (n, sum of y^2)
//   a row naming an unknown variable/level   ANOVA heading only, Message names it
//   a term collinear with those before it    ANOVA heading only, Message names it
//   (or zero in every case, or the design
//   too ill-conditioned to solve reliably)
//   as many terms as cases                   estimates only; Note; no SE, t, P, F,
//                                            intervals
//   an exact fit (s negligible against the   estimates, SEs; t, P, F, P empty
//   spread of y)
//   otherwise                                every cell; a partial F line when the
//                                            previous fit is nested in this one on
//                                            the same response and cases
//
// The fit is that of numerics/leastsquares.h, which keeps the digits of data
// far from zero. Estimates, SEs, sums and mean squares, F and interval
// ends have four significant figures, t two decimals, P four ("<0.0001"),
// R-squared and adjusted R-squared the pattern "-0.0000" (a negative
// adjusted R-squared keeps its sign).

#include <vector>

#include "analysis/modelbuilder.h"
#include "analysis/regressionanalysis.h"
#include "data/datawindow.h"
#include "numerics/leastsquares.h"
#include "numerics/modelterms.h"
#include "platform/grid.h"
#include "platform/types.h"

namespace MultipleRegression {

// The window's tabs, read from the shown tab's caption ("Model", "t", "ANOVA", "PI");
// a caption that names none is refused with std::invalid_argument.
enum class Tab { Model, T, Anova, PI };
Tab TabFromText(const String& caption);

using ModelBuilder::ModelList;
using RegressionAnalysis::ResidualColumns;
using RegressionAnalysis::TableRow;

// What the partial F test needs of the fit shown before.
struct FitRecord {
  bool Valid = false;
  Integer Response = 0;
  std::vector<String> Keys;                            // one per term, its factors
  std::vector<Integer> Map = std::vector<Integer>(1);  // observation of each case
  Double SSE = 0;
  Integer Terms = 0;
};

// The same record with its variables numbered otherwise (a fit's on a copy
// of some variables, in the data set's numbers, and back).
FitRecord Renumbered(const FitRecord& record, const ModelBuilder::Renumbering& renumber);

struct Settings {
  String Response;  // "Response:" (YVariableMenu) text
  ModelList Rows;   // ModelBox: texts, ticks, X values
  Double Alpha = 0.05;  // DataWindow::ConfidenceAlpha()
  FitRecord Previous;  // the fit shown last (none in a new window)
};

Settings SettingsFrom(const DataWindow& data, const String& response, const ModelList& rows,
                      const FitRecord& previous);

// The response and the design over the complete cases: observations in the
// slice with the response and every variable the terms name.
struct Design : Numerics::CaseDesign {
  bool HasMatrix = false;  // false: nothing to fit (no rows or no case)
  std::vector<Integer> Map = std::vector<Integer>(1);  // observation of case k
};

Design GetData(const DataWindow& data, const ModelClass& model, Integer response, bool haveRows);

// The fit's summary (FitSummary) only when Fitted.
struct Result : Numerics::FitSummary {
  String Response;
  Integer ResponseId = 0;
  bool Fitted = false;
  String Message;  // why nothing (beyond the ANOVA heading) is shown
  String Note;     // about a fit without error degrees of freedom
  ModelBuilder::Terms Model;
  std::vector<Integer> TermRows;  // ModelBox row of term k, k from 0
  Design Data;
  bool PartialF = false;
  Double PartialSS = 0, PartialFValue = 0, PartialP = 0;
  Integer PartialDf = 0;

  std::vector<String> ModelEstimates;  // ModelBox column "Estimate", by row
  std::vector<TableRow> TRows;         // TBox (heading "Variable", "Estimate", "SE", "t", "P")
  std::vector<TableRow> AnovaRows;     // ANOVABox, row 0 the titles
  std::vector<TableRow> XRows;         // XBox (heading "Variable", "Estimate", "X")
  std::vector<bool> XEditable;         // the X cell of each XBox row
  std::vector<String> Summary;         // RegressionText lines
  FitRecord Record;                    // the next fit's Previous

  // By observation 1 .. Observations: the cases of this fit.
  std::vector<Double> Fits = std::vector<Double>(1);
  std::vector<Double> Residuals = std::vector<Double>(1);
  std::vector<Double> Leverages = std::vector<Double>(1);
  std::vector<bool> Present = std::vector<bool>(1);
};

Result Compute(const DataWindow& data, const Settings& settings);

// A list made without X values for its continuous rows (a large data set's,
// whose means are worked out beside with its first fit): whether a row
// still waits for its mean, and each such row given it from data.
bool AwaitsDefault(const DataWindow& data, const ModelBuilder::ModelRow& row);
void FillDefaultValues(const DataWindow& data, ModelList& rows);

// CIBox at the rows' X values: "CI" and "PI" with estimate, SE and interval;
// Heading is the confidence column's title. Products and squares enter at
// the full precision of their factors' values, whatever their X text shows.
// A message and no rows for an X value that is not a number, a product that
// names a factor no row holds, or a result without standard errors.
struct Intervals {
  std::vector<TableRow> Rows;
  String Heading = "95%";
  String Message;
  Double Estimate = 0, SEMean = 0, SEPrediction = 0;
};
Intervals ShowCI(const Result& result, const ModelList& rows, Double alpha);

// The columns of Edit > Residuals... from a fit of the current data (the
// caller refits with the current settings first, so the values land in the
// rows they belong to); a message and nothing without a fit.
ResidualColumns ResidualsFor(const DataWindow& data, const Result& result);
// The same from a fit of the data as they are now: what Edit > Residuals...
// uses, so that an edit, a sort or a change of types since the last fit
// cannot put residuals into the wrong rows.
ResidualColumns ResidualsNow(const DataWindow& data, const Settings& settings);

}  // namespace MultipleRegression

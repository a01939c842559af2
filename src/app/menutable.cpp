/*
 * Holds the menu bar as constant tables and decides from a few counts whether a data-dependent
 * item may be used. The application walks the titles and rows to build the bar, binds a command to
 * each row that carries an opener, and passes each row's rule with fresh counts to the enabling
 * test when menus are updated. The tables are built on first use and never change afterwards, so
 * references and pointers into them stay valid. Start-up also hands the data window its way to
 * open the Naming dialog.
 */
#include "app/menutable.h"

#include "analysis/categoricalwindow.h"
#include "analysis/comparegroupswindow.h"
#include "analysis/continuouswindow.h"
#include "analysis/correspondencewindow.h"
#include "analysis/logisticwindow.h"
#include "analysis/multipleregressionwindow.h"
#include "analysis/principalwindow.h"
#include "analysis/regressionwindow.h"
#include "analysis/statswindow.h"
#include "analysis/twowayanovawindow.h"
#include "analysis/twowaytableswindow.h"
#include "data/datatablewindow.h"
#include "edit/combinewindow.h"
#include "edit/editsheet.h"
#include "edit/namingwindow.h"
#include "edit/orderwindow.h"
#include "edit/samplewindow.h"
#include "edit/slicewindow.h"
#include "edit/splitwindow.h"
#include "edit/transformwindow.h"
#include "edit/typewindow.h"
#include "learn/calculatorwindow.h"
#include "learn/correlationwindow.h"
#include "learn/distributionchartswindow.h"
#include "learn/distributionwindow.h"
#include "learn/largenumberswindow.h"
#include "learn/leastsquareswindow.h"
#include "learn/noisewindow.h"
#include "learn/outlierswindow.h"
#include "learn/powerwindow.h"
#include "learn/randomwindow.h"
#include "learn/samplingwindow.h"
#include "platform/text.h"
#include "plots/barwindow.h"
#include "plots/circularwindow.h"
#include "plots/factorwindow.h"
#include "plots/logisticplot.h"
#include "plots/multivariatewindow.h"
#include "plots/scatterwindow.h"
#include "plots/timewindow.h"
#include "plots/trivariatewindow.h"
#include "plots/twosamplewindow.h"
#include "plots/univariatewindow.h"

namespace MenuTable {

using R = EnableRule;

// The data window's naming action, which no menu item names, opens the
// Naming dialog.
[[maybe_unused]] const bool kNamingBound = (DataTableWindow::SetNamingOpener(&OpenNamingWindow), true);

// The bar is built by taking each title in turn and collecting the rows whose Menu is exactly the
// same text. A row whose Menu differs from these titles, even in case, would therefore appear
// nowhere.
const std::vector<const char*>& Menus() {
  static const std::vector<const char*> menus = {"File",    "Edit",  "Visualize", "Summarize",
                                                 "Analyze", "Learn", "Help"};
  return menus;
}

// The application's command handlers keep references to single rows and Find returns pointers to
// them, so the vector must stay one static object that is never altered after it is built.
const std::vector<Item>& Items() {
  // Handlers are bound by the internal name, not the caption: "Combine..." answers to
  // EditDifference. Rows with empty caption and name are separators. A row with an opener gets its
  // command automatically; a named row without one needs a handler bound elsewhere. The rule
  // should suit the opener: a window on a data set opened with no front data window ends in an
  // alert, while the Learn windows opened alone can use Always. The nullptr in the Colour and
  // Confidence rows stands for no opener and lets the submenu's name follow.
  static const std::vector<Item> items = {
      {"File", "Open...", "FileOpen", "Cmd+O", R::Always},
      {"File", "Close", "FileClose", "Cmd+W", R::WindowServed},
      {"File", "Save", "FileSave", "Cmd+S", R::WindowServed},
      {"File", "Save As...", "FileSaveAs", "Cmd+Shift+S", R::WindowServed},
      {"File", "", "", "", R::Always},
      {"File", "Quit", "FileQuit", "Cmd+Q", R::Always},

      {"Edit", "Copy", "EditCopy", "Cmd+C", R::WindowServed},
      {"Edit", "Copy Legend", "EditCopyLegend", "", R::Legend},
      {"Edit", "Paste", "EditPaste", "Cmd+V", R::Always},
      {"Edit", "", "", "", R::Always},
      {"Edit", "Slice", "EditSlice", "Cmd+L", R::K1, OpenDataSetWindow<CutWindow>},
      {"Edit", "Colour", "EditColour", "", R::DataWindowOpen, nullptr, "Colour"},
      {"Edit", "Confidence", "EditConfidence", "", R::DataWindowOpen, nullptr, "Confidence"},
      {"Edit", "", "", "", R::Always},
      {"Edit", "Sample...", "EditSample", "Cmd+R", R::Observations1, EditSheets::OpenOnWholeData<SampleWindow>},
      {"Edit", "Split...", "EditSplit", "", R::I1, OpenDataSetWindow<SplitWindow>},
      {"Edit", "", "", "", R::Always},
      {"Edit", "Types...", "EditTypes", "Cmd+T", R::L1, EditSheets::OpenOnWholeData<TypeWindow>},
      {"Edit", "Order...", "EditOrder", "", R::K1, EditSheets::OpenOnWholeData<OrderWindow>},
      {"Edit", "", "", "", R::Always},
      {"Edit", "Combine...", "EditDifference", "", R::I2, EditSheets::OpenOnWholeData<CalculateWindow>},
      {"Edit", "Transform...", "EditTransform", "", R::I1, EditSheets::OpenOnWholeData<TransformWindow>},
      {"Edit", "Residuals...", "EditResiduals", "Cmd+D", R::WindowServed},
      {"Edit", "Swap Axes", "EditSwapAxes", "Cmd+A", R::WindowServed},

      {"Visualize", "Univariate Plots", "VisualisePolygonPlot", "", R::Tac1, OpenDataSetWindow<PolygonWindow>},
      {"Visualize", "Bivariate Plots", "VisualiseScatterplot", "Cmd+2", R::Tac2, OpenDataSetWindow<ScatterWindow>},
      {"Visualize", "Two-Sample Plots", "VisualiseQuantilePlot", "", R::Tac1NonIndex1, OpenDataSetWindow<QQWindow>},
      {"Visualize", "Trivariate Plots", "VisualiseScatterPlot3D", "Cmd+3", R::Tac3, OpenDataSetWindow<Plot3DWindow>},
      {"Visualize", "Multivariate Plots", "VisualiseStarPlot", "Cmd+4", R::Tac2, OpenDataSetWindow<StarWindow>},
      {"Visualize", "Factor Plots", "VisualiseEffectsPlot", "Cmd+5", R::Tac1NonIndex1, OpenDataSetWindow<EffectsWindow>},
      {"Visualize", "Categorical Plots", "VisualiseBarChart", "Cmd+6", R::NonIndex1, OpenDataSetWindow<BarWindow>},
      {"Visualize", "Logistic Plot", "VisualiseLogisticPlot", "Cmd+7", R::Tac1NonIndex1,
       OpenDataSetWindow<LogisticPlot>},
      {"Visualize", "Time Plot", "VisualiseTimePlot", "Cmd+8", R::Tac2, OpenDataSetWindow<TimeWindow>},
      {"Visualize", "Circular Plot", "VisualiseCircularPlot", "", R::Tac1, OpenDataSetWindow<CircularWindow>},

      {"Summarize", "Statistics", "SummariseStatistics", "Cmd+0", R::Observations1,
       OpenDataSetWindow<StatsWindow>},
      {"Summarize", "Principal Components", "SummarisePCA", "", R::Tac1, OpenDataSetWindow<PCAWindow>},
      {"Summarize", "Correspondence", "SummariseCorrespondence", "", R::NonIndex2,
       OpenDataSetWindow<CorrespondenceWindow>},

      {"Analyze", "Categorical", "AnalyseCategorical", "", R::NonIndex1, OpenDataSetWindow<CategoricalWindow>},
      {"Analyze", "Two-Way Tables", "AnalyseChiSquare", "", R::NonIndex2,
       OpenDataSetWindow<TwoWayTablesWindow>},
      {"Analyze", "Continuous", "AnalyseContinuous", "", R::Tac1, OpenDataSetWindow<ContinuousWindow>},
      {"Analyze", "Compare Groups", "AnalyseCompareGroups", "", R::Tac1NonIndex1,
       OpenDataSetWindow<CompareGroupsWindow>},
      {"Analyze", "Two-Way ANOVA", "AnalyseTwoWayANOVA", "", R::Tac1NonIndex2,
       OpenDataSetWindow<TwoWayAnovaWindow>},
      {"Analyze", "Regression", "AnalyseRegression", "", R::Tac1, OpenDataSetWindow<RegressionWindow>},
      {"Analyze", "Multiple Regression", "AnalyseMultipleRegression", "", R::Tac1,
       OpenDataSetWindow<MultipleRegressionWindow>},
      {"Analyze", "Logistic Regression", "AnalyseLogisticRegression", "", R::NonIndex1,
       OpenDataSetWindow<LogisticWindow>},

      {"Learn", "Discrete Distributions", "LearnDistributions", "", R::Always, OpenWindow<DiscreteProbWindow>},
      {"Learn", "Continuous Distributions", "LearnContinuousDistributions", "", R::Always,
       OpenWindow<ProbabilityWindow>},
      {"Learn", "Calculate Probabilities", "LearnDiscreteProbability", "", R::Always, OpenWindow<DiscreteWindow>},
      {"Learn", "Random Numbers", "LearnRandomNumbers", "", R::Always, OpenWindow<RandomWindow>},
      {"Learn", "Noise", "LearnNoise", "", R::Always, OpenWindow<NoiseWindow>},
      {"Learn", "Sampling Variability", "LearnSamplingVariability", "", R::Observations1,
       OpenDataSetWindow<SamplingVariability>},
      {"Learn", "Large Numbers", "LearnLargeNumbers", "", R::Observations1, OpenDataSetWindow<LargeWindow>},
      {"Learn", "Correlation", "LearnCorrelation", "", R::Always, OpenWindow<CorrelationWindow>},
      {"Learn", "Least-Squares", "LearnLeastSquares", "", R::Always, OpenWindow<LeastSquaresDemoWindow>},
      {"Learn", "Least-Squares Outliers", "LearnLSOutliers", "", R::Always, OpenWindow<OutlierWindow>},
      {"Learn", "Power", "LearnPower", "", R::Always, OpenWindow<PowerWindow>},

      {"Help", "About Parvex", "HelpAbout", "", R::Always},
      {"Help", "Licence", "HelpLicence", "", R::Always},
  };
  return items;
}

// Searches the rows in order and returns the first match, so internal names must stay distinct
// even when case is ignored: "fileopen" finds the FileOpen row.
const Item* Find(const String& name) {
  // Separators have empty names; skipping them makes a search for an empty name give nullptr
  // instead of the first separator.
  for (const Item& item : Items())
    if (item.Name[0] != '\0' && Platform::SameText(item.Name, name)) return &item;
  return nullptr;
}

// Works in two stages: rules that need no data are settled first, then the remaining ones are
// tested against the counts. A true result alone does not enable an item, since the application
// also requires that it has bound a handler for that name.
bool Enabled(EnableRule rule, const Counts& c) {
  switch (rule) {
    case R::Always: return true;
    // False here means only that the application does not enable the item; the front window does
    // so in its own menu update, as the log window does for FileClose.
    case R::WindowServed: return false;
    default: break;
  }
  // This must come before the second switch, where DataWindowOpen returns true without looking at
  // the counts.
  if (!c.HasFrontDataWindow) return false;
  switch (rule) {
    case R::Observations1: return c.Observations >= 1;
    case R::Tac1: return c.Tac >= 1;
    case R::Tac2: return c.Tac > 1;
    case R::Tac3: return c.Tac > 2;
    case R::NonIndex1: return c.NonIndex > 0;
    case R::NonIndex2: return c.NonIndex > 1;
    case R::Tac1NonIndex1: return c.Tac >= 1 && c.NonIndex >= 1;
    case R::Tac1NonIndex2: return c.Tac >= 1 && c.NonIndex >= 2;
    case R::K1: return c.K > 0;
    case R::L1: return c.L > 0;
    case R::I1: return c.I > 0;
    case R::I2: return c.I > 1;
    case R::DataWindowOpen: return true;
    case R::Legend: return c.HasLegend;
    // Always and WindowServed have returned above and do not get this far. A rule added to the
    // enumeration without a case here would leave its items disabled.
    default: return false;
  }
}

}  // namespace MenuTable

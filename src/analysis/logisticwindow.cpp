/*
 * Keeps the choices of a logistic regression, has them fitted and shows the outcome. Events of the
 * controls change Rows or the choices in the menus, ShowRegression passes these to
 * LogisticAnalysis, and the result goes through ShowFit into Last and from there to the tabs. The
 * fit is computed at once or, for a data set that BesideWork works beside, on a copy of the
 * variables it reads; ShowCopiedFit then joins the same path. Rows and ModelBox run parallel, row
 * 0 being the constant, and Last.TermRows leads from a row of XBox back to Rows. A changed X value
 * refits nothing: XValuesChanged renews the derived X values, the intervals and the plot from
 * Last.
 */
#include "analysis/logisticwindow.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "numerics/axes.h"
#include "numerics/descriptive.h"
#include "numerics/extraction.h"
#include "platform/alerts.h"
#include "platform/controlrows.h"
#include "platform/input.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "platform/textroom.h"
#include "data/colours.h"
#include "plot/graphs.h"

namespace {

constexpr const char* kNoPlot = "Insufficient memory for logistic plot.";
// Set again by Show before it widens the columns, so that the widths needed by one fit do not
// carry over to the next.
constexpr const char* kWaldWidths = "2*,1*,1*,60,60";

// Starts at column 1 because column 0 holds names, not numbers, in the four lists it is used on.
void RightAlignNumbers(Platform::GridList& list) {
  for (Integer c = 1; c < list.ColumnCount(); ++c) list.SetColumnAlignment(c, Platform::kAlignRight);
}

}  // namespace

LogisticWindow::LogisticWindow(DataWindow& data) : DataSetWindow(data, Copy) {}

// ---- Form ----------------------------------------------------------------------

void LogisticWindow::BuildForm() {
  Platform::WindowStyle style;
  style.MaximiseButton = true;
  SetStyle(style);
  SetTitle("Logistic Regression");
  SetSize(600, 400);
  SetMinimumSize(400, 360);
  SetMaximumSize(Platform::kNoSizeLimit, Platform::kNoSizeLimit);
}

void LogisticWindow::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  const TextAlign right = TextAlign::Right;
  // The CI list shows its heading and its three rows whole, ending where the
  // form ends it; the X list above gives up the room.
  const double ciHeight = std::ceil(ListHeightFor(3, true)), ciTop = 360 - ciHeight;
  // The names are the keys by which Built finds the controls below, so the two lists must agree.
  // The X list starts at 70 and ends 6 above the CI list: with a ciHeight of 80, ciTop is 280 and
  // the X list is 204 high, ending at 274.
  AddControls(*this, {
      {"TabPanel1", K::Tabs, "Model|Wald|Likelihood|CI|Plot", {14, 39, 572, 350}, kAllEdges},
      {"ModelBox", K::List, "", {20, 70, 560, 265}, kAllEdges, {}, false, "Model"},
      {"AddTermButton", K::Button, "Add Term", {20, 345, 138, 20}, kBottomLeft, {}, false, "Model"},
      {"WaldBox", K::List, "", {20, 70, 560, 273}, kAllEdges, {}, false, "Wald"},
      {"XBox", K::List, "", {20, 70, 560, ciTop - 6 - 70}, kAllEdges, {}, false, "CI"},
      {"CIBox", K::List, "", {20, ciTop, 560, ciHeight}, {true, false, true, true}, {}, false, "CI"},
      {"XVariableText", K::Label, "Predictor:", {20, 352, 65, 20}, kBottomLeft, right, true, "Plot", true},
      {"XVariableMenu", K::Menu, "", {91, 352, 140, 20}, kBottomLeft, {}, true, "Plot", true},
      {"StaticText1", K::Label, "Response:", {4, 10, 75, 20}, kTopLeft, right},
      {"YVariableMenu", K::Menu, "", {85, 10, 140, 20}, kTopLeft},
      {"ShowText", K::Label, "Success:", {407, 10, 65, 20}, kTopRight, right},
      {"ShowMenu", K::Menu, "", {478, 10, 108, 20}, kTopRight},
      {"ResultsField", K::Panel, "", {20, 70, 560, 265}, kAllEdges, {}, false, "Likelihood"},
      {"LogisticCanvas", K::Canvas, "", {20, 70, 560, 275}, kAllEdges, {}, false, "Plot", false, "", MakePlotCanvas},
  });
  TabPanel1 = Built<TabStrip>(*this, "TabPanel1");
  ModelBox = Built<GridList>(*this, "ModelBox");
  AddTermButton = Built<CommandButton>(*this, "AddTermButton");
  WaldBox = Built<GridList>(*this, "WaldBox");
  XBox = Built<GridList>(*this, "XBox");
  CIBox = Built<GridList>(*this, "CIBox");
  XVariableText = Built<TextLabel>(*this, "XVariableText");
  XVariableMenu = Built<ChoiceMenu>(*this, "XVariableMenu");
  StaticText1 = Built<TextLabel>(*this, "StaticText1");
  YVariableMenu = Built<ChoiceMenu>(*this, "YVariableMenu");
  ShowText = Built<TextLabel>(*this, "ShowText");
  ShowMenu = Built<ChoiceMenu>(*this, "ShowMenu");

  ResultsField = Built<TextPanel>(*this, "ResultsField");
  LogisticCanvas = Built<PlotCanvas>(*this, "LogisticCanvas");
  // The plot takes no clicks: no observation is drawn, and no menu pops up.
  LogisticCanvas->Click = [](double, double) {};
  LogisticCanvas->ContextMenuName = "";

  ModelBox->SetColumnCount(2);
  ModelBox->SetColumnWidths("2*,1*");
  ModelBox->SetHeading(0, "Variable");
  ModelBox->SetHeading(1, "Estimate");
  ModelBox->SetSelectionMode(GridSelection::Multiple);
  AddTermButton->SetEnabled(false);
  WaldBox->SetColumnCount(5);
  WaldBox->SetColumnWidths(kWaldWidths);
  const char* wald[] = {"Variable", "Estimate", "SE", "Wald", "P"};
  for (Integer c = 0; c < 5; ++c) WaldBox->SetHeading(c, wald[c]);
  XBox->SetColumnCount(3);
  XBox->SetColumnWidths("2*,1*,1*");
  XBox->SetHeading(0, "Variable");
  XBox->SetHeading(1, "Estimate");
  XBox->SetHeading(2, "X");
  XBox->SetHelpTag("Click on the cells in the X column to change predictor values");
  CIBox->SetColumnCount(4);
  CIBox->SetColumnWidths("1*,1*,1*,2*");
  const char* ci[] = {"Value", "Estimate", "SE", "95% CI"};
  for (Integer c = 0; c < 4; ++c) CIBox->SetHeading(c, ci[c]);
  // These rows stand until the first ShowRegression removes them; after a fit ShowCI adds its own.
  for (const char* row : {"Log(Odds)", "Odds", "P"}) CIBox->AddRow({row, "", "", ""});
  for (GridList* list : {ModelBox, WaldBox, XBox, CIBox}) RightAlignNumbers(*list);

  YVariableMenu->OnChange = [this] { YVariableMenu_Change(); };
  ShowMenu->OnChange = [this] { ShowMenu_Change(); };
  XVariableMenu->OnChange = [this] { XVariableMenu_Change(); };
  ModelBox->OnCellAction = [this](Integer row, Integer column) { ModelBox_CellAction(row, column); };
  ModelBox->OnCellClick = [this](Integer row, Integer column, double, double) {
    return ModelBox_CellClick(row, column);
  };
  ModelBox->OnChange = [this] { ModelBox_Change(); };
  AddTermButton->OnAction = [this] { AddTermButton_Action(); };
  XBox->OnCellAction = [this](Integer row, Integer column) { XBox_CellAction(row, column); };
  XBox->OnCellClick = [this](Integer row, Integer column, double, double) { return XBox_CellClick(row, column); };
  LogisticCanvas->Paint = [this](Platform::Surface& g) { ShowPlot(g); };
}

// ---- Events ----------------------------------------------------------------------

void LogisticWindow::OnOpened() {
  if (!DataSet) return;
  if (!LogisticCanvas->Plot || !LogisticCanvas->Plot->Vectors) {
    Platform::ShowAlert(kNoPlot);
    Close();
    return;
  }
  // The canvas owns the plot; the window's handle shares it without owning.
  Plot = std::shared_ptr<PlotClass>(LogisticCanvas->Plot.get(), [](PlotClass*) {});
  // Must be set before the first response is chosen, since YVariableMenu_Change returns at once
  // while it is false and no model list would be built. Plot is assigned earlier still, because
  // DrawLogisticPlot does nothing without it.
  ready_ = true;
  for (const String& name : DataSet->NonIndexMenuItems()) YVariableMenu->AddRow(name);
  // Choosing the first response builds the model list and fits the
  // constant alone, which the tabs then show, its likelihood included.
  if (YVariableMenu->RowCount() > 0) YVariableMenu->SetSelectedIndex(0);
  else MakeVariableList();
  DrawLogisticPlot();
}

void LogisticWindow::UpdateWindow() {
  // Without the stored ranges DrawLogisticPlot reads the predictor's range from the data set
  // again. The fit itself is not repeated here.
  plotRanges_.clear();
  DrawLogisticPlot();
}

void LogisticWindow::EditCopy() {
  // What is copied is the fit of the choices shown.
  work_.Finish();
  // The Wald table is what gets copied, whichever tab is in front.
  Graphs::CopyListBox(*WaldBox);
}

void LogisticWindow::YVariableMenu_Change() {
  if (!ready_) return;
  // Filling the menu can raise its change event. The flag keeps ShowMenu_Change from fitting at
  // that moment, when Rows still belongs to the former response. The levels come before the fit
  // because Choices reads the success level from this menu.
  fillingLevels_ = true;
  LogisticPlotting::FillLevelMenu(*DataSet, YVariableMenu->Text(), *ShowMenu);
  fillingLevels_ = false;
  MakeVariableList();
  ShowRegression();
}

void LogisticWindow::ShowMenu_Change() {
  // Another success level leaves Rows as it is, so ticks, added terms and X values survive, unlike
  // after a change of response.
  if (ready_ && !fillingLevels_) ShowRegression();
}

// ---- Model list ------------------------------------------------------------------

void LogisticWindow::MakeVariableList() {
  ResultsField->SetText("");
  ModelBox->RemoveAllRows();
  std::vector<String> refused;
  // On a large data set the X values' defaults are worked out beside, with
  // the fit that first shows them.
  Rows = LogisticAnalysis::MakeVariableList(*DataSet, YVariableMenu->Text(), &refused,
                                            !BesideWork::WorkedBeside(*DataSet));
  for (const auto& row : Rows) ModelBox->AddRow({row.Text, ""});
  ModelBox->SetColumnKind(0, Platform::CellKind::CheckBox);
  // The constant is in every model, so its row gets no check box; Choices accordingly reads ticks
  // from row 1 on.
  if (ModelBox->RowCount() > 0) ModelBox->SetCellKind(0, 0, Platform::CellKind::Plain);
  for (Platform::GridList* list : {ModelBox, WaldBox, XBox, CIBox}) RightAlignNumbers(*list);
  // The new list has another selection, from which the caption and state of the Add Term button
  // must be derived again.
  ModelBox_Change();
  FitTerms(true);
  // Compares with the response last reported, so building the list again for the same response
  // does not repeat the sentences. Going from A to B and back to A does report A's again.
  if (YVariableMenu->Text() != refusedReportedFor_) ModelBuilder::ReportRefused(refused);
  refusedReportedFor_ = YVariableMenu->Text();
}

void LogisticWindow::ModelBox_CellAction(Integer row, Integer column) {
  (void)row;
  (void)column;
  // The tick itself is not stored here: Choices reads the check boxes and ShowRegression copies
  // them into Rows.
  ShowRegression();
}

// An Option-click on the name of a row with a level lets SwapLevel change that row in Rows; the
// list text is then brought into line and the model refitted. Row 0 and rows whose text holds no
// colon are left alone. The result is false on every path, after a swap too.
bool LogisticWindow::ModelBox_CellClick(Integer row, Integer column) {
  if (!Platform::CurrentModifiers().Option || column != 0) return false;
  if (row < 1 || row >= static_cast<Integer>(Rows.size())) return false;
  if (Platform::FindText(Rows[static_cast<std::size_t>(row)].Text, ":") <= 0) return false;
  if (ModelBuilder::SwapLevel(Rows, row, *DataSet)) {
    ModelBox->SetCellText(row, 0, Rows[static_cast<std::size_t>(row)].Text);
    ShowRegression();
  }
  return false;
}

namespace {

// Gives row numbers in ascending order, valid for Rows as well as for ModelBox. Selected rows are
// those to combine into a new term; the ticked ones are those to fit.
std::vector<Integer> SelectedRows(const Platform::GridList& list) {
  std::vector<Integer> out;
  for (Integer r = 0; r < list.RowCount(); ++r)
    if (list.RowSelected(r)) out.push_back(r);
  return out;
}

}  // namespace

void LogisticWindow::ModelBox_Change() {
  ModelBuilder::AddButton button = ModelBuilder::AddButtonFor(Rows, SelectedRows(*ModelBox));
  AddTermButton->SetCaption(button.Caption);
  AddTermButton->SetEnabled(button.Enabled);
}

void LogisticWindow::AddTermButton_Action() {
  // The caption is part of the input: AddTerm is given what ModelBox_Change last wrote on the
  // button for the selection.
  ModelBuilder::AddOutcome outcome = ModelBuilder::AddTerm(Rows, SelectedRows(*ModelBox), AddTermButton->Caption());
  // A message and an added term are separate answers, so the alert is shown whether or not a row
  // was added, while the refit needs an addition.
  if (!outcome.Message.empty()) Platform::ShowAlert(outcome.Message);
  if (!outcome.Added) return;
  // The new term is the last of Rows and must become the last row of ModelBox too, or the indices
  // of the two would part.
  ModelBox->AddRow({Rows.back().Text, ""});
  ShowRegression();
}

// ---- The fit ---------------------------------------------------------------------

LogisticAnalysis::Settings LogisticWindow::Settings() const {
  // Copies the whole previous record, whose Map has an entry for every case fitted. Callers that
  // need no comparison with the previous fit use Choices, which leaves Previous empty.
  LogisticAnalysis::Settings s = Choices();
  if (Previous) s.Previous = *Previous;
  return s;
}

LogisticAnalysis::Settings LogisticWindow::Choices() const {
  // The choices are read from live controls, which is not to happen while painting; hence
  // DrawLogisticPlot prepares the plot and ShowPlot merely displays it.
  Platform::NotInPaint("LogisticWindow::Settings");
  LogisticAnalysis::Settings s;
  s.Response = YVariableMenu->Text();
  s.SuccessRow = ShowMenu->SelectedIndex();
  s.Rows = Rows;
  // ModelBox holds the current ticks, so they replace those in the copy of Rows. Row 0 has no
  // check box and keeps its own value.
  for (Integer r = 1; r < ModelBox->RowCount() && r < static_cast<Integer>(s.Rows.size()); ++r)
    s.Rows[static_cast<std::size_t>(r)].Ticked = ModelBox->CellChecked(r, 0);
  s.Alpha = DataSet->ConfidenceAlpha();
  s.PlotShown = XVariableMenu->Visible();
  s.PlotItem = XVariableMenu->SelectedIndex();
  s.PlotVariable = XVariableMenu->Text();
  s.SuccessText = ShowMenu->Text();
  return s;
}

namespace {

// The range of the named variable's values as the plot reads them.
template <typename Range>
Range RangeOf(const DataWindow& data, const String& name) {
  const Integer v = data.ContinuousID(name);
  std::vector<Double> values;
  if (v > 0) Numerics::NumericalData(data, v, values, "");
  Range range;
  // Known with Values false means the variable was looked at and gives no range, whereas a default
  // PlotRange, with Known false, makes DrawLogisticPlot look for itself. A name that is no
  // continuous variable leaves the list empty and so ends without a range.
  range.Known = true;
  if (values.size() < 2) return range;
  range.Values = true;
  range.Min = Numerics::Minimum(values);
  range.Max = Numerics::Maximum(values);
  return range;
}

}  // namespace

// Empties the tabs first because Show appends its table rows and menu items; without that, two
// fits would stand one below the other. Then it fits at once and shows the result, or shows an
// empty result and starts the fit on a copy, which arrives later through ShowCopiedFit.
void LogisticWindow::ShowRegression() {
  plotRanges_.clear();
  WaldBox->RemoveAllRows();
  XBox->RemoveAllRows();
  XVariableMenu->RemoveAllRows();
  CIBox->RemoveAllRows();
  ResultsField->SetText("");
  if (ModelBox->RowCount() == 0) return DrawLogisticPlot();
  const bool beside = BesideWork::WorkedBeside(*DataSet);
  // A list built beside whose data set has since shrunk.
  if (!beside) LogisticAnalysis::FillDefaultValues(*DataSet, Rows);
  // Beside, the fit reads the record of the fit shown before where it is.
  LogisticAnalysis::Settings settings = beside ? Choices() : Settings();
  // Brings the ticks in Rows into line with ModelBox, from which Choices has just taken them.
  for (std::size_t r = 1; r < Rows.size(); ++r) Rows[r].Ticked = settings.Rows[r].Ticked;
  if (!beside) {
    // A fit started beside for earlier choices must not arrive after this one and take its place.
    work_.Stop();
    ShowFit(LogisticAnalysis::Compute(*DataSet, settings));
    return;
  }
  // The fit reads a copy of the response and of the ticked terms' factors,
  // whose variables are numbered anew there: the data set's number of each.
  const std::vector<String> names = ModelBuilder::NamesRead(settings.Rows, settings.Response);
  // The default X values read continuous variables alone: their level
  // codes and texts would be a copy for nothing.
  std::vector<String> continuousNames = names;
  // Rows awaiting a default are included whether ticked or not, since FillDefaultValues gives
  // every such row its value from the copy and needs the variable there.
  for (const auto& row : settings.Rows)
    if (LogisticAnalysis::AwaitsDefault(*DataSet, row)) continuousNames.push_back(row.Text);
  // Till the fit comes the tabs show none, rather than one of other choices.
  Last = {};
  // A result that is neither fitted nor has a message blanks the Estimate column and the plot.
  // Previous is left alone, so the coming fit can still be tested against the last one.
  Show(Last);
  // The fit, and the rows with the X values it was given.
  auto input = std::make_shared<FitInput>(
      *DataSet, continuousNames, names,
      [settings = std::move(settings), previous = Previous](const BesideWork::PartCopy& part,
                                                             const std::atomic<bool>*) {
        // Works from its captures and the copied part, without touching the window's controls or
        // members. Variable numbers are translated on the way in and out: if variable 7 of the
        // data set is number 2 in the copy, the previous record goes from 7 to 2 before Compute,
        // and the new record from 2 back to 7 afterwards.
        Fit fit;
        auto toCopy = [&](bool categorical, Integer v) { return part.CopiedNumber(categorical, v); };
        auto toData = [&](bool categorical, Integer k) { return part.DataNumber(categorical, k); };
        LogisticAnalysis::Settings s = settings;
        // The fit shown before is compared with this one in the copy's numbers.
        if (previous) s.Previous = LogisticAnalysis::Renumbered(*previous, toCopy);
        // Comes before Compute, whose X rows show these values.
        LogisticAnalysis::FillDefaultValues(part.Copied(), s.Rows);
        fit.Result = LogisticAnalysis::Compute(part.Copied(), s);
        // Moved out only after Compute has read them; ShowCopiedFit takes the default X values
        // from here.
        fit.Rows = std::move(s.Rows);
        // Measured while the copy is at hand, one entry per plot item and in the same order, so
        // that the selected row of XVariableMenu is also the index into plotRanges_.
        for (const String& item : fit.Result.PlotItems)
          fit.PlotRanges.push_back(part.Copied().ContinuousID(item) > 0 ? RangeOf<PlotRange>(part.Copied(), item)
                                                                       : PlotRange());
        fit.Result.Record = LogisticAnalysis::Renumbered(fit.Result.Record, toData);
        ModelBuilder::Renumber(fit.Result.Model.Model, part.ContinuousFrom(), part.CategoricalFrom());
        return fit;
      });
  work_.Start(std::move(input), true);
}

void LogisticWindow::ShowCopiedFit(Fit& fit) {
  // The user may have changed the list while the fit ran. A row therefore takes its default only
  // if it still awaits one and has the same text as the row that was fitted.
  for (std::size_t r = 1; r < Rows.size() && r < fit.Rows.size(); ++r)
    if (LogisticAnalysis::AwaitsDefault(*DataSet, Rows[r]) && Rows[r].Text == fit.Rows[r].Text)
      Rows[r].CurrentValue = fit.Rows[r].CurrentValue;
  // The model was built on the copy; from here on it must refer to the window's own data set,
  // whose variable numbers it has already been given.
  fit.Result.Model.Model.DataSet = DataSet;
  // Must precede ShowFit, which draws the plot and would otherwise read the ranges from the data
  // set.
  plotRanges_ = std::move(fit.PlotRanges);
  ShowFit(std::move(fit.Result));
}

void LogisticWindow::DataEdited() {
  // The ranges may no longer match the edited values. A fit already shown stays as it is.
  plotRanges_.clear();
  // A copy under way would hold the data from before the edit in part.
  if (work_.Copying()) ShowRegression();
}

void LogisticWindow::ShowFit(LogisticAnalysis::Result result) {
  Last = std::move(result);
  // A failed fit leaves Previous as it was, so the next successful one is compared with the last
  // successful one. The record goes into a new object rather than over the old, since a fit
  // running beside may still share the old one.
  if (Last.Fitted) {
    PreviousLikelihood = Last.LogLikelihood;
    // The record holds a number for every observation fitted: it is the
    // next fit's, and is read nowhere else.
    Previous = std::make_shared<const LogisticAnalysis::FitRecord>(std::move(Last.Record));
  }
  Show(Last);
}

void LogisticWindow::FitTerms(bool widen) {
  ModelBuilder::FitTermColumns(*this, {{ModelBox, "2*,1*"}, {WaldBox, kWaldWidths}, {XBox, "2*,1*,1*"}}, widen);
}

// Expects the Wald and X lists and the predictor menu to be empty already, as ShowRegression
// leaves them. Estimates go by ModelBox row; rows beyond the end of ModelEstimates are blanked,
// which for an empty result is the whole column.
void LogisticWindow::Show(const LogisticAnalysis::Result& result) {
  for (Integer r = 0; r < ModelBox->RowCount(); ++r)
    ModelBox->SetCellText(r, 1, static_cast<std::size_t>(r) < result.ModelEstimates.size()
                                    ? result.ModelEstimates[static_cast<std::size_t>(r)]
                                    : String());
  if (!result.Fitted) {
    ResultsField->SetText(result.Message);
    return DrawLogisticPlot();
  }
  for (const auto& row : result.WaldRows) WaldBox->AddRow(row);
  // The Wald and P columns keep their 60 pixels where their values fit and
  // widen where they do not ("<0.0001" does not in the system font).
  WaldBox->SetColumnWidths(kWaldWidths);
  Platform::WidenFixedColumnsToFit(*WaldBox);
  for (std::size_t k = 0; k < result.XRows.size(); ++k) {
    XBox->AddRow(result.XRows[k]);
    // Row 0 is the constant, whose X cell is never made editable. For the others XEditable
    // decides.
    if (k > 0)
      XBox->SetCellKind(static_cast<Integer>(k), 2,
                        result.XEditable[k] ? Platform::CellKind::Editable : Platform::CellKind::Plain);
  }
  FitTerms(true);
  for (const String& item : result.PlotItems) XVariableMenu->AddRow(item);
  const bool plottable = XVariableMenu->RowCount() > 0;
  XVariableMenu->SetVisible(plottable);
  XVariableText->SetVisible(plottable);
  if (plottable) XVariableMenu->SetSelectedIndex(0);

  String text;
  for (const String& line : result.Likelihood) text += line + Platform::LineEnd();
  ResultsField->SetText(text);
  // Comes last because it writes into the rows of XBox and draws for the predictor selected above.
  XValuesChanged();
}

// ---- CI tab ----------------------------------------------------------------------

void LogisticWindow::XValuesChanged() {
  // Product and square rows follow from their factors and are renewed before anything reads them:
  // with A at 3 and B at 2, the row of A*B becomes 6.
  LogisticAnalysis::UpdateCurrentValues(Last, Rows);
  // Row k of XBox is term k of the fit, not row k of the model list. With TermRows 0, 3, row 1 of
  // XBox shows the X value of Rows[3].
  for (std::size_t k = 0; k < Last.TermRows.size() && static_cast<Integer>(k) < XBox->RowCount(); ++k)
    XBox->SetCellText(static_cast<Integer>(k), 2, Rows[static_cast<std::size_t>(Last.TermRows[k])].CurrentValue);
  ShowCI();
  DrawLogisticPlot();
}

void LogisticWindow::ShowCI() {
  if (!Last.Fitted) return;
  // The confidence level is read afresh from the data set, so the intervals can be renewed without
  // a new fit.
  LogisticAnalysis::Intervals intervals =
      LogisticAnalysis::ShowCI(Last, Rows, Choices().Alpha);
  CIBox->RemoveAllRows();
  for (const auto& row : intervals.Rows) CIBox->AddRow(row);
  // The message comes in place of the rows, so it is row 0, which is made to span the columns.
  if (!intervals.Message.empty()) {
    CIBox->AddRow({intervals.Message});
    CIBox->SetRowSpansColumns(0);
  }
  CIBox->SetHeading(3, intervals.Heading);
}

void LogisticWindow::XBox_CellAction(Integer row, Integer column) {
  if (column != 2 || row < 0 || row >= static_cast<Integer>(Last.TermRows.size())) return;
  // The text is stored as typed. One that is not a number shows up as the message ShowCI puts in
  // the CI list.
  Rows[static_cast<std::size_t>(Last.TermRows[static_cast<std::size_t>(row)])].CurrentValue =
      XBox->CellText(row, column);
  XValuesChanged();
}

// Switches the X value of a categorical main term between "0" and "1" and returns true only when
// it did so. Product rows are passed over because their values are derived, and a cell with other
// text is left unchanged.
bool LogisticWindow::XBox_CellClick(Integer row, Integer column) {
  if (column != 2 || row < 0 || row >= XBox->RowCount() || row >= static_cast<Integer>(Last.TermRows.size()))
    return false;
  if (Platform::FindText(XBox->CellText(row, 0), "*") > 0) return false;
  auto& entry = Rows[static_cast<std::size_t>(Last.TermRows[static_cast<std::size_t>(row)])];
  if (!entry.Categorical) return false;
  const String now = XBox->CellText(row, 2);
  if (now != "0" && now != "1") return false;
  entry.CurrentValue = now == "0" ? "1" : "0";
  XBox->SetCellText(row, 2, entry.CurrentValue);
  XValuesChanged();
  return true;
}

// ---- Plot tab --------------------------------------------------------------------

void LogisticWindow::XVariableMenu_Change() { DrawLogisticPlot(); }

void LogisticWindow::ShowPlot(Platform::Surface& g) {
  if (Plot) Plot->Display(g);
}

// Builds the plot anew from Last and the current choices. Once the plot is cleared, every way out
// invalidates the canvas, so a missing fit or range shows as an empty plot and not as the former
// curve.
void LogisticWindow::DrawLogisticPlot() {
  if (!Plot || !DataSet) return;
  const LogisticAnalysis::Settings s = Choices();
  Plot->Clear();
  const Integer item = s.PlotItem;
  // PlotVariable counts from 1, hence item + 1. With two predictors it has three elements: menu
  // row 1 reads element 2, and a row 2 would be refused.
  if (!s.PlotShown || item < 0 || !Last.Fitted || item + 1 >= static_cast<Integer>(Last.PlotVariable.size()))
    return LogisticCanvas->Invalidate();
  const Integer term = Last.PlotVariable[static_cast<std::size_t>(item + 1)];
  const auto at = static_cast<std::size_t>(item);
  const PlotRange range = at < plotRanges_.size() && plotRanges_[at].Known ? plotRanges_[at]
                                                                           : RangeOf<PlotRange>(*DataSet, s.PlotVariable);
  if (!range.Values) return LogisticCanvas->Invalidate();
  Plot->Ymin = 0;
  Plot->Ymax = 1;
  Plot->VerticalAxis(LogisticPlotting::ProbabilityTitle(s.SuccessText, s.Response));
  Plot->Xmin = range.Min;
  Plot->Xmax = range.Max;
  Plot->HorizontalAxis(s.PlotVariable);
  // The limits are taken back from the plot after HorizontalAxis has run, so the curve and its
  // band span the axis as it then stands.
  LogisticAnalysis::Curves curves = LogisticAnalysis::ProbabilityCurves(
      Last, Rows, term, Plot->Xmin, Plot->Xmax, Plot->Width(), s.Alpha);
  Plot->SetColour(Numerics::GroupColour(0));
  Plot->DrawCurveTransform(curves.Curve);
  Plot->SetColour(Graphs::Lighten(Numerics::GroupColour(0)));
  Plot->DrawCurveTransform(curves.Lower);
  Plot->DrawCurveTransform(curves.Upper);
  LogisticCanvas->Invalidate();
}

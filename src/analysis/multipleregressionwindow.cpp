/*
 * Runs a tabbed window that fits one continuous response on the ticked rows of a model list and
 * shows the estimates, t table, ANOVA and intervals. The handlers write each choice into rows_,
 * and ShowRegression turns rows_ and the response menu into settings for a fit, done at once or on
 * a copy beside. ShowFit keeps the outcome in result_ and previous_, and Show fills the lists from
 * it. Edited X values skip the fit and only renew the derived values and the intervals. OnOpened
 * has to set ready_ before a fit can run.
 */
#include "analysis/multipleregressionwindow.h"

#include <algorithm>

#include "analysis/residualswindow.h"
#include "data/variablemenus.h"
#include "platform/alerts.h"
#include "platform/clipboard.h"
#include "platform/controlrows.h"
#include "platform/input.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "platform/textroom.h"
#include "plot/graphs.h"

namespace {

// MakeControls, FitTerms and Show share these widths, so that each return to the base layout gives
// the same columns. The last two, t and P, are fixed.
constexpr const char* kTWidths = "2*,1*,1*,60,60";

// aligned is the index of the last right-aligned column, not a count of columns: 4 covers columns
// 1 to 4 of the five in TBox, and column 0 keeps its alignment.
void ShowTable(Platform::GridList& list, const std::vector<RegressionAnalysis::TableRow>& rows, Integer aligned) {
  list.RemoveAllRows();
  for (const RegressionAnalysis::TableRow& row : rows) list.AddRow(row);
  for (Integer c = 1; c <= aligned; ++c) list.SetColumnAlignment(c, Platform::kAlignRight);
}

// The column count comes from the headings and is set first, so that each heading has a column to
// go to.
void SetHeadings(Platform::GridList& list, const std::vector<String>& headings) {
  list.SetColumnCount(static_cast<Integer>(headings.size()));
  list.SetHasHeading(true);
  for (std::size_t c = 0; c < headings.size(); ++c) list.SetHeading(static_cast<Integer>(c), headings[c]);
}

// True for a product or a power, such as "A*B", whose X value follows from other rows. Such cells
// are rewritten by ShowDerivedValues, while the others keep what was typed.
bool Derived(const String& text) {
  return Platform::FindText(text, "*") > 0 || Platform::FindText(text, "^") > 0;
}

}  // namespace

MultipleRegressionWindow::MultipleRegressionWindow(DataWindow& data) : DataSetWindow(data, Copy | Residuals) {}

void MultipleRegressionWindow::BuildForm() {
  SetTitle("Multiple Regression");
  SetSize(600, 400);
  SetMinimumSize(400, 380);
}

// The last entry of a line names the tab that holds the control; the menu, its label and the tab
// strip name none and stay in view.
void MultipleRegressionWindow::MakeControls() {
  using Platform::ControlKind;
  // Ties a control to the bottom but not to the top: CIBox and RegressionText keep their height
  // while the lists above them take up the growth of the window.
  const auto LRB = Platform::Anchors{true, false, true, true};
  Platform::AddControls(*this, {
      {"YVariableMenu", ControlKind::Menu, "", {91, 7, 140, 20}},
      {"StaticText1", ControlKind::Label, "Response:", {4, 7, 75, 20}, Platform::kTopLeft, Platform::TextAlign::Right},
      {"OutputPanel", ControlKind::Tabs, "Model|t|ANOVA|PI", {14, 39, 572, 336}, Platform::kAllEdges},
      {"ANOVABox", ControlKind::List, "", {20, 76, 560, 265}, Platform::kAllEdges, {}, false, "ANOVA"},
      {"ModelBox", ControlKind::List, "", {20, 75, 560, 261}, Platform::kAllEdges, {}, false, "Model"},
      {"AddTermButton", ControlKind::Button, "Add Term", {20, 342, 138, 20}, Platform::kBottomLeft, {}, false, "Model"},
      {"XBox", ControlKind::List, "", {20, 75, 560, 202}, Platform::kAllEdges, {}, false, "PI"},
      {"CIBox", ControlKind::List, "", {20, 289, 560, 68}, LRB, {}, false, "PI"},
      {"RegressionText", ControlKind::Label, "Untitled", {20, 317, 560, 49}, LRB, Platform::TextAlign::Left, true, "t"},
      {"TBox", ControlKind::List, "", {20, 75, 560, 230}, Platform::kAllEdges, {}, false, "t"},
  });
  using Platform::Built;
  // Controls are looked up by name, so each string here must match the first entry of its line in
  // the table above.
  YVariableMenu = Built<Platform::ChoiceMenu>(*this, "YVariableMenu");
  StaticText1 = Built<Platform::TextLabel>(*this, "StaticText1");
  OutputPanel = Built<Platform::TabStrip>(*this, "OutputPanel");
  ANOVABox = Built<Platform::GridList>(*this, "ANOVABox");
  ModelBox = Built<Platform::GridList>(*this, "ModelBox");
  AddTermButton = Built<Platform::CommandButton>(*this, "AddTermButton");
  XBox = Built<Platform::GridList>(*this, "XBox");
  CIBox = Built<Platform::GridList>(*this, "CIBox");
  RegressionText = Built<Platform::TextLabel>(*this, "RegressionText");
  // A message naming long headings breaks into lines to read whole.
  RegressionText->SetWrapping(true);
  TBox = Built<Platform::GridList>(*this, "TBox");

  SetHeadings(*ModelBox, {"Variable", "Estimate"});
  ModelBox->SetColumnWidths("2*,1*");
  ModelBox->SetSelectionMode(Platform::GridSelection::Multiple);
  SetHeadings(*TBox, {"Variable", "Estimate", "SE", "t", "P"});
  TBox->SetColumnWidths(kTWidths);
  TBox->SetSelectionMode(Platform::GridSelection::Multiple);
  ANOVABox->SetColumnCount(6);
  // No heading row, because row 0 of AnovaRows carries the titles.
  ANOVABox->SetHasHeading(false);
  // Six equal columns across the list.
  ANOVABox->SetColumnWidths("1*");
  SetHeadings(*XBox, {"Variable", "Estimate", "X"});
  XBox->SetColumnWidths("2*,1*,1*");
  XBox->SetSelectionMode(Platform::GridSelection::Multiple);
  SetHeadings(*CIBox, {"Interval", "Estimate", "SE", "95%"});
  CIBox->SetColumnWidths("1*,1*,1*,2*");
  CIBox->SetSelectionMode(Platform::GridSelection::Multiple);
  CIBox->AddRow({"CI"});
  CIBox->AddRow({"PI"});
  // Stays off until ModelBox_Change finds a selection that AddButtonFor accepts.
  AddTermButton->SetEnabled(false);

  YVariableMenu->OnChange = [this] { YVariableMenu_Change(); };
  ModelBox->OnCellAction = [this](Integer row, Integer column) { ModelBox_CellAction(row, column); };
  ModelBox->OnCellClick = [this](Integer row, Integer column, double, double) {
    return ModelBox_CellClick(row, column);
  };
  ModelBox->OnChange = [this] { ModelBox_Change(); };
  AddTermButton->OnAction = [this] { AddTermButton_Action(); };
  XBox->OnCellTextChange = [this](Integer row, Integer column, const String& text) {
    XBox_CellTextChange(row, column, text);
  };
  XBox->OnCellClick = [this](Integer row, Integer column, double, double) { return XBox_CellClick(row, column); };
}

// The menu is filled while ready_ is still unset, so that a change event from filling it starts no
// fit. The list needs the menu's text, and the fit needs the list.
void MultipleRegressionWindow::OnOpened() {
  VariableMenus::AddContinuousMenu(*DataSet, *YVariableMenu);
  ready_ = true;
  MakeVariableList();
  ShowRegression();
}

void MultipleRegressionWindow::UpdateWindow() { ShowRegression(); }

// A new response replaces rows_ as a whole, so added terms and typed X values are gone afterwards.
void MultipleRegressionWindow::YVariableMenu_Change() {
  if (!ready_) return;
  MakeVariableList();
  ShowRegression();
}

MultipleRegression::Settings MultipleRegressionWindow::Settings() const {
  Platform::NotInPaint("MultipleRegressionWindow::Settings");
  return MultipleRegression::SettingsFrom(*DataSet, YVariableMenu->Text(), rows_, previous_);
}

void MultipleRegressionWindow::MakeVariableList() {
  if (!DataSet) return;
  // On a large data set the X values' means are worked out beside, with the
  // fit that first shows them.
  const ModelBuilder::DefaultValueOf none = [](const DataWindow&, Integer) { return String(); };
  ModelBuilder::VariableList list = ModelBuilder::MakeVariableList(
      *DataSet, YVariableMenu->Text(), BesideWork::WorkedBeside(*DataSet) ? none : ModelBuilder::DefaultValueOf());
  // Only Rows is moved out; Refused is still read at the end of the method.
  rows_ = std::move(list.Rows);
  ShowModelRows();
  // Every column after the first is right-aligned.
  for (Platform::GridList* list : {ModelBox, XBox, CIBox})
    for (Integer c = 1; c < list->ColumnCount(); ++c) list->SetColumnAlignment(c, Platform::kAlignRight);
  ModelBuilder::ReportRefused(list.Refused);
}

// Row r of ModelBox stands for rows_[r], and the handlers index by that. Whatever adds, removes or
// reorders rows must do so in both.
void MultipleRegressionWindow::ShowModelRows() {
  ModelBox->RemoveAllRows();
  ModelBox->SetColumnKind(0, Platform::CellKind::CheckBox);
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    ModelBox->AddRow({rows_[r].Text, rows_[r].Estimate});
    ModelBox->SetCellChecked(static_cast<Integer>(r), 0, rows_[r].Ticked);
  }
  ModelBox->ClearSelection();
  // Called by hand so that the button's caption and state match the cleared selection.
  ModelBox_Change();
  FitTerms(true);
}

void MultipleRegressionWindow::FitTerms(bool widen) {
  ModelBuilder::FitTermColumns(*this, {{ModelBox, "2*,1*"}, {TBox, kTWidths}, {XBox, "2*,1*,1*"}}, widen);
}

// Indexes from 0 in ascending order, valid for rows_ too; empty when nothing is selected.
std::vector<Integer> MultipleRegressionWindow::SelectedRows() const {
  std::vector<Integer> selected;
  for (Integer r = 0; r < ModelBox->RowCount(); ++r)
    if (ModelBox->RowSelected(r)) selected.push_back(r);
  return selected;
}

void MultipleRegressionWindow::ModelBox_CellAction(Integer row, Integer /*column*/) {
  if (row < 0 || row >= static_cast<Integer>(rows_.size())) return;
  // The fit reads rows_, not the box, so the tick has to be copied before ShowRegression.
  rows_[static_cast<std::size_t>(row)].Ticked = ModelBox->CellChecked(row, 0);
  ShowRegression();
}

// Returns false on each path, even after a swap, unlike XBox_CellClick, which returns true once it
// has switched a value.
bool MultipleRegressionWindow::ModelBox_CellClick(Integer row, Integer column) {
  // Option-click on a level row: the level left out takes its place.
  if (!DataSet || column != 0 || !Platform::CurrentModifiers().Option) return false;
  if (ModelBuilder::SwapLevel(rows_, row, *DataSet)) {
    ModelBox->SetCellText(row, 0, rows_[static_cast<std::size_t>(row)].Text);
    ShowRegression();
  }
  return false;
}

void MultipleRegressionWindow::ModelBox_Change() {
  const ModelBuilder::AddButton button = ModelBuilder::AddButtonFor(rows_, SelectedRows());
  // The caption is more than a label: AddTermButton_Action hands it back to AddTerm along with the
  // selection.
  AddTermButton->SetCaption(button.Caption);
  AddTermButton->SetEnabled(button.Enabled);
}

void MultipleRegressionWindow::AddTermButton_Action() {
  const ModelBuilder::AddOutcome outcome = ModelBuilder::AddTerm(rows_, SelectedRows(), AddTermButton->Caption());
  if (!outcome.Message.empty()) Platform::ShowAlert(outcome.Message);
  if (!outcome.Added) return;
  // AddTerm put the new term at the end of rows_, so appending here keeps box and rows_ in step.
  ModelBox->AddRow({rows_.back().Text, ""});
  ShowRegression();
}

// A small data set is fitted before this returns. For a large one this only blanks the tabs and
// starts the work, so a caller that needs the fit must call work_.Finish() first, as EditResiduals
// does.
void MultipleRegressionWindow::ShowRegression() {
  if (!ready_ || !DataSet) return;
  if (!BesideWork::WorkedBeside(*DataSet)) {
    // Ends a run started while the data set was larger, so that its result cannot replace the fit
    // made here.
    work_.Stop();
    // A list made beside whose data set has since shrunk.
    MultipleRegression::FillDefaultValues(*DataSet, rows_);
    // Settings() copies rows_ and so must come after the means are filled in.
    ShowFit(MultipleRegression::Compute(*DataSet, Settings()));
    return;
  }
  const MultipleRegression::Settings settings = Settings();
  // The fit reads a copy of the response and of the ticked terms' factors,
  // whose variables are numbered anew there.
  const std::vector<String> names = ModelBuilder::NamesRead(settings.Rows, settings.Response);
  // The means read continuous variables alone.
  std::vector<String> continuousNames = names;
  // Unticked rows count too, since FillDefaultValues goes over the whole list in the copy.
  for (const auto& row : settings.Rows)
    if (MultipleRegression::AwaitsDefault(*DataSet, row)) continuousNames.push_back(row.Text);
  // Till the fit comes the tabs show none, rather than one of other choices.
  result_ = {};
  // Show overwrites only as many estimates as it is given. With an empty vector the old numbers
  // would stay in ModelBox, so each row gets a blank.
  result_.ModelEstimates.assign(rows_.size(), "");
  Show(result_);
  // The function captures the settings by value and touches no member of the window, so choices
  // changed during the run do not reach it.
  auto input = std::make_shared<FitInput>(
      *DataSet, continuousNames, names, [settings](const BesideWork::PartCopy& part, const std::atomic<bool>*) {
        Fit fit;
        auto toCopy = [&](bool categorical, Integer v) { return part.CopiedNumber(categorical, v); };
        auto toData = [&](bool categorical, Integer k) { return part.DataNumber(categorical, k); };
        MultipleRegression::Settings s = settings;
        // The fit shown before is compared with this one in the copy's numbers.
        s.Previous = MultipleRegression::Renumbered(settings.Previous, toCopy);
        MultipleRegression::FillDefaultValues(part.Copied(), s.Rows);
        fit.Result = MultipleRegression::Compute(part.Copied(), s);
        fit.Rows = std::move(s.Rows);
        MultipleRegression::Result& r = fit.Result;
        // Whatever holds variable numbers goes back to the data set's numbering: a response
        // numbered 7 in the data and 1 in the copy comes out of Compute as 1 and must leave as 7.
        // Otherwise previous_ would name the wrong variables at the next partial F test.
        r.ResponseId = toData(false, r.ResponseId);
        r.Record = MultipleRegression::Renumbered(r.Record, toData);
        ModelBuilder::Renumber(r.Model.Model, part.ContinuousFrom(), part.CategoricalFrom());
        return fit;
      });
  work_.Start(std::move(input), true);
}

void MultipleRegressionWindow::ShowCopiedFit(Fit& fit) {
  // The list may have changed during the run, so a mean is taken only where the row still has the
  // same text and still awaits one; a value typed meanwhile stays. This comes before ShowFit,
  // which reads the X values from rows_.
  for (std::size_t r = 1; r < rows_.size() && r < fit.Rows.size(); ++r)
    if (MultipleRegression::AwaitsDefault(*DataSet, rows_[r]) && rows_[r].Text == fit.Rows[r].Text)
      rows_[r].CurrentValue = fit.Rows[r].CurrentValue;
  // Binds the model to the window's data set instead of the copy it was fitted on.
  fit.Result.Model.Model.DataSet = DataSet;
  ShowFit(std::move(fit.Result));
}

// The one place that sets previous_. The blank result of ShowRegression goes straight to Show, so
// it does not disturb the fit to compare with.
void MultipleRegressionWindow::ShowFit(MultipleRegression::Result result) {
  result_ = std::move(result);
  // A computation that found nothing to fit leaves the fit to compare with.
  if (result_.Data.HasMatrix) previous_ = result_.Record;
  Show(result_);
}

// Once the copying is over, the fit runs on a consistent copy and is left to finish.
void MultipleRegressionWindow::DataEdited() {
  // A copy under way would hold the data from before the edit in part.
  if (work_.Copying()) ShowRegression();
}

// ShowDerivedValues and ShowCI read result_, not the parameter, so callers pass result_ itself.
// The order matters: derived values need the rows of XBox, the intervals need the derived values,
// and FitTerms needs the final texts.
void MultipleRegressionWindow::Show(const MultipleRegression::Result& result) {
  for (std::size_t r = 0; r < rows_.size() && r < result.ModelEstimates.size(); ++r) {
    rows_[r].Estimate = result.ModelEstimates[r];
    ModelBox->SetCellText(static_cast<Integer>(r), 1, rows_[r].Estimate);
  }
  ShowTable(*TBox, result.TRows, 4);
  // The t and P columns keep their 60 pixels where their values fit and
  // widen where they do not ("<0.0001" does not in the system font).
  TBox->SetColumnWidths(kTWidths);
  Platform::WidenFixedColumnsToFit(*TBox);
  ShowTable(*ANOVABox, result.AnovaRows, 5);
  XBox->RemoveAllRows();
  for (std::size_t k = 0; k < result.XRows.size(); ++k) {
    XBox->AddRow(result.XRows[k]);
    XBox->SetCellKind(static_cast<Integer>(k), 2,
                      result.XEditable[k] ? Platform::CellKind::Editable : Platform::CellKind::Plain);
  }
  ShowDerivedValues();
  ShowCI();
  FitTerms(true);
}

// Recomputes products and powers in rows_ and rewrites only their cells: with A at 2 and B at 3,
// "A*B" becomes 6 while the cells of A and B are left alone.
void MultipleRegressionWindow::ShowDerivedValues() {
  ModelBuilder::UpdateCurrentValues(rows_, result_.TermRows);
  for (std::size_t k = 0; k < result_.TermRows.size() && static_cast<Integer>(k) < XBox->RowCount(); ++k) {
    const ModelBuilder::ModelRow& row = rows_[static_cast<std::size_t>(result_.TermRows[k])];
    if (Derived(row.Text)) XBox->SetCellText(static_cast<Integer>(k), 2, row.CurrentValue);
  }
}

void MultipleRegressionWindow::ShowCI() {
  if (!DataSet) return;
  CIBox->RemoveAllRows();
  std::vector<String> lines = result_.Fitted ? result_.Summary : std::vector<String>{};
  if (!result_.Fitted && !result_.Message.empty()) lines.push_back(result_.Message);
  if (result_.Fitted) {
    const MultipleRegression::Intervals ci =
        MultipleRegression::ShowCI(result_, rows_, Settings().Alpha);
    CIBox->SetHeading(3, ci.Heading);
    // Without intervals the two row labels still show, with empty cells.
    if (ci.Rows.empty()) {
      CIBox->AddRow({"CI"});
      CIBox->AddRow({"PI"});
    }
    for (const RegressionAnalysis::TableRow& row : ci.Rows) CIBox->AddRow(row);
    // The reason for missing intervals may already stand among the summary lines; it is then not
    // repeated.
    if (!ci.Message.empty() && std::find(lines.begin(), lines.end(), ci.Message) == lines.end())
      lines.push_back(ci.Message);
  }
  String text;
  // Line ends go between lines only: three lines get two. No lines give an empty text, which
  // EditCopy tests for.
  for (std::size_t k = 0; k < lines.size(); ++k) text += (k ? Platform::LineEnd() : String()) + lines[k];
  RegressionText->SetText(text);
}

void MultipleRegressionWindow::XBox_CellTextChange(Integer row, Integer /*column*/, const String& text) {
  if (row < 0 || row >= static_cast<Integer>(result_.TermRows.size())) return;
  // Row k of XBox is term k, not row k of the model: with TermRows {2, 5}, an edit in row 1 goes
  // to rows_[5]. The text is stored as typed, and ShowCI answers one that is not a number with a
  // message.
  rows_[static_cast<std::size_t>(result_.TermRows[static_cast<std::size_t>(row)])].CurrentValue = text;
  ShowDerivedValues();
  ShowCI();
}

bool MultipleRegressionWindow::XBox_CellClick(Integer row, Integer column) {
  // A level's X value is 0 or 1: a click switches it.
  if (column != 2 || row < 0 || row >= XBox->RowCount() || row >= static_cast<Integer>(result_.TermRows.size()))
    return false;
  // A product's value follows from its factors, so it cannot be switched by itself.
  if (Platform::FindText(XBox->CellText(row, 0), "*") > 0) return false;
  ModelBuilder::ModelRow& term = rows_[static_cast<std::size_t>(result_.TermRows[static_cast<std::size_t>(row)])];
  if (!term.Categorical) return false;
  const String cell = XBox->CellText(row, 2);
  if (cell != "0" && cell != "1") return false;
  term.CurrentValue = cell == "0" ? "1" : "0";
  XBox->SetCellText(row, 2, term.CurrentValue);
  // Products with this level change with it: with a factor at 5, switching the level from 0 to 1
  // takes their product from 0 to 5.
  ShowDerivedValues();
  ShowCI();
  return true;
}

void MultipleRegressionWindow::EditCopy() {
  // What is copied is the fit of the choices shown.
  work_.Finish();
  using MultipleRegression::Tab;
  // Throws std::invalid_argument if the shown caption names none of the four tabs.
  const Tab tab = MultipleRegression::TabFromText(OutputPanel->ShownCaption());
  // The t tab shows the fit's summary lines under its table: a copy holds
  // what the tab shows.
  if (tab == Tab::T && !RegressionText->Text().empty()) {
    Platform::ClipboardSession().PutText(Graphs::ListBoxString(*TBox) + RegressionText->Text() + Platform::LineEnd());
    return;
  }
  switch (tab) {
    case Tab::Model: return Graphs::CopyListBox(*ModelBox);
    // Reached only when there is no summary text to add to the table.
    case Tab::T: return Graphs::CopyListBox(*TBox);
    case Tab::Anova: return Graphs::CopyListBox(*ANOVABox);
    // The PI tab holds two lists; the intervals are copied, not the X values.
    case Tab::PI: return Graphs::CopyListBox(*CIBox);
  }
}

void MultipleRegressionWindow::EditResiduals() {
  if (!DataSet) return;
  // Refit first: an edit, a sort or a change of types since the last fit
  // would otherwise put the values into the wrong rows.
  ShowRegression();
  // On a large data set ShowRegression has left result_ blank until the work ends, and
  // ResidualsFor would find no fit in it.
  work_.Finish();
  const RegressionAnalysis::ResidualColumns columns = MultipleRegression::ResidualsFor(*DataSet, result_);
  if (!columns.Message.empty()) return Platform::ShowAlert(columns.Message);
  OpenResidualsDialog(*DataSet, RegressionAnalysis::SeriesOf(columns));
}

/*
 * Shows one categorical variable's levels tested against typed probabilities, or the proportion of
 * one level, and keeps the display in step with the controls. A change of choice leads to
 * ShowAnalysis, which gathers the choices into Settings and either computes and shows at once or
 * starts work on a copy of the variable. Show fills the controls of the tab that was computed. PR
 * carries the typed probabilities from one run to the next, and rowLevels_ ties each line of the
 * list to a level name, so it must change whenever the list does.
 */
#include "analysis/categoricalwindow.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include "analysis/modelbuilder.h"
#include "platform/controlrows.h"
#include "platform/coop.h"
#include "platform/paintguard.h"
#include "platform/textroom.h"
#include "plot/graphs.h"

namespace {

// Counted from 0, and the same place the probability has in TableRow's Cells.
constexpr Integer kProbabilityColumn = 2;
// The chi-square list's columns, and the same when a level is too long for
// the first: it takes what the level needs, the window widening for it.
constexpr Integer kLevelWidth = 122;
// The first width repeats kLevelWidth, which FitLevels compares with, so the two must be changed
// together.
constexpr const char* kStatsWidths = "122,95,95,95";
constexpr const char* kLongLevelWidths = "1*,95,95,95";

}  // namespace

CategoricalWindow::CategoricalWindow(DataWindow& data) : DataSetWindow(data, Copy) { RecomputeAtActivation = true; }

// ---- Form ----------------------------------------------------------------------

void CategoricalWindow::BuildForm() {
  Platform::WindowStyle style;
  style.MaximiseButton = true;
  SetStyle(style);
  SetTitle("Categorical Variable");
  SetSize(600, 400);
  SetMinimumSize(430, 330);
  SetMaximumSize(Platform::kNoSizeLimit, Platform::kNoSizeLimit);
}

void CategoricalWindow::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  const TextAlign right = TextAlign::Right;
  const Anchors leftRightBottom{true, false, true, true};
  const Anchors fixed{false, false, false, false};
  // Each name is the key by which Built finds the control below, so a renamed control must be
  // renamed in both places. The captions of the tabs and of the fixed menus are also read back as
  // text by the computation: TabFromText refuses a tab caption it does not know.
  AddControls(*this, {
      {"MethodPanel", K::Tabs, "Chi-Square|Proportion", {13, 39, 574, 341}, kAllEdges},
      {"StatsBox", K::List, "", {20, 81, 560, 270}, kAllEdges, {}, false, "Chi-Square"},
      {"AlternativeMenu", K::Menu, "Not equal|Greater than|Less than", {472, 350, 108, 20}, kBottomRight, {}, true, "Proportion"},
      {"AlternativeText", K::Label, "Alternative Hypothesis:", {279, 350, 182, 20}, kBottomRight, right, true, "Proportion"},
      {"TestField", K::Field, "", {473, 290, 107, 20}, kBottomRight, {}, false, "Proportion"},
      {"TestText", K::Label, "", {195, 290, 266, 20}, kBottomRight, right, true, "Proportion"},
      {"SEMenu", K::Menu, "Sample|Hypothesis", {472, 320, 108, 20}, kBottomRight, {}, true, "Proportion"},
      {"StaticText1", K::Label, "Standard Error Calculation:", {290, 320, 171, 20}, kBottomRight, right, true, "Proportion"},
      {"ShowMenu", K::Menu, "", {472, 260, 108, 20}, kBottomRight, {}, true, "Proportion"},
      {"StaticText4", K::Label, "Success:", {403, 260, 58, 20}, kBottomRight, right, true, "Proportion"},
      {"ZText", K::Label, "", {20, 77, 560, 155}, fixed, TextAlign::Left, false, "Proportion"},
      {"Separator1", K::Rule, "", {20, 244, 560, 4}, leftRightBottom, {}, false, "Proportion"},
      {"VariableMenu", K::Menu, "", {78, 7, 140, 20}, kTopLeft},
      {"StaticText2", K::Label, "Variable:", {4, 7, 67, 20}, kTopLeft, right},
  });
  MethodPanel = Built<TabStrip>(*this, "MethodPanel");
  StatsBox = Built<GridList>(*this, "StatsBox");
  AlternativeMenu = Built<ChoiceMenu>(*this, "AlternativeMenu");
  AlternativeText = Built<TextLabel>(*this, "AlternativeText");
  TestField = Built<EntryField>(*this, "TestField");
  TestText = Built<TextLabel>(*this, "TestText");
  SEMenu = Built<ChoiceMenu>(*this, "SEMenu");
  StaticText1 = Built<TextLabel>(*this, "StaticText1");
  ShowMenu = Built<ChoiceMenu>(*this, "ShowMenu");
  StaticText4 = Built<TextLabel>(*this, "StaticText4");
  ZText = Built<TextLabel>(*this, "ZText");
  Separator1 = Built<RuleLine>(*this, "Separator1");
  VariableMenu = Built<ChoiceMenu>(*this, "VariableMenu");
  StaticText2 = Built<TextLabel>(*this, "StaticText2");

  // The first line names the success level, which may be long: it breaks
  // between words rather than running off the label's fixed width.
  ZText->SetWrapping(true);
  StatsBox->SetHasHeading(false);
  StatsBox->SetColumnCount(4);
  StatsBox->SetColumnWidths(kStatsWidths);
  StatsBox->SetSelectionMode(GridSelection::Single);
  StatsBox->SetHorizontalScrollBar(false);

  // The handlers are set last, so none of the setup above starts an analysis.
  MethodPanel->OnChange = [this](const String&) { MethodPanel_Change(); };
  StatsBox->OnCellAction = [this](Integer row, Integer column) { StatsBox_CellAction(row, column); };
  AlternativeMenu->OnChange = [this] { AlternativeMenu_Change(); };
  TestField->OnTextChange = [this] { TestField_TextChange(); };
  SEMenu->OnChange = [this] { SEMenu_Change(); };
  ShowMenu->OnChange = [this] { ShowMenu_Change(); };
  VariableMenu->OnChange = [this] { VariableMenu_Change(); };
}

// ---- Events ----------------------------------------------------------------------

// Filling the variable menu selects its first row, whose change handler
// fills "Success:" and makes the first computation.
void CategoricalWindow::OnOpened() {
  if (!DataSet) return;
  for (const String& name : DataSet->NonIndexMenuItems()) VariableMenu->AddRow(name);
  VariableMenu->SetSelectedIndex(0);
}

void CategoricalWindow::UpdateWindow() { ShowAnalysis(); }

void CategoricalWindow::EditCopy() {
  // What is copied is the tab of the choices shown.
  work_.Finish();
  if (CategoricalAnalysis::TabFromText(MethodPanel->ShownCaption()) == CategoricalAnalysis::Tab::ChiSquare)
    Graphs::CopyListBox(*StatsBox);
  else
    Graphs::CopyStaticText(*ZText);
}

void CategoricalWindow::MethodPanel_Change() { ShowAnalysis(); }
void CategoricalWindow::AlternativeMenu_Change() { ShowAnalysis(); }
void CategoricalWindow::TestField_TextChange() { ShowAnalysis(); }
void CategoricalWindow::SEMenu_Change() { ShowAnalysis(); }
void CategoricalWindow::ShowMenu_Change() {
  if (!refillingShowMenu_) ShowAnalysis();
}

void CategoricalWindow::VariableMenu_Change() {
  // The refill changes the selection of "Success:" twice; the one analysis
  // of the new variable follows it (on a large data set each would begin a
  // copy of the variable, dropped at once).
  refillingShowMenu_ = true;
  ShowMenu->RemoveAllRows();
  if (DataSet) {
    const Integer v = DataSet->CategoricalID(VariableMenu->Text());
    // Element 0 is the unused place of a 1-based list. When the variable is not found the list
    // keeps that element alone, and no row is added.
    std::vector<String> levels(1);
    if (v > 0) DataSet->Names(v, levels);
    for (std::size_t i = 1; i < levels.size(); ++i) {
      ShowMenu->AddRow(levels[i]);
      // refillingShowMenu_ stays set across these yields, so a change of "Success:" that comes
      // between two rows starts no analysis.
      Platform::YieldNow();
    }
  }
  // A variable without levels leaves "Success:" empty: the Proportion tab
  // then asks for a level.
  ShowMenu->SetSelectedIndex(0);
  // Cleared only after the selection above, whose change event would otherwise run an analysis of
  // its own before the one below.
  refillingShowMenu_ = false;
  ShowAnalysis();
}

void CategoricalWindow::StatsBox_CellAction(Integer row, Integer column) {
  // rowLevels_ is empty while results are awaited, so the range test also turns away an edit that
  // arrives in that time.
  if (column != kProbabilityColumn || row < 0 || row >= static_cast<Integer>(rowLevels_.size())) return;
  const String level = rowLevels_[static_cast<std::size_t>(row)];
  // The heading, empty lines, statistics and messages have no level, and an action on them changes
  // nothing.
  if (level.empty()) return;
  // The text must be in PR before the analysis starts, because Settings passes PR on and the list
  // is then rewritten from the result.
  CategoricalAnalysis::SetProbability(PR, level, StatsBox->CellText(row, column));
  ShowAnalysis();
}

// ---- Computation -------------------------------------------------------------------

CategoricalAnalysis::Settings CategoricalWindow::Settings() const {
  Platform::NotInPaint("CategoricalWindow::Settings");
  // PR is copied into the settings, so an edit made later does not reach a computation already
  // under way.
  CategoricalAnalysis::Settings s =
      CategoricalAnalysis::SettingsFrom(*DataSet, VariableMenu->Text(), ShowMenu->Text(), TestField->Text(),
                                        SEMenu->Text(), AlternativeMenu->Text(), PR);
  s.Shown = CategoricalAnalysis::TabFromText(MethodPanel->ShownCaption());
  return s;
}

void CategoricalWindow::ShowAnalysis() {
  if (!DataSet) return;
  const CategoricalAnalysis::Settings settings = Settings();
  if (!BesideWork::WorkedBeside(*DataSet)) {
    // Earlier work was begun for other choices, so it is stopped before the direct result is
    // shown.
    work_.Stop();
    Show(CategoricalAnalysis::Compute(*DataSet, settings));
    return;
  }
  // Till the tab's results come it shows none, rather than those of other
  // choices; the probabilities typed stay the window's.
  if (settings.Shown == CategoricalAnalysis::Tab::ChiSquare) {
    // The list and rowLevels_ are emptied together; otherwise a line number could still lead to
    // the level of a row that is gone.
    StatsBox->RemoveAllRows();
    rowLevels_.clear();
  } else {
    ZText->SetText("");
  }
  // The work reads a copy of the variable.
  work_.Start(std::make_shared<Work>(*DataSet, std::vector<String>{}, std::vector<String>{settings.Variable},
                                     [settings](const BesideWork::PartCopy& copy, const std::atomic<bool>*) {
                                       // The settings are captured by value because ShowAnalysis
                                       // may have returned when this runs. The computation reads
                                       // the copied data instead of the window's data set.
                                       return CategoricalAnalysis::Compute(copy.Copied(), settings);
                                     }),
              true);
}

void CategoricalWindow::Show(const CategoricalAnalysis::Result& computed) {
  // A proportion result must leave here: its ChiSquare member is a default with an empty list,
  // which would wipe the typed probabilities from PR.
  if (computed.Shown == CategoricalAnalysis::Tab::Proportion) return ShowProportion(computed.Proportion);
  const CategoricalAnalysis::ChiSquareResult& result = computed.ChiSquare;
  // The list may differ from the one sent: when some level had no probability, each now has 1/k,
  // and those become the window's.
  PR = result.Probabilities;
  StatsBox->RemoveAllRows();
  rowLevels_.clear();
  for (const CategoricalAnalysis::TableRow& row : CategoricalAnalysis::ChiSquareRows(result)) {
    // The row count before AddRow is the index of the row about to be added.
    const Integer line = StatsBox->RowCount();
    StatsBox->AddRow({row.Cells.begin(), row.Cells.end()});
    if (row.Bold) StatsBox->SetCellBold(line, 0, true);
    if (!row.Level.empty()) StatsBox->SetCellKind(line, kProbabilityColumn, Platform::CellKind::Editable);
    // A message (a first cell alone) reads across the whole row.
    if (!row.Cells[0].empty() && row.Cells[1].empty() && row.Cells[2].empty() && row.Cells[3].empty())
      StatsBox->SetRowSpansColumns(line);
    // A row without a level adds an empty text, so that an index in rowLevels_ stays equal to the
    // line number in the list.
    rowLevels_.push_back(row.Level);
  }
  FitLevels(true);
}

void CategoricalWindow::FitLevels(bool widen) {
  double need = 0;
  // Rows that span the columns are left out, since a long message has the full width and should
  // not widen the level column.
  for (Integer r = 0; r < StatsBox->RowCount(); ++r)
    if (!StatsBox->RowSpansColumns(r)) need = std::max(need, Platform::CellWidthNeeded(*StatsBox, r, 0));
  // A level that needs 150 is over 122, so the first column becomes the flexible one and the
  // fitting is passed on. At 122 or less the fixed widths are set again, which also undoes the
  // layout left by a variable with longer names.
  if (need > kLevelWidth) return ModelBuilder::FitTermColumns(*this, {{StatsBox, kLongLevelWidths}}, widen);
  StatsBox->SetHorizontalScrollBar(false);
  StatsBox->SetColumnWidths(kStatsWidths);
}

void CategoricalWindow::ShowProportion(const CategoricalAnalysis::ProportionResult& result) {
  if (result.HasCaption) TestText->SetText(result.TestCaption);
  // Test carries the message when there is no proportion or no test, so this one text shows the
  // figures, the reason or both.
  ZText->SetText(OneVariable::ResultText(TestRows(result.Test)));
}

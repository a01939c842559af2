#include "analysis/statswindow.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "data/variablemenus.h"
#include "platform/app.h"
#include "platform/background.h"
#include "platform/checked.h"
#include "platform/controlrows.h"
#include "platform/gridlist.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "platform/textroom.h"
#include "platform/window.h"
#include "plot/graphs.h"

namespace {

// The By variable chosen: none for the menu's first row, "None" (a variable
// named "None", listed below that row, is a variable like any other).
String ByChoice(const Platform::ChoiceMenu& menu) { return menu.SelectedIndex() > 0 ? menu.Text() : String(); }

// A column whose share of the list is narrower than one of its cells (the
// long means and sums of squares of values near 10^15) takes the width that
// cell needs; the others keep their shares, and the list scrolls across.
void WidenCutColumns(Platform::GridList& list) {
  std::vector<Platform::ColumnWidthEntry> entries = Platform::ParseColumnWidths(list.ColumnWidths());
  std::vector<String> widths;
  bool widened = false;
  for (Integer c = 0; c < list.ColumnCount(); ++c) {
    const std::size_t k = static_cast<std::size_t>(c);
    const Platform::ColumnWidthEntry entry = k < entries.size() ? entries[k] : Platform::ColumnWidthEntry{};
    double need = 0;
    for (Integer r = 0; r < list.RowCount(); ++r)
      if (!list.RowSpansColumns(r)) need = std::max(need, std::ceil(Platform::CellWidthNeeded(list, r, c)));
    const bool cut = need > list.ColumnWidthPixels(c);
    widened = widened || cut;
    const double amount = cut ? need : entry.Amount;
    const bool pixels = cut || entry.Kind == Platform::ColumnWidthEntry::Unit::Pixels;
    const char* unit = pixels ? "" : entry.Kind == Platform::ColumnWidthEntry::Unit::Percent ? "%" : "*";
    widths.push_back(Platform::NumberText(amount) + unit);
  }
  if (!widened) return;
  String text;
  for (const String& width : widths) text += (text.empty() ? "" : ",") + width;
  list.SetColumnWidths(text);
}

}  // namespace

StatsWindow::StatsWindow(DataWindow& data) : DataSetWindow(data, Copy) { RecomputeAtActivation = true; }

StatsWindow::~StatsWindow() { StopComputing(); }

// ---- Form ----------------------------------------------------------------------

void StatsWindow::BuildForm() {
  Platform::WindowStyle style;
  style.MaximiseButton = true;
  SetStyle(style);
  SetTitle("Summary Statistics");
  SetSize(430, 440);
  SetMinimumSize(430, 320);
  SetMaximumSize(Platform::kNoSizeLimit, Platform::kNoSizeLimit);
}

void StatsWindow::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  const TextAlign right = TextAlign::Right;
  AddControls(*this, {
      {"VariableMenu", K::Menu, "", {83, 7, 140, 20}, kTopLeft},
      {"StaticText1", K::Label, "Variable:", {10, 7, 61, 20}, kTopLeft, right},
      {"StaticText2", K::Label, "By:", {239, 7, 61, 20}, kTopRight, right},
      {"GroupMenu", K::Menu, "None", {312, 7, 108, 20}, kTopRight},
      {"StatsBox", K::List, "", {10, 39, 410, 317}, kAllEdges},
      {"ProportionsMenu", K::Menu, "Total|Variable|Group", {312, 400, 108, 20}, kBottomRight, {}, true},
      {"ProportionsText", K::Label, "Calculate Within:", {207, 400, 93, 20}, kBottomRight, right, true},
      {"ShowText", K::Label, "Show:", {207, 368, 93, 20}, kBottomRight, right, true},
      {"ShowMenu", K::Menu, "Count|Proportion|Odds", {312, 368, 108, 20}, kBottomRight, {}, true},
      {"MethodMenu", K::Menu, "Covariance|Pearson|Spearman|Repeatability", {20, 368, 108, 20}, kBottomRight, {},
       true},
  });
  VariableMenu = Built<ChoiceMenu>(*this, "VariableMenu");
  StaticText1 = Built<TextLabel>(*this, "StaticText1");
  StaticText2 = Built<TextLabel>(*this, "StaticText2");
  GroupMenu = Built<ChoiceMenu>(*this, "GroupMenu");
  StatsBox = Built<GridList>(*this, "StatsBox");
  ProportionsMenu = Built<ChoiceMenu>(*this, "ProportionsMenu");
  ProportionsText = Built<TextLabel>(*this, "ProportionsText");
  ShowText = Built<TextLabel>(*this, "ShowText");
  ShowMenu = Built<ChoiceMenu>(*this, "ShowMenu");
  MethodMenu = Built<ChoiceMenu>(*this, "MethodMenu");
  MethodMenu->SetSelectedIndex(1);
  StatsBox->SetHasHeading(false);
  StatsBox->SetColumnCount(2);
  StatsBox->SetSelectionMode(GridSelection::Single);
  StatsBox->SetHorizontalScrollBar(true);

  VariableMenu->OnChange = [this] { VariableMenu_Change(); };
  GroupMenu->OnChange = [this] { GroupMenu_Change(); };
  ProportionsMenu->OnChange = [this] { ProportionsMenu_Change(); };
  ShowMenu->OnChange = [this] { ShowMenu_Change(); };
  MethodMenu->OnChange = [this] { MethodMenu_Change(); };
}

// ---- Events ----------------------------------------------------------------------

void StatsWindow::OnOpened() {
  if (!DataSet) return;
  Ready = false;
  VariableMenus::AddVariableMenu(*DataSet, *VariableMenu);
  VariableMenus::AddVariableMenu(*DataSet, *GroupMenu);
  WidenForMenus();
  UpdateMenus();
  Ready = true;
  ShowStatistics();
}

// Long headings widen the window, as far as the screen allows, until the
// Variable and By menus beside each other show every row whole.
void StatsWindow::WidenForMenus() {
  // The By menu widens into what the wider window leaves it beside the
  // Variable menu, so the two lacks together are what the window lacks.
  double lack = 0;
  for (const Platform::ChoiceMenu* menu : {VariableMenu, GroupMenu})
    lack += std::max(0.0, menu->RowsWidth() - menu->Width());
  const double room = Platform::MainScreen().Available.Width - Frame().Width;
  const Integer wider = Platform::CeilToInteger(std::min(lack, room));
  if (wider > 0) SetSize(Width() + wider, Height());
}

// The Variable and By menus keep the variables they were given at opening;
// a flagged change (edited cells, Edit > Types) may change the kind of table.
void StatsWindow::RefillMenus() { UpdateMenus(); }

void StatsWindow::UpdateWindow() { ShowStatistics(); }

void StatsWindow::EditCopy() {
  // What is copied is the table of the choices shown.
  FinishComputing();
  Graphs::CopyListBox(*StatsBox);
}

void StatsWindow::OnLeaving() { StopComputing(); }

void StatsWindow::VariableMenu_Change() {
  UpdateMenus();
  RebuildProportionsMenu();
  ShowStatistics();
}

void StatsWindow::GroupMenu_Change() {
  Ready = false;
  RebuildProportionsMenu();
  UpdateMenus();
  Ready = true;
  ShowStatistics();
}

void StatsWindow::ShowMenu_Change() {
  UpdateMenus();
  ShowStatistics();
}

void StatsWindow::ProportionsMenu_Change() { ShowStatistics(); }

void StatsWindow::MethodMenu_Change() { ShowStatistics(); }

void StatsWindow::RebuildProportionsMenu() {
  ProportionsMenu->RemoveAllRows();
  ProportionsMenu->AddRow("Total");
  if (!SummaryStatistics::IsNone(ByChoice(*GroupMenu))) {
    ProportionsMenu->AddRow(VariableMenu->Text());
    ProportionsMenu->AddRow(GroupMenu->Text());
  }
  ProportionsMenu->SetSelectedIndex(0);
}

void StatsWindow::UpdateMenus() {
  if (!DataSet) return;
  if (DataSet->IsCategorical(VariableMenu->Text())) {
    ShowText->SetVisible(true);
    ShowMenu->SetVisible(true);
    const bool proportions = StatsShowFromText(ShowMenu->Text()) != StatsShow::Count;
    ProportionsText->SetVisible(proportions);
    ProportionsMenu->SetVisible(proportions);
    MethodMenu->SetVisible(false);
    return;
  }
  ShowMenu->SetVisible(false);
  ProportionsText->SetVisible(false);
  ProportionsMenu->SetVisible(false);
  ProportionsMenu->SetSelectedIndex(0);
  ShowText->SetVisible(false);
  const String by = ByChoice(*GroupMenu);
  MethodMenu->SetVisible(!SummaryStatistics::IsNone(by) && DataSet->IsContinuous(by));
}

// ---- The table -------------------------------------------------------------------

StatsSettings StatsWindow::Settings() const {
  Platform::NotInPaint("StatsWindow::Settings");
  StatsSettings s;
  s.Variable = VariableMenu->Text();
  s.By = ByChoice(*GroupMenu);
  s.Method = StatsMethodFromText(MethodMenu->Text());
  s.Show = StatsShowFromText(ShowMenu->Text());
  // The menu holds no choice until a By variable fills it, and is read only
  // for a cross table, which a By variable makes: till then the total.
  const Integer within = ProportionsMenu->SelectedIndex();
  s.Within = within < 0 ? StatsWithin::Total : StatsWithinFromRow(within);
  return s;
}

void StatsWindow::ShowStatistics() {
  if (!Ready || !DataSet) return;
  // The table under way answers choices or data gone by.
  StopComputing();
  const StatsSettings settings = Settings();
  if (DataSet->Observations < SummaryStatistics::kComputedBesideFrom) {
    Show(SummaryStatistics::Compute(*DataSet, settings));
    return;
  }
  // The work reads a copy: the data set may change or close meanwhile.
  auto input = std::make_shared<SummaryStatistics::ComputeInput>(*DataSet, settings);
  // Till the table comes the list shows none, rather than one of other choices.
  Show(StatsResult{});
  work_.Start(std::move(input), true);
}

void StatsWindow::DataEdited() {
  // A copy under way would hold the data from before the edit in part.
  if (work_.Copying()) ShowStatistics();
}

void StatsWindow::Show(const StatsResult& result) {
  if (StatsBox->Source()) StatsBox->SetSource(nullptr);
  shownRows_.reset();
  StatsBox->RemoveAllRows();
  StatsBox->SetColumnCount(result.Columns);
  if (!result.Widths.empty()) StatsBox->SetColumnWidths(result.Widths);
  if (result.MadeRows > 0) {
    // The list reads the rows, and makes those it shows.
    ResultTable head;
    for (const StatsResult::Row& row : result.Rows) head.push_back(row.Cells);
    shownRows_ = std::make_unique<RowsOnDemand>(std::move(head), result.MadeRows, result.MakeRow, ResultTable{},
                                                result.Columns);
    StatsBox->SetSource(shownRows_.get());
    // The made rows' labels are bold.
    const Integer first = static_cast<Integer>(result.Rows.size());
    for (Integer line = first; line < first + static_cast<Integer>(result.MadeRows); ++line)
      StatsBox->SetCellBold(line, 0, true);
  }
  for (std::size_t k = 0; k < result.Rows.size(); ++k) {
    const StatsResult::Row& row = result.Rows[k];
    const Integer line = static_cast<Integer>(k);
    if (!shownRows_) StatsBox->AddRow(row.Cells);
    if (row.BoldLabel) StatsBox->SetCellBold(line, 0, true);
    if (row.Message) StatsBox->SetRowSpansColumns(line);
    if (row.BoldValues)
      for (Integer c = 1; c < static_cast<Integer>(row.Cells.size()); ++c) StatsBox->SetCellBold(line, c, true);
  }
  if (!shownRows_) WidenCutColumns(*StatsBox);
}


/*
 * Shows the two-way tables of a data set in a window with three tabs. Each change of a menu or tab
 * ends in ShowResults, which reads the controls into one settings value, has TwoWayTables::Compute
 * work on it and passes the result to Show. The computation runs at once or, where BesideWork says
 * so, on a copy of the two variables, with the tab blank until the result arrives. The flag ready_
 * holds ShowResults back while menus are being filled, so that a series of selections leads to a
 * single computation.
 */
#include "analysis/twowaytableswindow.h"

#include <cstddef>

#include "platform/controlrows.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "plot/graphs.h"

namespace {

// The separators keep their distance to the bottom and stretch in width.
constexpr Platform::Anchors kBottomWide{true, false, true, true};

}  // namespace

TwoWayTablesWindow::TwoWayTablesWindow(DataWindow& data) : DataSetWindow(data, Copy) {
  RecomputeAtActivation = true;
}

// ---- Form ----------------------------------------------------------------------

void TwoWayTablesWindow::BuildForm() {
  Platform::WindowStyle style;
  style.MaximiseButton = true;
  SetStyle(style);
  SetTitle("Two-Way Tables");
  // The rectangles in MakeControls are written for this size: the tab panel ends at 10 + 580 = 590
  // and 66 + 324 = 390, which leaves a margin of 10. Changing the size means changing them as
  // well.
  SetSize(600, 400);
  SetMinimumSize(430, 330);
  SetMaximumSize(Platform::kNoSizeLimit, Platform::kNoSizeLimit);
}

void TwoWayTablesWindow::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  const TextAlign right = TextAlign::Right, left = TextAlign::Left;
  // The caption near the end of a row names the tab a control belongs to and has to match one in
  // MethodPanel. Controls of different tabs may share a place, as AlternativeMenu and
  // NumeratorMenu do. ShowText and ShowMenu serve two tabs and so name none; MethodPanel_Change
  // shows and hides them. The fixed menu texts are parsed again in Settings, so a new wording must
  // also be known to the function that reads it.
  AddControls(*this, {
      {"MethodPanel", K::Tabs, "Chi-Square|Proportion|Ratio", {10, 66, 580, 324}, kAllEdges},
      {"StatsBox", K::List, "", {20, 96, 560, 284}, kAllEdges, {}, false, "Chi-Square"},
      {"StaticText4", K::Label, "Standard Error Calculation:", {290, 318, 170, 20}, kBottomRight, right, true,
       "Proportion"},
      {"SEMenu", K::Menu, "Separate|Pooled", {472, 318, 108, 20}, kBottomRight, {}, true, "Proportion"},
      {"AlternativeMenu", K::Menu, "Not equal|Greater than|Less than", {472, 350, 108, 20}, kBottomRight, {}, true,
       "Proportion"},
      {"AlternativeText", K::Label, "Alternative Hypothesis:", {290, 350, 170, 20}, kBottomRight, right, true,
       "Proportion"},
      {"NumeratorMenu", K::Menu, "", {472, 350, 108, 20}, kBottomRight, {}, true, "Ratio"},
      {"StaticText6", K::Label, "Numerator:", {290, 350, 170, 20}, kBottomRight, right, true, "Ratio"},
      {"Separator1", K::Rule, "", {20, 306, 560, 2}, kBottomWide, {}, false, "Ratio"},
      {"ORText", K::Label, "", {20, 96, 400, 200}, kTopLeft, left, false, "Ratio"},
      {"ZText", K::Label, "", {20, 96, 400, 200}, kTopLeft, left, false, "Proportion"},
      {"Separator2", K::Rule, "", {20, 306, 560, 2}, kBottomWide, {}, false, "Proportion"},
      {"RatioMenu", K::Menu, "Odds Ratio|Relative Risk", {472, 318, 108, 20}, kBottomRight, {}, true, "Ratio"},
      {"StaticText1", K::Label, "Ratio:", {290, 318, 170, 20}, kBottomRight, right, true, "Ratio"},
      {"RowMenu", K::Menu, "", {92, 8, 180, 20}, kTopLeft},
      {"ColumnMenu", K::Menu, "", {92, 36, 140, 20}, kTopLeft},
      {"RowText", K::Label, "Response:", {10, 8, 74, 20}, kTopLeft, right},
      {"ColumnText", K::Label, "Group:", {10, 36, 74, 20}, kTopLeft, right},
      {"ShowText", K::Label, "Success:", {380, 8, 80, 20}, kTopRight, right, false, {}, true},
      {"ShowMenu", K::Menu, "", {472, 8, 118, 20}, kTopRight, {}, false, {}, true},
  });
  // Each control is fetched by the name given in the list above, so a name must be changed in both
  // places.
  MethodPanel = Built<TabStrip>(*this, "MethodPanel");
  StatsBox = Built<GridList>(*this, "StatsBox");
  StaticText4 = Built<TextLabel>(*this, "StaticText4");
  SEMenu = Built<ChoiceMenu>(*this, "SEMenu");
  AlternativeMenu = Built<ChoiceMenu>(*this, "AlternativeMenu");
  AlternativeText = Built<TextLabel>(*this, "AlternativeText");
  NumeratorMenu = Built<ChoiceMenu>(*this, "NumeratorMenu");
  StaticText6 = Built<TextLabel>(*this, "StaticText6");
  Separator1 = Built<RuleLine>(*this, "Separator1");
  ORText = Built<TextLabel>(*this, "ORText");
  ZText = Built<TextLabel>(*this, "ZText");
  Separator2 = Built<RuleLine>(*this, "Separator2");
  RatioMenu = Built<ChoiceMenu>(*this, "RatioMenu");
  StaticText1 = Built<TextLabel>(*this, "StaticText1");
  RowMenu = Built<ChoiceMenu>(*this, "RowMenu");
  ColumnMenu = Built<ChoiceMenu>(*this, "ColumnMenu");
  RowText = Built<TextLabel>(*this, "RowText");
  ColumnText = Built<TextLabel>(*this, "ColumnText");
  ShowText = Built<TextLabel>(*this, "ShowText");
  ShowMenu = Built<ChoiceMenu>(*this, "ShowMenu");

  // A line names a variable or a level ("The odds ratio compares two
  // groups; ..."): with a long name it breaks between words rather than
  // running off the label.
  for (TextLabel* result : {ZText, ORText}) result->SetWrapping(true);
  StatsBox->SetHasHeading(false);
  StatsBox->SetColumnCount(2);
  StatsBox->SetSelectionMode(GridSelection::Single);
  StatsBox->SetHorizontalScrollBar(false);

  // The handlers are attached only after all the controls have been fetched, because they use
  // several of them.
  MethodPanel->OnChange = [this](const String&) { MethodPanel_Change(); };
  RowMenu->OnChange = [this] { RowMenu_Change(); };
  ColumnMenu->OnChange = [this] { ColumnMenu_Change(); };
  // These menus change nothing but the settings, which are all read again for each computation, so
  // one handler serves them all.
  for (ChoiceMenu* option : {ShowMenu, SEMenu, AlternativeMenu, RatioMenu, NumeratorMenu})
    option->OnChange = [this] { OptionMenu_Change(); };
}

// ---- Events ----------------------------------------------------------------------

// Response: the first usable categorical variable; Group: the next one (the
// first again when there is only one). The tab is computed once, at the end.
void TwoWayTablesWindow::OnOpened() {
  if (!DataSet) return;
  // Selecting a row runs the menu's handler. The handlers of RowMenu and ColumnMenu still refill
  // the level menus during this fill, but their calls of ShowResults return at once.
  ready_ = false;
  const std::vector<String> names = DataSet->NonIndexMenuItems();
  for (Platform::ChoiceMenu* menu : {RowMenu, ColumnMenu}) {
    for (const String& name : names) menu->AddRow(name);
    menu->SetSelectedIndex(0);
  }
  // With the response at row 0 the group becomes row 1; if the menu has just one row, 1 is past
  // its end and the group falls back to row 0.
  const Integer next = RowMenu->SelectedIndex() + 1;
  ColumnMenu->SetSelectedIndex(next < ColumnMenu->RowCount() ? next : 0);
  ready_ = true;
  ShowResults();
}

void TwoWayTablesWindow::UpdateWindow() { ShowResults(); }

void TwoWayTablesWindow::MethodPanel_Change() {
  // The chi-square test has no success level, so its menu is hidden on that tab.
  const bool chiSquare = TwoWayTabFromText(MethodPanel->ShownCaption()) == TwoWayTab::ChiSquare;
  ShowText->SetVisible(!chiSquare);
  ShowMenu->SetVisible(!chiSquare);
  // Show writes only the tab in view, so the tab just opened may still hold the results of earlier
  // choices or nothing until this call.
  ShowResults();
}

void TwoWayTablesWindow::RowMenu_Change() {
  // The levels must be refilled before ShowResults, or the settings would pair the new response
  // with a level of the old one. The refill selects the first level, and the earlier choice is
  // lost.
  RefillLevels(*ShowMenu, RowMenu->Text());
  ShowResults();
}

void TwoWayTablesWindow::ColumnMenu_Change() {
  // The numerator is a level of the group variable, so the same order applies here as for the
  // success level.
  RefillLevels(*NumeratorMenu, ColumnMenu->Text());
  ShowResults();
}

void TwoWayTablesWindow::OptionMenu_Change() { ShowResults(); }

void TwoWayTablesWindow::RefillLevels(Platform::ChoiceMenu& menu, const String& variable) {
  // The refill selects a row and so runs the menu's own handler: one
  // recomputation, the caller's, is enough.
  const bool wasReady = ready_;
  // The former value is put back at the end, not simply true: during OnOpened it is false and has
  // to stay so until both variable menus are filled.
  ready_ = false;
  menu.RemoveAllRows();
  if (DataSet) {
    const Integer v = DataSet->CategoricalID(variable);
    const auto at = static_cast<std::size_t>(v);
    // The test of v comes first because a number below 0 would turn into a huge index. Level texts
    // start at element 1, so two levels need a Name of more than two elements. A variable with
    // another number of levels leaves the menu empty, as the tabs that use it need exactly two.
    if (v >= 1 && at < DataSet->Group.size() && DataSet->LevelCount(v) == 2 &&
        DataSet->Group[at].Name.size() > 2) {
      menu.AddRow(DataSet->Group[at].Name[1]);
      menu.AddRow(DataSet->Group[at].Name[2]);
      menu.SetSelectedIndex(0);
    }
  }
  ready_ = wasReady;
}

void TwoWayTablesWindow::EditCopy() {
  // What is copied is the tab of the choices shown.
  work_.Finish();
  // The control is copied as it stands and nothing is computed here. That is why the work is
  // finished first: ShowResults blanks the tab when it starts it.
  switch (TwoWayTabFromText(MethodPanel->ShownCaption())) {
    case TwoWayTab::ChiSquare: Graphs::CopyListBox(*StatsBox); break;
    case TwoWayTab::Proportion: Graphs::CopyStaticText(*ZText); break;
    case TwoWayTab::Ratio: Graphs::CopyStaticText(*ORText); break;
  }
}

// ---- The results -------------------------------------------------------------------

TwoWayTablesSettings TwoWayTablesWindow::Settings() const {
  // Reads every menu, also those of the tabs not in view, because Compute fills the results of all
  // tabs. Levels and variables are passed as texts, not numbers, so the same settings work on a
  // copy that numbers its variables differently.
  Platform::NotInPaint("TwoWayTablesWindow::Settings");
  TwoWayTablesSettings s;
  s.Response = RowMenu->Text();
  s.Group = ColumnMenu->Text();
  s.Success = ShowMenu->Text();
  s.Pooled = PooledFromText(SEMenu->Text());
  s.Side = AlternativeFromText(AlternativeMenu->Text());
  s.Ratio = RatioMeasureFromText(RatioMenu->Text());
  s.Numerator = NumeratorMenu->Text();
  // Without a data set Alpha keeps its default of 0.05.
  if (DataSet) s.Alpha = DataSet->ConfidenceAlpha();
  s.Tab = TwoWayTabFromText(MethodPanel->ShownCaption());
  return s;
}

// Every path to new results leads through here. It does nothing until OnOpened has filled the
// menus.
void TwoWayTablesWindow::ShowResults() {
  if (!ready_ || !DataSet) return;
  const TwoWayTablesSettings settings = Settings();
  if (!BesideWork::WorkedBeside(*DataSet)) {
    // Work started for earlier choices is stopped before the result for the present ones is shown.
    work_.Stop();
    Show(TwoWayTables::Compute(*DataSet, settings));
    return;
  }
  // Till the tab's results come it shows none, rather than those of other choices.
  TwoWayTablesResult none;
  // Show picks the control by this field. Left at its default it would clear the chi-square list
  // and leave old text standing on the other two tabs.
  none.Tab = settings.Tab;
  Show(none);
  // The work reads a copy of the pair, whose variables are numbered anew.
  work_.Start(std::make_shared<Work>(*DataSet, std::vector<String>{},
                                     std::vector<String>{settings.Response, settings.Group},
                                     [settings](const BesideWork::PartCopy& copy, const std::atomic<bool>*) {
                                       // This runs apart from the call that started it, so it
                                       // holds its own copy of the settings and reads no control.
                                       // The two numbers it finds are those of the copied data and
                                       // are turned back into the data set's own before the result
                                       // is returned.
                                       TwoWayTablesResult r = TwoWayTables::Compute(copy.Copied(), settings);
                                       r.ResponseID = copy.DataNumber(true, r.ResponseID);
                                       r.GroupID = copy.DataNumber(true, r.GroupID);
                                       return r;
                                     }),
              true);
}

// Only the tab shown: the others are shown when the user switches to them.
void TwoWayTablesWindow::Show(const TwoWayTablesResult& result) {
  switch (result.Tab) {
    case TwoWayTab::ChiSquare: ShowChiSquare(result); break;
    case TwoWayTab::Proportion: ZText->SetText(JoinLines(result.ProportionLines)); break;
    case TwoWayTab::Ratio: ORText->SetText(JoinLines(result.RatioLines)); break;
  }
}

// Handles three cases: a message in place of the table, no rows at all, and a full table.
void TwoWayTablesWindow::ShowChiSquare(const TwoWayTablesResult& result) {
  const ChiSquareTable& chi = result.Chi;
  // The list reads its rows from the window's copy: the result goes away.
  chiRows_ = chi.Rows;
  if (!chi.Message.empty()) {
    // The message reads across the whole list, whatever the last table's columns.
    StatsBox->SetHorizontalScrollBar(false);
    ShowListMessage(*StatsBox, chi.Message);
    StatsBox->SetColumnWidths("100%");
    return;
  }
  ShowListSource(*StatsBox, &chiRows_);
  // A blank result, as shown while work is running or when a variable was not found, has no
  // columns to lay out.
  if (chi.Rows.empty()) return;
  StatsBox->SetColumnWidths(chi.ColumnWidths);
  // Column 0 holds texts and keeps its alignment; the counts and statistics start at column 1.
  for (Integer c = 1; c < chi.ColumnCount; ++c) StatsBox->SetColumnAlignment(c, Platform::kAlignRight);
  // At the opening size the list is 560 wide. Five groups need 120 + 5 * 80 = 520 and fit, while
  // six need 600 and get the scroll bar.
  StatsBox->SetHorizontalScrollBar(StatsBox->Rect().Width < static_cast<double>(chi.FullWidth));
  // The level texts: the group levels along row 0, the response levels down column 0.
  for (Integer c = 1; c <= chi.ShownColumns && c < chi.ColumnCount; ++c) StatsBox->SetCellBold(0, c, true);
  // Stops at ShownRows, so the empty row and the statistics below the levels are not made bold.
  for (Integer r = 1; r <= chi.ShownRows && r < StatsBox->RowCount(); ++r) StatsBox->SetCellBold(r, 0, true);
}

/*
 * Lets the user choose a response and two factors and keeps the ANOVA table in step with the
 * menus. The menu handlers end in TwoWayAnova, which reads the menus into one settings value and
 * then either computes at once or starts a job on a copy of the data. Either way the result is
 * stored in Last and goes through Show to the list. ready_ holds computation back while the menus
 * are being filled, and work_.Finish has to come before anything reads Last or the list for Copy
 * or Residuals.
 */
#include "analysis/twowayanovawindow.h"

#include "analysis/modelbuilder.h"
#include "analysis/residualswindow.h"
#include "data/variablemenus.h"
#include "platform/alerts.h"
#include "platform/controlrows.h"
#include "platform/paintguard.h"
#include "plot/graphs.h"

namespace {
// One entry for each of the six titles Compute writes, "Source" to "P"; a change to the table's
// columns needs this text and the SetColumnCount call changed together.
constexpr const char* kAnovaWidths = "1*,1*,1*,1*,1*,1*";
}  // namespace

TwoWayAnovaWindow::TwoWayAnovaWindow(DataWindow& data) : DataSetWindow(data, Copy | Residuals) {}

// ---- Form ----------------------------------------------------------------------

void TwoWayAnovaWindow::BuildForm() {
  Platform::WindowStyle style;
  style.MaximiseButton = true;
  SetStyle(style);
  SetTitle("Two-Way ANOVA");
  SetSize(600, 400);
  SetMinimumSize(430, 360);
  SetMaximumSize(Platform::kNoSizeLimit, Platform::kNoSizeLimit);
}

void TwoWayAnovaWindow::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  const TextAlign right = TextAlign::Right;
  // The places fit the 600 by 400 size set in BuildForm: the list starts at 10 and is 580 wide, so
  // it ends 10 short of the right edge.
  AddControls(*this, {
      {"StaticText1", K::Label, "Variable:", {10, 8, 64, 20}, kTopLeft, right},
      {"VariableMenu", K::Menu, "", {82, 8, 150, 20}, kTopLeft},
      {"StaticText4", K::Label, "Rows:", {380, 8, 80, 20}, kTopRight, right},
      {"RowsMenu", K::Menu, "", {472, 8, 118, 20}, kTopRight},
      {"StaticText3", K::Label, "Columns:", {380, 36, 80, 20}, kTopRight, right},
      {"ColumnsMenu", K::Menu, "", {472, 36, 118, 20}, kTopRight},
      {"ANOVABox", K::List, "", {10, 66, 580, 254}, kAllEdges},
      {"RowsText", K::Label, "Rows:", {230, 334, 230, 20}, kBottomRight, right, true},
      {"RowTypeMenu", K::Menu, "Fixed|Random", {472, 334, 118, 20}, kBottomRight, {}, true},
      {"ColumnsText", K::Label, "Columns:", {230, 364, 230, 20}, kBottomRight, right, true},
      {"ColumnTypeMenu", K::Menu, "Fixed|Random", {472, 364, 118, 20}, kBottomRight, {}, true},
  });
  StaticText1 = Built<TextLabel>(*this, "StaticText1");
  VariableMenu = Built<ChoiceMenu>(*this, "VariableMenu");
  StaticText4 = Built<TextLabel>(*this, "StaticText4");
  RowsMenu = Built<ChoiceMenu>(*this, "RowsMenu");
  StaticText3 = Built<TextLabel>(*this, "StaticText3");
  ColumnsMenu = Built<ChoiceMenu>(*this, "ColumnsMenu");
  ANOVABox = Built<GridList>(*this, "ANOVABox");
  RowsText = Built<TextLabel>(*this, "RowsText");
  RowTypeMenu = Built<ChoiceMenu>(*this, "RowTypeMenu");
  ColumnsText = Built<TextLabel>(*this, "ColumnsText");
  ColumnTypeMenu = Built<ChoiceMenu>(*this, "ColumnTypeMenu");

  // The titles come as row 0 of the result's table, so a heading would be a second title line.
  ANOVABox->SetHasHeading(false);
  ANOVABox->SetColumnCount(6);
  ANOVABox->SetColumnWidths(kAnovaWidths);
  // Columns count from 0 here: "Source" keeps its default alignment and the five number columns
  // line up on the right.
  for (Integer c = 1; c < 6; ++c) ANOVABox->SetColumnAlignment(c, Platform::kAlignRight);
  ANOVABox->SetSelectionMode(GridSelection::Single);

  VariableMenu->OnChange = [this] { VariableMenu_Change(); };
  RowsMenu->OnChange = [this] { RowsMenu_Change(); };
  ColumnsMenu->OnChange = [this] { ColumnsMenu_Change(); };
  RowTypeMenu->OnChange = [this] { RowTypeMenu_Change(); };
  ColumnTypeMenu->OnChange = [this] { ColumnTypeMenu_Change(); };
}

// ---- Events ----------------------------------------------------------------------

// Rows: the first usable categorical variable; Columns: the second (the
// first again when there is only one); the response as the continuous menu
// filler selects it. The table is computed once, at the end.
void TwoWayAnovaWindow::OnOpened() {
  if (!DataSet) return;
  ready_ = false;
  const std::vector<String> names = DataSet->NonIndexMenuItems();
  for (Platform::ChoiceMenu* menu : {RowsMenu, ColumnsMenu}) {
    for (const String& name : names) menu->AddRow(name);
    menu->SetSelectedIndex(0);
  }
  // With a single name both menus show the same variable. Its cells off the diagonal are then
  // empty, so two or more counted levels give "Unbalanced".
  ColumnsMenu->SetSelectedIndex(ColumnsMenu->RowCount() > 1 ? 1 : 0);
  VariableMenus::AddContinuousMenu(*DataSet, *VariableMenu);
  ready_ = true;
  TwoWayAnova();
}

// A flagged activation: the response menu alone, keeping the variable shown.
void TwoWayAnovaWindow::RefillMenus() {
  if (!DataSet) return;
  ready_ = false;
  VariableMenus::UpdateContinuousMenu(*DataSet, *VariableMenu);
  ready_ = true;
}

void TwoWayAnovaWindow::UpdateWindow() { TwoWayAnova(); }

void TwoWayAnovaWindow::EditCopy() {
  // What is copied is the table of the choices shown.
  work_.Finish();
  Graphs::CopyListBox(*ANOVABox);
}

// The cell-means model of the layout the menus name now, refitted so that a
// change of the data since the last table can't shift the stored rows.
void TwoWayAnovaWindow::EditResiduals() {
  if (!DataSet) return;
  TwoWayAnova();
  // When the work runs beside, TwoWayAnova has just emptied Last, so the rows exist only once the
  // job has finished.
  work_.Finish();
  // Map counts from 1, so a size of 1 means no counted observation. Unbalanced layouts pass, since
  // Compute fills the fits before it tests the balance.
  if (Last.Fitted.Map.size() <= 1) {
    Platform::ShowAlert("There are no values with a response and both factors to store.");
    return;
  }
  OpenResidualsDialog(*DataSet, Last.Fitted);
}

void TwoWayAnovaWindow::RowTypeMenu_Change() { TwoWayAnova(); }
void TwoWayAnovaWindow::ColumnTypeMenu_Change() { TwoWayAnova(); }
void TwoWayAnovaWindow::VariableMenu_Change() { TwoWayAnova(); }

void TwoWayAnovaWindow::RowsMenu_Change() {
  RowsText->SetText(RowsMenu->Text() + ":");
  TwoWayAnova();
}

void TwoWayAnovaWindow::ColumnsMenu_Change() {
  ColumnsText->SetText(ColumnsMenu->Text() + ":");
  TwoWayAnova();
}

// ---- The table -------------------------------------------------------------------

TwoWayAnovaSettings TwoWayAnovaWindow::Settings() const {
  Platform::NotInPaint("TwoWayAnovaWindow::Settings");
  TwoWayAnovaSettings s;
  s.Variable = VariableMenu->Text();
  s.Rows = RowsMenu->Text();
  s.Columns = ColumnsMenu->Text();
  // A text other than the two menu choices throws std::invalid_argument, so the choices in
  // MakeControls and the options in FactorIsRandom must agree.
  s.RowsRandom = FactorIsRandom(RowTypeMenu->Text());
  s.ColumnsRandom = FactorIsRandom(ColumnTypeMenu->Text());
  return s;
}

void TwoWayAnovaWindow::TwoWayAnova() {
  if (!ready_ || !DataSet) return;
  const TwoWayAnovaSettings settings = Settings();
  if (!BesideWork::WorkedBeside(*DataSet)) {
    // An earlier job still running would otherwise deliver its table later, through ShowComputed,
    // over this newer one.
    work_.Stop();
    Last = TwoWayAnova::Compute(*DataSet, settings);
    Show(Last);
    return;
  }
  // Till the table comes it shows none, rather than one of other choices.
  Last = {};
  // Show writes the captions from the result, so an emptied Last without these would blank both
  // labels while the work runs.
  Last.RowsCaption = settings.Rows + ":";
  Last.ColumnsCaption = settings.Columns + ":";
  Show(Last);
  // The work reads a copy of the response and the factors, whose variables
  // are numbered anew.
  work_.Start(std::make_shared<Work>(*DataSet, std::vector<String>{settings.Variable},
                                     std::vector<String>{settings.Rows, settings.Columns},
                                     [settings](const BesideWork::PartCopy& copy, const std::atomic<bool>*) {
                                       // Works from the copy and the captured settings alone,
                                       // never the controls, which may change meanwhile. Compute
                                       // finds the variables by name, so the numbers it returns
                                       // are the copy's and are turned back into the data's below.
                                       TwoWayAnovaResult r = TwoWayAnova::Compute(copy.Copied(), settings);
                                       r.VariableID = copy.DataNumber(false, r.VariableID);
                                       r.RowID = copy.DataNumber(true, r.RowID);
                                       r.ColumnID = copy.DataNumber(true, r.ColumnID);
                                       return r;
                                     }),
              true);
}

// Last is set before Show because FitSources tests Last.Message, not the result handed to Show.
void TwoWayAnovaWindow::ShowComputed(TwoWayAnovaResult& r) {
  Last = std::move(r);
  Show(Last);
}

void TwoWayAnovaWindow::Show(const TwoWayAnovaResult& result) {
  RowsText->SetText(result.RowsCaption);
  ColumnsText->SetText(result.ColumnsCaption);
  if (!result.Message.empty()) {
    // The columns share the list again, whatever a factor's name asked of them.
    ANOVABox->SetHorizontalScrollBar(false);
    ANOVABox->SetColumnWidths(kAnovaWidths);
    return ShowListMessage(*ANOVABox, result.Message);
  }
  ANOVABox->RemoveAllRows();
  // A balanced table has six rows, or five without "Error"; an unbalanced one has a single row of
  // one cell. An empty table leaves the list blank, as while work is under way.
  for (const std::vector<String>& row : result.Table) ANOVABox->AddRow(row);
  FitSources(true);
}

void TwoWayAnovaWindow::FitSources(bool widen) {
  // A message keeps the equal widths Show gave it, also when the window is resized.
  if (Last.Message.empty()) ModelBuilder::FitTermColumns(*this, {{ANOVABox, kAnovaWidths}}, widen);
}

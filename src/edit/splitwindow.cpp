/*
 * Drives the sheet that splits a numeric variable at a slider position and writes the outcome as a
 * new column. A choice of variable fills X, Grid is built from X, and ShowSplit works out the
 * counts from both, so the steps must run in that order. A large data set takes another path:
 * StartReading empties the display, a background job reads values and grid, and TakeRead puts them
 * in place. Slider moves reuse X and Grid without reading the data again.
 */
#include "edit/splitwindow.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "data/columnwriter.h"
#include "data/variablemenus.h"
#include "edit/editsheet.h"
#include "numerics/extraction.h"
#include "platform/controlrows.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"

void SplitWindow::BuildForm() {
  EditSheets::SetSheetStyle(*this, "Split Variable", 240, 260, false);
}

void SplitWindow::MakeControls() {
  using Platform::ControlKind;
  using Platform::TextAlign;
  const Platform::Anchors tl = Platform::kTopLeft;
  Platform::AddControls(*this, {
      {"StaticText2", ControlKind::Label, "Variable:", {5, 13, 95, 20}, tl, TextAlign::Right},
      {"VariableMenu", ControlKind::Menu, "", {112, 13, 108, 20}},
      {"StaticText1", ControlKind::Label, "Split Point:", {5, 45, 95, 20}, tl, TextAlign::Right},
      {"SplitSlider", ControlKind::Slider, "0|100|0", {112, 45, 108, 20}},
      {"SplitText", ControlKind::Label, "", {112, 73, 108, 20}, tl, TextAlign::Centre},
      {"StaticText4", ControlKind::Label, "High", {125, 113, 95, 20}, tl, TextAlign::Centre, true},
      {"StaticText3", ControlKind::Label, "Low", {20, 113, 95, 20}, tl, TextAlign::Centre, true},
      {"HighCountText", ControlKind::Label, "1", {125, 137, 95, 20}, tl, TextAlign::Centre, true},
      {"LowCountText", ControlKind::Label, "0", {20, 137, 95, 20}, tl, TextAlign::Centre, true},
      {"CreateButton", ControlKind::Button, "Create", {151, 220, 69, 20}},
      {"LowText", ControlKind::Label, "0.0%", {20, 161, 95, 20}, tl, TextAlign::Centre, true},
      {"HighText", ControlKind::Label, "100.0%", {125, 161, 95, 20}, tl, TextAlign::Centre, true},
      {"Separator1", ControlKind::Rule, "", {20, 105, 200, 4}},
      {"Separator2", ControlKind::Rule, "", {20, 194, 200, 4}},
      {"PushButton1", ControlKind::Button, "Cancel", {20, 220, 69, 20}},
  });
  SplitSlider = Platform::Built<Platform::SliderBar>(*this, "SplitSlider");
  SplitSlider->SetSteps(1, 20);
  StaticText2 = Platform::Built<Platform::TextLabel>(*this, "StaticText2");
  VariableMenu = Platform::Built<Platform::ChoiceMenu>(*this, "VariableMenu");
  StaticText1 = Platform::Built<Platform::TextLabel>(*this, "StaticText1");
  SplitText = Platform::Built<Platform::TextLabel>(*this, "SplitText");
  StaticText4 = Platform::Built<Platform::TextLabel>(*this, "StaticText4");
  StaticText3 = Platform::Built<Platform::TextLabel>(*this, "StaticText3");
  HighCountText = Platform::Built<Platform::TextLabel>(*this, "HighCountText");
  LowCountText = Platform::Built<Platform::TextLabel>(*this, "LowCountText");
  CreateButton = Platform::Built<Platform::CommandButton>(*this, "CreateButton");
  LowText = Platform::Built<Platform::TextLabel>(*this, "LowText");
  HighText = Platform::Built<Platform::TextLabel>(*this, "HighText");
  PushButton1 = Platform::Built<Platform::CommandButton>(*this, "PushButton1");
  // Cancel is an ordinary button here: Escape does not press it.
  CreateButton->SetRole(Platform::CommandButton::Role::Default);
  VariableMenu->OnChange = [this] { VariableMenu_Change(); };
  SplitSlider->OnValueChange = [this] { ShowSplit(); };
  CreateButton->OnAction = [this] { CreateButton_Action(); };
  PushButton1->OnAction = [this] { Close(); };
}

void SplitWindow::OnOpened() { VariableMenus::AddContinuousMenu(*DataSet, *VariableMenu); }

void SplitWindow::UpdateWindow() { VariableMenu_Change(); }

void SplitWindow::VariableMenu_Change() {
  if (!DataSet) return Close();  // the data window has gone
  const String variable = Settings().Variable;
  // An unknown name, for which ContinuousID gives no positive number, stays on the direct path,
  // where GetData leaves X without values.
  if (BesideWork::WorkedBeside(*DataSet) && DataSet->ContinuousID(variable) > 0) return StartReading(variable);
  // A reading still under way for an earlier choice would otherwise end in TakeRead and replace
  // the values read here.
  work_.Stop();
  GetData();
  SplitPoints();
  ShowSplit();
}

// point_ is saved only when no reading is under way, because a running one has already set the
// slider's maximum to 0. With the slider at 30 and two quick changes of variable, the first call
// saves 30 and the second leaves it alone.
void SplitWindow::StartReading(const String& variable) {
  // Till the values come there is no grid: no point, no counts, no Create.
  // The slider's place is taken up again on the new grid, as it is when
  // the values are read at once.
  if (!work_.Running()) point_ = SplitSlider->Value();
  // Slot 0 is unused, so a vector of one element means no values. X and Grid are emptied before
  // the slider is touched, since its change handler, ShowSplit, reads both.
  X.assign(1, 0.0);
  Grid = SplitGrid();
  SplitSlider->SetMaximum(0);
  ShowSplit();
  work_.Start(std::make_shared<Work>(*DataSet, std::vector<String>{variable}, std::vector<String>{},
                                     [](const BesideWork::PartCopy& copy, const std::atomic<bool>*) {
                                       // The function captures nothing of the window and fills its
                                       // own Read, so X and Grid stay untouched until TakeRead.
                                       Read read;
                                       // The copy was asked for one numeric variable only, hence
                                       // number 1 here, whatever its number in the full data set.
                                       Numerics::NumericalData(copy.Copied(), 1, read.X, "");
                                       read.Grid = SplitGrid::Of(read.X);
                                       return read;
                                     }),
              true);
}

void SplitWindow::TakeRead(Read& read) {
  X = std::move(read.X);
  Grid = read.Grid;
  SplitSlider->SetMaximum(Grid.Empty ? 0 : Grid.Count);
  // The maximum is set first because the clamp reads it back: a saved place of 80 on a grid whose
  // Count is 60 becomes 60, and on an empty grid 0.
  SplitSlider->SetValue(std::min(point_, SplitSlider->Maximum()));
  ShowSplit();
}

SplitSettings SplitWindow::Settings() const {
  Platform::NotInPaint("SplitWindow::Settings");
  return {VariableMenu->Text(), SplitSlider->Value()};
}

void SplitWindow::GetData() {
  const Integer v = DataSet->ContinuousID(Settings().Variable);
  if (v > 0) Numerics::NumericalData(*DataSet, v, X, "");
  else X.assign(1, 0.0);
}

void SplitWindow::SplitPoints() {
  Grid = SplitGrid::Of(X);
  SplitSlider->SetMaximum(Grid.Empty ? 0 : Grid.Count);
}

void SplitWindow::ShowSplit() { Show(Split::Compute(X, Grid, Settings())); }

void SplitWindow::Show(const SplitResult& result) {
  CreateButton->SetEnabled(result.Made);
  if (!result.Made) {
    SplitText->SetText("");
    for (Platform::TextLabel* label : {LowCountText, LowText, HighCountText, HighText}) label->SetText("");
    return;
  }
  SplitText->SetText(result.PointText);
  HighCountText->SetText(std::to_string(result.High));
  LowCountText->SetText(std::to_string(result.Low));
  HighText->SetText(result.HighShare);
  LowText->SetText(result.LowShare);
}

void SplitWindow::CreateButton_Action() {
  if (!DataSet) return Close();  // the data window has gone
  if (Grid.Empty) return;
  const SplitSettings settings = Settings();
  // The escape is the "at or above" sign: "Age" with the point text "40" gives "Age ≥ 40".
  const String name = settings.Variable + " \u2265 " + Grid.PointText(settings.Point);
  const Double s = Grid.Point(settings.Point);
  const Integer v = DataSet->ContinuousID(settings.Variable);
  // Writing a column of millions of cells holds the main thread for
  // seconds: the pointer says the sheet is at work till it is done.
  ShowWorking(true);
  // Each cell told from its value as it is written, on whichever thread
  // writes it: ten million texts made first would take the main thread as
  // long again.
  DataWindow& data = *DataSet;
  const Integer count = v > 0 ? data.Observations : 0;
  // Reads the data set rather than X, which has only the slice's values. With s at 40, a cell of
  // 40 gives "Yes", 39.9 gives "No" and a missing one an empty text. The views point at string
  // literals, so they stay valid after the call returns.
  const auto cellOf = [&data, v, s](Integer i) -> std::string_view {
    if (!data.PresentCell(v, i)) return {};
    return data.ValueCell(v, i) >= s ? "Yes" : "No";
  };
  // On false the sheet stays open with its choices and only the working pointer is taken off.
  if (!EditSheets::AddColumnOf(data, name, count, cellOf)) return ShowWorking(false);
  Close();
}

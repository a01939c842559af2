/*
 * Runs the sheet that picks a variable and a transformation and adds the result to the data set. A
 * choice of variable refills the transformation menu, whose own change handler shows or hides the
 * censoring controls. CreateButton_Action reads the menus into a settings value and either
 * computes on the spot or starts a background job; both ways end in Write. A change in either menu
 * stops the job, so that no column is written for a choice the user has left.
 */
#include "edit/transformwindow.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "data/variablemenus.h"
#include "edit/editsheet.h"
#include "platform/alerts.h"
#include "platform/controlrows.h"
#include "platform/paintguard.h"

void TransformWindow::BuildForm() { EditSheets::SetSheetStyle(*this, "Transform", 260, 160, false); }

void TransformWindow::MakeControls() {
  using Platform::ControlKind;
  using Platform::TextAlign;
  Platform::AddControls(*this, {
      {"StaticText2", ControlKind::Label, "Variable:", {25, 13, 95, 20}, Platform::kTopLeft, TextAlign::Right},
      {"XMenu", ControlKind::Menu, "", {132, 13, 108, 20}},
      {"StaticText3", ControlKind::Label, "Transformation:", {9, 45, 111, 20}, Platform::kTopLeft, TextAlign::Right},
      {"TMenu", ControlKind::Menu, "", {132, 45, 108, 20}},
      {"CensoringText", ControlKind::Label, "Censored:", {9, 78, 111, 20}, Platform::kTopLeft, TextAlign::Right,
       false, {}, true},
      {"CensoringMenu", ControlKind::Menu, "None", {132, 78, 108, 20}, Platform::kTopLeft, TextAlign::Default,
       false, {}, true},
      {"PushButton1", ControlKind::Button, "Cancel", {20, 120, 100, 20}},
      {"CreateButton", ControlKind::Button, "Transform", {140, 120, 100, 20}},
  });
  StaticText2 = Platform::Built<Platform::TextLabel>(*this, "StaticText2");
  XMenu = Platform::Built<Platform::ChoiceMenu>(*this, "XMenu");
  StaticText3 = Platform::Built<Platform::TextLabel>(*this, "StaticText3");
  TMenu = Platform::Built<Platform::ChoiceMenu>(*this, "TMenu");
  CensoringText = Platform::Built<Platform::TextLabel>(*this, "CensoringText");
  CensoringMenu = Platform::Built<Platform::ChoiceMenu>(*this, "CensoringMenu");
  PushButton1 = Platform::Built<Platform::CommandButton>(*this, "PushButton1");
  CreateButton = Platform::Built<Platform::CommandButton>(*this, "CreateButton");
  PushButton1->SetRole(Platform::CommandButton::Role::Cancel);
  CreateButton->SetRole(Platform::CommandButton::Role::Default);
  XMenu->OnChange = [this] { XMenu_Change(); };
  TMenu->OnChange = [this] { TMenu_Change(); };
  PushButton1->OnAction = [this] { Close(); };
  CreateButton->OnAction = [this] { CreateButton_Action(); };
}

void TransformWindow::OnOpened() {
  VariableMenus::AddVariableMenu(*DataSet, *XMenu);
  for (const String& name : DataSet->BinaryMenuItems()) CensoringMenu->AddRow(name);
  CensoringMenu->SetSelectedIndex(0);
}

void TransformWindow::XMenu_Change() {
  // Stopped before anything else, even the check for a closed data window, so that the job does
  // not outlive the choice it was started for.
  work_.Stop();
  if (!DataSet) return Close();  // the data window has gone
  TMenu->RemoveAllRows();
  const bool categorical = DataSet->IsCategorical(XMenu->Text());
  for (const String& name : categorical ? Transforms::CategoricalNames() : Transforms::NumericNames())
    TMenu->AddRow(name);
  TMenu->SetSelectedIndex(categorical ? Transforms::kCategoricalDefault : Transforms::kNumericDefault);
}

void TransformWindow::TMenu_Change() {
  work_.Stop();
  // The menu has no row while XMenu_Change refills it.
  const bool reliability =
      TMenu->SelectedIndex() >= 0 && Settings().Transform == Transforms::Transformation::Reliability;
  CensoringText->SetVisible(reliability);
  CensoringMenu->SetVisible(reliability);
}

// Needs a selected row in TMenu: TransformationFromText throws std::invalid_argument on a text
// that names no transformation, as an empty one does.
Transforms::TransformSettings TransformWindow::Settings() const {
  Platform::NotInPaint("TransformWindow::Settings");
  return {XMenu->Text(), Transforms::TransformationFromText(TMenu->Text())};
}

// Also handed to work_ as a callback, so it can run without a click and checks its conditions
// afresh each time.
void TransformWindow::CreateButton_Action() {
  if (!DataSet) return Close();  // the data window has gone
  // Must come before Settings, which would throw on an empty menu.
  if (TMenu->SelectedIndex() < 0) return Close();  // no variable, nothing to transform
  const Transforms::TransformSettings settings = Settings();
  if (settings.Transform == Transforms::Transformation::Reliability) {
    Platform::ShowAlert("The Reliability transformation is not available.");
    return Close();
  }
  // An unknown variable takes the direct way, where Compute returns a column with Written false
  // and Write just closes.
  if (BesideWork::WorkedBeside(*DataSet) && DataSet->VariableID(settings.Variable) > 0)
    return StartComputing(settings);
  Write(settings, Transforms::Compute(*DataSet, settings));
}

void TransformWindow::StartComputing(const Transforms::TransformSettings& settings) {
  // The job hands back only a column; Write also needs the variable and transformation for the
  // heading, so they are kept from the start and not read from the menus again.
  settings_ = settings;
  const bool categorical = DataSet->IsCategorical(settings.Variable);
  const std::vector<String> names{settings.Variable};
  // The first list names numeric variables and the second categorical ones; the single name goes
  // into just one of them, so only that variable is asked for.
  work_.Start(std::make_shared<Work>(*DataSet, categorical ? std::vector<String>{} : names,
                                     categorical ? names : std::vector<String>{},
                                     [settings](const BesideWork::PartCopy& copy, const std::atomic<bool>*) {
                                       // The same function as on the direct path, given the copied
                                       // data and its own copy of the settings, so it reads no
                                       // controls.
                                       return Transforms::Compute(copy.Copied(), settings);
                                     }),
              true);
}

void TransformWindow::Write(const Transforms::TransformSettings& settings, const Transforms::Column& column) {
  if (!DataSet) return Close();  // the data window has gone
  if (!column.Written) return Close();
  const String heading = Transforms::Heading(settings.Transform, settings.Variable);
  // Writing a column of millions of cells holds the main thread for
  // seconds: the pointer goes on saying the sheet is at work till it is done.
  ShowWorking(true);
  // Cancelled when the user would not write over a column of the data.
  if (!EditSheets::AddColumn(*DataSet, heading, column.Cells)) return ShowWorking(false);
  // Told after the column is in place. For a heading "Exp(Dose)", one such value reads "Exp(Dose):
  // 1 value has" and three read "Exp(Dose): 3 values have".
  if (column.NotFinite > 0)
    Platform::ShowAlert(heading + ": " + std::to_string(column.NotFinite) +
                        (column.NotFinite == 1 ? " value has" : " values have") +
                        " no finite result; those cells are left empty.");
  Close();
}

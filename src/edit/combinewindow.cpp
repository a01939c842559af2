/*
 * Builds the sheet that asks for X, Y and an operation, and turns the choice into a new column of
 * the data set. The button's action reads the menus once, then either computes at once or starts a
 * job on copied variables; both ways end in Write. The data window can go while the sheet stands,
 * so both test DataSet first.
 */
#include "edit/combinewindow.h"

#include <atomic>
#include <memory>
#include <vector>

#include "data/variablemenus.h"
#include "edit/editsheet.h"
#include "platform/controlrows.h"
#include "platform/paintguard.h"

void CalculateWindow::BuildForm() { EditSheets::SetSheetStyle(*this, "Combine", 260, 160, true); }

void CalculateWindow::MakeControls() {
  using Platform::ControlKind;
  using Platform::TextAlign;
  // The rows of CombineMenu must be texts that Combine::OperationFromText knows, since Settings
  // passes it the chosen one and an unknown text throws.
  Platform::AddControls(*this, {
      {"StaticText2", ControlKind::Label, "X:", {25, 13, 95, 20}, Platform::kTopLeft, TextAlign::Right},
      {"XMenu", ControlKind::Menu, "", {132, 13, 108, 20}},
      {"YMenu", ControlKind::Menu, "", {132, 45, 108, 20}},
      {"StaticText1", ControlKind::Label, "Y:", {25, 45, 95, 20}, Platform::kTopLeft, TextAlign::Right},
      {"CreateButton", ControlKind::Button, "Combine", {140, 120, 100, 20}},
      {"StaticText3", ControlKind::Label, "Calculate:", {25, 77, 95, 20}, Platform::kTopLeft, TextAlign::Right},
      {"CombineMenu", ControlKind::Menu, "X-Y|X/Y|X+Y|X*Y", {132, 77, 108, 20}},
      {"PushButton1", ControlKind::Button, "Cancel", {20, 120, 100, 20}},
  });
  StaticText2 = Platform::Built<Platform::TextLabel>(*this, "StaticText2");
  XMenu = Platform::Built<Platform::ChoiceMenu>(*this, "XMenu");
  YMenu = Platform::Built<Platform::ChoiceMenu>(*this, "YMenu");
  StaticText1 = Platform::Built<Platform::TextLabel>(*this, "StaticText1");
  CreateButton = Platform::Built<Platform::CommandButton>(*this, "CreateButton");
  StaticText3 = Platform::Built<Platform::TextLabel>(*this, "StaticText3");
  CombineMenu = Platform::Built<Platform::ChoiceMenu>(*this, "CombineMenu");
  PushButton1 = Platform::Built<Platform::CommandButton>(*this, "PushButton1");
  CreateButton->SetRole(Platform::CommandButton::Role::Default);
  PushButton1->SetRole(Platform::CommandButton::Role::Cancel);
  CreateButton->OnAction = [this] { CreateButton_Action(); };
  PushButton1->OnAction = [this] { Close(); };
  // A running job holds the settings it was started with, so a new choice stops it before a column
  // for the old one is written.
  for (Platform::ChoiceMenu* menu : {XMenu, YMenu, CombineMenu}) menu->OnChange = [this] { work_.Stop(); };
}

void CalculateWindow::OnOpened() {
  VariableMenus::AddContinuousMenu(*DataSet, *XMenu);
  VariableMenus::AddContinuousMenu(*DataSet, *YMenu);
  // Y starts on the variable after X (the first after the last).
  const Integer next = XMenu->SelectedIndex() + 1;
  // With three variables and X on row 2, next is 3, which is no row, so Y goes to 0. A single
  // variable serves as both X and Y.
  YMenu->SetSelectedIndex(next < XMenu->RowCount() ? next : 0);
}

CombineSettings CalculateWindow::Settings() const {
  Platform::NotInPaint("CalculateWindow::Settings");
  return {XMenu->Text(), Combine::OperationFromText(CombineMenu->Text()), YMenu->Text()};
}

void CalculateWindow::CreateButton_Action() {
  if (!DataSet) return Close();  // the data window has gone
  const CombineSettings settings = Settings();
  if (!BesideWork::WorkedBeside(*DataSet)) return Write(Combine::Compute(*DataSet, settings));
  std::vector<String> names{settings.X};
  // Compute looks up X and Y by name, so one copy serves both when they are the same.
  if (settings.Y != settings.X) names.push_back(settings.Y);
  work_.Start(std::make_shared<Work>(*DataSet, names, std::vector<String>{},
                                     [settings](const BesideWork::PartCopy& copy, const std::atomic<bool>*) {
                                       // The settings are captured by value and the cells come
                                       // from the copy, so the computation reads neither the menus
                                       // nor the live data set.
                                       return Combine::Compute(copy.Copied(), settings);
                                     }),
              true);
}

void CalculateWindow::Write(const CombineResult& column) {
  if (!DataSet) return Close();  // the data window has gone
  // Writing a column of millions of cells holds the main thread for
  // seconds: the pointer goes on saying the sheet is at work till it is done.
  ShowWorking(true);
  // When the user cancels the question about replacing a column, the sheet stays open for another
  // choice.
  if (!EditSheets::AddColumn(*DataSet, column.Heading, column.Cells)) return ShowWorking(false);
  Close();
}

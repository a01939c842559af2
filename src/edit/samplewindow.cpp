/*
 * Puts up the sheet's controls and turns a press of Sample into a new data window along one of two
 * paths. PushButton1_Action reads the controls once and checks the size, then either draws and
 * builds the table within the press or hands the draw to work_, whose finished window arrives
 * later through the other Open. Both paths close the sheet and take the title from title_, which
 * must be set before either begins.
 */
#include "edit/samplewindow.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "data/datatablewindow.h"
#include "edit/editsheet.h"
#include "platform/alerts.h"
#include "platform/controlrows.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"

void SampleWindow::BuildForm() { EditSheets::SetSheetStyle(*this, "Sample", 240, 150, false); }

void SampleWindow::MakeControls() {
  using Platform::ControlKind;
  using Platform::TextAlign;
  Platform::AddControls(*this, {
      {"SizeMenu", ControlKind::Menu, "", {112, 20, 108, 20}},
      {"StaticText1", ControlKind::Label, "Sample size:", {2, 20, 98, 20}, Platform::kTopLeft, TextAlign::Right},
      {"PushButton1", ControlKind::Button, "Sample", {140, 110, 80, 20}},
      {"ReplacementBox", ControlKind::Tick, "With Replacement", {21, 52, 199, 20}, Platform::kTopLeft, {}, true},
      {"PushButton2", ControlKind::Button, "Cancel", {21, 110, 80, 20}},
  });
  ReplacementBox = Platform::Built<Platform::TickBox>(*this, "ReplacementBox");
  SizeMenu = Platform::Built<Platform::ChoiceMenu>(*this, "SizeMenu");
  StaticText1 = Platform::Built<Platform::TextLabel>(*this, "StaticText1");
  PushButton1 = Platform::Built<Platform::CommandButton>(*this, "PushButton1");
  PushButton2 = Platform::Built<Platform::CommandButton>(*this, "PushButton2");
  PushButton1->SetRole(Platform::CommandButton::Role::Default);
  PushButton2->SetRole(Platform::CommandButton::Role::Cancel);
  PushButton1->OnAction = [this] { PushButton1_Action(); };
  PushButton2->OnAction = [this] { Close(); };
  // A sample under way was started with the old size, and no new one starts until the next press.
  SizeMenu->OnChange = [this] { work_.Stop(); };
  ReplacementBox->OnAction = [this] { work_.Stop(); };
}

std::vector<Integer> SampleWindow::Sizes(Integer observations) {
  // The count is sorted in among the fixed sizes: 18 observations place 18 between 16 and 20,
  // while 20 observations list 20 twice. Sizes above the count stay on offer, since drawing with
  // replacement can use them.
  std::vector<Integer> sizes = {4, 9, 10, 16, 20, 25, 30, 50, 100, observations};
  std::stable_sort(sizes.begin(), sizes.end());
  return sizes;
}

void SampleWindow::OnOpened() {
  for (const Integer size : Sizes(DataSet->Observations)) SizeMenu->AddRow(std::to_string(size));
  SizeMenu->SetSelectedIndex(0);
}

std::vector<Integer> SampleWindow::DrawRows(Integer rows, Integer n, bool replacement) {
  Sample::RowDraw draw(rows, n, replacement);
  draw.Step(std::numeric_limits<Integer>::max());
  return draw.TakeRows();
}

SampleSettings SampleWindow::Settings() const {
  Platform::NotInPaint("SampleWindow::Settings");
  SampleSettings s;
  s.SizeText = SizeMenu->Text();
  s.Size = static_cast<Integer>(Platform::TextToNumber(s.SizeText));
  s.Replacement = ReplacementBox->Value();
  return s;
}

void SampleWindow::PushButton1_Action() {
  if (!DataSet) return Close();  // the data window has gone
  const SampleSettings settings = Settings();
  const Integer rows = DataSet->DataBox().RowCount();
  const Integer n = settings.Size;
  const bool replacement = settings.Replacement;
  // Equality passes: 10 rows still give a sample of 10, each row once, but 16 from 10 rows is
  // refused unless rows may repeat.
  if (!replacement && n > rows) {
    Platform::ShowAlert("Cannot sample " + settings.SizeText + " without replacement from " + std::to_string(rows) +
                        ".");
    return Close();
  }
  title_ = "Sample from " + DataSet->Title;
  if (BesideWork::WorkedBeside(*DataSet))
    return work_.Start(std::make_shared<Sample::Work>(*DataSet, n, replacement, true), true);
  Open(EditSheets::TableOfRows(DataSet->DataBox(), DrawRows(rows, n, replacement)));
}

void SampleWindow::Open(CellTable table) {
  // Counted in its own statement because the table is moved in the call below, where the order of
  // evaluating arguments is unspecified.
  const Integer columns = table.ColumnCount();
  const String title = title_;
  Close();
  // The new data window becomes the front data set.
  OpenDataWindow(std::move(table), columns, title);
}

void SampleWindow::Open(std::unique_ptr<DataWindow> filled) {
  const String title = title_;
  Close();
  OpenDataWindow(std::move(filled), title);
}

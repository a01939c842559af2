/*
 * Builds a small dialog over an open data set, reads its menus into a settings struct and hands
 * that to the sampling computation. The controls are created first, then opening fills both
 * variable menus and fits the sheet's width to them. Generate moves a successful result into a new
 * data window and closes the sheet; a failed one leaves the sheet up with a message. Without a
 * data set the menus get no variables and Generate merely closes.
 */
#include "learn/samplingwindow.h"

#include <algorithm>

#include "data/datatablewindow.h"
#include "data/datawindowshell.h"
#include "data/variablemenus.h"
#include "platform/alerts.h"
#include "platform/checked.h"
#include "platform/controlrows.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"
#include "platform/window.h"

SamplingVariability::SamplingVariability(DataWindow& data) : DataSetWindow(data, 0) {}

void SamplingVariability::BuildForm() {
  Platform::WindowStyle style;
  style.Kind = Platform::WindowKind::Sheet;
  style.Resizable = false;
  style.MaximiseButton = false;
  SetStyle(style);
  SetTitle("Sampling Variability");
  SetSize(240, 190);
}

void SamplingVariability::MakeControls() {
  using Platform::Built;
  using Platform::ControlKind;
  using Platform::TextAlign;
  // The names here are the keys by which the Built calls below find the controls, so a renamed row
  // needs the same change there. Settings parses the text of the chosen SampleMenu row, which must
  // therefore stay a plain number.
  Platform::AddControls(*this, {
      {"VariableMenu", ControlKind::Menu, "", {106, 13, 108, 20}},
      {"StaticText4", ControlKind::Label, "Response:", {20, 13, 75, 20}, Platform::kTopLeft, TextAlign::Right},
      {"SampleMenu", ControlKind::Menu, "4|9|16|25|100", {106, 91, 108, 20}},
      {"StaticText1", ControlKind::Label, "Sample Size:", {7, 91, 88, 20}, Platform::kTopLeft, TextAlign::Right},
      {"GenerateButton", ControlKind::Button, "Generate", {134, 150, 80, 20}},
      {"StaticText3", ControlKind::Label, "Predictor:", {20, 45, 75, 20}, Platform::kTopLeft, TextAlign::Right},
      {"PredictorMenu", ControlKind::Menu, "None", {106, 45, 108, 20}},
      {"PushButton1", ControlKind::Button, "Cancel", {20, 150, 80, 20}},
  });
  VariableMenu = Built<Platform::ChoiceMenu>(*this, "VariableMenu");
  StaticText4 = Built<Platform::TextLabel>(*this, "StaticText4");
  SampleMenu = Built<Platform::ChoiceMenu>(*this, "SampleMenu");
  StaticText1 = Built<Platform::TextLabel>(*this, "StaticText1");
  GenerateButton = Built<Platform::CommandButton>(*this, "GenerateButton");
  StaticText3 = Built<Platform::TextLabel>(*this, "StaticText3");
  PredictorMenu = Built<Platform::ChoiceMenu>(*this, "PredictorMenu");
  PushButton1 = Built<Platform::CommandButton>(*this, "PushButton1");
  GenerateButton->SetRole(Platform::CommandButton::Role::Default);
  PushButton1->SetRole(Platform::CommandButton::Role::Cancel);
  GenerateButton->OnAction = [this] { GenerateButton_Action(); };
  PushButton1->OnAction = [this] { PushButton1_Action(); };
}

void SamplingVariability::OnOpened() {
  if (!DataSet) return;
  VariableMenus::AddVariableMenu(*DataSet, *VariableMenu);
  VariableMenus::AddVariableMenu(*DataSet, *PredictorMenu);
  // Must follow the filling of the menus, because it measures their rows.
  WidenForMenus();
}

void SamplingVariability::WidenForMenus() {
  // The menus share a column: the wider sheet widens both.
  double lack = 0;
  // Starting from zero means that menus already wide enough ask for nothing. With a menu 108 wide
  // and rows needing 150.5, the lack is 42.5 and the sheet grows by 43, from 240 to 283, if the
  // screen has room.
  for (const Platform::ChoiceMenu* menu : {VariableMenu, PredictorMenu})
    lack = std::max(lack, menu->RowsWidth() - menu->Width());
  const double room = Platform::MainScreen().Available.Width - Frame().Width;
  const Integer wider = Platform::CeilToInteger(std::min(lack, room));
  // A sheet already as wide as the screen gives a room of zero or less, and is left alone rather
  // than shrunk.
  if (wider > 0) SetSize(Width() + wider, Height());
}

Learn::SamplingSettings SamplingVariability::Settings() const {
  Platform::NotInPaint("SamplingVariability::Settings");
  Learn::SamplingSettings s;
  s.Response = VariableMenu->Text();
  // Row 0 is "None": no predictor (a variable named "None" below it is one).
  s.Predictor = PredictorMenu->SelectedIndex() > 0 ? PredictorMenu->Text() : String();
  s.SampleSize = static_cast<Integer>(Platform::TextToNumber(SampleMenu->Text()));
  return s;
}

void SamplingVariability::GenerateButton_Action() {
  if (!DataSet) return Close();
  Learn::SamplingResult result = Learn::Sampling::Compute(*DataSet, Settings());
  if (!result.Made) {
    // The sheet stays open for another choice.
    Platform::ShowAlert(result.Message);
    return;
  }
  // The new window keeps its initial size: its width is not fitted to the columns.
  DataWindow* made = NewDataWindow();
  // Only the table is moved out of the result; its title and original variables are separate
  // members and can still be read afterwards. The table goes in before the observations are set
  // and the variables classified.
  made->SetTable(std::move(result.Table));
  made->SetTitle(result.Title);
  made->OriginalVariables = result.OriginalVariables;
  made->SetObservations();
  made->ClassifyVariables();
  DataWindowShell::Current().ChangeFrontDataWindow(made);
  Close();
}

void SamplingVariability::PushButton1_Action() { Close(); }

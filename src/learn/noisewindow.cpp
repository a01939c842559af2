/*
 * Lets the user choose a length, colour and method of noise, and opens the result as a table of
 * notes in a new data window. The colour decides which methods are offered, so ShowMethods refills
 * the method menu on opening and at each colour change. Generate reads the controls once through
 * Settings, makes one series for the durations and another for the pitches, and passes both to
 * CreateDataWindow. The menu texts are also the names the noise parsers accept, so the two must
 * stay in step.
 */
#include "learn/noisewindow.h"

#include "data/celltable.h"
#include "data/datatablewindow.h"
#include "learn/noise.h"
#include "numerics/stringroutines.h"
#include "platform/controlrows.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"
#include "platform/text.h"

void NoiseWindow::BuildForm() { FixedForm("Noise", 300, 230); }

void NoiseWindow::MakeControls() {
  using Platform::Built;
  using Platform::ControlKind;
  const auto right = Platform::TextAlign::Right;
  const auto topLeft = Platform::kTopLeft;
  Platform::AddControls(*this, {
      {"VariableField", ControlKind::Field, "", {101, 14, 174, 22}},
      {"SampleMenu", ControlKind::Menu, "8|16|32|64|128|256|512|1024", {101, 47, 98, 20}},
      {"ColourMenu", ControlKind::Menu, "White|Pink|Brown", {101, 79, 98, 20}},
      {"GenerateButton", ControlKind::Button, "Generate", {103, 190, 95, 20}},
      {"DiceCheck", ControlKind::Tick, "Use Dice", {101, 143, 100, 20}},
      {"MethodMenu", ControlKind::Menu, "", {101, 111, 174, 20}},
      {"StaticText1", ControlKind::Label, "Name:", {26, 15, 63, 20}, topLeft, right},
      {"StaticText3", ControlKind::Label, "Notes:", {7, 47, 82, 20}, topLeft, right},
      {"StaticText2", ControlKind::Label, "Colour:", {7, 79, 82, 20}, topLeft, right},
      {"StaticText4", ControlKind::Label, "Method:", {7, 111, 82, 20}, topLeft, right},
  });
  DiceCheck = Built<Platform::TickBox>(*this, "DiceCheck");
  VariableField = Built<Platform::EntryField>(*this, "VariableField");
  StaticText1 = Built<Platform::TextLabel>(*this, "StaticText1");
  StaticText3 = Built<Platform::TextLabel>(*this, "StaticText3");
  SampleMenu = Built<Platform::ChoiceMenu>(*this, "SampleMenu");
  StaticText2 = Built<Platform::TextLabel>(*this, "StaticText2");
  ColourMenu = Built<Platform::ChoiceMenu>(*this, "ColourMenu");
  GenerateButton = Built<Platform::CommandButton>(*this, "GenerateButton");
  MethodMenu = Built<Platform::ChoiceMenu>(*this, "MethodMenu");
  StaticText4 = Built<Platform::TextLabel>(*this, "StaticText4");
  SampleMenu->SetSelectedIndex(2);  // "32"
  ColourMenu->OnChange = [this] { ShowMethods(); };
  GenerateButton->OnAction = [this] { GenerateButton_Action(); };
}

// MethodMenu is built without rows, so it has to be filled for the starting colour here.
void NoiseWindow::OnOpened() { ShowMethods(); }

void NoiseWindow::ShowMethods() {
  MethodMenu->RemoveAllRows();
  // Enabled first for every colour, so that leaving Brown gives the box back; only the branch
  // below turns it off again.
  DiceCheck->SetEnabled(true);
  const Learn::NoiseColour colour = Learn::NoiseColourFromText(ColourMenu->Text());
  for (Learn::NoiseMethod method : Learn::NoiseMethods(colour)) MethodMenu->AddRow(Learn::NoiseMethodText(method));
  // Neither brown method looks at the dice setting. The tick is cleared as well as disabled
  // because CreateDataWindow would otherwise write the fractional values of "Continuous" as whole
  // numbers.
  if (colour == Learn::NoiseColour::Brown) {
    DiceCheck->SetValue(false);
    DiceCheck->SetEnabled(false);
  }
  MethodMenu->SetSelectedIndex(0);
}

NoiseSettings NoiseWindow::Settings() const {
  Platform::NotInPaint("NoiseWindow::Settings");
  // The menu starts at 8 = 2^3 and doubles at each row, so index + 3 is the exponent: "32" at
  // index 2 gives 5, and "1024" at index 7 gives 10. A change to the menu's rows must keep this
  // pattern.
  return {SampleMenu->SelectedIndex() + 3, Learn::NoiseColourFromText(ColourMenu->Text()),
          Learn::NoiseMethodFromText(MethodMenu->Text()), DiceCheck->Value()};
}

void NoiseWindow::GenerateButton_Action() {
  const NoiseSettings s = Settings();
  // Two separate calls with the same settings give series of equal length but with their own
  // draws.
  const std::vector<double> durations = Learn::NoiseSeries(s.Colour, s.Method, s.Dice, s.Rows);
  const std::vector<double> pitches = Learn::NoiseSeries(s.Colour, s.Method, s.Dice, s.Rows);
  CreateDataWindow(s, pitches, durations);
}

void NoiseWindow::CreateDataWindow(const NoiseSettings& settings, const std::vector<double>& pitches,
                                   const std::vector<double>& durations) {
  // "Discrete" needs its own test, since ShowMethods has cleared the dice tick for Brown.
  const bool whole = settings.Dice || settings.Method == Learn::NoiseMethod::Discrete;
  auto text = [whole](double v) { return whole ? Platform::FormatNumber(v, "-0") : StringRoutines::EasySigFigs(v); };
  CellTable table;
  table.SetColumnCount(3);
  table.SetHeading(0, "Note");
  table.SetHeading(1, "Pitch");
  table.SetHeading(2, "Duration");
  table.SetColumnWidths("80,80,80");
  // Element 0 of a series is unused, so a series of 32 notes has 33 elements and fills rows from i
  // = 1 to 32.
  for (std::size_t i = 1; i < pitches.size(); ++i) {
    // Read before the row is added, the count is the index of the new row: 0 for note 1.
    const Integer row = table.RowCount();
    table.AddRow(std::to_string(i));
    table.SetCell(row, 1, text(pitches[i]));
    // A duration series shorter than the pitches is filled up with 0.
    table.SetCell(row, 2, text(i < durations.size() ? durations[i] : 0));
  }
  OpenDataWindow(std::move(table), 3, Learn::NoiseColourText(settings.Colour) + " Noise");
}

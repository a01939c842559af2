/*
 * Lets the user choose a distribution on a tab, then draws a sample and opens it as a data set.
 * Generate takes one snapshot of the controls through Settings, and that same snapshot drives the
 * validation, the draw, the number format and the title, so they cannot disagree. A message in the
 * snapshot stops the run before anything is drawn. MakeTable stands apart: it is static and puts
 * the digit table on the clipboard without using any control.
 */
#include "learn/randomwindow.h"

#include "data/celltable.h"
#include "data/datatablewindow.h"
#include "numerics/descriptive.h"
#include "platform/alerts.h"
#include "platform/clipboard.h"
#include "platform/controlrows.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"

void RandomWindow::BuildForm() { FixedForm("Random Numbers", 450, 250); }

void RandomWindow::MakeControls() {
  using Platform::Built;
  using Platform::ControlKind;
  const auto right = Platform::TextAlign::Right;
  const auto topLeft = Platform::kTopLeft;
  // A row's last entry names the tab it belongs to, which is why rows of different tabs can take
  // the same place, as the Mean labels of Normal and Exponential do. IntegerBox sits on the
  // Uniform tab, yet its state is read whichever tab is shown.
  Platform::AddControls(*this, {
      {"StaticText1", ControlKind::Label, "Variable Name:", {26, 15, 100, 20}, topLeft, right},
      {"VariableField", ControlKind::Field, "", {138, 14, 174, 22}},
      {"DistributionPanel", ControlKind::Tabs, "Normal|Uniform|Exponential", {20, 48, 410, 140}},
      {"StaticText4", ControlKind::Label, "Mean:", {38, 95, 135, 20}, topLeft, right, false, "Normal"},
      {"NormalMean", ControlKind::Field, "", {185, 94, 80, 22}, topLeft, Platform::TextAlign::Default, false, "Normal"},
      {"StaticText5", ControlKind::Label, "Standard Deviation:", {29, 127, 144, 20}, topLeft, right, false, "Normal"},
      {"NormalStandardDeviation", ControlKind::Field, "", {185, 126, 80, 22}, topLeft, Platform::TextAlign::Default,
       false, "Normal"},
      {"StaticText6", ControlKind::Label, "Lower:", {38, 95, 80, 20}, topLeft, right, false, "Uniform"},
      {"LowerField", ControlKind::Field, "", {131, 94, 80, 22}, topLeft, Platform::TextAlign::Default, false, "Uniform"},
      {"StaticText7", ControlKind::Label, "Upper:", {38, 127, 80, 20}, topLeft, right, false, "Uniform"},
      {"UpperField", ControlKind::Field, "", {131, 126, 80, 22}, topLeft, Platform::TextAlign::Default, false, "Uniform"},
      {"StaticText8", ControlKind::Label, "Sum:", {242, 94, 70, 20}, topLeft, right, false, "Uniform"},
      {"SumMenu", ControlKind::Menu, "1|2|3|4|5|6|7|8|9|10", {324, 94, 80, 20}, topLeft,
       Platform::TextAlign::Default, false, "Uniform"},
      {"StaticText2", ControlKind::Label, "Mean:", {38, 95, 88, 20}, topLeft, right, false, "Exponential"},
      {"ExponentialMeanField", ControlKind::Field, "", {138, 94, 80, 22}, topLeft, Platform::TextAlign::Default,
       false, "Exponential"},
      {"StaticText3", ControlKind::Label, "Observations:", {26, 210, 100, 20}, topLeft,
       Platform::TextAlign::Centre},
      {"SampleMenu", ControlKind::Menu, "5|10|15|20|25|30|40|50|100|200|500|1000", {138, 210, 73, 20}},
      {"GenerateButton", ControlKind::Button, "Generate", {335, 210, 95, 20}},
      {"IntegerBox", ControlKind::Tick, "Integer", {131, 159, 80, 20}, topLeft, {}, false, "Uniform"},
  });
  // Each pointer is looked up by the name given in the rows above, so a control renamed there must
  // be renamed here too, and its type must match the row's kind. The lookups have to follow
  // AddControls, which creates the controls.
  IntegerBox = Built<Platform::TickBox>(*this, "IntegerBox");
  DistributionPanel = Built<Platform::TabStrip>(*this, "DistributionPanel");
  VariableField = Built<Platform::EntryField>(*this, "VariableField");
  StaticText1 = Built<Platform::TextLabel>(*this, "StaticText1");
  GenerateButton = Built<Platform::CommandButton>(*this, "GenerateButton");
  ExponentialMeanField = Built<Platform::EntryField>(*this, "ExponentialMeanField");
  StaticText2 = Built<Platform::TextLabel>(*this, "StaticText2");
  NormalMean = Built<Platform::EntryField>(*this, "NormalMean");
  StaticText4 = Built<Platform::TextLabel>(*this, "StaticText4");
  StaticText5 = Built<Platform::TextLabel>(*this, "StaticText5");
  NormalStandardDeviation = Built<Platform::EntryField>(*this, "NormalStandardDeviation");
  LowerField = Built<Platform::EntryField>(*this, "LowerField");
  UpperField = Built<Platform::EntryField>(*this, "UpperField");
  StaticText6 = Built<Platform::TextLabel>(*this, "StaticText6");
  StaticText7 = Built<Platform::TextLabel>(*this, "StaticText7");
  StaticText8 = Built<Platform::TextLabel>(*this, "StaticText8");
  SumMenu = Built<Platform::ChoiceMenu>(*this, "SumMenu");
  StaticText3 = Built<Platform::TextLabel>(*this, "StaticText3");
  SampleMenu = Built<Platform::ChoiceMenu>(*this, "SampleMenu");
  // Set last, since GenerateButton is null until its lookup above.
  GenerateButton->OnAction = [this] { GenerateButton_Action(); };
}

Learn::RandomSettings RandomWindow::Settings() const {
  Platform::NotInPaint("RandomWindow::Settings");
  using Platform::TextToNumber;
  Learn::RandomSettings s;
  // The distribution comes from the caption, not the tab's position. A tab caption changed in
  // MakeControls must also change in the table of randomnumbers.cpp, or the lookup throws.
  s.Distribution = Learn::RandomDistributionFromText(DistributionPanel->ShownCaption());
  // Tabs count from 0 in the order of their captions: Normal 0, Uniform 1, Exponential 2. The page
  // numbers passed to read below must follow that order.
  const Integer shown = DistributionPanel->Value();
  // A reference into s, so whatever read stores here is returned with the settings.
  String& message = s.Message;
  // A field of the shown tab, named by its caption, that is no number gives the message.
  auto read = [&](const Platform::EntryField& field, Integer page, const char* caption) {
    const Platform::TypedNumber number = Platform::ReadTypedNumber(field.Text(), 0, Platform::DecimalComma::Taken);
    // Fields of hidden tabs are read too, but bad text in them raises no message. Only the first
    // bad field is reported: if Lower and Upper both hold words, the message names Lower, because
    // it is read first.
    if (page == shown && !number.IsNumber() && message.empty()) message = String(caption) + ": " + number.Message;
    return number.Value;
  };
  // The count is the menu's text rather than its row, so choosing "20" gives 20 and the list can
  // be changed without touching this line.
  s.Count = static_cast<Integer>(TextToNumber(SampleMenu->Text()));
  s.Mean = read(*NormalMean, 0, "Mean");
  s.StandardDeviation = read(*NormalStandardDeviation, 0, "Standard Deviation");
  s.Lower = read(*LowerField, 1, "Lower");
  s.Upper = read(*UpperField, 1, "Upper");
  s.WholeNumbers = IntegerBox->Value();
  // Also taken from the text; the row number may differ from the number of draws.
  s.Sum = static_cast<Integer>(TextToNumber(SumMenu->Text()));
  s.ExponentialMean = read(*ExponentialMeanField, 2, "Mean");
  s.Heading = VariableField->Text();
  return s;
}

// Reads the controls once and refuses bad input before drawing, so a typing error opens no window.
void RandomWindow::GenerateButton_Action() {
  const Learn::RandomSettings settings = Settings();
  if (!settings.Message.empty()) {
    Platform::ShowAlert(settings.Message);
    return;
  }
  CreateDataWindow(settings, Learn::DrawSample(settings));
}

void RandomWindow::CreateDataWindow(const Learn::RandomSettings& settings, const std::vector<double>& values) {
  // Whole numbers whenever the box is ticked, whatever tab drew them.
  const String pattern =
      settings.WholeNumbers ? "-0" : Learn::SamplePattern(Numerics::StandardDeviation(values));
  // The data set is built as text in a single column headed by whatever stands in the variable
  // field, even when that is empty.
  CellTable table;
  table.SetColumnCount(1);
  table.SetHeading(0, settings.Heading);
  table.SetColumnWidths("100");
  // Starts at 1 because element 0 of a sample is only a placeholder. The cells receive text
  // already rounded to the pattern: with a standard deviation of 12.3 each value keeps one
  // decimal, and its further digits do not reach the data set.
  for (std::size_t i = 1; i < values.size(); ++i) table.AddRow(Platform::FormatNumber(values[i], pattern));
  // The table is moved into the new window and must not be used after this call. The title comes
  // from the settings, not from the tab, which keeps it true to the values drawn.
  OpenDataWindow(std::move(table), 1, Learn::RandomDistributionText(settings.Distribution));
}

void RandomWindow::MakeTable() { Platform::ClipboardSession().PutText(Learn::RandomDigitTable()); }

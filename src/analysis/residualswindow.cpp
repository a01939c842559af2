/*
 * Puts up the small sheet through which one type of fit or residual becomes a column of the data
 * table. An opener hands over a series, which the window keeps as its own until it closes. The
 * menu's text is parsed back into a ResidualType, and on Create that type and the series go
 * through StoredTexts to StoreColumn. The values themselves are worked out in
 * analysis/residualvalues.cpp; only the naming and the question before replacing a column are
 * settled here.
 */
#include "analysis/residualswindow.h"

#include <new>
#include <utility>
#include <vector>

#include "platform/alerts.h"
#include "platform/controlrows.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "platform/window.h"

ResidualsWindow::ResidualsWindow(DataWindow& data, ResidualSeries series)
    : DataSetWindow(data, 0), series_(std::move(series)) {}

void ResidualsWindow::BuildForm() {
  Platform::WindowStyle style;
  style.Kind = Platform::WindowKind::Sheet;
  style.Resizable = false;
  style.MinimiseButton = false;
  style.MaximiseButton = false;
  SetStyle(style);
  SetTitle("Residuals");
  SetSize(260, 151);
}

void ResidualsWindow::MakeControls() {
  using Platform::ControlKind;
  using Platform::TextAlign;
  // These entries are read back by ResidualTypeFromText, so each must stay one of the texts it
  // accepts; a renamed entry would make Settings throw.
  const char* types = series_.HasLeverage ? "Fits|Unstandardized|Standardized|Studentized"
                                          : "Fits|Unstandardized|Standardized";
  Platform::AddControls(*this, {
      {"NameField", ControlKind::Field, "", {90, 20, 150, 22}},
      {"StaticText1", ControlKind::Label, "Name:", {10, 21, 72, 20}, Platform::kTopLeft, TextAlign::Right},
      {"StaticText2", ControlKind::Label, "Type:", {10, 59, 72, 20}, Platform::kTopLeft, TextAlign::Right},
      {"TypeMenu", ControlKind::Menu, types, {90, 58, 150, 22}},
      {"CreateButton", ControlKind::Button, "Create", {150, 108, 90, 24}},
      {"PushButton1", ControlKind::Button, "Cancel", {20, 108, 90, 24}},
  });
  NameField = Platform::Built<Platform::EntryField>(*this, "NameField");
  StaticText1 = Platform::Built<Platform::TextLabel>(*this, "StaticText1");
  StaticText2 = Platform::Built<Platform::TextLabel>(*this, "StaticText2");
  TypeMenu = Platform::Built<Platform::ChoiceMenu>(*this, "TypeMenu");
  CreateButton = Platform::Built<Platform::CommandButton>(*this, "CreateButton");
  PushButton1 = Platform::Built<Platform::CommandButton>(*this, "PushButton1");
  // The index counts from 0, so 1 is the second entry.
  TypeMenu->SetSelectedIndex(1);  // "Unstandardized"
  CreateButton->SetRole(Platform::CommandButton::Role::Default);
  PushButton1->SetRole(Platform::CommandButton::Role::Cancel);
  TypeMenu->OnChange = [this] { TypeMenu_Change(); };
  CreateButton->OnAction = [this] { CreateButton_Action(); };
  PushButton1->OnAction = [this] { PushButton1_Action(); };
}

void ResidualsWindow::OnOpened() {
  // Registered as the data set's child, the dialog closes with its data window.
  if (DataSet) DataSet->RegisterChild(this);
}

void ResidualsWindow::TypeMenu_Change() {
  // Choosing fits replaces whatever name was typed. The other types leave the field alone, so a
  // name typed for residuals survives a change among them.
  if (ResidualTypeFromText(TypeMenu->Text()) == ResidualType::Fits) NameField->SetText("Fits");
}

ResidualsSettings ResidualsWindow::Settings() const {
  Platform::NotInPaint("ResidualsWindow::Settings");
  return {NameField->Text(), ResidualTypeFromText(TypeMenu->Text())};
}

void ResidualsWindow::CreateButton_Action() {
  // Without a data set there is nowhere to write, so the dialog just closes.
  if (!DataSet) return Close();
  DataWindow& data = *DataSet;
  const ResidualsSettings settings = Settings();
  String name = settings.Name;
  // Trimming serves only this test: a name that has other characters is passed on with its blanks
  // as typed.
  if (Platform::TrimBlanks(name).empty())
    name = ProposeColumnName(data, settings.Type == ResidualType::Fits ? "Fits" : "Residuals");
  bool replace = false;
  if (data.VariableID(name) > 0) {
    // Data read from a file or earlier results are never written over
    // without asking: the user may replace them or take a free name.
    const String proposed = ProposeColumnName(data, name);
    const Integer answer =
        Platform::AskChoice(ReplaceQuestion(name), {"Replace", "Use \"" + proposed + "\"", "Cancel"});
    if (answer == 0) {
      replace = true;
    } else if (answer == 1) {
      name = proposed;
    } else {
      return;  // the dialog stays open for another name
    }
  }
  // Ten million cells take seconds to format and write, all on the main
  // thread: the pointer says the dialog is at work till they are written.
  ShowWorking(true);
  const std::vector<String> cells = StoredTexts(series_, settings.Type);
  // The flag is true only after the user answered "Replace"; a free or newly proposed name goes in
  // with it false.
  StoreColumn(data, name, cells, replace);
  Close();
}

void ResidualsWindow::PushButton1_Action() { Close(); }

std::shared_ptr<ResidualsWindow> OpenResidualsDialog(DataWindow& data, ResidualSeries series) {
  // Only running out of memory is turned into an alert and a null result; any other exception
  // reaches the caller.
  try {
    return Platform::Open<ResidualsWindow>(data, std::move(series));
  } catch (const std::bad_alloc&) {
    Platform::ShowAlert("Could not create window.");
    return nullptr;
  }
}

std::shared_ptr<ResidualsWindow> OpenResidualsDialog(DataWindow& data, const ObservationFits& fits) {
  // SeriesFromFits sets no leverages, so a dialog opened this way offers three types, without
  // "Studentized".
  return OpenResidualsDialog(data, SeriesFromFits(data.Observations, fits));
}

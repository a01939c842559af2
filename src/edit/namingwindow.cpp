/*
 * Fills a column "Name" with a typed prefix and zero-padded observation numbers. The button's
 * action reads the prefix through Settings, has Names build one text per observation, and hands
 * them to EditSheets::AddColumn, which deals with a column already there. The window closes once
 * the column is written.
 */
#include "edit/namingwindow.h"

#include <new>
#include <string>

#include "edit/editsheet.h"
#include "platform/alerts.h"
#include "platform/controlrows.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"

void NamingWindow::BuildForm() {
  SetTitle("Naming");
  SetSize(300, 100);
  SetMinimumSize(64, 64);
}

void NamingWindow::MakeControls() {
  using Platform::ControlKind;
  using Platform::TextAlign;
  Platform::AddControls(*this, {
      {"StaticText1", ControlKind::Label, "Name Prefix:", {20, 15, 113, 20}, Platform::kTopLeft, TextAlign::Right},
      {"PrefixField", ControlKind::Field, "", {145, 14, 130, 22}},
      {"CreateButton", ControlKind::Button, "Create", {116, 60, 69, 20}},
  });
  PrefixField = Platform::Built<Platform::EntryField>(*this, "PrefixField");
  StaticText1 = Platform::Built<Platform::TextLabel>(*this, "StaticText1");
  CreateButton = Platform::Built<Platform::CommandButton>(*this, "CreateButton");
  CreateButton->OnAction = [this] { CreateButton_Action(); };
}

void NamingWindow::OnOpened() { DataSet->RegisterChild(this); }

std::vector<String> NamingWindow::Names(const String& prefix, Integer n) {
  // As many digits as n - 1 has (at least one).
  const std::size_t digits = std::to_string(n > 1 ? n - 1 : 0).size();
  // Entry 0 stays empty, so that observation j has its name at index j; with n zero or negative it
  // is the one entry.
  std::vector<String> names(Platform::Index(n < 0 ? 0 : n) + 1);
  for (Integer j = 1; j <= n; ++j) {
    const String number = std::to_string(j);
    // With n = 100 digits is 2: 7 becomes "07", and 100, longer than digits, gets no zeros, the
    // test keeping the unsigned subtraction from wrapping.
    names[Platform::Index(j)] = prefix + String(number.size() < digits ? digits - number.size() : 0, '0') + number;
  }
  return names;
}

NamingSettings NamingWindow::Settings() const {
  Platform::NotInPaint("NamingWindow::Settings");
  return {PrefixField->Text()};
}

void NamingWindow::CreateButton_Action() {
  if (!DataSet) return Close();
  DataWindow& data = *DataSet;
  const bool existed = data.VariableID("Name") > 0;
  // Counted before the write: a higher count afterwards shows that a column was added although
  // "Name" existed.
  const Integer columns = data.DataBox().ColumnCount();
  // When the user cancels, the window stays open.
  if (!EditSheets::AddColumn(data, "Name", Names(Settings().Prefix, data.Observations))) return;
  // A column of names made here reads from the left.
  if (!existed || data.DataBox().ColumnCount() > columns) {
    data.DataBox().SetColumnRightAligned(data.DataBox().ColumnCount() - 1, false);
    if (data.View) data.View->DataChanged();
  }
  Close();
}

void OpenNamingWindow(DataWindow& data) {
  try {
    Platform::Open<NamingWindow>(data);
  } catch (const std::bad_alloc&) {
    Platform::ShowAlert("Could not create window.");
  }
}

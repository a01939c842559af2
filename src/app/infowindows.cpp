/*
 * Supplies the licence text and two small windows: one shows a fixed text in a wrapped label, the
 * other a growing list of log lines. Both windows bind FileClose and enable it themselves.
 * Successive log entries share the time of the last one, from which the next entry's delay is
 * worked out.
 */
#include "app/infowindows.h"

#include "platform/controlrows.h"
#include "platform/clock.h"
#include "platform/menus.h"
#include "platform/numtext.h"

const char* LicenceText() {
  return "Parvex 5.0\n"
         "\n"
         "Copyright the Parvex authors.\n"
         "\n"
         "Permission is hereby granted, free of charge, to any person obtaining a\n"
         "copy of this program and its documentation, to use, copy, modify, merge,\n"
         "publish, distribute, sublicense and sell copies of it, and to permit\n"
         "others to do so, provided that this notice is kept in every copy or\n"
         "substantial portion of it.\n"
         "\n"
         "The program is provided \"as is\", without warranty of any kind, express\n"
         "or implied, including the warranties of merchantability, fitness for a\n"
         "particular purpose and noninfringement. In no event shall the authors\n"
         "be liable for any claim, damages or other liability arising from the\n"
         "program or its use.";
}

void TextWindow::BuildForm() {
  Platform::WindowStyle style;
  style.Resizable = false;
  style.MinimiseButton = false;
  style.MaximiseButton = false;
  SetStyle(style);
  SetTitle(title_);
  SetSize(width_, height_);
}

void TextWindow::MakeControls() {
  // The margin is 15 on each side, so a window of 360 by 170 gets a label of 330 by 140. The
  // window cannot be resized, so the label needs no rule for following its edges.
  Platform::AddControls(*this, {{"Body", Platform::ControlKind::Label, text_.c_str(),
                                 {15, 15, double(width_ - 30), double(height_ - 30)}}});
  Body = Platform::Built<Platform::TextLabel>(*this, "Body");
  Body->SetWrapping(true);
}

void TextWindow::BindMenus() {
  BindMenuHandler("FileClose", [this] {
    Close();
    return true;
  });
}

// The menu table leaves FileClose to the front window, so binding the handler is not enough: the
// item must be enabled here too.
void TextWindow::OnUpdateMenus(Platform::MenuModel& menus) { menus.Enable("FileClose"); }

void LogWindow::BuildForm() {
  SetTitle("Debug Log");
  SetSize(420, 300);
}

void LogWindow::MakeControls() {
  Platform::AddControls(*this, {{"Entries", Platform::ControlKind::List, "", {0, 0, 420, 300}, Platform::kAllEdges}});
  Entries = Platform::Built<Platform::GridList>(*this, "Entries");
  Entries->SetHasHeading(false);
}

void LogWindow::BindMenus() {
  BindMenuHandler("FileClose", [this] {
    Close();
    return true;
  });
}

void LogWindow::OnUpdateMenus(Platform::MenuModel& menus) { menus.Enable("FileClose"); }

void LogWindow::Append(const String& message) {
  const double now = Platform::MicrosecondsSinceStart();
  String line = message;
  // The clock counts microseconds, so a gap of 1250000 is written as " (1.25)". The first entry
  // has no predecessor and stays bare.
  if (any_) line += " (" + Platform::FormatNumber((now - lastMicros_) / 1e6, "#.###") + ")";
  any_ = true;
  lastMicros_ = now;
  // Without a list the message is dropped, but its time is already stored and the next delay
  // counts from it.
  if (Entries) Entries->AddTextRow(line);
}

std::vector<String> LogWindow::Lines() const {
  std::vector<String> out;
  for (Integer r = 0; Entries && r < Entries->RowCount(); ++r) out.push_back(Entries->CellText(r, 0));
  return out;
}

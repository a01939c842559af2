#pragma once
// What the table control of a data window shows: the cells, headings and
// text colours of its data window, and the user's cell edits passed back.
// Rows and columns count from 0; row r is observation r + 1.

#include <functional>
#include <vector>

#include "data/besidework.h"
#include "data/datawindow.h"
#include "platform/alerts.h"
#include "platform/app.h"
#include "platform/gridlist.h"

class DataGridSource : public Platform::GridSource {
 public:
  explicit DataGridSource(DataWindow& window) : window_(window) {}

  Integer RowCount() const override { return window_.DataBox().RowCount(); }
  Integer ColumnCount() const override { return window_.DataBox().ColumnCount(); }
  String CellText(Integer row, Integer column) const override { return window_.DataBox().Cell(row, column); }
  String HeadingText(Integer column) const override { return window_.DataBox().Heading(column); }
  // Editable columns only; the data window updates its arrays. What the
  // user is to be told of the edit shows once the editor has closed: a
  // message box that opened while the edit is still being committed would
  // take the editor's focus and have it commit again.
  bool SetCellText(Integer row, Integer column, const String& text) override {
    if (Held) {
      Held->push_back([this, row, column, text] { SetCellText(row, column, text); });
      return true;
    }
    // An editor closed on the text it opened with (a click in a cell opens
    // one, and a click elsewhere closes it) edits nothing: the data set's
    // windows keep what they show and the work they have under way.
    const CellTable& table = window_.DataBox();
    if (row >= 0 && row < table.RowCount() && column >= 0 && column < table.ColumnCount() &&
        table.CellView(row, column) == text)
      return true;
    String note;
    // An edit of a large data set holds the window while its column is read
    // again: the pointer says so from the start.
    const bool large = Working && BesideWork::WorkedBeside(window_);
    if (large) Working(true);
    const bool edited = window_.EditCell(row, column, text, &note);
    if (large) Working(false);
    if (!edited) return false;
    if (!note.empty()) Platform::AppShell::PostTask([note] { Platform::ShowAlert(note); });
    return true;
  }
  // The observation's colour: its colouring, very light outside the slice.
  Platform::Rgb CellTextColour(Integer row, Integer /*column*/) const override {
    return window_.ObservationColour(row + 1);
  }
  // While the table is being written the edits wait here, in order.
  std::vector<std::function<void()>>* Held = nullptr;
  // Shows the data window at work (true) or no longer (false).
  std::function<void(bool)> Working;

 private:
  DataWindow& window_;
};

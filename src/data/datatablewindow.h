#pragma once
// The data window on screen: a document window showing its data set's table
// in a list box that reads the cells as they scroll into view (a million
// rows scroll as fast as ten), with the user's cell edits and heading-click
// sorts passed to the data set, File > Save and Save As (comma-separated
// text), Edit > Copy (tab-separated; Option: LaTeX rows; Shift: a brace
// list), and the colour legend.
//
// The data set (DataWindow) is owned by this window and lives as long as it;
// DataWindow itself stays a plain object, so that data sets can be built and
// computed on without a window.

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "data/datagridsource.h"
#include "data/datawindow.h"
#include "data/labelwindow.h"
#include "platform/background.h"
#include "platform/files.h"
#include "platform/gridlist.h"
#include "platform/menus.h"
#include "platform/window.h"

class DataTableWindow : public Platform::TopWindow, public DataWindowView {
 public:
  DataTableWindow();
  ~DataTableWindow() override;

  DataWindow& Data() { return data_; }
  // The window of a data set shown on screen, or null.
  static DataTableWindow* Of(const DataWindow* data);

  Platform::GridList* DataList = nullptr;
  // The colour legend while colouring is on; null otherwise.
  LabelWindow* ColourLabels() const { return legend_.get(); }
  // The names of the rows of Edit > Colour after "None" (every variable) as
  // they stood when it was last built for this data set, shared with the
  // menu; null before.
  const std::shared_ptr<const PackedTexts>& ColourMenuRows() const { return colourRows_; }
  // The frames of the windows showing that opened on the data set (its
  // plots and analyses), front to back; but that of except.
  std::vector<Platform::PixelRect> DataSetWindowFrames(const Platform::TopWindow* except = nullptr) const;
  // The top left corner nearest (x, y), leftwards first and then downwards,
  // at which a window of that outer size lies wholly on the screen's
  // available area, left of x, and clear of every one of the frames, 10
  // pixels apart side by side; nothing where the screen has no such room.
  static std::optional<std::pair<Integer, Integer>> ClearSpot(const std::vector<Platform::PixelRect>& others,
                                                              Integer width, Integer height, Integer x, Integer y);
  // The file the table was read from or last saved to ("" for none): what
  // File > Save writes.
  String FilePath;
  // The table was read from the file, which stood as the stamp says (none
  // when it is not known) when the reading began: the data set is the
  // file's, and a Save that finds the file changed since asks first.
  void ReadFrom(const String& path, std::optional<Platform::FileStamp> stamp);

  // Whether the data set holds what its file does not (DataWindow::Changed);
  // closing such a window, or quitting, asks first.
  bool Unsaved() const { return data_.Changed; }

  // The naming action (EditName, which no menu item names) opens what the
  // application sets here, on the front data set.
  static void SetNamingOpener(std::function<void(DataWindow&)> opener);

  // The commands of the window, as the menu runs them. Save writes the
  // data set's own file when it has a comma-separated one, else asks as Save
  // As does; a file that another program changed since it was read or last
  // saved is replaced only when the user says so; a save that fails says
  // why and keeps the changes unsaved.
  bool Save();
  bool SaveAs();
  void CopyTable();
  // Test seam: how long a save beside runs before its bar shows, in
  // microseconds.
  static inline double SaveBarAfter = 500000;

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void BindMenus() override;
  void OnOpened() override;
  void OnActivated() override;
  void OnClosing() override;
  bool OnCloseRequested() override;
  bool OnQuitRequested() override;
  void OnUpdateMenus(Platform::MenuModel& menus) override;

 public:
  // What the data set tells its window.
  void DataChanged() override;
  // The table control learns how many rows and columns the table has, and
  // nothing else: it may then paint the cells' texts, which are the
  // table's, before the columns are classified. False when it knew them.
  bool ShowRowCount();
  void TitleChanged(const String& title) override;
  Integer ScreenWidth() const override;
  void SetWindowWidth(Integer width) override;
  void HideMe() override;
  void ShowMe() override;
  void SetRowSelected(Integer row, bool selected) override;
  void ScrollTableTo(Integer row) override;

 private:
  static std::function<void(DataWindow&)>& NamingOpener();
  void ApplyColumnKinds();
  void ShowSliceWindows(bool shown);
  // The top left corner at which a new legend of that outer size opens.
  std::pair<Integer, Integer> LegendSpot(Integer width, Integer height) const;
  void UpdateLegendWindow();
  bool IsFrontData() const;
  // Unsaved changes are asked about (Save, Don't Save, Cancel); true when
  // the window may close.
  bool AskToSaveChanges();
  // Writes the table to the file; false (told to the user) when it could not.
  bool WriteTo(const String& path);
  // The writing itself, beside the main thread for a large table; false
  // with the message when the file could not be written.
  bool Written(const String& path, bool sameFile, String& message);
  // Whether the data set's file may be replaced: asks when it changed since
  // it was read or last saved.
  bool MayReplaceFile() const;

  DataWindow data_;
  DataGridSource source_{data_};
  std::shared_ptr<LabelWindow> legend_;
  Integer shownRows_ = -1;
  Integer shownColumns_ = -1;
  std::shared_ptr<const PackedTexts> colourRows_;
  // Whether the colour rows show the variables as they stand.
  bool ColourRowsCurrent() const;
  void TakeColourRows() { colourRows_ = data_.VariableNames(); }
  // The file as it stood when read or last saved; whether it was saved since.
  std::optional<Platform::FileStamp> fileStamp_;
  bool savedToFile_ = false;
  // The save writing the table beside, while one runs, and the edits that
  // reached the table meanwhile, done once it has been written.
  std::shared_ptr<Platform::BackgroundJob> saveJob_;
  std::vector<std::function<void()>> heldEdits_;
  Integer sortColumn_ = -1;
  bool sortAscending_ = true;
  bool closing_ = false;
  bool hidden_ = false;
};

// Opens a new, empty data window: "Untitled", a table of one column and no
// rows, the front data window, its data set from no file (Changed until it
// is saved). OpenDataWindow is what creators call.
DataWindow* NewDataWindow();

// The creator of every data window on screen (open, paste, the generators,
// Sample, Slice): a new window titled title (kept "Untitled" when empty)
// whose data set is Filled with the table, then made the front data window.
DataWindow* OpenDataWindow(CellTable table, Integer editableColumns, const String& title);
// The same for a data set filled beside the main thread (DataWindow::Create),
// whose table and arrays the new window takes over as they stand.
DataWindow* OpenDataWindow(std::unique_ptr<DataWindow> filled, const String& title);

#include "data/datatablewindow.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <tuple>

#include "data/besidework.h"
#include "data/childwindow.h"
#include "data/datafile.h"
#include "data/datawindowshell.h"
#include "data/progresswindow.h"
#include "data/workers.h"
#include "platform/controlrows.h"
#include "platform/alerts.h"
#include "platform/checked.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/text.h"

namespace {
constexpr Integer kInitialWidth = 300;
constexpr Integer kHeight = 400;
// Rows from which classifying a table is shared out over threads.
constexpr Integer kLargeTable = 65536;

DataWindowShell& Shell() { return DataWindowShell::Current(); }
}  // namespace

DataTableWindow::DataTableWindow() { data_.View = this; }

DataTableWindow::~DataTableWindow() {
  if (saveJob_) saveJob_->Wait();
  data_.View = nullptr;
  if (legend_ && !legend_->IsClosed()) legend_->CloseQuietly();
  // The data set's cells and typed arrays, the bulk of what it holds, are
  // freed beside: handing back their pages would hold the main thread.
  BesideWork::LetGo(std::make_tuple(std::move(data_.DataBox()), std::move(data_.Continuous), std::move(data_.Present),
                                    std::move(data_.Code)),
                    data_.Observations * data_.DataBox().ColumnCount());
}

DataTableWindow* DataTableWindow::Of(const DataWindow* data) {
  return data ? dynamic_cast<DataTableWindow*>(data->View) : nullptr;
}

void DataTableWindow::BuildForm() {
  SetTitle(data_.Title);
  SetSize(kInitialWidth, kHeight);
  SetMinimumSize(100, 100);
}

void DataTableWindow::MakeControls() {
  Platform::AddControls(*this, {{"DataBox", Platform::ControlKind::List, "",
                                 {0, 0, double(kInitialWidth), double(kHeight)}, Platform::kAllEdges}});
  DataList = Platform::Built<Platform::GridList>(*this, "DataBox");
  DataList->SetHorizontalScrollBar(true);
  DataList->SetSelectionMode(Platform::GridSelection::Single);
  DataList->SetSource(&source_);
  source_.Working = [this](bool working) { ShowWorking(working); };
  DataList->OnHeadingClick = [this](Integer column) {
    if (source_.Held) {
      source_.Held->push_back([this, column] { DataList->OnHeadingClick(column); });
      return true;
    }
    sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
    sortColumn_ = column;
    // A sort of many rows holds the window a while: its pointer says so
    // from the click on, not only once the wait has grown long.
    const bool many = data_.Observations >= BesideWork::From, working = ShowsWorking();
    if (many) ShowWorking(true);
    data_.SortByColumn(column, sortAscending_);
    if (many) ShowWorking(working);
    return true;
  };
  // A heading is measured when its column first shows (a table of 10^6
  // columns shows a few), and widens its column before it is drawn.
  DataList->OnColumnsShown = [this](Integer first, Integer last) {
    const CellTable& table = data_.DataBox();
    if (table.FitHeadings(first, last)) DataList->SetColumnWidths(table.WidthsSoFar());
  };
  shownRows_ = DataList->RowCount();
  shownColumns_ = DataList->ColumnCount();
}

void DataTableWindow::BindMenus() {
  BindMenuHandler("FileClose", [this] {
    RequestClose();
    return true;
  });
  BindMenuHandler("FileSave", [this] {
    Save();
    return true;
  });
  BindMenuHandler("FileSaveAs", [this] {
    SaveAs();
    return true;
  });
  BindMenuHandler("EditCopy", [this] {
    CopyTable();
    return true;
  });
  BindMenuHandler("EditName", [] {
    DataWindow* front = Shell().FrontData();
    if (!front) Platform::ShowAlert("Could not get front data window.");
    else if (NamingOpener()) NamingOpener()(*front);
    return true;
  });
}

std::function<void(DataWindow&)>& DataTableWindow::NamingOpener() {
  static std::function<void(DataWindow&)> opener;
  return opener;
}

void DataTableWindow::SetNamingOpener(std::function<void(DataWindow&)> opener) { NamingOpener() = std::move(opener); }

void DataTableWindow::OnUpdateMenus(Platform::MenuModel& menus) {
  menus.Enable("FileClose");
  menus.Enable("FileSave");
  menus.Enable("FileSaveAs");
  menus.Enable("EditCopy");
}

void DataTableWindow::OnOpened() {
  // A new data window takes over as the front one; the one before hides
  // its legend.
  Shell().ChangeFrontDataWindow(&data_);
}

void DataTableWindow::OnActivated() {
  if (!closing_) Shell().CheckFrontDataWindow(&data_);
}

void DataTableWindow::OnClosing() {
  closing_ = true;
  // Children first, in the order they were registered; each clears its slot.
  for (std::size_t k = 1; k < data_.Children.size(); ++k)
    if (ChildWindow* child = data_.Children[k])
      if (auto* window = dynamic_cast<Platform::TopWindow*>(child)) window->Close();
  // Slice windows (windows that are slice conditions) close with their data set.
  for (std::size_t k = 1; k < data_.Slices.size(); ++k)
    if (auto* window = dynamic_cast<Platform::TopWindow*>(data_.Slices[k])) window->Close();
  if (legend_) {
    std::shared_ptr<LabelWindow> legend = std::move(legend_);
    legend->CloseQuietly();
  }
  // Only the front data window owns Edit > Colour; another one closing
  // leaves it alone.
  if (Shell().FrontData() == &data_) Shell().ChangeFrontDataWindow(nullptr);
}

// A window whose table is being written stays until the save is done.
bool DataTableWindow::OnCloseRequested() { return !saveJob_ && (QuitAgreed() || AskToSaveChanges()); }

bool DataTableWindow::OnQuitRequested() { return !saveJob_ && AskToSaveChanges(); }

bool DataTableWindow::AskToSaveChanges() {
  if (!data_.Changed) return true;
  switch (Platform::AskSaveChanges("Do you want to save the changes to \"" + data_.Title + "\" before closing?")) {
    case Platform::SaveChoice::Save: return Save();
    case Platform::SaveChoice::Discard: return true;
    case Platform::SaveChoice::Cancel: break;
  }
  return false;
}

bool DataTableWindow::IsFrontData() const { return Shell().FrontData() == &data_; }

// ---- What the data set tells its window

bool DataTableWindow::ShowRowCount() {
  if (!DataList || closing_) return false;
  const Integer rows = DataList->RowCount(), columns = DataList->ColumnCount();
  if (rows == shownRows_ && columns == shownColumns_) return false;
  shownRows_ = rows;
  shownColumns_ = columns;
  // The columns as wide as they stay, so that they do not move once classified.
  const CellTable& table = data_.DataBox();
  if (DataList->ColumnWidths() != table.WidthsSoFar()) DataList->SetColumnWidths(table.WidthsSoFar());
  DataList->SourceChanged();
  return true;
}

void DataTableWindow::DataChanged() {
  if (!DataList || closing_) return;
  if (!ShowRowCount() && shownRows_ > 0) DataList->SourceCellsChanged(0, shownRows_ - 1);
  ApplyColumnKinds();
  UpdateLegendWindow();
  if (IsFrontData()) {
    // A column added while the data set stays front can be chosen at once.
    if (!ColourRowsCurrent()) {
      TakeColourRows();
      Shell().BuildColourMenu(&data_);
    } else {
      Shell().TickColourMenu(&data_);
    }
  }
}

bool DataTableWindow::ColourRowsCurrent() const {
  const NameList& variables = data_.Variable;
  if (!colourRows_) return false;
  if (variables.size() <= 1) return colourRows_->empty();
  return colourRows_->size() == variables.size() - 1 &&
         std::equal(colourRows_->begin(), colourRows_->end(), variables.begin() + 1);
}

void DataTableWindow::ApplyColumnKinds() {
  const CellTable& table = data_.DataBox();
  if (DataList->ColumnWidths() != table.WidthsSoFar()) DataList->SetColumnWidths(table.WidthsSoFar());
  for (Integer c = 0; c < table.ColumnCount(); ++c) {
    const Platform::CellKind kind = table.ColumnEditable(c) ? Platform::CellKind::Editable : Platform::CellKind::Default;
    if (DataList->ColumnKind(c) != kind) DataList->SetColumnKind(c, kind);
  }
}

void DataTableWindow::UpdateLegendWindow() {
  if (data_.ColourVariable <= 0) {
    // Colouring off closes the legend, so nothing shows it again later.
    if (legend_) {
      std::shared_ptr<LabelWindow> legend = std::move(legend_);
      legend->CloseQuietly();
    }
    return;
  }
  if (legend_ && legend_->IsClosed()) legend_.reset();
  if (!legend_) {
    legend_ = Platform::Open<LabelWindow>(data_);
    const Platform::PixelRect frame = legend_->Frame();
    const auto [x, y] = LegendSpot(static_cast<Integer>(frame.Width), static_cast<Integer>(frame.Height));
    legend_->MoveTo(x, y);
    if (hidden_ || !IsFrontData()) legend_->Hide();
    // Opening the legend must not take the front from the data window.
    if (!hidden_ && IsVisible()) BringToFront();
  } else {
    legend_->UpdateLegend();
  }
}

std::vector<Platform::PixelRect> DataTableWindow::DataSetWindowFrames(const Platform::TopWindow* except) const {
  std::vector<Platform::PixelRect> frames;
  for (Integer i = 0; i < Platform::Windows::Count(); ++i) {
    const Platform::TopWindow* w = Platform::Windows::At(i);
    if (!w || w == except || w->IsClosed() || !w->IsVisible()) continue;
    const auto* child = dynamic_cast<const ChildWindow*>(w);
    if (child && child->DataSet == &data_) frames.push_back(w->Frame());
  }
  return frames;
}

std::optional<std::pair<Integer, Integer>> DataTableWindow::ClearSpot(const std::vector<Platform::PixelRect>& others,
                                                                      Integer width, Integer height, Integer x,
                                                                      Integer y) {
  const Platform::PixelRect area = Platform::MainScreen().Available;
  const Integer areaLeft = static_cast<Integer>(area.Left), areaTop = static_cast<Integer>(area.Top);
  const Integer areaRight = static_cast<Integer>(area.Left + area.Width);
  const Integer areaBottom = static_cast<Integer>(area.Top + area.Height);
  auto clear = [&](Integer atX, Integer atY) {
    if (atX < areaLeft || atY < areaTop || atX + width > areaRight || atY + height > areaBottom) return false;
    for (const Platform::PixelRect& o : others)
      if (atX < o.Left + o.Width + 10 && o.Left < atX + width + 10 && atY < o.Top + o.Height && o.Top < atY + height)
        return false;
    return true;
  };
  std::vector<Integer> xs{x}, ys{y, areaTop};
  for (const Platform::PixelRect& o : others) {
    xs.push_back(static_cast<Integer>(o.Left) - width - 10);
    xs.push_back(static_cast<Integer>(o.Left + o.Width) + 10);
    ys.push_back(static_cast<Integer>(o.Top + o.Height) + 10);
  }
  std::sort(xs.begin(), xs.end(), std::greater<>());
  std::sort(ys.begin() + 1, ys.end());
  for (Integer atY : ys)
    for (Integer atX : xs)
      if (atX <= x && clear(atX, atY)) return std::pair{atX, atY};
  return std::nullopt;
}

std::pair<Integer, Integer> DataTableWindow::LegendSpot(Integer width, Integer height) const {
  // First choice: at the screen's right edge, level with the data window,
  // clear of the windows that open cascaded from it and of their menus, and
  // on the screen however wide the data window is. It must cover none of the
  // data set's own windows (its plots and slice windows, which stand at that
  // edge too) nor the data window itself: the nearest place leftwards, then
  // downwards, that covers none; where the screen has no such room, beside
  // the front plot's edge.
  const Platform::PixelRect area = Platform::MainScreen().Available;
  const Integer areaLeft = static_cast<Integer>(area.Left);
  const Integer areaRight = static_cast<Integer>(area.Left + area.Width);
  std::vector<Platform::PixelRect> others{Frame()};
  for (std::size_t k = 1; k < data_.Slices.size(); ++k)
    if (auto* w = dynamic_cast<const Platform::TopWindow*>(data_.Slices[k]); w && !w->IsClosed() && w->IsVisible())
      others.push_back(w->Frame());
  const std::vector<Platform::PixelRect> plots = DataSetWindowFrames();
  others.insert(others.end(), plots.begin(), plots.end());
  const Integer first = areaRight - width - 14;
  if (const auto spot = ClearSpot(others, width, height, first, Top())) return *spot;
  if (!plots.empty()) {
    const Platform::PixelRect r = plots.front();
    const auto right = static_cast<Integer>(r.Left + r.Width) + 10, left = static_cast<Integer>(r.Left) - width - 10;
    if (right + width <= areaRight) return {right, static_cast<Integer>(r.Top)};
    if (left >= areaLeft) return {left, static_cast<Integer>(r.Top)};
  }
  return {first, Top()};
}

void DataTableWindow::TitleChanged(const String& title) { SetTitle(title); }

Integer DataTableWindow::ScreenWidth() const {
  const Platform::ScreenInfo screen = Platform::MainScreen();
  return static_cast<Integer>(screen.Available.Width);
}

void DataTableWindow::SetWindowWidth(Integer width) {
  SetSize(width, Height());
  SetMinimumSize(100, 100);
}

void DataTableWindow::ShowSliceWindows(bool shown) {
  for (std::size_t k = 1; k < data_.Slices.size(); ++k)
    if (auto* window = dynamic_cast<Platform::TopWindow*>(data_.Slices[k]); window && !window->IsClosed())
      shown ? window->Show() : window->Hide();
}

void DataTableWindow::HideMe() {
  hidden_ = true;
  // Their conditions stay in force while they are hidden.
  ShowSliceWindows(false);
  if (legend_ && !legend_->IsClosed()) legend_->Hide();
  Shell().ClearColourMenu();
}

void DataTableWindow::ShowMe() {
  hidden_ = false;
  ShowSliceWindows(true);
  if (legend_ && !legend_->IsClosed() && data_.ColourVariable > 0) legend_->Show();
  TakeColourRows();
  Shell().BuildColourMenu(&data_);
}

void DataTableWindow::SetRowSelected(Integer row, bool selected) {
  if (DataList && row >= 0 && row < DataList->RowCount()) DataList->SetRowSelected(row, selected);
}

void DataTableWindow::ScrollTableTo(Integer row) {
  if (DataList) DataList->SetScrollPosition(row);
}

// ---- Commands

bool DataTableWindow::Save() {
  // The save under way writes the table; the window waits for it.
  if (saveJob_) return false;
  // The file the data set came from is written again, but only when it is
  // comma-separated text already: the table is written as that, and a file
  // of another kind is not turned into one unasked.
  if (FilePath.empty() || !Platform::SameText(Platform::FilePath{FilePath}.Extension(), "csv")) return SaveAs();
  return MayReplaceFile() && WriteTo(FilePath);
}

void DataTableWindow::ReadFrom(const String& path, std::optional<Platform::FileStamp> stamp) {
  FilePath = path;
  fileStamp_ = stamp;
  savedToFile_ = false;
  data_.Changed = false;
}

bool DataTableWindow::MayReplaceFile() const {
  // What another program wrote into the file (a row appended) would be
  // lost unasked. A file that is gone is simply written anew.
  const std::optional<Platform::FileStamp> now = Platform::StampOf(FilePath);
  if (!fileStamp_ || !now || *now == *fileStamp_) return true;
  const String text = "\"" + Platform::FilePath{FilePath}.Name() + "\" changed on disk since it was " +
                      (savedToFile_ ? "last saved" : "opened") + ". Replace it?";
  return Platform::AskChoice(text, {"Replace", "Cancel"}) == 0;
}

bool DataTableWindow::SaveAs() {
  if (saveJob_) return false;
  // Offered: the data set's file as comma-separated text, in the file's own
  // folder. A data set of no file offers its title as a name alone, in the
  // folder an untitled one's Save As opens in: a title comes from pasted
  // text or a generator and may read like a path ("../../x"), but never
  // chooses the folder.
  String name = FilePath;
  if (name.empty()) {
    name = data_.Title.substr(data_.Title.rfind('/') + 1);
    if (name == "." || name == "..") name.clear();
  }
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  if (dot != String::npos && dot > (slash == String::npos ? 0 : slash + 1)) name.resize(dot);
  if (name.empty() || name.back() == '/') name += "Untitled";
  std::optional<Platform::FilePath> file = Platform::AskSaveFile({{"Comma-separated text", {"csv"}}}, name + ".csv");
  if (!file || !WriteTo(file->Path)) return false;
  FilePath = file->Path;
  data_.SetTitle(file->Name());
  return true;
}

bool DataTableWindow::WriteTo(const String& path) {
  String message;
  // The fields the user did not change are written as the file holds them,
  // when it is still the file the table was read from (or last saved to).
  const bool sameFile = path == FilePath && fileStamp_ && Platform::StampOf(path) == fileStamp_;
  const bool written = Written(path, sameFile, message);
  if (written) {
    data_.DataBox().TakeShownRowsAsFileRows();
    data_.Changed = false;
    fileStamp_ = Platform::StampOf(path);
    savedToFile_ = true;
  }
  // What the user did while the table was written is done now, to the
  // table as it was saved: it makes it unsaved again.
  std::vector<std::function<void()>> held = std::move(heldEdits_);
  heldEdits_.clear();
  source_.Held = nullptr;
  for (const std::function<void()>& edit : held) edit();
  if (!written) Platform::ShowAlert(message);
  return written;
}

bool DataTableWindow::Written(const String& path, bool sameFile, String& message) {
  const CellTable& table = data_.DataBox();
  if (table.RowCount() < BesideWork::From) return DataFiles::WriteDataFile(table, path, message, sameFile);
  // A large table takes seconds to write: it is written beside, while the
  // main thread paints the windows and shows the work, the pointer at once
  // and a bar once it has taken half a second. The table must stand still
  // meanwhile: the user's clicks and keys wait until the save is done (as
  // they do while a file opens), and an edit that reaches the table anyway
  // waits with them.
  const std::shared_ptr<Platform::TopWindow> alive = shared_from_this();
  source_.Held = &heldEdits_;
  std::atomic<double> share{0};
  bool written = false;
  const DataFiles::SaveProgress progress = [&share](double done) { share.store(done); };
  saveJob_ = Platform::BackgroundJob::Start(
      [&](const std::atomic<bool>&) { written = DataFiles::WriteDataFile(table, path, message, sameFile, progress); },
      [] {});
  ShowWorking(true);
  std::shared_ptr<ProgressWindow> bar;
  const double start = Platform::MicrosecondsSinceStart();
  double shown = start;
  // The bar's time is looked at before each turn of paints, the first
  // included, so that a bar due at once is up before anything else runs.
  while (saveJob_->Running()) {
    const double now = Platform::MicrosecondsSinceStart();
    // The bar is painted by the turns that follow, as soon as it is on
    // the screen: waiting here for it would keep the save's end waiting.
    if (!bar && now - start >= SaveBarAfter) {
      bar = Platform::Open<ProgressWindow>("Saving " + Platform::FilePath{path}.Name());
    } else if (bar && !bar->IsClosed() && bar->Gauge && now - shown > 100000) {
      shown = now;
      bar->Gauge->SetValue(Platform::RoundToInteger(share.load() * 100));
    }
    Platform::AppShell::ProcessPaintsOnly();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  saveJob_->Wait();
  saveJob_.reset();
  if (bar) bar->Close();
  ShowWorking(false);
  return written;
}

void DataTableWindow::CopyTable() {
  const Platform::Modifiers held = Platform::CurrentModifiers();
  const CellTable& table = data_.DataBox();
  String text = held.Option  ? DataFiles::TableAsLatex(table)
                : held.Shift ? DataFiles::TableAsBraceList(table)
                             : DataFiles::TableAsTabText(table);
  Platform::ClipboardSession().PutText(text);
}

DataWindow* NewDataWindow() {
  DataWindow& data = Platform::Open<DataTableWindow>()->Data();
  data.Changed = true;
  return &data;
}

DataWindow* OpenDataWindow(CellTable table, Integer editableColumns, const String& title) {
  DataWindow* data = NewDataWindow();
  if (!title.empty()) data->SetTitle(title);
  // Classifying a large table takes a while, painting the windows now and
  // then: the new window is painted as soon as it shows, or it may stand on
  // the screen unpainted until the first of those paints. The window
  // manager takes some milliseconds to put it up, and the table control
  // some to take in a million rows, which the classifying need not wait
  // for: both are done beside the classifying's first step, and the
  // window shows the table's texts while the columns are classified.
  // The pointer over it says it is at work meanwhile.
  std::optional<Workers::FirstWait> paint;
  DataTableWindow* large = DataTableWindow::Of(data);
  if (large && table.RowCount() < kLargeTable) large = nullptr;
  if (large) {
    large->ShowWorking(true);
    paint.emplace([large] {
      large->ShowRowCount();
      large->PaintOnceShown(250);
    });
  }
  data->Fill(std::move(table), editableColumns);
  paint.reset();
  if (large) large->ShowWorking(false);
  Shell().ChangeFrontDataWindow(data);
  return data;
}

DataWindow* OpenDataWindow(std::unique_ptr<DataWindow> filled, const String& title) {
  DataWindow* data = NewDataWindow();
  if (!title.empty()) data->SetTitle(title);
  data->TakeFilled(*filled);
  Shell().ChangeFrontDataWindow(data);
  return data;
}

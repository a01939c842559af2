#include "app/parvex.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "app/infowindows.h"
#include "app/menutable.h"
#include "data/columnwriter.h"
#include "data/datatablewindow.h"
#include "data/earlyread.h"
#include "data/progresswindow.h"
#include "data/workers.h"
#include "dialogue/quorlanewindow.h"
#include "learn/snowflakewindow.h"
#include "numerics/axes.h"
#include "plot/plotclass.h"
#include "platform/controlrows.h"
#include "platform/alerts.h"
#include "platform/checked.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/text.h"

namespace {

constexpr double kStartHueOffset = 0.77;
const char* const kConfidenceLevels[] = {"90%", "95%", "99%"};

String ColourItemName(Integer tag) { return "EditColour" + std::to_string(tag); }
String ConfidenceItemName(const String& level) { return "EditConfidence" + level.substr(0, 2); }

// An entry of Edit > Colour: its tag is the variable's position in
// Variable, 0 for "None". Choosing it (from the bar or a popped-up copy)
// colours the front data set by that variable.
class EditColourMenuItem : public Platform::MenuNode {
 public:
  EditColourMenuItem(Integer tag, const String& caption) : MenuNode(Kind::Item, ColourItemName(tag), caption) {
    SetTag(tag);
  }
  bool RunOwnAction() override {
    // Choosing a ticked entry clears its tick on screen while the colouring
    // stays; the ticks are put back to the colouring in force.
    SetChecked(Checked());
    DataWindow* front = App().FrontDataWindow;
    if (!front) return true;
    front->SetColourVariable(Tag());
    App().TickColourMenu(front);
    return true;
  }
};

}  // namespace

Parvex::Parvex() : AppShell("5.0") {
  Numerics::SetHueOffset(kStartHueOffset);
  BuildMenuBar();
  BindCommands();
  ChildWindow::SetFrontDataWindowHook([this](DataWindow& data) { CheckFrontDataWindow(&data); });
  DataWindowShell::Install(this);
  PlotClass::SetLog([this](const String& message) { ShowLog(message); });
}

Parvex::~Parvex() {
  ChildWindow::SetFrontDataWindowHook(nullptr);
  DataWindowShell::Install(nullptr);
  PlotClass::SetLog(nullptr);
}

Parvex& App() {
  static Parvex* app = new Parvex();  // the process's application object
  return *app;
}

// ---- Menu bar

void Parvex::BuildMenuBar() {
  Platform::MenuModel& bar = MenuBar();
  for (const char* title : MenuTable::Menus()) {
    Platform::MenuNode& menu = bar.AddMenu(String(title) + "Menu", title);
    for (const MenuTable::Item& item : MenuTable::Items()) {
      if (String(item.Menu) != title) continue;
      if (item.Caption[0] == '\0') {
        menu.AddSeparator();
      } else if (String(item.Submenu) == "Confidence") {
        Platform::MenuNode& sub = menu.AddMenu(item.Name, item.Caption);
        for (const char* level : kConfidenceLevels) sub.AddItem(ConfidenceItemName(level), level);
      } else if (item.Submenu[0] != '\0') {
        menu.AddMenu(item.Name, item.Caption);
      } else {
        menu.AddItem(item.Name, item.Caption, item.Shortcut);
      }
    }
  }
}

void Parvex::Handle(const String& itemName, std::function<void()> command) {
  handled_.insert(Platform::ToLower(itemName));
  BindMenuHandler(itemName, std::move(command));
}

bool Parvex::Handles(const String& itemName) const { return handled_.count(Platform::ToLower(itemName)) > 0; }

void Parvex::BindCommands() {
  Handle("FileOpen", [this] {
    for (const Platform::FilePath& file : Platform::AskOpenFiles({{"Data files", {"txt", "csv"}}}))
      OpenDataFile(file.Path);
  });
  Handle("FileQuit", [this] { Quit(); });
  Handle("EditPaste", [this] { PasteText(Platform::ClipboardText()); });
  Handle("EditCopyLegend", [this] { CopyLegend(); });
  for (const char* level : kConfidenceLevels) {
    const String text = level;
    Handle(ConfidenceItemName(text), [this, text] {
      if (FrontDataWindow) FrontDataWindow->SetConfidenceLevel(text);
    });
  }
  for (const MenuTable::Item& item : MenuTable::Items())
    if (item.Opens) Handle(item.Name, [this, &item] { OpenDataSetWindowOf(item); });
  // The snowflake has a command but no menu item.
  Handle("LearnSnowflake", [] {
    if (!MenuTable::OpenWindow<KochWindow>()) Platform::ShowAlert("Could not create window.");
  });
  Handle("HelpAbout", [this] { ShowAbout(); });
  Handle("HelpLicence", [this] { ShowLicence(); });
}

MenuTable::Counts Parvex::CountsOf(const DataWindow* data) {
  MenuTable::Counts counts;
  if (!data) return counts;
  counts.HasFrontDataWindow = true;
  counts.Observations = data->Observations;
  counts.Tac = std::count(data->TreatAsContinuous.begin() + 1, data->TreatAsContinuous.end(), true);
  counts.I = counts.Tac;
  counts.NonIndex = data->NonIndexVariables;
  counts.K = std::count(data->TreatAsCategorical.begin() + 1, data->TreatAsCategorical.end(), true);
  counts.L = std::count(data->PossiblyContinuous.begin() + 1, data->PossiblyContinuous.end(), true);
  const DataTableWindow* window = DataTableWindow::Of(data);
  counts.HasLegend = window && window->ColourLabels() && data->ColourVariable > 0;
  return counts;
}

void Parvex::OnUpdateMenus(Platform::MenuModel& menus) {
  const MenuTable::Counts counts = CountsOf(FrontDataWindow);
  for (const MenuTable::Item& item : MenuTable::Items()) {
    if (item.Name[0] == '\0' || item.Submenu[0] != '\0') continue;
    if (Handles(item.Name) && MenuTable::Enabled(item.Rule, counts)) menus.Enable(item.Name);
  }
  for (const char* level : kConfidenceLevels) {
    const String name = ConfidenceItemName(level);
    if (Platform::MenuNode* node = menus.Find(name)) {
      node->SetEnabled(FrontDataWindow != nullptr);
      node->SetChecked(FrontDataWindow && FrontDataWindow->ConfidenceLevel == level);
    }
  }
  // Items still to be made are made enabled as this pass would leave them.
  if (Platform::MenuNode* colour = menus.Find("EditColour"))
    for (Integer i = 0; colour->ChildMade(i); ++i) colour->ChildAt(i).SetEnabled(FrontDataWindow != nullptr);
}

// ---- Edit > Colour

void Parvex::BuildColourMenu(DataWindow* data) {
  Platform::MenuNode* colour = MenuBar().Find("EditColour");
  if (!colour) return;
  colour->RemoveAllChildren();
  if (!data) return;
  // The items are made when the menu opens or one is looked for: a table of
  // 10^6 columns would hold a record of each that is never shown.
  const DataTableWindow* window = DataTableWindow::Of(data);
  std::shared_ptr<const PackedTexts> rows = window ? window->ColourMenuRows() : nullptr;
  if (!rows) rows = data->VariableNames();
  colourTicked_ = data->ColourVariable;
  // Row 0 is "None", row k variable k.
  colour->AddItemsLater(
      static_cast<Integer>(rows->size()) + 1,
      [this, rows](Integer k) {
        auto item = std::make_unique<EditColourMenuItem>(k, k == 0 ? String("None") : (*rows)[static_cast<std::size_t>(k - 1)]);
        if (k == colourTicked_) item->SetChecked(true);
        item->SetEnabled(FrontDataWindow != nullptr);
        return item;
      },
      [](const String& name) {
        const std::size_t prefix = ColourItemName(0).size() - 1;
        return name.size() > prefix && Platform::SameText(name.substr(0, prefix), ColourItemName(0).substr(0, prefix));
      });
  TickColourMenu(data);
}

void Parvex::ClearColourMenu() {
  if (Platform::MenuNode* colour = MenuBar().Find("EditColour")) colour->RemoveAllChildren();
}

void Parvex::TickColourMenu(DataWindow* data) {
  Platform::MenuNode* colour = MenuBar().Find("EditColour");
  if (!colour || !data) return;
  colourTicked_ = data->ColourVariable;
  for (Integer i = 0; colour->ChildMade(i); ++i) {
    Platform::MenuNode& entry = colour->ChildAt(i);
    const bool on = entry.Tag() == data->ColourVariable;
    if (entry.Checked() != on) entry.SetChecked(on);
  }
}

// ---- Front data window and children

void Parvex::CheckFrontDataWindow(DataWindow* w) {
  if (w && w != FrontDataWindow) ChangeFrontDataWindow(w);
}

void Parvex::ChangeFrontDataWindow(DataWindow* w) {
  if (w && w == FrontDataWindow) {
    w->ShowMe();
    return;
  }
  if (FrontDataWindow) FrontDataWindow->HideMe();
  DataWindow* closing = FrontDataWindow;
  FrontDataWindow = nullptr;
  if (!w) {
    // The first other data window among the open ones, front to back; never
    // the one that is closing.
    for (Integer i = 0; i < Platform::Windows::Count() && !w; ++i) {
      auto* window = dynamic_cast<DataTableWindow*>(Platform::Windows::At(i));
      if (window && !window->IsClosed() && &window->Data() != closing) w = &window->Data();
    }
  }
  FrontDataWindow = w;
  if (w) w->ShowMe();
}

void Parvex::CreateWindow(ChildWindow* w) {
  if (!w) {
    Platform::ShowAlert("Could not create window.");
    return;
  }
  if (!FrontDataWindow) return;
  // A window that closed itself while opening never gets a notice.
  if (auto* window = dynamic_cast<Platform::TopWindow*>(w); window && window->IsClosed()) return;
  FrontDataWindow->RegisterChild(w);
}

void Parvex::OpenDataSetWindowOf(const MenuTable::Item& item) {
  if (item.Opens.Alone) {
    if (!item.Opens.Alone()) Platform::ShowAlert("Could not create window.");
    return;
  }
  if (!FrontDataWindow) {
    Platform::ShowAlert("Could not get front data window.");
    return;
  }
  CreateWindow(item.Opens.OnDataSet(*FrontDataWindow).get());
}

Double Parvex::HueOffset() const { return Numerics::HueOffset(); }
void Parvex::SetHueOffset(Double offset) { Numerics::SetHueOffset(offset); }

// ---- Log

LogWindow* Parvex::DebugLog() const { return dynamic_cast<LogWindow*>(log_.lock().get()); }

void Parvex::ShowLog(const String& message) {
  std::shared_ptr<Platform::TopWindow> log = log_.lock();
  if (!log || log->IsClosed()) {
    log = Platform::Open<LogWindow>();
    log_ = log;
  }
  static_cast<LogWindow*>(log.get())->Append(message);
}

// ---- Files and paste

DataWindow* Parvex::OpenTable(DataFiles::ReadResult result, const std::function<void()>& filled) {
  if (!result.Opened) {
    Platform::ShowAlert(result.Message.empty() ? "Could not read the data." : result.Message);
    return nullptr;
  }
  // Sized as the columns that are added later: headings and values whole.
  if (result.Table.WidthsSoFar().empty()) FitColumnWidthsAsShown(result.Table);
  const Integer columns = result.Table.ColumnCount();
  DataWindow* data = OpenDataWindow(std::move(result.Table), columns, result.Title);
  if (filled) filled();
  if (!result.Message.empty()) Platform::ShowAlert(result.Message);
  const String nonNumbers = data->NonNumberMessage();
  if (!nonNumbers.empty()) Platform::ShowAlert(nonNumbers);
  return data;
}

void Parvex::OpenDataFile(const String& path) {
  // Progress shows once the open has taken half a second, redrawn at most
  // ten times a second. Reading fills the first half of the bar and
  // classifying the columns, by the steps it has done, the second; while
  // the columns are classified the windows are painted too, the new data
  // window among them, so that none stands on the screen unpainted. The bar
  // stands full before it closes.
  std::shared_ptr<ProgressWindow> progress;
  // A read begun at launch has taken its time since then.
  const double start = DataFiles::EarlyReadBegan(path).value_or(Platform::MicrosecondsSinceStart());
  double lastShown = start;
  auto show = [&](double fraction) {
    const double now = Platform::MicrosecondsSinceStart();
    const bool opening = !progress && now - start > 500000;
    if (opening) progress = Platform::Open<ProgressWindow>("Opening " + Platform::FilePath{path}.Name());
    if (opening || now - lastShown > 100000) {
      lastShown = now;
      if (progress && progress->Gauge) progress->Gauge->SetValue(Platform::RoundToInteger(fraction * 100));
      // A new progress window is painted as soon as it is on the screen,
      // or it stands there empty until the next redraw.
      if (opening) progress->PaintOnceShown(250);
      else ProcessPaintsOnly();
    }
  };
  // A save of the file that was cut off is undone before the file is read
  // (by the read begun at launch, if it is that file's).
  const String putBack =
      DataFiles::EarlyReadBegan(path) ? DataFiles::EarlyReadPutBack(path) : Platform::PutBackCutOffSave(path);
  if (!putBack.empty()) Platform::ShowAlert(putBack);
  // The file as it stands before it is read (by the read begun at launch,
  // if it is that file's): a change made by another program from then on is
  // asked about before Save replaces it.
  const std::optional<Platform::FileStamp> stamp =
      DataFiles::EarlyReadBegan(path) ? DataFiles::EarlyReadStamp(path) : Platform::StampOf(path);
  DataFiles::ReadOptions options;
  options.Progress = [&](double fraction) {
    show(fraction / 2);
    return true;
  };
  // The file named at launch was read while the program started.
  std::optional<DataFiles::ReadResult> early =
      DataFiles::TakeEarlyRead(path, [&](double fraction) { show(fraction / 2); });
  DataFiles::ReadResult result = early ? std::move(*early) : DataFiles::ReadDataFile(path, options);
  if (result.Title.empty()) result.Title = Platform::FilePath{path}.Name();
  // A file opened twice, or two files of one name, give two windows that
  // the questions on Close and Quit must tell apart.
  result.Title = UnusedDataTitle(result.Title);
  std::optional<Workers::Watch> watch;
  bool classifying = false;
  if (result.Opened)
    watch.emplace([&] {
      // The new data window stands in front of the progress by now: a
      // fresh progress window stands in front of it.
      if (!classifying && progress) {
        progress->Close();
        progress.reset();
      }
      classifying = true;
      show(0.5 + 0.5 * DataWindow::FillDone());
    });
  auto done = [&] {
    watch.reset();
    if (progress && progress->Gauge) {
      progress->Gauge->SetValue(100);
      ProcessPaintsOnly();
    }
    if (progress) progress->Close();
    progress.reset();
  };
  if (!result.Opened) done();
  DataWindow* data = OpenTable(std::move(result), done);
  // What File > Save writes back to; the data set is the file's until it changes.
  if (DataTableWindow* window = data ? DataTableWindow::Of(data) : nullptr) window->ReadFrom(path, stamp);
}

void Parvex::PasteText(const String& text) {
  if (text.empty()) {
    Platform::ShowAlert("The clipboard holds no text to paste.");
    return;
  }
  DataFiles::ReadResult result = DataFiles::ReadPastedText(text);
  if (result.Title.empty()) result.Title = UnusedDataTitle("Pasted Data");
  OpenTable(std::move(result));
}

String Parvex::UnusedDataTitle(const String& base) {
  // Numbered from 2 on, so that the questions on Close and Quit tell the
  // data sets apart.
  auto used = [](const String& title) {
    for (Integer i = 0; i < Platform::Windows::Count(); ++i) {
      auto* window = dynamic_cast<DataTableWindow*>(Platform::Windows::At(i));
      if (window && !window->IsClosed() && Platform::SameText(window->Data().Title, title)) return true;
    }
    return false;
  };
  if (!used(base)) return base;
  for (Integer k = 2;; ++k)
    if (const String title = base + " " + std::to_string(k); !used(title)) return title;
}

void Parvex::OnDocumentArrived(const Platform::FilePath& file) { OpenDataFile(file.Path); }

// ---- Legend, About, licence

void Parvex::CopyLegend() {
  DataTableWindow* window = DataTableWindow::Of(FrontDataWindow);
  LabelWindow* legend = window ? window->ColourLabels() : nullptr;
  if (!legend) return;
  // The legend has no vertical axis, so its text form holds no primitives.
  if (Platform::CurrentModifiers().Shift)
    Platform::ClipboardSession().PutText("{}");
  else
    Platform::ClipboardSession().PutImage(legend->Snapshot());
}

void Parvex::ShowAbout() {
  // With Option held About opens a new dialogue window, one more each time.
  if (Platform::CurrentModifiers().Option) {
    Platform::Open<QuorlaneWindow>();
    return;
  }
  if (auto about = about_.lock(); about && !about->IsClosed()) {
    about->BringToFront();
    return;
  }
  about_ = Platform::Open<TextWindow>("About Parvex",
                                      "Parvex\nVersion " + Version() +
                                          "\n\nA desktop program for exploring data: open or paste a table, "
                                          "look at it in plots and summaries, analyse it, and learn "
                                          "statistics from demonstrations.",
                                      360, 170);
}

void Parvex::ShowLicence() {
  if (auto licence = licence_.lock(); licence && !licence->IsClosed()) {
    licence->BringToFront();
    return;
  }
  licence_ = Platform::Open<TextWindow>("Licence", LicenceText(), 520, 300);
}

namespace {

// The files named on the command line.
std::vector<String> LaunchFiles(int argc, char** argv) {
  // The program has no options, so every argument names a file, however it
  // starts; the first "--" is the usual end of options, after which a file
  // may be named "--" too.
  std::vector<String> files;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const String argument = argv[i];
    if (argument == "--" && !optionsEnded) optionsEnded = true;
    else files.push_back(argument);
  }
  return files;
}

}  // namespace

int RunParvex(int argc, char** argv) {
  const std::vector<String> files = LaunchFiles(argc, argv);
  DataFiles::StartEarlyRead(files);
  // The window system gets the program's name alone: its own options (a
  // style sheet to load, a folder of plugins, right to left) never come
  // from the names of the files.
  static char name[] = "parvex";
  static char* frameworkArgv[] = {argc > 0 && argv[0] ? argv[0] : name, nullptr};
  int frameworkArgc = 1;
  Platform::StartPlatform(frameworkArgc, frameworkArgv, false);
  return App().RunEventLoop(files);
}
